/*
 * Keeps the report's page defaults, its band slots, its named function list and the layout of its
 * bands on the design surface. Paper size comes from a paper source set on `reportdefaults` if
 * there is one, otherwise from the locale's measurement system. Units and zoom go from the report
 * to the page, each band's size and each printable's size. Any change to controls or the page
 * orders the bands into print order with `BandOrder` and then stacks them down the page. Both
 * steps are skipped while the report is loading or being destroyed.
 */
#include "engine/rp_report.h"

#include "core/font.h"
#include "engine/rp_printable.h"

#include <QLocale>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

// The widest band the design surface lays out, in pixels.
static constexpr int kLargestStackedWidth = 1 << 24;

namespace reportdefaults {

namespace {

// A function-local static, so all callers share one paper source, built on first use.
PaperSource& paperSource()
{
    static PaperSource source;
    return source;
}
} // namespace

bool usesUsMeasurement()
{
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem;
}

void setPrinterPaperSource(PaperSource source)
{
    paperSource() = std::move(source);
}

// A set source decides alone; otherwise US measurement gives Letter and every other system gives
// A4.
TRpPaperSize printerPaperSize()
{
    if (paperSource())
        return paperSource()();
    return usesUsMeasurement() ? TRpPaperSize::Letter : TRpPaperSize::A4;
}

} // namespace reportdefaults

TReportBands::TReportBands(TReport* report) : TPersistent(report), m_report(report) {}

bool TReportBands::has(TRpBandType type) const
{
    return m_report->findBand(type) != nullptr;
}

// Does nothing when the slot already matches `has`. Only the first band of the type found by
// `findBand` is deleted.
void TReportBands::set(TRpBandType type, bool has)
{
    TRpCustomBand* existing = m_report->findBand(type);
    if (has == (existing != nullptr))
        return;
    if (has)
        m_report->createBand<TRpBand>(type, true);
    else
        delete existing;
}

TReportPrinterSettings::TReportPrinterSettings(QObject* parent) : TPersistent(parent) {}

TRpFunctions::TRpFunctions(QObject* parent) : TStrings(parent) {}

// Pads with empty texts and cuts to `count()`, so there is exactly one expression per name. For
// example, 3 names with 1 stored expression give ["x", "", ""].
QStringList TRpFunctions::expressions() const
{
    QStringList result = m_expressions;
    while (result.size() < count())
        result.append(QString());
    return result.mid(0, count());
}

// The first name matching without regard to case wins. A name whose expression was never stored
// yields an empty text through `value()`.
QString TRpFunctions::expression(const QString& name) const
{
    for (int i = 0; i < count(); ++i) {
        if (at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_expressions.value(i);
    }
    return {};
}

// `m_expressions` is padded to `count()` before the write, so index i exists. A new name gets its
// expression appended right after that padding, which keeps both lists the same length.
void TRpFunctions::setExpression(const QString& name, const QString& expression)
{
    for (int i = 0; i < count(); ++i) {
        if (at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_expressions = expressions();
            m_expressions[i] = expression;
            return;
        }
    }
    m_expressions = expressions();
    m_expressions.append(expression);
    append(name);
}

// Nothing is padded here; `expressions()` pads whenever the list is read.
void TRpFunctions::setEntries(const QStringList& names, const QStringList& expressions)
{
    m_expressions = expressions;
    setLines(names);
}

// Reading replaces the expressions with the stream's texts as they are. Writing sends the padded
// list, and the last argument is true only when there is at least one name.
void TRpFunctions::defineProperties(TPropertyDefiner& definer)
{
    definer.defineProperty(
        QStringLiteral("DATA"),
        [this](const TStreamValue& value) {
            QStringList texts;
            for (const TStreamValue& item : value.items())
                texts.append(item.text());
            m_expressions = texts;
        },
        [this]() {
            QList<TStreamValue> items;
            for (const QString& text : expressions())
                items.append(TStreamValue::string(text));
            return TStreamValue::list(items);
        },
        count() > 0);
}

// Names and padded expressions are copied together from another function list. Any other source
// goes through plain string assign and leaves `m_expressions` untouched.
void TRpFunctions::assign(const TPersistent& source)
{
    if (auto* functions = qobject_cast<const TRpFunctions*>(&source)) {
        setEntries(functions->lines(), functions->expressions());
        return;
    }
    TStrings::assign(source);
}

TCustomReport::TCustomReport(TComponent* owner) : TRpBasePanel(owner) {}

TCustomReport::~TCustomReport() = default;

TReport::TReport(TComponent* owner)
    : TCustomReport(owner),
      m_bandSlots(new TReportBands(this)),
      m_description(new TStrings(this)),
      m_functions(new TRpFunctions(this)),
      m_page(new TRpPage(this)),
      m_printerSettings(new TReportPrinterSettings(this))
{
    // White background, and Arial 10 unless the locale's language is Japanese.
    setColor(clWhite);
    if (QLocale().language() != QLocale::Japanese) {
        font()->setName(QStringLiteral("Arial"));
        font()->setSize(10);
    }
    setParentFont(false);
    // Three built-in functions, with the expressions 0, 0 and an empty quoted string.
    m_functions->setEntries({QStringLiteral("PAGENUMBER"), QStringLiteral("COLUMNNUMBER"), QStringLiteral("REPORTTITLE")},
                            {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("''")});
    adoptUnits(m_page);
    initialisePage();
    // A page change alters the report's pixel size and every band's width, so both are redone.
    m_page->setOnChange([this] {
        updateOwnBounds();
        stackBands();
    });
    updateOwnBounds();
}

TReport::~TReport()
{
    // Marked as destroying first, so band deletions during teardown skip reordering and stacking.
    // The page callback is cleared so it cannot reach this half-destroyed report.
    beginDestroy();
    m_page->setOnChange({});
    m_bandList.clear();
}

void TReport::initialisePage()
{
    const bool us = reportdefaults::usesUsMeasurement();
    m_units = us ? TRpUnit::Inches : TRpUnit::MM;
    m_page->setUnits(m_units);
    // Margins in native units: 127 for US measurement, 100 otherwise.
    const double margin = us ? 127.0 : 100.0;
    m_page->setPaperSize(us ? TRpPaperSize::Letter : TRpPaperSize::A4);
    for (int value : {TRpPage::TopMarginValue, TRpPage::BottomMarginValue, TRpPage::LeftMarginValue,
                      TRpPage::RightMarginValue})
        m_page->setNativeValue(value, margin);
    m_page->setNativeValue(TRpPage::ColumnSpaceValue, 0);
    m_page->setColumns(1);
    m_page->setRuler(true);
    // Overrides the locale paper size set above with the printer default.
    m_page->setPaperSize(reportdefaults::printerPaperSize());
}

void TReport::adoptUnits(TRpUnitBase* units) const
{
    units->setUnits(m_units);
    units->setZoom(m_zoom);
    // The font size source captures `this`, so the report must outlive every unit object that
    // adopted it.
    units->setFontSizeSource([this] { return font()->size(); });
}

void TReport::setDescription(TStrings* lines)
{
    // The setters in this group copy content into the report's own object. A null pointer or the
    // object itself is ignored, so the owned pointer never changes.
    if (lines && lines != m_description)
        m_description->setLines(lines->lines());
}

void TReport::setFunctions(TRpFunctions* functions)
{
    if (functions && functions != m_functions)
        m_functions->assign(*functions);
}

void TReport::setPage(TRpPage* page)
{
    if (page && page != m_page)
        m_page->assign(*page);
}

void TReport::setPrinterSettings(TReportPrinterSettings* settings)
{
    if (settings && settings != m_printerSettings)
        m_printerSettings->assign(*settings);
}

// Visits the page, then each band's size and the printables one level inside it, and printables
// placed directly on the report.
void TReport::forEachUnitObject(const std::function<void(TRpUnitBase*)>& apply)
{
    apply(m_page);
    for (TControl* control : controls()) {
        if (auto* band = qobject_cast<TRpCustomBand*>(control)) {
            apply(band->size());
            for (TControl* child : band->controls()) {
                if (auto* printable = qobject_cast<TRpPrintable*>(child))
                    apply(printable->size());
            }
        } else if (auto* printable = qobject_cast<TRpPrintable*>(control)) {
            apply(printable->size());
        }
    }
}

void TReport::updateAllBounds()
{
    for (TControl* control : controls()) {
        if (auto* band = qobject_cast<TRpCustomBand*>(control)) {
            band->updateBounds();
            for (TControl* child : band->controls()) {
                if (auto* printable = qobject_cast<TRpPrintable*>(child))
                    printable->updateBounds();
            }
        } else if (auto* printable = qobject_cast<TRpPrintable*>(control)) {
            printable->updateBounds();
        }
    }
}

void TReport::setUnits(TRpUnit units)
{
    m_units = units;
    forEachUnitObject([units](TRpUnitBase* object) { object->setUnits(units); });
}

void TReport::setZoom(int zoom)
{
    // A zoom out of range is ignored with no error.
    if (zoom < kMinZoom || zoom > kMaxZoom)
        return;
    m_zoom = zoom;
    forEachUnitObject([zoom](TRpUnitBase* object) { object->setZoom(zoom); });
    // Bounds are updated before stacking, because `stackBands` reads each band's height.
    updateOwnBounds();
    updateAllBounds();
    stackBands();
}

void TReport::updateOwnBounds()
{
    TControl::setBounds(0, 0, pixels(m_page->nativeValue(TRpPage::WidthValue)),
                        pixels(m_page->nativeValue(TRpPage::LengthValue)));
}

// Searches in `m_bandList` order, which reflects the last reorder.
TRpCustomBand* TReport::findBand(TRpBandType type) const
{
    for (TRpCustomBand* band : m_bandList) {
        if (band->bandType() == type)
            return band;
    }
    return nullptr;
}

namespace {

// Builds the print order of the bands; see TReport::reorderBands.
class BandOrder {
public:
    BandOrder(TReport* report, QList<TRpCustomBand*> previous) : m_report(report), m_all(std::move(previous))
    {
        // Looked up once, so that placing a band does not scan every band again.
        for (TRpCustomBand* band : m_all) {
            m_allSet.insert(band);
            if (auto* child = qobject_cast<TRpChildBand*>(band))
                m_childrenOf[child->parentBand()].append(band);
        }
    }

    // The order is page headers, titles, column headers, the report's controller tree, then page
    // footers. The final loop appends any band still unplaced, in its previous order, so each band
    // appears exactly once.
    QList<TRpCustomBand*> build()
    {
        placeAllOfType(TRpBandType::rbPageHeader);
        placeAllOfType(TRpBandType::rbTitle);
        placeAllOfType(TRpBandType::rbColumnHeader);
        placeController(m_report);
        placeAllOfType(TRpBandType::rbPageFooter);
        for (TRpCustomBand* band : m_all)
            place(band);
        return m_result;
    }

private:
    // Skips null bands, bands already placed and bands outside the list. Child bands follow
    // straight after their parent, recursively.
    void place(TRpCustomBand* band)
    {
        if (!band || m_placed.contains(band) || !m_allSet.contains(band))
            return;
        m_placed.insert(band);
        m_result.append(band);
        for (TRpCustomBand* child : m_childrenOf.value(band))
            place(child);
    }

    // Only plain `TRpBand` objects of that type match, taken in their previous order.
    void placeAllOfType(TRpBandType type)
    {
        for (TRpCustomBand* band : m_all) {
            if (qobject_cast<TRpBand*>(band) && band->bandType() == type)
                place(band);
        }
    }

    template <class Predicate>
    QList<TRpCustomBand*> select(Predicate predicate) const
    {
        QList<TRpCustomBand*> result;
        for (TRpCustomBand* band : m_all) {
            if (predicate(band))
                result.append(band);
        }
        return result;
    }

    // `m_controllers` stops an owner from being expanded twice, even when masters form a loop.
    // Group footers are placed in reverse, so groups G1 and G2 give G1, G2, …, footer of G2,
    // footer of G1.
    void placeController(TRpBasePanel* owner)
    {
        if (m_controllers.contains(owner))
            return;
        m_controllers.insert(owner);
        auto* subDetail = qobject_cast<TRpSubDetail*>(owner);
        if (subDetail)
            place(subDetail->headerBand());
        const auto groups = select([owner](TRpCustomBand* band) {
            auto* group = qobject_cast<TRpGroup*>(band);
            return group && group->master() == owner;
        });
        for (TRpCustomBand* group : groups)
            place(group);
        placeChildren(owner, true);
        if (owner == m_report)
            placeAllOfType(TRpBandType::rbDetail);
        else
            place(qobject_cast<TRpCustomBand*>(owner));
        placeChildren(owner, false);
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            place(qobject_cast<TRpGroup*>(*it)->footerBand());
        if (owner == m_report)
            placeAllOfType(TRpBandType::rbSummary);
        else if (subDetail)
            place(subDetail->footerBand());
    }

    // Controllers whose master is `owner` and whose `printBefore` matches, each expanded as a
    // controller in turn.
    void placeChildren(TRpBasePanel* owner, bool printBefore)
    {
        for (TRpCustomBand* band : select([&](TRpCustomBand* b) {
                 auto* controller = qobject_cast<TRpControllerBand*>(b);
                 return controller && controller->master() == owner && controller->printBefore() == printBefore;
             }))
            placeController(band);
    }

    TReport* m_report;
    QList<TRpCustomBand*> m_all;
    QSet<const TRpCustomBand*> m_allSet;
    QHash<const TRpCustomBand*, QList<TRpCustomBand*>> m_childrenOf; // in the order of m_all
    QList<TRpCustomBand*> m_result;
    QSet<TRpCustomBand*> m_placed;
    QSet<TRpBasePanel*> m_controllers;
};

} // namespace

void TReport::reorderBands()
{
    // `m_reordering` blocks re-entry, and `stackBands` also checks it.
    if (m_reordering || isDestroying())
        return;
    m_reordering = true;
    QSet<const TControl*> children;
    for (TControl* control : controls())
        children.insert(control);
    QList<TRpCustomBand*> current;
    QSet<const TRpCustomBand*> listed;
    // Bands still among the children keep their previous order, and entries no longer children are
    // dropped. New children are appended after them in control order.
    for (TRpCustomBand* band : std::as_const(m_bandList)) {
        if (children.contains(band) && !listed.contains(band)) {
            current.append(band);
            listed.insert(band);
        }
    }
    for (TControl* control : controls()) {
        auto* band = qobject_cast<TRpCustomBand*>(control);
        if (band && !listed.contains(band)) {
            current.append(band);
            listed.insert(band);
        }
    }
    m_bandList = BandOrder(this, current).build();
    m_reordering = false;
}

void TReport::stackBands()
{
    // Bands are stacked from the top margin down, each starting at the left margin.
    if (isLoading() || isDestroying() || m_reordering)
        return;
    const double leftMargin = m_page->nativeValue(TRpPage::LeftMarginValue);
    const int left = pixels(leftMargin);
    int top = pixels(m_page->nativeValue(TRpPage::TopMarginValue));
    const int printableWidth = pixels(m_page->printableWidthNative());
    const int columns = m_page->columns();
    // Worked out in floating point and kept within what a widget can take: a stored page
    // may hold any number of columns and any column space.
    const double spaces = double(pixels(m_page->nativeValue(TRpPage::ColumnSpaceValue))) * (columns - 1);
    // For example, 600 px printable width with 2 columns and 20 px space gives (600 − 20) / 2 =
    // 290 px.
    const int columnWidth = int(std::clamp(std::round((printableWidth - spaces) / columns), -double(kLargestStackedWidth),
                                           double(kLargestStackedWidth)));
    for (TRpCustomBand* band : std::as_const(m_bandList)) {
        // Title, page header, page footer, summary and overlay bands take the full printable
        // width; all others take one column.
        bool fullWidth = false;
        switch (band->layoutType()) {
        case TRpBandType::rbTitle:
        case TRpBandType::rbPageHeader:
        case TRpBandType::rbPageFooter:
        case TRpBandType::rbSummary:
        case TRpBandType::rbOverlay:
            fullWidth = true;
            break;
        default:
            break;
        }
        const double nativeWidth = fullWidth ? m_page->printableWidthNative() : m_page->columnWidthNative();
        // The native width is stored too, so the band's size object agrees with its pixel bounds.
        band->size()->setNativeValue(TRpBandSize::WidthValue, nativeWidth);
        band->TControl::setBounds(left, top, fullWidth ? printableWidth : columnWidth, band->height());
        // Heights accumulate, so each band starts where the previous one ends.
        top += band->height();
    }
}

void TReport::controlsChanged()
{
    // A report being read orders its bands once, when it has been read (loaded()).
    if (isDestroying() || isLoading())
        return;
    reorderBands();
    stackBands();
}

void TReport::fontChanged()
{
    // Only bands directly on the report are updated here, not the printables inside them.
    for (TControl* control : controls())
        if (auto* band = qobject_cast<TRpCustomBand*>(control))
            band->updateBounds();
}

void TReport::notification(TComponent* component, Operation operation)
{
    TCustomReport::notification(component, operation);
}

void TReport::reportMessage(const QString& text)
{
    if (m_designHost)
        m_designHost->showMessage(text);
}

TComponent* TReport::newBandOwner()
{
    // The design host's owner if present, else the report's owner, else the report itself.
    if (m_designHost)
        return m_designHost->designOwner();
    return owner() ? owner() : this;
}

QString TReport::newBandName(TRpBandType type, bool forSlot, TComponent* owner) const
{
    QString base = bandBaseName(type);
    if (m_designHost) {
        // Under a design host, a slot band's base name starting with T gets one more T, so "Tx"
        // becomes "TTx". Without a host the name is numbered within `owner`.
        if (forSlot && base.startsWith(u'T'))
            base.prepend(u'T');
        return m_designHost->uniqueName(base);
    }
    return names::numberedName(owner, base);
}

void TReport::loaded()
{
    TCustomReport::loaded();
    // Objects read from a stream get the report's units, zoom and font size source again. Bands
    // are ordered before stacking, because stacking walks `m_bandList`.
    forEachUnitObject([this](TRpUnitBase* object) { adoptUnits(object); });
    updateOwnBounds();
    reorderBands();
    stackBands();
}

void TReport::setDesigning(bool designing)
{
    TCustomReport::setDesigning(designing);
}
