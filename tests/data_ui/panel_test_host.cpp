/*
 * Hosts every registered dataset editor panel in a stacked layout whose index 0 is an empty page,
 * and shows the panel registered for the chosen dataset's class. Leaving a dataset, switching
 * target, applying, and a panel's own modified notice all go through writeBack. writeBack wraps
 * the panel's panelToComponent in a TDataSetEditCommand and pushes it on the target's undo stack
 * unless it changed nothing. Panels get their callbacks and panelInit the first time connectorOf
 * sees them. Their queries about the primary dataset are answered from the target's report.
 */
#include "panel_test_host.h"

#include "core/component.h"
#include "core/error.h"
#include "data/dataset.h"
#include "panel_test_edit_command.h"
#include "data_ui/dataset_panel_registration.h"
#include "design/dsgn_panel.h"
#include "design/edit_manager.h"
#include "design/edit_panel.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QStackedLayout>
#include <QUndoStack>

TDataSetPanelHost::TDataSetPanelHost(QWidget* parent) : QWidget(parent), m_stack(new QStackedLayout(this))
{
    registerDataSetPanels();
    m_stack->setContentsMargins(0, 0, 0, 0);
    auto* empty = new QWidget(this);
    // The empty page is index 0, which setTarget, showDataSet and deleteDataSet select to show no
    // panel.
    m_stack->addWidget(empty);
    // panelFor and createDataSet pair the manager's entries[i] with m_panels[i], so this list
    // keeps the manager's order.
    m_panels = TVelEditManager::instance().createEditors(this);
    for (TVelEditPanel* panel : m_panels)
        m_stack->addWidget(panel);
    m_stack->setCurrentWidget(empty);
}

TDataSetPanelHost::~TDataSetPanelHost() = default;

void TDataSetPanelHost::showError(const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Critical, tr("Dataset"), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("datasetError"));
    // open() returns at once, and the box frees itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TDataSetPanelHost::setTarget(const TDataSetTarget& target)
{
    if (m_shown) {
        TVelDsgnPanel* connector = m_shown->findDsgnPanel();
        try {
            // Only a dataset of the document being left is written back. A failed write is dropped
            // because the host switches target regardless.
            if (connector->dataSet() && connector->dataSet()->root() == m_target.root)
                writeBack(connector);
        } catch (const EVelError&) {
            // The document is left; what its panel could not write stays unwritten.
        }
        connector->setDataSet(nullptr);
    }
    m_target = target;
    m_shown = nullptr;
    m_stack->setCurrentIndex(0);
}

TDataSet* TDataSetPanelHost::dataSet() const
{
    return m_shown ? m_shown->findDsgnPanel()->dataSet() : nullptr;
}

TVelEditPanel* TDataSetPanelHost::shownPanel() const
{
    return m_shown;
}

TVelEditPanel* TDataSetPanelHost::panelFor(const QMetaObject& dataSetClass) const
{
    const auto& entries = TVelEditManager::instance().entries();
    for (int i = 0; i < entries.size() && i < m_panels.size(); ++i) {
        if (entries[i].componentClass == &dataSetClass)
            return m_panels[i];
    }
    return nullptr;
}

TVelDsgnPanel* TDataSetPanelHost::connectorOf(TVelEditPanel* panel)
{
    TVelDsgnPanel* connector = panel->findDsgnPanel();
    // The callbacks and panelInit run once per panel, the first time it is shown or used to create
    // or delete.
    if (!m_initialised.contains(panel)) {
        m_initialised.append(panel);
        connector->onModified = [this](TVelDsgnPanel* sender) { onPanelModified(sender); };
        connector->onHostQuery = [this](TDataSet* dataSet, int kind, bool* answer) {
            answerHostQuery(dataSet, kind, answer);
        };
        connector->panelInit();
    }
    return connector;
}

bool TDataSetPanelHost::showDataSet(TDataSet* dataSet)
{
    // Nothing to do when this dataset is already shown, or when none is asked for and no panel is
    // shown. A null request while a panel shows no dataset still falls through and hides that
    // panel.
    if (dataSet == this->dataSet() && (dataSet || !m_shown))
        return true;
    if (m_shown) {
        TVelDsgnPanel* connector = m_shown->findDsgnPanel();
        try {
            // A failed write keeps the old dataset shown and returns false after the message.
            writeBack(connector);
        } catch (const EVelError& error) {
            showError(error.message());
            return false;
        }
        connector->setDataSet(nullptr);
    }
    // A class with no registered panel shows the empty page and still counts as success.
    m_shown = dataSet ? panelFor(*dataSet->metaObject()) : nullptr;
    if (!m_shown) {
        m_stack->setCurrentIndex(0);
        return true;
    }
    TVelDsgnPanel* connector = connectorOf(m_shown);
    m_stack->setCurrentWidget(m_shown);
    connector->setDataSet(nullptr);
    connector->setDataSet(dataSet);
    return true;
}

bool TDataSetPanelHost::applyShownPanel()
{
    if (!m_shown)
        return true;
    try {
        writeBack(m_shown->findDsgnPanel());
    } catch (const EVelError& error) {
        showError(error.message());
        return false;
    }
    return true;
}

bool TDataSetPanelHost::writeBack(TVelDsgnPanel* connector)
{
    TDataSet* dataSet = connector->dataSet();
    if (!dataSet || !m_target.root)
        return false;
    auto command = std::make_unique<TDataSetEditCommand>(
        QObject::tr("Edit %1").arg(dataSet->name()), m_target.root, dataSet,
        [connector] { connector->panelToComponent(); });
    // A write that changed nothing is dropped, so no empty step reaches the stack, modified is not
    // emitted, and the result is false.
    if (command->isEmpty())
        return false;
    // Typing into one box of the panel is one step.
    command->setMergeKey(quintptr(QApplication::focusWidget()));
    // Runs after each undo or redo. It reloads the panel only if that panel is still the shown one
    // with a dataset, then emits modified.
    command->setRefresh([this, connector] {
        if (m_shown && m_shown->findDsgnPanel() == connector && connector->dataSet())
            connector->componentToPanel();
        emit modified();
    });
    // Without an undo stack the command is destroyed on return, but the write stays applied.
    if (m_target.undoStack)
        m_target.undoStack->push(command.release());
    if (m_target.markModified)
        m_target.markModified();
    emit modified();
    return true;
}

void TDataSetPanelHost::onPanelModified(TVelDsgnPanel* connector)
{
    try {
        writeBack(connector);
    } catch (const EVelError&) {
        // The panel shows the reason itself (the name edit keeps the focus); the
        // dataset keeps its values until the panel can be written.
    }
}

void TDataSetPanelHost::answerHostQuery(TDataSet* dataSet, int kind, bool* answer)
{
    TReport* report = m_target.report;
    switch (kind) {
    case TVelDsgnPanel::kSetMainDataSet: {
        if (!report || !answer)
            return;
        // True makes this dataset primary. False clears the primary dataset, but only when this
        // dataset is the primary one now.
        TDataSet* main = *answer ? dataSet : nullptr;
        if (!*answer && report->dataSet() != dataSet)
            return;
        auto command = std::make_unique<TPropertyCommand>(
            QObject::tr("Primary dataset"), m_target.root, QList<TComponent*>{report},
            [report, main] { report->setDataSet(main); }, QStringList{QStringLiteral("DataSet")});
        // A command that left the report unchanged is dropped without marking the document
        // modified.
        if (command->isEmpty())
            return;
        if (m_target.undoStack)
            m_target.undoStack->push(command.release());
        if (m_target.markModified)
            m_target.markModified();
        emit modified();
        return;
    }
    case TVelDsgnPanel::kIsMainDataSet:
        if (answer)
            *answer = report && report->dataSet() == dataSet;
        return;
    case TVelDsgnPanel::kEditsDataModule:
        // A root without a report is answered as a datamodule.
        if (answer)
            *answer = m_target.root && !report;
        return;
    default:
        return;
    }
}

TDataSet* TDataSetPanelHost::createDataSet(const QString& className)
{
    if (!m_target.root)
        return nullptr;
    const auto& entries = TVelEditManager::instance().entries();
    for (int i = 0; i < entries.size() && i < m_panels.size(); ++i) {
        // compare returns nonzero on a mismatch, so only a case-insensitive match of the class
        // name reaches the panel.
        if (QString::fromLatin1(entries[i].componentClass->className()).compare(className, Qt::CaseInsensitive))
            continue;
        TComponent* created = nullptr;
        // The panel returns the new component through the out parameter. qobject_cast gives null
        // if it is not a TDataSet.
        connectorOf(m_panels[i])->createObj(m_target.root, nullptr, 0, 0, 0, 0, created);
        return qobject_cast<TDataSet*>(created);
    }
    return nullptr;
}

bool TDataSetPanelHost::deleteDataSet(TDataSet* dataSet)
{
    TVelEditPanel* panel = dataSet ? panelFor(*dataSet->metaObject()) : nullptr;
    if (!panel)
        return false;
    // Deleting the shown dataset first writes it back and shows the empty page, so no panel keeps
    // the deleted dataset.
    if (dataSet == this->dataSet()) {
        try {
            writeBack(m_shown->findDsgnPanel());
        } catch (const EVelError&) {
            // The dataset goes away; what its panel could not write goes with it.
        }
        m_shown->findDsgnPanel()->setDataSet(nullptr);
        m_shown = nullptr;
        m_stack->setCurrentIndex(0);
    }
    bool deleted = false;
    // The panel reports through deleted whether it removed the dataset.
    connectorOf(panel)->deleteObj(dataSet, deleted);
    return deleted;
}
