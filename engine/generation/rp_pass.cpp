/*
 * Runs one generation pass of a report. run() locks the report through its available flag and
 * turns every owned dataset into an evaluator adapter. start() switches to native units, prepares
 * the environment, the controller tree, the band conditions and the printables. The main
 * controller then drives printing through printBand, which breaks columns and pages as bands need
 * room and keeps m_currentX, m_currentY, m_currentColumn and m_pageCount as the shared cursor.
 * finish() undoes all of this in reverse and ends or aborts the sink. Output goes to the sink only
 * when no export filter is set, which is what m_finalPass records.
 */
#include "engine/generation/rp_pass.h"

#include "core/error.h"
#include "core/pen_brush.h"
#include "data/dataset.h"
#include "engine/ev_dataset.h"
#include "engine/expr/expr_environment.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/export/rp_export_filter.h"
#include "engine/generation/rp_controller.h"
#include "engine/generation/rp_event_turn.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QSet>

#include <cmath>

namespace {

// A band that refuses to finish would break columns for ever; past this many
// continuations the pass gives up with an error.
constexpr int kMaxBandContinuations = 10000;

// Used when a band cannot fit even at the top of a fresh column, so breaking again would loop.
QString noRoomForBand(const TRpCustomBand* band)
{
    return QStringLiteral("Band %1 does not fit on a page: the page header, column header and page footer "
                          "leave it too little room")
        .arg(band->name());
}

// The second wording is chosen when reprinted group headers took part of the room, so the message
// names them too.
QString noRoomOnPage(int page, bool reprintedGroups)
{
    if (reprintedGroups)
        return QStringLiteral("No room is left for the report on page %1: the page header, column header, "
                              "page footer and the group headers printed again on each page take the whole page")
            .arg(page);
    return QStringLiteral("No room is left for the report on page %1: the page header, column header and "
                          "page footer take the whole page")
        .arg(page);
}

// Marks a column as being started (or a page as being ended) for the time of the scope,
// also when printing fails.
class ColumnStart {
public:
    // Keeps the flag's earlier value and restores it on scope exit, including during unwinding, so
    // nested breaks and pages leave m_startingColumn as they found it.
    explicit ColumnStart(bool& starting) : m_starting(starting), m_before(starting) { m_starting = true; }
    ~ColumnStart() { m_starting = m_before; }
    ColumnStart(const ColumnStart&) = delete;
    ColumnStart& operator=(const ColumnStart&) = delete;

private:
    bool& m_starting;
    bool m_before;
};

// Band and report handlers are skipped while the component is loading or being destroyed.
bool eventsAllowed(const TComponent* component)
{
    return !component->isLoading() && !component->isDestroying();
}

// Page bands ignore ForceNewPage and ForceNewColumn, and printing them does not clear
// m_noForceNewPage.
bool isPageBand(TRpBandType type)
{
    return type == TRpBandType::rbTitle || type == TRpBandType::rbPageHeader || type == TRpBandType::rbPageFooter
        || type == TRpBandType::rbOverlay;
}

double bandHeight(const TRpCustomBand* band)
{
    return band->size()->nativeValue(TRpBandSize::HeightValue);
}

double bandWidth(const TRpCustomBand* band)
{
    return band->size()->nativeValue(TRpBandSize::WidthValue);
}

// Every dataset owned, directly or through owned containers, by `owner`.
void collectOwnedDataSets(const TComponent* owner, QList<TDataSet*>& into)
{
    // Walks the ownership tree depth first and adds each dataset once, in the order it is met.
    for (TComponent* component : owner->components()) {
        if (auto* dataSet = qobject_cast<TDataSet*>(component)) {
            if (!into.contains(dataSet))
                into.append(dataSet);
        }
        collectOwnedDataSets(component, into);
    }
}

// Height of a band together with its chain of child bands.
double heightWithChildren(const TRpCustomBand* band)
{
    // The seen set stops a child chain that loops back on itself. Disabled bands add nothing, but
    // the walk goes on past them: enabled 50, disabled 30 and enabled 20 give 70.
    double height = 0;
    QSet<const TRpCustomBand*> seen;
    for (const TRpCustomBand* current = band; current && !seen.contains(current); current = current->childBand()) {
        seen.insert(current);
        if (current->enabled())
            height += bandHeight(current);
    }
    return height;
}

} // namespace

// A pass with an export filter never draws to the sink; see sink().
TRpPass::TRpPass(TReport& report, TRpPassOptions options) : m_report(report), m_options(std::move(options))
{
    m_finalPass = m_options.exportFilter == nullptr;
}

TRpPass::~TRpPass() = default;

TRpPrinter* TRpPass::sink() const
{
    return m_finalPass ? m_options.sink : nullptr;
}

// Cancelled by an exception in run(), by the user cancelling the sink (final pass only), or by the
// stopRequested callback.
bool TRpPass::isCancelled() const
{
    return m_cancelled || (m_options.sink && m_finalPass && m_options.sink->cancelled())
        || (m_options.stopRequested && m_options.stopRequested());
}

IRpEvDataSet* TRpPass::evaluatorDataSet(TDataSet* dataSet) const
{
    return m_adapterOf.value(dataSet);
}

// The innermost running controller wins, so sub-details see their own record number.
int TRpPass::detailNumber() const
{
    if (!m_running.isEmpty())
        return m_running.last()->detailNumber();
    return m_mainController ? m_mainController->detailNumber() : 0;
}

int TRpPass::detailCount() const
{
    // The progress makes do with 1 where a dataset cannot count its records; what is
    // printed is the main dataset's own count whenever it has one.
    TDataSet* dataSet = m_report.dataSet();
    if (dataSet && dataSet->active() && dataSet->recordCount() >= 0)
        return dataSet->recordCount();
    // m_recordCount is what the pass falls back to when the main dataset is closed or cannot
    // count.
    return m_recordCount;
}

QDateTime TRpPass::printTime() const
{
    return QDateTime::currentDateTime();
}

// Ties an aggregate to the controller of the panel that owns it. A master that is not a panel, or
// not in the tree, uses the main controller. Before the tree exists the call does nothing.
void TRpPass::registerAggregate(TComponent* master, TRpExpr* expression)
{
    if (!m_mainController || !expression)
        return;
    TRpCustomController* controller = nullptr;
    if (auto* panel = qobject_cast<TRpBasePanel*>(master))
        controller = m_mainController->find(panel);
    (controller ? controller : m_mainController.get())->addAggregate(expression);
}

TRpPassOutcome TRpPass::run()
{
    // The available flag acts as a lock: a report already in a pass answers Busy, and every exit
    // path below sets it back.
    if (!m_report.available())
        return TRpPassOutcome::Busy;
    m_report.setAvailable(false);
    m_geometry = TRpPageGeometry::of(*m_report.page());
    m_cancelled = m_lastPage = m_noForceNewPage = m_newColumnForced = false;
    collectDataSets();
    const auto& beforePrint = m_report.handlers().beforePrint;
    // A refusing beforePrint handler stops the pass before anything is prepared, so finish() is
    // not needed there.
    if (beforePrint && eventsAllowed(&m_report) && !beforePrint(m_report)) {
        m_report.setAvailable(true);
        return TRpPassOutcome::Refused;
    }
    try {
        start();
        m_mainController->run();
        // The last page ends with m_lastPage set, so the LastPageFooter option decides whether its
        // footers print. A cancelled pass skips this and the sink is aborted in finish().
        m_currentX = m_geometry.leftMargin;
        m_lastPage = true;
        if (!isCancelled()) {
            endPage();
            if (m_options.exportFilter)
                m_options.exportFilter->finish();
        }
    } catch (...) {
        // Marking the pass cancelled makes finish() abort the sink instead of ending the document
        // before the exception goes on.
        m_cancelled = true;
        finish();
        throw;
    }
    // Read before finish(), which tears down the state this depends on.
    const bool cancelled = isCancelled();
    finish();
    return cancelled ? TRpPassOutcome::Cancelled : TRpPassOutcome::Finished;
}

void TRpPass::collectDataSets()
{
    QList<TDataSet*> dataSets;
    collectOwnedDataSets(m_report.root(), dataSets);
    // Extra datasets come after the owned ones; null ones and ones already present are skipped, so
    // each dataset gets exactly one adapter.
    for (TDataSet* dataSet : std::as_const(m_options.extraDataSets)) {
        if (dataSet && !dataSets.contains(dataSet))
            dataSets.append(dataSet);
    }
    m_dataSetAdapters.clear();
    m_adapterOf.clear();
    m_evaluatorDataSets.clear();
    for (TDataSet* dataSet : std::as_const(dataSets)) {
        auto adapter = std::make_unique<TEvDataSet>(dataSet);
        m_adapterOf.insert(dataSet, adapter.get());
        m_evaluatorDataSets.append(adapter.get());
        m_dataSetAdapters.push_back(std::move(adapter));
    }
}

void TRpPass::start()
{
    // Every size is read in native units during the pass; finish() restores the saved units.
    m_savedUnits = m_report.units();
    m_report.setUnits(TRpUnit::Native);
    if (sink())
        applySinkSettings();
    // A filter that is already active keeps the page size and font it started with.
    if (m_options.exportFilter && !m_options.exportFilter->active()) {
        const TRpExportFont font{m_report.font()->toQFont(), m_report.font()->color().toQColor()};
        m_options.exportFilter->start(int(m_geometry.width), int(m_geometry.length), font);
    }
    m_currentY = -1;
    m_pageCount = m_pageNumberBase = m_burstParts = 0;
    m_restartPageNumbers = false;
    // Setting the column to the last one makes the first columnBreak() go through newPage() and
    // start page 1 in column 1.
    m_currentColumn = m_geometry.columns;
    // Room kept free at the bottom of each page for the enabled page footers and their child
    // chains.
    m_pageFooterSpace = 0;
    for (TRpCustomBand* band : m_report.bandList()) {
        if (band->bandType() == TRpBandType::rbPageFooter && band->enabled())
            m_pageFooterSpace += heightWithChildren(band);
    }
    m_currentX = m_geometry.leftMargin;
    // The environment must exist before the tree and the band conditions, which are prepared
    // against it. Printables come last, once the controllers are in place.
    prepareEnvironment();
    m_mainController = TRpCustomController::buildTree(*this);
    m_mainController->prepare();
    prepareBandConditions();
    preparePrintables();
}

void TRpPass::applySinkSettings()
{
    TRpPrinter* printer = m_options.sink;
    const TReportPrinterSettings* settings = m_report.printerSettings();
    TRpPrinterSettings sinkSettings = printer->settings();
    // Geometry is fractional; the sink takes whole numbers, so sizes are rounded to the nearest.
    sinkSettings.pageWidth = int(std::lround(m_geometry.width));
    sinkSettings.pageLength = int(std::lround(m_geometry.length));
    sinkSettings.landscape = m_geometry.landscape;
    sinkSettings.copies = settings->copies();
    sinkSettings.outputBin = int(settings->outputBin());
    sinkSettings.duplex = settings->duplex();
    sinkSettings.firstPage = settings->firstPage();
    sinkSettings.lastPage = settings->lastPage();
    printer->setSettings(sinkSettings);
    printer->setTitle(m_report.reportTitle());
    printer->setCompression(m_report.options().testFlag(TReportOption::Compression));
    printer->beginDocument();
}

void TRpPass::prepareEnvironment()
{
    m_environment = std::make_unique<TRpEvEnvironment>();
    const TRpFunctions* functions = m_report.functions();
    m_environment->setNames(functions->lines());
    m_environment->setExpressions(functions->expressions());
    m_environment->setDataSets(m_evaluatorDataSets);
    // Placeholder values until the first page and column set the real ones.
    setConstant(QStringLiteral("PAGENUMBER"), 0);
    setConstant(QStringLiteral("COLUMNNUMBER"), 1);
    m_environment->setConstant(QStringLiteral("REPORTTITLE"), TRpEvResult::string(m_report.reportTitle()));
    m_environment->prepare();
}

void TRpPass::prepareBandConditions()
{
    m_conditions.clear();
    // Band conditions are optional. When on, each band's non-blank hint is prepared as an
    // expression deciding whether the band prints.
    if (!m_options.bandConditions)
        return;
    for (TRpCustomBand* band : m_report.bandList()) {
        if (band->hint().trimmed().isEmpty())
            continue;
        auto evaluator = std::make_shared<TRpEvaluator>();
        evaluator->setDataSets(m_evaluatorDataSets);
        evaluator->setEnvironment(m_environment.get());
        evaluator->prepare(band->hint());
        m_conditions.insert(band, std::move(evaluator));
    }
}

void TRpPass::preparePrintables()
{
    m_printables.clear();
    // Only direct controls of the report and of each band are gathered, not controls nested
    // deeper.
    auto collect = [this](TControl* parent) {
        for (TControl* control : parent->controls()) {
            if (auto* printable = qobject_cast<TRpPrintable*>(control))
                m_printables.append(printable);
        }
    };
    collect(&m_report);
    for (TRpCustomBand* band : m_report.bandList())
        collect(band);
    for (TRpPrintable* printable : std::as_const(m_printables))
        printable->prepare(*this);
}

void TRpPass::unpreparePrintables()
{
    for (TRpPrintable* printable : std::as_const(m_printables))
        printable->unprepare();
    m_printables.clear();
}

void TRpPass::finish()
{
    // Printables are unprepared first, while the environment they were prepared against still
    // exists.
    unpreparePrintables();
    m_report.setUnits(m_savedUnits);
    m_notifyTargets.clear();
    m_running.clear();
    m_mainController.reset();
    m_conditions.clear();
    if (m_environment)
        m_environment->unprepare();
    m_environment.reset();
    m_report.setAvailable(true);
    // Last, since ending the document writes the output, which may fail.
    if (TRpPrinter* printer = sink(); printer && printer->state() == TRpPrinterState::Busy) {
        if (isCancelled())
            printer->abort();
        else
            printer->endDocument();
    }
}

void TRpPass::setConstant(const QString& name, int value)
{
    m_environment->setConstant(name, TRpEvResult::integer(value));
}

void TRpPass::yieldToEvents()
{
    rpevents::letEventsRun();
}

void TRpPass::setNotifyTarget(TRpCustomBand* band, TRpCustomController* controller)
{
    m_notifyTargets.insert(band, controller);
}

void TRpPass::reportProgress(int detailNumber)
{
    // With an unknown total the sink is set to 100 just once, and the callback gets -1 as its
    // percent.
    if (!m_recordCountKnown) {
        // The sink shows an unknown total as a bar without an end.
        if (TRpPrinter* printer = sink(); printer && m_lastProgress != 100)
            printer->setProgress(100);
        m_lastProgress = 100;
        if (m_options.progress)
            m_options.progress(detailNumber, -1);
        return;
    }
    // The 64-bit product avoids overflow, and qMax keeps a zero count from dividing by zero.
    // Record 37 of 200 gives 18; later calls that still give 18 return early.
    const int percent = int(qint64(detailNumber) * 100 / qMax(1, m_recordCount));
    if (percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    if (TRpPrinter* printer = sink())
        printer->setProgress(percent);
    if (m_options.progress)
        m_options.progress(detailNumber, percent);
}

double TRpPass::spaceLeft() const
{
    // Zero outside a pass or before the first page.
    if (m_report.available() || !hasPage())
        return 0;
    if (m_options.exportFilter && m_options.exportFilter->continuousOutput())
        return m_geometry.length;
    // Printable length less footer room less the cursor. With 1000, 100 and 850, 50 is left.
    return std::round(m_geometry.printableLength() - m_pageFooterSpace - m_currentY);
}

std::optional<double> TRpPass::requestExpansion(TRpCustomBand* band, double extra)
{
    if (!band || extra < 0)
        return std::nullopt;
    // Each control asks for room beyond what it was given already; the band grows to
    // the largest total any of its controls asked for.
    const double controlTotal = m_controlExpansions.value(m_printingControl) + extra;
    const double total = std::max(m_expansions.value(band), controlTotal);
    if (spaceLeft() < std::round(total + bandHeight(band)))
        return std::nullopt;
    m_controlExpansions.insert(m_printingControl, controlTotal);
    m_expansions.insert(band, total);
    return total;
}

double TRpPass::expansion(const TRpCustomBand* band) const
{
    return m_expansions.value(band);
}

void TRpPass::ensurePage()
{
    if (!hasPage())
        columnBreak();
}

void TRpPass::printBand(TRpCustomBand* band)
{
    // A null band is ignored.
    if (!band)
        return;
    TRpBandType type = band->bandType();
    printBandAs(band, type);
}

void TRpPass::printBandAs(TRpCustomBand* band, TRpBandType type)
{
    // Pushes the cursor down so the band ends just above the page footers, but never moves it up.
    if (band->alignToBottom() && hasPage()) {
        const double bottom = m_geometry.printableLength() - bandHeight(band) - m_pageFooterSpace;
        m_currentY = std::max(m_currentY, bottom);
    }
    // A disabled band still updates its controller's aggregates; one suppressed by its condition
    // or handler does not.
    bool print = band->enabled() && bandPrintCondition(band);
    if (print) {
        breakBeforeBand(band, type);
        notifyController(band);
        printBandBody(band);
        if (!isPageBand(type) && type != TRpBandType::rbColumnHeader)
            m_noForceNewPage = false;
    } else if (!band->enabled()) {
        notifyController(band);
    }
    const auto& afterPrint = band->handlers().afterPrint;
    if (afterPrint && eventsAllowed(band))
        afterPrint(*band, print);
    if (TRpChildBand* child = band->childBand())
        printBandAs(child, type == TRpBandType::rbPageFooter ? TRpBandType::rbPageFooter : child->bandType());
}

bool TRpPass::bandPrintCondition(TRpCustomBand* band)
{
    if (auto condition = m_conditions.value(band)) {
        const TRpEvResult value = condition->value();
        // Only a Boolean false suppresses the band; any other result, an error included, lets it
        // print.
        if (value.kind() == TRpEvKind::Boolean && !value.booleanValue())
            return false;
    }
    const auto& beforePrint = band->handlers().beforePrint;
    return !beforePrint || !eventsAllowed(band) || beforePrint(*band);
}

void TRpPass::breakBeforeBand(TRpCustomBand* band, TRpBandType type)
{
    // Bands printed while a column starts or a page ends only have their room checked; they never
    // break.
    if (m_startingColumn)
        return checkRoomWhileStarting(band, type);
    const bool pageBand = isPageBand(type);
    // A forced page breaks column by column until column 1 of a new page. m_noForceNewPage
    // swallows one forced break already served by a burst break.
    if (band->forceNewPage() && !pageBand && hasPage()) {
        if (m_noForceNewPage) {
            m_noForceNewPage = false;
        } else {
            do
                columnBreak();
            while (m_currentColumn != 1);
        }
        return;
    }
    if (band->forceNewColumn() && !pageBand && hasPage()) {
        // The first forced column met in column 1 only sets m_newColumnForced and prints there;
        // every later one breaks. The flag is cleared only when run() starts.
        if (m_currentColumn == 1 && !m_newColumnForced)
            m_newColumnForced = true;
        else
            columnBreak();
        return;
    }
    // Footers never trigger a fit break, since their room is kept apart. The final check opens the
    // first page when none is open yet.
    if (type != TRpBandType::rbPageFooter && hasPage() && needsBreakToFit(band))
        columnBreak();
    if (!hasPage())
        columnBreak();
}

bool TRpPass::needsBreakToFit(TRpCustomBand* band) const
{
    const double height = bandHeight(band) + linkedHeight(band);
    // Breaks only when the band and its linked bands do not fit now but would fit in an empty
    // column. A band taller than any column prints in place and goes on through continuations.
    return height > spaceLeft() && height <= m_geometry.usableHeight();
}

// The bands a column starts with already stand at the top of a fresh column: forcing a
// new page or column means nothing to them, and one that does not fit would not fit in
// any column either.
void TRpPass::checkRoomWhileStarting(TRpCustomBand* band, TRpBandType type)
{
    // Page footers are exempt, as in breakBeforeBand.
    if (type != TRpBandType::rbPageFooter && needsBreakToFit(band))
        throw EVelError(noRoomForBand(band));
}

double TRpPass::linkedHeight(TRpCustomBand* band) const
{
    if (!band->linkBand())
        return 0;
    double height = 0;
    // The band starts out in seen, so a link chain that returns to it stops there.
    QSet<const TRpCustomBand*> seen{band};
    for (TRpCustomBand* linked = band->linkBand(); linked && !seen.contains(linked); linked = linked->linkBand()) {
        seen.insert(linked);
        height += bandHeight(linked);
    }
    return height;
}

void TRpPass::notifyController(TRpCustomBand* band)
{
    if (TRpCustomController* controller = m_notifyTargets.value(band))
        controller->notifyAggregates();
}

void TRpPass::printBandBody(TRpCustomBand* band)
{
    const double height = bandHeight(band);
    // A band of zero or negative height prints none of its controls and moves nothing.
    if (height <= 0)
        return;
    m_expansions.insert(band, 0);
    m_controlExpansions.clear();
    bool firstIteration = true;
    // Each turn prints one column's share. While a control is unfinished the band breaks the
    // column and goes on there, with expansions counted afresh per column.
    for (int continuation = 0;; ++continuation) {
        if (continuation > kMaxBandContinuations)
            throw EVelError(QStringLiteral("Band %1 cannot be printed: its controls go on over more than %2 pages")
                                .arg(band->name())
                                .arg(kMaxBandContinuations));
        if (m_finalPass)
            drawBandBackground(band, height);
        bool allDone = true;
        printControls(band, firstIteration, allDone);
        if (m_finalPass)
            drawFrame(*band->frame(), m_currentX, m_currentY, m_currentX + bandWidth(band),
                      m_currentY + height + expansion(band) + 1);
        if (allDone || isCancelled())
            break;
        // A band printed while a column starts would start the next column the same way.
        if (m_startingColumn)
            throw EVelError(noRoomForBand(band));
        columnBreak();
        m_expansions.insert(band, 0);
        m_controlExpansions.clear();
        firstIteration = false;
    }
    // The cursor advances only once, after the last continuation, by height plus expansion in that
    // column.
    m_currentY += height + expansion(band);
    m_expansions.remove(band);
}

void TRpPass::printControls(TRpCustomBand* band, bool firstIteration, bool& allDone)
{
    for (TControl* control : band->controls()) {
        auto* printable = qobject_cast<TRpPrintable*>(control);
        if (!printable || !printable->enabled())
            continue;
        // The first turn prints every enabled control; later turns print only those still
        // unfinished. allDone stays true only if every one has finished.
        if (firstIteration || !printable->finished()) {
            // requestExpansion uses this to charge extra room to the control asking for it.
            m_printingControl = printable;
            printable->print(*this, m_currentX, m_currentY);
            m_printingControl = nullptr;
        }
        allDone = allDone && printable->finished();
    }
}

void TRpPass::drawBandBackground(TRpCustomBand* band, double height)
{
    TRpPrinter* printer = sink();
    QPainter* painter = printer ? printer->painter() : nullptr;
    const QColor color = band->color().toQColor();
    // The page is white already; white bands need no fill.
    if (!painter || !color.isValid() || color == Qt::white)
        return;
    const QRectF rect(m_currentX, m_currentY, bandWidth(band), height);
    painter->fillRect(printer->toDevice(rect), color);
}

void TRpPass::drawFrame(const TRpFrame& frame, double left, double top, double right, double bottom)
{
    TRpPrinter* printer = sink();
    QPainter* painter = printer ? printer->painter() : nullptr;
    if (!painter || !frame.drawsAnything() || frame.style() == TPenStyle::psClear)
        return;
    QPen pen(frame.color().toQColor());
    // Frame widths are points; the device resolution follows from its factor.
    pen.setWidthF(qMax(1, frame.width()) * printer->factorX() * 254.0 / 72.0);
    pen.setStyle(toQtPenStyle(frame.style()));
    painter->save();
    painter->setPen(pen);
    const QPointF topLeft = printer->toDevice(QPointF(left, top));
    const QPointF bottomRight = printer->toDevice(QPointF(right, bottom));
    // The other two corners come from the two device points, so all four sides meet exactly.
    const QPointF topRight(bottomRight.x(), topLeft.y());
    const QPointF bottomLeft(topLeft.x(), bottomRight.y());
    if (frame.drawTop())
        painter->drawLine(topLeft, topRight);
    if (frame.drawBottom())
        painter->drawLine(bottomLeft, bottomRight);
    if (frame.drawLeft())
        painter->drawLine(topLeft, bottomLeft);
    if (frame.drawRight())
        painter->drawLine(topRight, bottomRight);
    painter->restore();
}

void TRpPass::columnBreak()
{
    // The whole break counts as starting a column, so bands printed inside it only check their
    // room.
    const ColumnStart starting(m_startingColumn);
    // Past the last column a new page begins at the left margin. Otherwise X moves right by the
    // gap plus the detail width: a margin of 100, a gap of 20 and a width of 500 put column 2 at
    // 620.
    if (m_currentColumn >= m_geometry.columns) {
        m_currentColumn = 1;
        m_currentX = m_geometry.leftMargin;
        newPage();
    } else {
        const TRpCustomBand* detail = m_report.findBand(TRpBandType::rbDetail);
        const double step = detail ? bandWidth(detail) : m_geometry.defaultColumnStep();
        m_currentX += m_geometry.columnSpace + step;
        m_currentY = m_columnTop;
        ++m_currentColumn;
    }
    setConstant(QStringLiteral("COLUMNNUMBER"), m_currentColumn);
    bool reprintedGroups = false;
    // The first column of page 1 skips the column header and the reprinted group headers, since
    // the report's own header and groups print there in turn.
    if (m_currentColumn != 1 || m_pageCount != 1) {
        if (TRpCustomBand* columnHeader = m_report.findBand(TRpBandType::rbColumnHeader))
            printBand(columnHeader);
        const double beforeGroups = m_currentY;
        if (m_mainController)
            m_mainController->reprintGroupHeaders(m_pageCount);
        // Any move of the cursor means group headers were reprinted, which picks the wording of
        // the error.
        reprintedGroups = m_currentY != beforeGroups;
    }
    // Every column starts like this one; without room in it the report never ends.
    if (spaceLeft() <= 0 && !isCancelled())
        throw EVelError(noRoomOnPage(m_pageCount, reprintedGroups));
}

void TRpPass::newPage()
{
    if (hasPage())
        endPage();
    if (m_options.exportFilter)
        m_options.exportFilter->newPage();
    // A burst part asked for a restart: the pages printed so far become the base that page numbers
    // count from.
    if (m_restartPageNumbers) {
        m_pageNumberBase = m_pageCount;
        m_restartPageNumbers = false;
    }
    ++m_pageCount;
    setConstant(QStringLiteral("PAGENUMBER"), pageNumber());
    if (TRpPrinter* printer = sink())
        printer->newPage();
    m_currentY = m_geometry.topMargin;
    const auto& onStartPage = m_report.handlers().onStartPage;
    if (onStartPage && eventsAllowed(&m_report))
        onStartPage(m_report);
    // Page headers print on every page after the first, and on the first only with
    // FirstPageHeader.
    if (pageNumber() > 1 || m_report.options().testFlag(TReportOption::FirstPageHeader)) {
        for (TRpCustomBand* band : m_report.bandList()) {
            if (band->bandType() == TRpBandType::rbPageHeader)
                printBand(band);
        }
    }
    m_columnTop = m_currentY;
    // On page 1 the enabled title's height is reserved, so later columns start below the title.
    if (m_pageCount == 1) {
        const TRpCustomBand* title = m_report.findBand(TRpBandType::rbTitle);
        if (title && title->enabled())
            m_columnTop += bandHeight(title);
    }
}

void TRpPass::startBurstPart(const TRpGroup* group, const QString& value)
{
    // Told before the part's first page starts, so that an export can give that page,
    // page header and all, to the part's own file. The first part takes the page that is
    // under way, if any; every later part starts on a new one.
    const bool breaks = m_burstParts > 0 && hasPage();
    ++m_burstParts;
    if (m_options.burstStarted)
        m_options.burstStarted(value, breaks || !hasPage() ? m_pageCount + 1 : m_pageCount);
    if (breaks) {
        m_restartPageNumbers = true;
        // Breaks column by column until column 1 of a new page.
        do
            columnBreak();
        while (m_currentColumn != 1);
        // The group's own ForceNewPage is served by this break.
        if (group->forceNewPage())
            m_noForceNewPage = true;
    }
}

void TRpPass::endPage()
{
    if (!hasPage())
        return;
    // Bands printed while ending the page check their room only, so a footer cannot start another
    // break.
    const ColumnStart ending(m_startingColumn);
    // Footers go into the room kept at the foot of the page, whatever is left above them.
    m_currentY = m_geometry.printableLength() - m_pageFooterSpace;
    m_currentX = m_geometry.leftMargin;
    if (!m_lastPage || m_report.options().testFlag(TReportOption::LastPageFooter))
        printPageFooters();
    // Controls placed on the report itself print on every page, at the page origin.
    printReportControls();
    if (m_finalPass)
        drawFrame(*m_report.frame(), m_geometry.leftMargin, m_geometry.topMargin,
                  m_geometry.width - m_geometry.rightMargin, m_geometry.printableLength());
    const auto& onEndPage = m_report.handlers().onEndPage;
    if (onEndPage && eventsAllowed(&m_report))
        onEndPage(m_report);
    if (m_options.exportFilter)
        m_options.exportFilter->endPage();
}

void TRpPass::printPageFooters()
{
    for (TRpCustomBand* band : m_report.bandList()) {
        if (band->bandType() == TRpBandType::rbPageFooter)
            printBand(band);
    }
}

void TRpPass::printReportControls()
{
    for (TControl* control : m_report.controls()) {
        auto* printable = qobject_cast<TRpPrintable*>(control);
        if (printable && printable->enabled())
            printable->print(*this, 0, 0);
    }
}
