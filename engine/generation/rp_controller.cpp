/*
 * Runs report generation as a tree of controllers. buildTree starts at the report, and build gives
 * each controller the groups and controller bands whose master is its owner, with the child
 * controllers split into those run before and those run after its own band. prepare must run
 * before run; it opens the datasets and prepares the groups down the tree. run prints the owner's
 * band once per record, loop count or string line, opening and closing groups and running the
 * children around each print. ActiveScope marks a controller as running, so reprintGroupHeaders
 * affects only controllers that are printing.
 */
#include "engine/generation/rp_controller.h"

#include "core/strings.h"
#include "data/dataset.h"
#include "data/params.h"
#include "data/local/query.h"
#include "engine/expr/expr_environment.h"
#include "engine/generation/rp_aggregate.h"
#include "engine/generation/rp_pass.h"
#include "engine/generation/rp_record_window.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

namespace {

// Sets the running flag of a controller for the time of its run.
class ActiveScope {
public:
    ActiveScope(TRpPass& pass, TRpCustomController* controller, bool& active) : m_pass(pass), m_active(active)
    {
        m_active = true;
        m_pass.enterController(controller);
    }
    // The destructor clears the flag and leaves the controller on every exit from run, including a
    // cancel.
    ~ActiveScope()
    {
        m_active = false;
        m_pass.leaveController();
    }

private:
    TRpPass& m_pass;
    bool& m_active;
};

std::unique_ptr<TRpCustomController> createController(TRpPass& pass, TRpControllerBand* band)
{
    if (auto* loop = qobject_cast<TRpLoopBand*>(band))
        return std::make_unique<TRpLoopController>(pass, loop);
    if (auto* strings = qobject_cast<TRpStringsBand*>(band))
        return std::make_unique<TRpStringsController>(pass, strings);
    // Any controller band that is neither a loop band nor a strings band gets the record-driven
    // TRpController.
    return std::make_unique<TRpController>(pass, band);
}

bool eventsAllowed(const TComponent* component)
{
    // Handlers are not called while the component is loading or being destroyed.
    return !component->isLoading() && !component->isDestroying();
}

QVariant toVariant(const TRpEvResult& value)
{
    switch (value.kind()) {
    case TRpEvKind::Integer:
        return value.integerValue();
    case TRpEvKind::Float:
        return value.floatValue();
    case TRpEvKind::String:
        return value.text();
    case TRpEvKind::Boolean:
        return value.booleanValue();
    case TRpEvKind::Error:
        break;
    }
    // An error result gives an invalid QVariant.
    return {};
}

} // namespace

TRpCustomController::TRpCustomController(TRpPass& pass, TRpBasePanel* owner) : m_pass(pass), m_owner(owner) {}

TRpCustomController::~TRpCustomController() = default;

std::unique_ptr<TRpCustomController> TRpCustomController::buildTree(TRpPass& pass)
{
    auto root = std::make_unique<TRpController>(pass, pass.report());
    root->build();
    return root;
}

void TRpCustomController::build()
{
    TReport* report = m_pass.report();
    for (TRpCustomBand* band : report->bandList()) {
        // Groups keep the report's band order, which sets the order of their headers and,
        // reversed, of their footers.
        if (auto* group = qobject_cast<TRpGroup*>(band); group && group->master() == m_owner)
            m_groups.push_back(std::make_unique<TRpGroupRun>(group));
    }
    for (TRpCustomBand* band : report->bandList()) {
        auto* controllerBand = qobject_cast<TRpControllerBand*>(band);
        // The owner itself is skipped so that a band never becomes its own child; each child
        // builds its own subtree before printBefore files it before or after.
        if (!controllerBand || controllerBand->master() != m_owner || controllerBand == m_owner)
            continue;
        auto child = createController(m_pass, controllerBand);
        child->build();
        (controllerBand->printBefore() ? m_before : m_after).push_back(std::move(child));
    }
}

void TRpCustomController::prepare()
{
    prepareOwn();
    for (auto& run : m_groups)
        run->prepare(m_pass.evaluatorDataSets(), m_pass.environment());
    for (auto* list : {&m_before, &m_after}) {
        for (auto& child : *list)
            child->prepare();
    }
}

TRpCustomController* TRpCustomController::find(const TRpBasePanel* owner)
{
    // The search is depth-first, with the before children searched ahead of the after ones; it
    // returns null when no controller in the tree owns the panel.
    if (m_owner == owner)
        return this;
    for (auto* list : {&m_before, &m_after}) {
        for (auto& child : *list) {
            if (TRpCustomController* found = child->find(owner))
                return found;
        }
    }
    return nullptr;
}

void TRpCustomController::addAggregate(TRpExpr* expression)
{
    // An expression registered twice is still stepped only once per notification.
    if (!m_aggregates.contains(expression))
        m_aggregates.append(expression);
}

void TRpCustomController::notifyAggregates()
{
    for (TRpExpr* expression : std::as_const(m_aggregates))
        rpStepAggregate(*expression);
}

void TRpCustomController::runChildren(bool before)
{
    for (auto& child : before ? m_before : m_after) {
        // Cancellation is checked before each child, so no child starts after a cancel.
        if (m_pass.isCancelled())
            return;
        child->run();
    }
}

void TRpCustomController::printGroupHeaders()
{
    for (auto& run : m_groups) {
        if (!run->changed)
            continue;
        // A burst group starts its new part before its header prints, so the header lands in that
        // part.
        if (m_pass.isBurstGroup(run->group()))
            m_pass.startBurstPart(run->group(), run->valueText());
        // Open only once printed, so that a break the header itself causes does not
        // reprint it; it belongs to the page it printed on.
        m_pass.printBand(run->group());
        run->inGroup = true;
        run->startPage = m_pass.pageCount();
    }
}

void TRpCustomController::printGroupFooters()
{
    // Footers print in the reverse of header order, so the group opened last closes first.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it) {
        TRpGroupRun& run = **it;
        if (!run.changed)
            continue;
        run.inGroup = false;
        if (TRpBand* footer = run.group()->footerBand())
            m_pass.printBand(footer);
    }
}

void TRpCustomController::closeAllGroups()
{
    // Inverting the flags makes printGroupFooters print the footers of the groups whose flag was
    // clear after the last check and skip the groups it flagged.
    for (auto& run : m_groups)
        run->changed = !run->changed;
    printGroupFooters();
}

void TRpCustomController::reprintGroupHeaders(int currentPage)
{
    // Before children are visited first, then this controller's groups, then the after children,
    // which follows the order in which they print.
    if (!m_active)
        return;
    for (auto& child : m_before)
        child->reprintGroupHeaders(currentPage);
    for (auto& run : m_groups) {
        // A header reprints at most once per page: startPage moves to the current page, so a
        // second call for the same page finds it no longer lower.
        if (run->inGroup && run->group()->reprintOnNewPage() && run->startPage < currentPage) {
            run->startPage = currentPage;
            m_pass.printBand(run->group());
        }
    }
    for (auto& child : m_after)
        child->reprintGroupHeaders(currentPage);
}

void TRpCustomController::setCounter(const TRpEvResult& value)
{
    // The value is stored as a constant named after the owning band, so expressions read the loop
    // index or the current line by that name.
    m_pass.environment()->setConstant(m_owner->name(), value);
}

TRpController::TRpController(TRpPass& pass, TRpBasePanel* owner) : TRpCustomController(pass, owner)
{
    if (auto* report = qobject_cast<TReport*>(owner)) {
        // Only the report's own controller reports the record count and progress and prints the
        // column header.
        m_isMain = true;
        m_dataSet = report->dataSet();
        m_header = report->findBand(TRpBandType::rbTitle);
        m_detail = report->findBand(TRpBandType::rbDetail);
        m_footer = report->findBand(TRpBandType::rbSummary);
        m_printIfEmpty = report->printIfEmpty();
    } else if (auto* subDetail = qobject_cast<TRpSubDetail*>(owner)) {
        m_dataSet = subDetail->dataSet();
        m_header = subDetail->headerBand();
        m_detail = subDetail;
        m_footer = subDetail->footerBand();
        m_printIfEmpty = subDetail->printIfEmpty();
    } else {
        m_detail = qobject_cast<TRpCustomBand*>(owner);
    }
    if (auto* query = qobject_cast<TQuery*>(m_dataSet)) {
        for (int i = 0; i < query->params()->count(); ++i) {
            // Parameters are refreshed before each opening when any query parameter's upper-cased
            // name is also a name in the environment.
            if (pass.environment()->indexOf(query->params()->param(i)->name().toUpper()) >= 0)
                m_refreshParams = true;
        }
    }
}

TRpController::~TRpController()
{
    // Restores the records-kept setting the dataset had before prepareOwn changed it.
    if (m_keptFor)
        m_keptFor->setRecordsKept(m_recordsKeptBefore);
}

void TRpController::prepareOwn()
{
    if (!m_dataSet)
        return;
    if (!m_dataSet->active())
        m_dataSet->open();
    // The original setting is saved only the first time, so preparing again does not replace it
    // with this controller's own value.
    if (!m_keptFor) {
        m_keptFor = m_dataSet;
        m_recordsKeptBefore = m_dataSet->recordsKept();
        m_dataSet->setRecordsKept(rprecordwindow::recordsToKeep(*m_pass.report()));
    }
}

bool TRpController::askNeedData()
{
    if (auto* report = qobject_cast<TReport*>(m_owner)) {
        const auto& handler = report->handlers().onNeedData;
        return handler && eventsAllowed(report) && handler(*report);
    }
    if (auto* subDetail = qobject_cast<TRpSubDetail*>(m_owner))
        return subDetail->needDataHandler && eventsAllowed(subDetail) && subDetail->needDataHandler(*subDetail);
    return false;
}

bool TRpController::hasNeedData() const
{
    if (auto* report = qobject_cast<TReport*>(m_owner))
        return bool(report->handlers().onNeedData);
    if (auto* subDetail = qobject_cast<TRpSubDetail*>(m_owner))
        return bool(subDetail->needDataHandler);
    return false;
}

void TRpController::refreshParameters()
{
    auto* query = qobject_cast<TQuery*>(m_dataSet);
    if (!query)
        return;
    // The query is closed so that the new parameter values take effect when openData opens it
    // again.
    query->close();
    for (int i = 0; i < query->params()->count(); ++i) {
        TParam* param = query->params()->param(i);
        const QString name = param->name().toUpper();
        if (m_pass.environment()->indexOf(name) >= 0)
            param->setValue(toVariant(m_pass.environment()->value(name)));
    }
}

bool TRpController::openData()
{
    if (m_dataSet) {
        if (m_refreshParams)
            refreshParameters();
        if (!m_dataSet->active())
            m_dataSet->open();
        m_dataSet->first();
        if (m_isMain) {
            m_pass.setRecordCount(m_dataSet->recordCount());
        }
        return !m_dataSet->eof();
    }
    // Without a dataset, the need-data handler decides whether a first record exists.
    return askNeedData();
}

bool TRpController::advance()
{
    if (m_dataSet) {
        m_dataSet->next();
        return !m_dataSet->eof();
    }
    return askNeedData();
}

void TRpController::printEmptyForm()
{
    if (m_header)
        m_pass.printBand(m_header);
    runChildren(true);
    if (m_detail)
        m_pass.printBand(m_detail);
    runChildren(false);
    if (m_footer) {
        m_pass.ensurePage();
        m_pass.printBand(m_footer);
    }
}

void TRpController::run()
{
    ActiveScope scope(m_pass, this, m_active);
    for (auto& run : m_groups)
        run->changed = false;
    m_detailNumber = 0;
    // With neither a dataset nor a need-data handler there is nothing to go through, so only the
    // empty form may print.
    if (!m_dataSet && !hasNeedData()) {
        if (m_printIfEmpty)
            printEmptyForm();
        return;
    }
    const bool moreData = openData();
    if (!moreData) {
        // The empty form shows no record, so aggregates take nothing from it.
        if (m_printIfEmpty)
            printEmptyForm();
        return;
    }
    if (m_detail)
        m_pass.setNotifyTarget(m_detail, this);
    printLoop(moreData);
}

void TRpController::printLoop(bool moreData)
{
    m_pass.yieldToEvents();
    if (m_pass.isCancelled())
        return;
    if (m_header) {
        m_pass.printBand(m_header);
        if (m_isMain)
            m_pass.setNoForceNewPage();
    }
    // The column header prints here only while on the first page, and only when it is enabled.
    if (m_isMain && m_pass.pageNumber() <= 1) {
        TRpCustomBand* columnHeader = m_pass.report()->findBand(TRpBandType::rbColumnHeader);
        if (columnHeader && columnHeader->enabled()) {
            m_pass.printBand(columnHeader);
            m_pass.setNoForceNewPage();
        }
    }
    // This first check, made before any record prints, sets the flags that the first
    // printGroupHeaders reads.
    rpCheckGroups(m_groups);
    while (moreData) {
        m_pass.yieldToEvents();
        if (m_pass.isCancelled())
            return;
        ++m_detailNumber;
        printGroupHeaders();
        runChildren(true);
        if (m_detail)
            m_pass.printBand(m_detail);
        runChildren(false);
        moreData = advance();
        // On a change after advancing, the footers print with the dataset stepped back to the
        // record just printed, and it then moves forward again; at the end of the data there is no
        // step back.
        if (rpCheckGroups(m_groups)) {
            const bool canStepBack = m_dataSet && moreData;
            if (canStepBack)
                m_dataSet->prior();
            printGroupFooters();
            if (canStepBack)
                m_dataSet->next();
        }
        if (m_isMain)
            m_pass.reportProgress(m_detailNumber);
    }
    closeAllGroups();
    if (m_footer) {
        m_pass.ensurePage();
        m_pass.printBand(m_footer);
    }
}

TRpLoopController::TRpLoopController(TRpPass& pass, TRpLoopBand* band) : TRpCustomController(pass, band), m_band(band) {}

void TRpLoopController::prepareOwn()
{
    setCounter(TRpEvResult::integer(0));
}

void TRpLoopController::run()
{
    ActiveScope scope(m_pass, this, m_active);
    // counter runs from 0 to printCount - 1 while m_detailNumber counts from 1; afterwards the
    // counter returns to 0, the value prepareOwn gave it.
    for (int counter = 0; counter < m_band->printCount(); ++counter) {
        if (m_pass.isCancelled())
            break;
        m_detailNumber = counter + 1;
        setCounter(TRpEvResult::integer(counter));
        runChildren(true);
        m_pass.printBand(m_band);
        runChildren(false);
    }
    setCounter(TRpEvResult::integer(0));
}

TRpStringsController::TRpStringsController(TRpPass& pass, TRpStringsBand* band)
    : TRpCustomController(pass, band), m_band(band)
{
}

void TRpStringsController::prepareOwn()
{
    setCounter(TRpEvResult::string(QString()));
}

void TRpStringsController::run()
{
    ActiveScope scope(m_pass, this, m_active);
    // The lines are read once before the loop; each line in turn becomes the counter value, and
    // the detail number counts from 1.
    const QStringList items = m_band->items()->lines();
    for (int index = 0; index < items.size(); ++index) {
        if (m_pass.isCancelled())
            break;
        m_detailNumber = index + 1;
        setCounter(TRpEvResult::string(items.at(index)));
        runChildren(true);
        m_pass.printBand(m_band);
        runChildren(false);
    }
    // Outside a run the counter reads as an empty string, as it does after prepareOwn.
    setCounter(TRpEvResult::string(QString()));
}
