/*
 * Runs one report design window: it owns the document, the selection, an undo stack, and a
 * TDesignSurface inside a scroll area above a status line. Each edit becomes an undo command
 * (property, geometry, restack, insert or delete) pushed through pushCommand. pushCommand then
 * calls documentChanged, which marks the document, restacks bands, renews handles and picture, and
 * tells the workspace. While withChangedArea sets m_changedArea around a change, refreshView
 * redraws only that rectangle instead of the whole report. The document's dataset field list is
 * cached until a change makes it stale.
 */
#include "design/design_window.h"

#include "core/class_registry.h"
#include "core/error.h"
#include "core/font.h"
#include "core/settings/preferences.h"
#include "core/stream/binary_stream.h"
#include "core/stream/component_stream.h"
#include "core/stream/text_stream.h"
#include "core/strings/ui_strings.h"
#include "design/alignment.h"
#include "design/clipboard_text.h"
#include "design/commands/composite_command.h"
#include "design/commands/geometry_command.h"
#include "design/commands/restack_command.h"
#include "design/commands/table_followers.h"
#include "design/commands/delete_command.h"
#include "design/commands/insert_command.h"
#include "design/commands/property_command.h"
#include "design/design_geometry.h"
#include "design/design_surface.h"
#include "design/design_workspace.h"
#include "design/designer.h"
#include "design/question_window.h"
#include "design/selection_list.h"
#include "data/dataset.h"
#include "data/statement_cancel.h"
#include "data/temporarily_open.h"
#include "document/document_messages.h"
#include "document/new_document.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "engine/design/design_text.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMetaProperty>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

namespace {

using designgeometry::isLocked;
using designgeometry::TLockBit;

int screenPixelsPerInch(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    // Before the widget is shown it may have no screen, so the primary screen is used; with no
    // screen at all the value is 96.
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

QString unitName(TRpUnit unit)
{
    switch (unit) {
    case TRpUnit::MM: return QStringLiteral("MM");
    case TRpUnit::Inches: return QStringLiteral("Inch");
    case TRpUnit::Pixels: return QStringLiteral("Pixels");
    case TRpUnit::Characters: return QStringLiteral("Char");
    case TRpUnit::Native: return QStringLiteral("Native");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("??");
}

QString paletteCaption(const TComponent* component)
{
    const TClassDescription description = TClassRegistry::instance().describe(component->className());
    // The registered caption is used when the class is described and the caption is not empty;
    // otherwise the class name is shown.
    return description.found && !description.caption.isEmpty() ? description.caption : component->className();
}

QString number(double value)
{
    // Fixed notation with four decimals; 12.5 gives "12.5000".
    return QString::number(value, 'f', 4);
}

// Zoom steps: 25 percent below 150, 50 from 150 upward (so 150 steps out to 100).
int zoomedIn(int zoom)
{
    return zoom + (zoom < 150 ? 25 : 50);
}

int zoomedOut(int zoom)
{
    // In and out do not mirror each other below 200: zooming in from 100 passes 125, 150 and 200,
    // while zooming out from 200 gives 150 and then 100, skipping 125.
    return zoom - (zoom < 150 ? 25 : 50);
}

} // namespace

TVelDesignWindow::TVelDesignWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVelDesign"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The selection is made, with the screen's resolution, before the surface, which reads
    // pixelsPerInch from it while painting.
    m_selection = new TVelSelList(screenPixelsPerInch(this));
    m_undoStack = new QUndoStack(this);
    // The document's modified mark follows the stack's clean state, so undoing back to the saved
    // point clears the mark again.
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &TVelDesignWindow::syncModifiedMark);

    m_surface = new TDesignSurface(this);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("ReportOwner"));
    m_scrollArea->setWidget(m_surface);
    // Not resizable: the surface sets its own size to the report's, and the scroll area scrolls
    // over it.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    // The scroll area never takes the focus, so keys reach the surface.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("Status"));
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("StatusText"));
    statusBar->addWidget(m_status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea, 1);
    layout->addWidget(statusBar);

    // A new document's report font takes the default character set.
    adoptDocument(newdocument::createReportDocument());
    // Placed after adoptDocument, so the window's size comes from the new report.
    placeWindow();
    TVelDesigner::instance().setCurrentWindow(this);
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->designWindowOpened(this);
}

TVelDesignWindow::~TVelDesignWindow()
{
    // Set first, so activation and close requests that arrive during destruction are ignored.
    m_closing = true;
    // The stack announces a clean state while it is destroyed with the window's children.
    disconnect(m_undoStack, nullptr, this, nullptr);
    if (TVelDesigner::instance().currentWindow() == this)
        TVelDesigner::instance().setCurrentWindow(nullptr);
    if (IVelWorkspace* workspace = velWorkspace()) {
        if (!fileName().isEmpty())
            workspace->rememberRecentReport(fileName());
        workspace->designWindowDestroyed(this);
    }
    // The selection is held by a raw pointer and freed here; the document goes last, after the
    // workspace has been told.
    delete m_selection;
    m_selection = nullptr;
    m_document.reset();
}

void TVelDesignWindow::adoptDocument(std::unique_ptr<TfrmVelDesign> document)
{
    m_document = std::move(document);
    m_document->completeAfterLoad();
    m_document->documentReady();
    m_document->setCaptionListener([this] {
        setWindowTitle(captionText());
        emit captionChanged();
        if (IVelWorkspace* workspace = velWorkspace())
            workspace->documentCaptionChanged(this);
    });
    // Called once the listener exists, so the window title and the workspace get the caption at
    // once.
    m_document->updateCaption();
    refreshView();
}

TReport* TVelDesignWindow::report() const
{
    return m_document ? m_document->report() : nullptr;
}

QString TVelDesignWindow::fileName() const
{
    return m_document->fileName();
}

bool TVelDesignWindow::isModified() const
{
    return m_document->isModified();
}

QString TVelDesignWindow::captionText() const
{
    return m_document->caption();
}

// ---- loading and saving -------------------------------------------------------------

bool TVelDesignWindow::loadFromFile(const QString& fileName)
{
    // Cleared first so that no handle stays on the controls of the document being loaded over.
    m_selection->clear();
    if (!m_document->loadFromFile(fileName)) {
        refreshView();
        return false;
    }
    m_fieldListValid = false;
    // A load starts a new history; when the document is still marked modified after loading,
    // resetClean makes the stack not clean, and cleanChanged keeps the mark.
    m_undoStack->clear();
    if (m_document->isModified())
        m_undoStack->resetClean();
    refreshView();
    placeWindow();
    // The file being edited leaves the recent list; the destructor adds it back when the window
    // closes.
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->forgetRecentReport(fileName);
    m_document->updateCaption();
    return true;
}

bool TVelDesignWindow::save()
{
    if (fileName().isEmpty())
        return saveAs();
    return saveToFile(fileName());
}

bool TVelDesignWindow::saveAs()
{
    const QString filter = QStringLiteral("Velmor report as Text (*.VTX *.vtx);;Velmor report as binary (*.VRP *.vrp)");
    // The dialog is Qt's own, the same on every desktop and drivable where no desktop
    // dialog exists.
    QFileDialog dialog(this, QString(), fileName(), filter);
    dialog.setObjectName(QStringLiteral("SaveReportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Cancelling, or choosing no file, leaves the document unsaved and returns false.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString name = dialog.selectedFiles().constFirst();
    const QString selected = dialog.selectedNameFilter();
    // Linux programs write lower-case extensions; files with either case open alike.
    if (QFileInfo(name).suffix().isEmpty())
        name += selected.contains(QLatin1String("VTX")) ? QStringLiteral(".vtx") : QStringLiteral(".vrp");
    return saveToFile(name);
}

bool TVelDesignWindow::saveToFile(const QString& fileName)
{
    const bool wasVisible = m_selection->isVisible();
    // The handles are hidden while saving and shown again afterwards, but only if they were
    // visible before.
    m_selection->hide();
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->forgetRecentReport(fileName);
    const bool wasModified = isModified();
    const bool saved = m_document->saveToFile(fileName);
    if (saved) {
        m_document->clearModifiedMark();
        // setClean marks this point in the history, so undoing past it marks the document modified
        // again through cleanChanged.
        m_undoStack->setClean();
    } else if (wasModified) {
        // A failed save keeps the modified mark of a document that was modified before the
        // attempt.
        m_document->markModified();
    }
    if (wasVisible)
        m_selection->show();
    refreshView();
    m_document->updateCaption();
    return saved;
}

bool TVelDesignWindow::queryClose()
{
    if (!isModified())
        return true;
    // Yes closes only if the save succeeds, so a cancelled Save As keeps the window open; No
    // closes without saving; Cancel keeps the window open.
    switch (askYesNoCancel(this, LoadMessageString(33028))) {
    case TYesNoCancel::Yes:
        return save();
    case TYesNoCancel::No:
        return true;
    case TYesNoCancel::Cancel:
        return false;
    }
    return false;
}

void TVelDesignWindow::closeEvent(QCloseEvent* event)
{
    // Once closing has started, the question is not asked again.
    if (!m_closing && !queryClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
}

// ---- modified mark and undo -----------------------------------------------------------

void TVelDesignWindow::pushCommand(QUndoCommand* command)
{
    m_undoStack->push(command);
    // QUndoStack::push runs the command's redo first, so the document has already changed when
    // documentChanged runs.
    documentChanged();
}

void TVelDesignWindow::editProperties(const QString& text, const QList<TComponent*>& components,
                                      const QStringList& paths, const std::function<void()>& change)
{
    auto* command = new TPropertyCommand(text, m_document.get(), components, change, paths);
    // An edit that changed no value leaves nothing to undo, so it is not pushed and nothing is
    // refreshed.
    if (command->isEmpty()) {
        delete command;
        return;
    }
    // The refresh runs after each undo and redo, so the picture and the handles follow the
    // restored values.
    command->setRefresh([this] { refreshView(); });
    pushCommand(command);
}

void TVelDesignWindow::syncModifiedMark(bool clean)
{
    if (clean) {
        m_document->clearModifiedFlag();
        m_document->clearModifiedMark();
        m_document->updateCaption();
    } else {
        m_document->markModified();
    }
}

void TVelDesignWindow::documentChanged()
{
    m_fieldListValid = false;
    // While the stack is not clean the document must show as modified; the mark is set only when
    // it is missing.
    if (!m_undoStack->isClean() && !m_document->isModified())
        m_document->markModified();
    refreshView();
    emit selectionChanged();
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->refreshCommands();
}

// ---- view -----------------------------------------------------------------------------

void TVelDesignWindow::lockUpdates()
{
    // A negative count is reported and reset to zero, so this lock still turns updates off.
    if (m_lockCount < 0) {
        docmessages::show(QStringLiteral("Inc LockCount Error"));
        m_lockCount = 0;
    }
    // Only the first of nested locks turns painting off, and only the matching last unlock turns
    // it back on and refreshes once. Example: lock, lock, unlock leaves the count at 1 with
    // updates still off.
    if (m_lockCount++ == 0)
        setUpdatesEnabled(false);
}

void TVelDesignWindow::unlockUpdates()
{
    // An unlock with no lock before it is reported and otherwise ignored; the count stays at zero.
    if (m_lockCount <= 0) {
        docmessages::show(QStringLiteral("Dec LockCount Error"));
        m_lockCount = 0;
        return;
    }
    if (--m_lockCount == 0) {
        setUpdatesEnabled(true);
        refreshView();
    }
}

void TVelDesignWindow::refreshView()
{
    // Inside withChangedArea only that rectangle is redrawn, and the bands are not restacked.
    if (m_changedArea) {
        refreshArea(*m_changedArea);
        return;
    }
    if (TReport* report = this->report())
        report->stackBands();
    m_selection->replaceAll();
    m_surface->invalidate();
    if (m_described)
        describeInStatus(m_described);
}

void TVelDesignWindow::refreshArea(const QRect& area)
{
    m_selection->replaceAll();
    m_surface->invalidateArea(area);
    if (m_described)
        describeInStatus(m_described);
}

void TVelDesignWindow::placeWindow()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    IVelWorkspace* workspace = velWorkspace();
    // Without a workspace the window sits four pixels below the top of the available area.
    const int top = workspace ? workspace->designWindowTop() : available.top() + 4;
    const QSize reportSize = report() ? report()->bounds().size() : QSize(600, 400);
    // The extra height is the status bar's height plus four pixels.
    const int chrome = m_status->parentWidget()->sizeHint().height() + 4;
    // The width is the report's width plus 20, or the whole available width when that does not
    // fit. Example: a 794-pixel report on a 1920-pixel screen gives 814.
    int width = reportSize.width() + 20 < available.width() ? reportSize.width() + 20 : available.width();
    int height = available.bottom() - top;
    height = std::min(height, reportSize.height() + chrome);
    // The window is at least 200 pixels high, even when less room is left below `top`.
    setGeometry(available.left(), top, width, std::max(height, 200));
}

void TVelDesignWindow::describeInStatus(TComponent* component)
{
    // Kept so that refreshView and refreshArea can rewrite the text after later edits; null clears
    // the line.
    m_described = component;
    m_status->setText(component ? statusTextFor(component) : QString());
}

QString TVelDesignWindow::statusText() const
{
    return m_status->text();
}

QString TVelDesignWindow::statusTextFor(TComponent* component) const
{
    TReport* report = this->report();
    const TRpUnit units = report ? report->units() : TRpUnit::Native;
    const QString unit = unitName(units);
    // Printables show position, unit, palette caption, name and hint; bands show caption, width
    // and height, unit and name; other components show caption and name. Example: "12.0000 /
    // 4.5000 MM" begins the line for a printable in millimetres.
    if (auto* printable = qobject_cast<TRpPrintable*>(component)) {
        TRpPrintableSize* size = printable->size();
        return number(size->left()) + QStringLiteral(" / ") + number(size->top()) + QLatin1Char(' ') + unit +
               QStringLiteral("  ") + paletteCaption(printable) + QStringLiteral("   ") + printable->name() +
               QStringLiteral("  ") + printable->hint() + QStringLiteral("  ");
    }
    if (auto* band = qobject_cast<TRpCustomBand*>(component)) {
        TRpBandSize* size = band->size();
        return paletteCaption(band) + QStringLiteral("  ") + number(size->width()) + QStringLiteral(" / ") +
               number(size->height()) + QLatin1Char(' ') + unit + QStringLiteral("  ") + band->name() +
               QStringLiteral("   ");
    }
    return paletteCaption(component) + QStringLiteral("  ") + component->name() + QStringLiteral("   ");
}

// ---- field list -----------------------------------------------------------------------

namespace {

// What a dataset stores, to tell whether it changed.
QByteArray storedForm(TDataSet* dataSet)
{
    // The dataset's stored record, written as text; equal results mean no stored property of the
    // dataset changed.
    return textstream::write(componentstream::componentRecord(dataSet));
}

// Every dataset of an owner and, through its datamodule links, of the linked datamodules.
void collectDataSets(const TComponent* owner, QList<TDataSet*>& dataSets, QList<const TComponent*>& visited)
{
    // The visited list ends the walk when datamodules link to one another in a cycle, or when one
    // is linked more than once.
    if (!owner || visited.contains(owner))
        return;
    visited.append(owner);
    for (TComponent* component : owner->components()) {
        // A link adds the datasets of the datamodule it points to, collected recursively.
        if (auto* link = qobject_cast<TVelDataModuleLink*>(component))
            collectDataSets(link->dataModule(), dataSets, visited);
        else if (auto* dataSet = qobject_cast<TDataSet*>(component))
            dataSets.append(dataSet);
    }
}

} // namespace

const QList<TFieldDescEntry>& TVelDesignWindow::fieldList()
{
    // The list is built on demand; documentChanged and loadFromFile clear the valid flag.
    if (!m_fieldListValid)
        rebuildFieldList();
    return m_fieldList;
}

void TVelDesignWindow::rebuildFieldList()
{
    // Asked again while the datasets open (the windows answer while the database works),
    // the list read so far is the answer.
    if (m_rebuildingFieldList)
        return;
    // The rollback restores the flag on every exit, an exception included.
    const QScopedValueRollback rebuilding(m_rebuildingFieldList, true);
    m_fieldList.clear();
    // Marked valid at the start, so a fieldList call made while the datasets open returns the list
    // read so far instead of rebuilding.
    m_fieldListValid = true;
    QList<TDataSet*> dataSets;
    QList<const TComponent*> visited;
    collectDataSets(m_document.get(), dataSets, visited);
    // Every edit of a control reads the list again: a dataset whose opening the person
    // stopped would make each of them wait for the same statement, until it changes.
    m_stoppedDataSets.removeIf([](const StoppedDataSet& stopped) {
        // An entry is dropped once its dataset pointer is null or the dataset's stored form
        // differs from the one kept when it was stopped, so an edited dataset is tried again.
        return !stopped.dataSet || storedForm(stopped.dataSet) != stopped.stored;
    });
    // Datasets still recorded as stopped are not opened this time.
    dataSets.removeIf([this](TDataSet* dataSet) {
        return std::any_of(m_stoppedDataSets.begin(), m_stoppedDataSets.end(),
                           [dataSet](const StoppedDataSet& stopped) { return stopped.dataSet == dataSet; });
    });
    // Datasets are opened only to learn their fields and closed again, so listing fields
    // never changes what the document stores.
    const TTemporarilyOpen open(dataSets);
    if (statementcancel::workStopped()) {
        for (TDataSet* dataSet : dataSets) {
            // After the work was stopped, each dataset that did not open is recorded with its
            // stored form and left out of the list.
            if (!dataSet->active())
                m_stoppedDataSets.append({dataSet, storedForm(dataSet)});
        }
        dataSets.removeIf([](TDataSet* dataSet) { return !dataSet->active(); });
    }
    for (TDataSet* dataSet : dataSets)
        m_fieldList += fielddescriptions::entriesFor(dataSet, m_document.get());
    // A list read while another statement kept the datasets from opening is not the
    // document's: it is read again next time.
    if (statementcancel::refusingStatements())
        m_fieldListValid = false;
}

// ---- zoom -----------------------------------------------------------------------------

int TVelDesignWindow::zoom() const
{
    return report() ? report()->zoom() : 100;
}

void TVelDesignWindow::setZoom(int zoom)
{
    TReport* report = this->report();
    // The zoom is clamped to the report's range; an unchanged zoom, or no report, does nothing.
    zoom = std::clamp(zoom, int(TReport::kMinZoom), int(TReport::kMaxZoom));
    if (!report || zoom == report->zoom())
        return;
    // The lock around the change lets the final unlock refresh the view once at the new zoom.
    lockUpdates();
    report->setZoom(zoom);
    unlockUpdates();
}

void TVelDesignWindow::zoomIn()
{
    setZoom(zoomedIn(zoom()));
}

void TVelDesignWindow::zoomOut()
{
    // A step that would go below the minimum is not taken at all, while zoomIn relies on setZoom's
    // clamp at the top.
    if (zoomedOut(zoom()) >= TReport::kMinZoom)
        setZoom(zoomedOut(zoom()));
}

// ---- selection ------------------------------------------------------------------------

void TVelDesignWindow::selectControl(TControl* control, Qt::KeyboardModifiers modifiers)
{
    if (!control || !designgeometry::isSelectable(control))
        return;
    TVelSelList& selection = *m_selection;
    // Bands and the report are selected alone: picking one of them, or picking anything while one
    // is selected, starts a new selection.
    if (designgeometry::isBandOrReport(control) || selection.holdsBandOrReport())
        selection.clear();
    // Clicking an unselected control replaces the selection, or adds to it with Shift; Shift on a
    // selected control removes it, Ctrl makes it the only one, and a plain click leaves the
    // selection as it is.
    if (!selection.contains(control)) {
        if (!(modifiers & Qt::ShiftModifier))
            selection.clear();
        selection.add(control);
    } else if (modifiers & Qt::ShiftModifier) {
        selection.remove(control);
    } else if (modifiers & Qt::ControlModifier) {
        selection.clear();
        selection.add(control);
    }
    selection.replaceAll();
    describeInStatus(control);
    announceSelection();
}

void TVelDesignWindow::selectControls(const QList<TControl*>& controls)
{
    m_selection->clear();
    for (TControl* control : controls) {
        // Only printables are taken; bands and the report in the list are skipped.
        if (qobject_cast<TRpPrintable*>(control))
            m_selection->add(control, false);
    }
    m_selection->show();
    announceSelection();
}

void TVelDesignWindow::announceSelection()
{
    m_surface->updateOverlay();
    emit selectionChanged();
    if (IVelWorkspace* workspace = velWorkspace()) {
        workspace->refreshCommands();
        // The control editors are shown for the new selection.
        workspace->showControlEditors(this);
    }
}

void TVelDesignWindow::selectAll()
{
    selectControls(designgeometry::printableControls(report()));
}

bool TVelDesignWindow::hasSelection() const
{
    return !m_selection->isEmpty();
}

// ---- edits ----------------------------------------------------------------------------

QList<TControl*> TVelDesignWindow::selectedPrintables() const
{
    QList<TControl*> controls;
    for (TControl* control : m_selection->controls()) {
        if (qobject_cast<TRpPrintable*>(control))
            controls.append(control);
    }
    return controls;
}

void TVelDesignWindow::pushGeometry(const QString& text, const QList<TControl*>& objects,
                                    const std::function<void()>& change, int mergeId)
{
    auto* command = new TGeometryCommand(text, m_document.get(), objects, change);
    if (command->isEmpty()) {
        delete command;
        refreshView();
        return;
    }
    command->setRefresh([this] { refreshView(); });
    command->setMergeable(mergeId);
    pushCommand(command);
}

void TVelDesignWindow::moveSelectionBy(int dx, int dy)
{
    // A selection holding the report does not move; a selected band passes this test but is
    // skipped below, because it is not a printable.
    if (m_selection->holdsBandOrReport() && qobject_cast<TReport*>(m_selection->control(0)))
        return;
    QList<TControl*> moved;
    const QList<TControl*> selected = m_selection->controls();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (qobject_cast<TRpPrintable*>(*it) && !isLocked(*it, TLockBit::CannotMove))
            moved.append(*it);
    }
    // Moves pass merge id 1 and resizes pass 2 to setMergeable, so the two kinds of step carry
    // different ids.
    pushGeometry(tr("Move"), moved, [&] {
        for (TControl* c : moved)
            c->setBounds(c->left() + dx, c->top() + dy, c->width(), c->height());
    }, 1);
}

// With "Keep controls in parent" a printable control does not grow past its band's right
// or bottom edge; one already past it keeps its size.
static QSize keptInParent(const TControl* control, QSize size)
{
    const TControl* parent = control->parentControl();
    if (!preferences().keepInParent || !parent || !qobject_cast<const TRpPrintable*>(control))
        return size;
    // Example: a control at left 50 and 40 wide, on a band 100 wide, may grow to 50; one already
    // 70 wide may keep 70 but not grow.
    const int widest = std::max(control->width(), parent->width() - control->left());
    const int highest = std::max(control->height(), parent->height() - control->top());
    return {std::min(size.width(), widest), std::min(size.height(), highest)};
}

void TVelDesignWindow::resizeSelectionBy(int dx, int dy)
{
    QList<TControl*> resized;
    const QList<TControl*> selected = m_selection->controls();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // The report and controls locked against editing are not resized; bands may be.
        if (qobject_cast<TReport*>(*it) || isLocked(*it, TLockBit::CannotEdit))
            continue;
        resized.append(*it);
    }
    pushGeometry(tr("Resize"), resized, [&] {
        for (TControl* c : resized) {
            // Widths and heights never go below zero: width 1 with Shift+Left gives 0, and
            // pressing again keeps 0.
            const QSize grown = keptInParent(c, QSize(std::max(0, c->width() + dx), std::max(0, c->height() + dy)));
            c->setBounds(c->left(), c->top(), grown.width(), grown.height());
        }
    }, 2);
}

void TVelDesignWindow::moveControls(const QList<TControl*>& controls, QPoint offset, bool toGrid)
{
    const Preferences& prefs = preferences();
    pushGeometry(tr("Move"), controls, [&] {
        for (TControl* c : controls) {
            int left = c->left() + offset.x();
            int top = c->top() + offset.y();
            if (toGrid) {
                // Snapping divides as integers, so it rounds toward zero: with gridX 8, left 21
                // becomes 16, and -3 becomes 0.
                if (prefs.gridX > 0)
                    left = left / prefs.gridX * prefs.gridX;
                if (prefs.gridY > 0)
                    top = top / prefs.gridY * prefs.gridY;
            }
            c->setBounds(left, top, c->width(), c->height());
        }
    });
}

void TVelDesignWindow::setControlRect(TControl* control, const QRect& rect)
{
    pushGeometry(tr("Resize"), {control}, [&] {
        control->setBounds(rect.x(), rect.y(), rect.width(), rect.height());
    });
    // After the new rectangle is set, the handles are shown and the overlay is repainted.
    m_selection->show();
    m_surface->updateOverlay();
}

void TVelDesignWindow::align(int operation)
{
    const QList<TControl*> controls = selectedPrintables();
    if (controls.isEmpty())
        return;
    // Stacking order goes through a restack command; every other operation is a geometry step.
    if (operation == alignment::SendToBack || operation == alignment::BringToFront) {
        auto* command = new TRestackCommand(operation == alignment::SendToBack ? tr("Send to back")
                                                                                : tr("Bring to front"),
                                            m_document.get(), controls,
                                            [&] { alignment::restack(operation, controls); });
        if (command->isEmpty()) {
            delete command;
            return;
        }
        command->setRefresh([this] { refreshView(); });
        pushCommand(command);
        return;
    }
    // The lock keeps the window from repainting while controls are aligned; the unlock refreshes
    // once.
    lockUpdates();
    pushGeometry(tr("Align"), controls, [&] { alignment::align(operation, controls); });
    unlockUpdates();
}

// ---- adding and removing components: paste, delete, place ----------------------------

QStringList TVelDesignWindow::selectedNames() const
{
    QStringList names;
    for (TControl* control : m_selection->controls())
        names.append(control->name());
    return names;
}

void TVelDesignWindow::selectByName(const QStringList& names, bool bandsChanged)
{
    // Band name tags follow the bands that came or went.
    if (bandsChanged)
        m_document->completeAfterLoad();
    for (const QString& name : names) {
        if (auto* control = qobject_cast<TControl*>(m_document->findComponent(name)))
            m_selection->add(control, false);
    }
    m_selection->show();
    documentChanged();
}

std::optional<QRect> TVelDesignWindow::areaOf(const QStringList& names) const
{
    // Frames may reach just outside a control's rectangle.
    constexpr int kMargin = 2;
    // Uniting a null rectangle with another gives the other, so the first control found sets the
    // area; if no control is found the result is an empty rectangle, not nullopt.
    QRect area;
    for (const QString& name : names) {
        auto* control = qobject_cast<TControl*>(m_document->findComponent(name));
        if (!control)
            continue; // not in the document, or a component without picture (a dataset)
        if (!qobject_cast<TRpPrintable*>(control))
            return std::nullopt;
        area = area.united(designgeometry::rectInReport(control).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    }
    return area;
}

namespace {

QStringList namesOf(const QList<QPointer<TComponent>>& components)
{
    QStringList names;
    for (const QPointer<TComponent>& component : components) {
        if (component)
            names.append(component->name());
    }
    return names;
}

} // namespace

void TVelDesignWindow::editInPlace(const QList<TComponent*>& components, const std::function<void()>& edit)
{
    QList<QPointer<TComponent>> edited;
    // An empty list, a null component, or a table header can move other controls, so those edits
    // redraw the whole view.
    bool movesOthers = components.isEmpty();
    for (TComponent* component : components) {
        movesOthers = movesOthers || !component || component->inherits("TRpBaseHeader");
        edited.append(component);
    }
    // Names are read through QPointer both before and after the edit, so a component that the edit
    // deletes simply drops out.
    const std::optional<QRect> before = movesOthers ? std::nullopt : areaOf(namesOf(edited));
    withChangedArea(before, edit);
    // The area is measured again after the edit, because the edit may have moved or resized the
    // controls; inside the edit, refreshView redraws only the area measured before it.
    const std::optional<QRect> after = before ? areaOf(namesOf(edited)) : std::nullopt;
    if (after)
        refreshArea(*after);
    else
        refreshView();
}

void TVelDesignWindow::withChangedArea(const std::optional<QRect>& area, const std::function<void()>& change)
{
    // The outer area is saved and restored afterwards, also when `change` throws, so these calls
    // can nest.
    const std::optional<QRect> outer = std::exchange(m_changedArea, area);
    try {
        change();
    } catch (...) {
        m_changedArea = outer;
        throw;
    }
    m_changedArea = outer;
}

void TVelDesignWindow::pushComponents(TComponentSetCommand* command, QStringList withComponents,
                                      QStringList withoutComponents)
{
    // A command that changes nothing is dropped, but documentChanged still runs, so the view, the
    // selection signal and the commands are refreshed.
    if (command->isEmpty()) {
        delete command;
        documentChanged();
        return;
    }
    attachView(command, std::move(withComponents), std::move(withoutComponents));
    pushCommand(command);
}

void TVelDesignWindow::attachView(TComponentSetCommand* command, QStringList withComponents,
                                  QStringList withoutComponents)
{
    // Controls on bands that come and go change only their own part of the picture.
    command->setView({[this](const QStringList& names) {
                          m_selection->clear();
                          m_described = nullptr;
                          m_areaBeforeChange = areaOf(names);
                      },
                      [this](const QStringList& names, const QStringList& selected, bool bandsChanged) {
                          const std::optional<QRect> after = areaOf(names);
                          std::optional<QRect> area;
                          if (!bandsChanged && m_areaBeforeChange && after)
                              area = m_areaBeforeChange->united(*after);
                          withChangedArea(area, [&] { selectByName(selected, bandsChanged); });
                      }});
    command->setSelections(std::move(withComponents), std::move(withoutComponents));
}

void TVelDesignWindow::deleteSelection()
{
    if (m_selection->isEmpty())
        return;
    const QStringList selected = selectedNames();
    QList<TComponent*> removed;
    for (TControl* control : m_selection->controls()) {
        // The report and controls locked against deletion are kept; every other selected control
        // is removed, bands included.
        if (!qobject_cast<TReport*>(control) && !isLocked(control, TLockBit::CannotDelete))
            removed.append(control);
    }
    m_selection->clear();
    QStringList names;
    for (TComponent* component : removed)
        names.append(component->name());
    // Pushing the command removes the components.
    withChangedArea(areaOf(names), [&] {
        pushComponents(new TDeleteCommand(tr("Delete"), m_document.get(), removed), selected, {});
    });
}

void TVelDesignWindow::copy()
{
    if (m_selection->isEmpty())
        return;
    const QByteArray text = clipboardtext::write(m_selection->controls());
    // The clipboard text is Latin-1 and is read back the same way in paste.
    QApplication::clipboard()->setText(QString::fromLatin1(text));
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->refreshCommands();
}

void TVelDesignWindow::cut()
{
    copy();
    // Copy runs first, so the clipboard holds every selected control, even ones that locks keep
    // from being deleted.
    deleteSelection();
}

bool TVelDesignWindow::clipboardHoldsComponents()
{
    return !clipboardtext::firstClassName(QApplication::clipboard()->text()).isEmpty();
}

TControl* TVelDesignWindow::pasteTarget(const QString& className) const
{
    const QMetaObject* meta = TClassRegistry::instance().findClass(className);
    if (!meta)
        return nullptr;
    TControl* first = m_selection->control(0);
    // Bands always go onto the report. Printables go onto the selected band, onto the selected
    // control's parent, or onto the report when nothing or the report is selected. Any other class
    // has no target.
    if (meta->inherits(&TRpCustomBand::staticMetaObject))
        return report();
    if (!meta->inherits(&TRpPrintable::staticMetaObject))
        return nullptr;
    if (!first || qobject_cast<TReport*>(first))
        return report();
    if (qobject_cast<TRpCustomBand*>(first))
        return first;
    return first->parentControl();
}

bool TVelDesignWindow::paste()
{
    const QString text = QApplication::clipboard()->text();
    const QString className = clipboardtext::firstClassName(text);
    if (className.isEmpty()) {
        docmessages::show(tr("The clipboard holds no report controls to paste."));
        return false;
    }
    TClassRegistry& registry = TClassRegistry::instance();
    const QMetaObject* meta = registry.findClass(className);
    if (!meta) {
        docmessages::show(tr("The clipboard holds a control of an unknown class (%1).").arg(className));
        return false;
    }
    // A report or a whole design is never pasted into a document.
    if (meta->inherits(&TReport::staticMetaObject) || meta->inherits(&TfrmVelDesign::staticMetaObject))
        return false;
    const bool visual = meta->inherits(&TControl::staticMetaObject);
    TControl* parent = visual ? pasteTarget(className) : nullptr;
    // A visual class with no place to go is refused.
    if (visual && !parent)
        return false;

    const QStringList selectedBefore = selectedNames();
    // The count before the paste marks where the new components start, so the data sources added
    // after reading are recorded too.
    const qsizetype ownedBefore = m_document->components().size();
    m_selection->clear();
    QList<TComponent*> pasted;
    try {
        for (const QByteArray& stream : clipboardtext::objectStreams(text.toLatin1())) {
            TStreamObject record = binarystream::read(stream);
            pasted.append(componentstream::readComponent(record, m_document.get(), parent));
        }
    } catch (const std::exception& error) {
        docmessages::show(QString::fromUtf8(error.what()));
    }
    m_document->documentReady();
    m_document->addMissingDataSources();
    for (TComponent* component : pasted) {
        if (auto* control = qobject_cast<TControl*>(component); control && designgeometry::isSelectable(control))
            m_selection->add(control, false);
    }
    m_selection->show();
    // What the paste added: the pasted objects and the data sources given to them.
    const QList<TComponent*> added = m_document->components().mid(ownedBefore);
    pushComponents(new TInsertCommand(tr("Paste"), m_document.get(), added), selectedNames(), selectedBefore);
    // True when at least one object was read.
    return !pasted.isEmpty();
}

// The size a text control needs to show its caption in its font at the zoom. A control
// that has no text yet (a memo without lines, a field or parameter not chosen) is
// sized for its name, so that it can be seen and taken hold of.
static QSize captionSize(const TRpCustomLabel& label, int zoom)
{
    QFont font = label.font()->toQFont();
    // The point size scales with the zoom: 10 pt at 150 percent becomes 15 pt.
    font.setPointSizeF(font.pointSizeF() * zoom / 100.0);
    const QFontMetricsF metrics(font);
    QString caption = rpdesign::designCaption(label);
    if (caption.trimmed().isEmpty())
        caption = label.name();
    // The measured text is rounded up, with four pixels added to the width and one to the height.
    return {int(std::ceil(metrics.horizontalAdvance(caption))) + 4, int(std::ceil(metrics.height())) + 1};
}

TComponent* TVelDesignWindow::placeObject(const QString& className, TControl* parent, QPoint position,
                                          std::optional<QSize> size)
{
    TClassRegistry& registry = TClassRegistry::instance();
    // An unregistered class or a missing parent beeps and places nothing.
    if (!registry.isRegistered(className) || !parent) {
        QApplication::beep();
        return nullptr;
    }
    const QStringList selectedBefore = selectedNames();
    TComponent* component = registry.create(className, m_document.get());
    // The unique name is built from the class name without its first character.
    component->setNameUnchecked(TVelDesigner::uniqueName(this, className.mid(1)));
    auto* control = qobject_cast<TControl*>(component);
    if (control) {
        if (qobject_cast<TRpCustomBand*>(control))
            parent = report();
        control->setParentControl(parent);
        // Placed first with the class's own size, so the name and caption are set before the
        // caption is measured.
        control->setBounds(position.x(), position.y(), control->width(), control->height());
        const int captionIndex = control->metaObject()->indexOfProperty("Caption");
        if (captionIndex >= 0 && qobject_cast<TRpPrintable*>(control))
            control->metaObject()->property(captionIndex).write(control, control->name());
        auto* label = qobject_cast<TRpCustomLabel*>(control);
        if (!size && label)
            size = captionSize(*label, zoom());
        // A given or measured size applies to printables only; bands keep their own size.
        if (size && !qobject_cast<TRpCustomBand*>(control))
            control->setBounds(position.x(), position.y(), size->width(), size->height());
    }
    m_document->completeAfterLoad();
    m_document->documentReady();
    // A graphic table control takes its place on the band at once (a header on the
    // band's bottom edge), so the step that places it records it where it stays.
    if (control)
        tablefollowers::realign({control});
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->notify(component, 0, component->name());
    m_selection->clear();
    if (control)
        m_selection->add(control);
    m_selection->show();
    // The area is taken after the control is placed, so the insert redraws only there.
    withChangedArea(areaOf({component->name()}), [&] {
        pushComponents(new TInsertCommand(tr("Place %1").arg(component->name()), m_document.get(), {component}),
                       selectedNames(), selectedBefore);
    });
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->showControlEditors(this);
    return component;
}

QSize TVelDesignWindow::captionSizeOf(const TRpCustomLabel& label) const
{
    return captionSize(label, zoom());
}

void TVelDesignWindow::insertControls(const QString& text, const QList<TControl*>& added,
                                      const QList<TControl*>& resized, const std::function<void()>& grow)
{
    // With nothing added, nothing is pushed and `grow` does not run.
    if (added.isEmpty())
        return;
    const QStringList selectedBefore = selectedNames();
    m_document->completeAfterLoad();
    m_document->documentReady();
    // Growing the parents and inserting the controls form one composite step, so a single undo
    // reverts both.
    auto* step = new TCompositeCommand(text);
    if (grow) {
        auto* geometry = new TGeometryCommand(text, m_document.get(), resized, grow);
        geometry->setRefresh([this] { refreshView(); });
        // A growth that changed nothing is left out of the composite step.
        if (geometry->isEmpty())
            delete geometry;
        else
            step->append(geometry);
    }
    const QList<TComponent*> components(added.begin(), added.end());
    auto* insert = new TInsertCommand(text, m_document.get(), components);
    IVelWorkspace* workspace = velWorkspace();
    m_selection->clear();
    for (TControl* control : added) {
        if (workspace)
            workspace->notify(control, 0, control->name());
        m_selection->add(control);
    }
    m_selection->show();
    // The view callbacks are attached to the insert only; the geometry part refreshes the whole
    // view through its own refresh.
    attachView(insert, selectedNames(), selectedBefore);
    step->append(insert);
    pushCommand(step);
    if (workspace)
        workspace->showControlEditors(this);
}

// ---- keyboard -------------------------------------------------------------------------

bool TVelDesignWindow::handleKey(QKeyEvent* event)
{
    // The keypad flag is split off, so keypad arrows and Delete count as plain keys, while keypad
    // plus and minus can still be told apart from the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow) {
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        // Shift with an arrow resizes, Ctrl moves, and no modifier scrolls one step; any other
        // combination is left unhandled.
        if (modifiers == Qt::ShiftModifier) {
            resizeSelectionBy(dx, dy);
        } else if (modifiers == Qt::ControlModifier) {
            moveSelectionBy(dx, dy);
        } else if (modifiers == Qt::NoModifier) {
            QScrollBar* bar = dx ? m_scrollArea->horizontalScrollBar() : m_scrollArea->verticalScrollBar();
            // Only one of dx and dy is non-zero, so their sum gives the direction.
            bar->setValue(bar->value() + (dx + dy) * bar->singleStep());
        } else {
            return false;
        }
        return true;
    }
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        deleteSelection();
        return true;
    }
    if (keypad && key == Qt::Key_Plus) {
        zoomIn();
        return true;
    }
    if (keypad && key == Qt::Key_Minus) {
        zoomOut();
        return true;
    }
    if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        // Tab is taken with a beep, so the focus does not leave the window.
        QApplication::beep();
        return true;
    }
    // A printable character typed without Ctrl, Alt or Meta opens the control editors and is
    // passed on to them.
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                       !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Plus and minus from the main keyboard are not passed on to the editors.
    if (typed && key != Qt::Key_Plus && key != Qt::Key_Minus) {
        if (IVelWorkspace* workspace = velWorkspace()) {
            workspace->showControlEditors(this);
            workspace->forwardKeyToControlEditors(event);
            return true;
        }
    }
    // Without a workspace, typed keys fall through to the caller.
    return false;
}

void TVelDesignWindow::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

void TVelDesignWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Acts only when the window becomes active, and never while it is closing.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_closing)
        return;
    // On each activation this becomes the current window, and its document is completed, readied
    // and given its caption again.
    TVelDesigner::instance().setCurrentWindow(this);
    m_document->completeAfterLoad();
    m_document->documentReady();
    m_document->updateCaption();
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->designWindowActivated(this);
}
