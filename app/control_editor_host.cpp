/*
 * Connects the design windows to a panel of property editors for the selected controls. The host
 * installs two process-wide hooks, the designer lookup and the document-edit chooser, and clears
 * or restores them when destroyed, so a second host would replace them. Selection and undo-stack
 * changes in watched windows call updateControlEditors, which rebuilds the editors for the first
 * selected control. An edit made in an editor flows through applyControlEditor into a
 * TPropertyCommand pushed on the active window's undo stack, and m_applying keeps the resulting
 * index change from rebuilding the panel in the middle of that edit. Keys typed elsewhere can be
 * forwarded into the first editable text box.
 */
#include "app/control_editor_host.h"

#include "core/component.h"
#include "design/commands/property_command.h"
#include "design/design_window.h"
#include "design/selection_list.h"
#include "document/vel_design.h"
#include "editor/text_editor_class.h"
#include "properties/comp_props_holder.h"
#include "properties/large_prop_holder.h"
#include "properties/prop_editor_registry.h"
#include "properties/prop_writes.h"
#include "properties/value_choosers.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>

TControlEditorHost::TControlEditorHost(QWidget* panel, ActiveWindow active, OpenWindows windows,
                                       std::function<void()> resized, QObject* parent)
    : QObject(parent), m_panel(panel), m_active(std::move(active)), m_windows(std::move(windows)),
      m_resized(std::move(resized))
{
    // The empty-state label is optional, and every method that uses it checks it for null first.
    m_emptyLabel = panel->findChild<QLabel*>(QStringLiteral("lbNoControls"));
    texteditors::installCodeEditor();
    m_general = new TfrmCompProps();
    m_large = new TfrmLargeProp(m_general);
    velDesignerLookup() = [this](const TComponent* component) { return designerFor(component); };
    // The previous document-edit handler is kept so the destructor can put it back.
    m_previousDocumentEdit = choosers::documentEdit();
    choosers::documentEdit() = [this](const QString& text, const TVelPropWrites& writes) {
        applyDocumentEdit(text, writes);
    };
    panel->installEventFilter(this);
    showEmptyState();
}

TControlEditorHost::~TControlEditorHost()
{
    if (m_panel)
        propeditors::showPropEditors(nullptr, m_panel, {});
    velDesignerLookup() = {};
    choosers::documentEdit() = std::move(m_previousDocumentEdit);
    delete m_large;
    delete m_general;
    propeditors::clearRegistry();
}

IVelDesigner* TControlEditorHost::designerFor(const TComponent* component)
{
    // A component is matched to a window through its root, the document that the window shows. The
    // single m_designer is retargeted on each match, so every caller gets the same object,
    // pointing at the window found last.
    auto* root = const_cast<TComponent*>(component)->root();
    for (TVelDesignWindow* window : m_windows()) {
        if (window && window->document() == root) {
            m_designer.setWindow(window);
            return &m_designer;
        }
    }
    return nullptr;
}

void TControlEditorHost::watch(TVelDesignWindow* window)
{
    // UniqueConnection makes repeated calls for the same window harmless. Watching the undo stack
    // also refreshes the editors after undo and redo.
    connect(window, &TVelDesignWindow::selectionChanged, this, &TControlEditorHost::updateControlEditors,
            Qt::UniqueConnection);
    connect(window->undoStack(), &QUndoStack::indexChanged, this, &TControlEditorHost::updateControlEditors,
            Qt::UniqueConnection);
}

void TControlEditorHost::updateControlEditors()
{
    TVelDesignWindow* window = m_active ? m_active() : nullptr;
    // m_applying is true only while pushWrites pushes a command. The index change caused by that
    // push is skipped, so the editors are not rebuilt while an editor's own handler is still
    // running.
    if (!window || !m_panel || m_applying)
        return;
    window->selection().prune();
    const QList<TControl*> selected = window->selection().controls();
    TComponent* first = selected.isEmpty() ? nullptr : selected.first();
    // When the shown component changes, the typing box is forgotten, so the next forwarded key
    // selects the whole text of the new box again.
    if (first != propeditors::lastShownComponent())
        m_typingBox = nullptr;
    propeditors::showPropEditors(first, m_panel,
                                 [this](TVelPropEditor* editor) { applyControlEditor(editor); });
    showEmptyState();
}

void TControlEditorHost::clearControlEditors()
{
    if (!m_panel)
        return;
    propeditors::showPropEditors(nullptr, m_panel, {});
    m_typingBox = nullptr;
    m_panel->resize(m_panel->width(), 40);
    showEmptyState();
}

void TControlEditorHost::showEmptyState()
{
    if (!m_emptyLabel)
        return;
    const bool empty = propeditors::editorsIn(m_panel).isEmpty();
    // With no editors the panel is kept at least 40 pixels high, the height clearControlEditors
    // also sets, so the empty-state text has room.
    if (empty && m_panel->height() < 40)
        m_panel->resize(m_panel->width(), 40);
    m_emptyLabel->setGeometry(0, 0, m_panel->width(), m_panel->height());
    m_emptyLabel->setVisible(empty);
    if (m_resized)
        m_resized();
}

// The empty state's text spans the panel whatever size the strip gives it.
bool TControlEditorHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Resize && m_emptyLabel)
        m_emptyLabel->setGeometry(m_panel->rect());
    return QObject::eventFilter(watched, event);
}

void TControlEditorHost::applyControlEditor(TVelPropEditor* editor)
{
    TVelDesignWindow* window = m_active ? m_active() : nullptr;
    if (!window)
        return;
    QList<TComponent*> edited;
    for (TControl* control : window->selection().controls())
        edited.append(control);
    // Typing into an editor repaints only the controls it changes.
    window->editInPlace(edited, [&] {
        const TVelDesignWindow::UpdatesLock lock(window);
        TVelPropWrites writes;
        for (TControl* control : window->selection().controls()) {
            QString property;
            if (propeditors::findEditorProperty(control, editor, property))
                propeditors::storeEditor(editor, control, property, writes);
            // An editor that does not multi-edit writes only to the first selected control,
            // whether or not that control has the property.
            if (!editor->multiEdit())
                break;
        }
        if (writes.isRefused()) {
            editor->showRefusal(writes.error());
        } else {
            editor->clearRefusal();
            // Editors that merge their edits use their own address as the key, so each editor's
            // key is distinct from every other editor's. All other editors pass 0.
            const quintptr mergeKey = editor->mergesEdits() ? reinterpret_cast<quintptr>(editor) : 0;
            if (pushWrites(window, QStringLiteral("Change %1").arg(editor->defProperty()), writes, mergeKey)) {
                // The other editors may show what the edit changed (a text box beside the
                // builder button, a font beside ParentFont); the editor typed into keeps
                // its caret.
                if (TComponent* shown = propeditors::lastShownComponent())
                    propeditors::loadEditors(shown, m_panel, editor);
            }
        }
    });
}

bool TControlEditorHost::pushWrites(TVelDesignWindow* window, const QString& text, const TVelPropWrites& writes,
                                    quintptr mergeKey)
{
    auto* command = new TPropertyCommand(text, window->document(), writes.components(), [&writes] { writes.apply(); });
    command->setMergeKey(mergeKey);
    command->setRefresh([this, window] {
        window->refreshView();
        updateControlEditors();
    });
    // A command that changes nothing is deleted instead of pushed, and returning false tells the
    // caller to skip reloading the editors.
    if (command->isEmpty()) {
        delete command;
        return false;
    }
    m_applying = true;
    window->pushCommand(command);
    m_applying = false;
    return true;
}

void TControlEditorHost::applyDocumentEdit(const QString& text, const TVelPropWrites& writes)
{
    const QList<TComponent*> components = writes.components();
    // The document is the root of the first written component; with no components the root is
    // null.
    TComponent* root = components.isEmpty() ? nullptr : components.first()->root();
    for (TVelDesignWindow* window : m_windows()) {
        if (window && window->document() == root) {
            pushWrites(window, text, writes, 0);
            window->refreshView();
            return;
        }
    }
    // When no open window shows that document, the writes are applied directly, with no undo step.
    writes.apply();
}

QLineEdit* TControlEditorHost::firstTextBox() const
{
    for (TVelPropEditor* editor : propeditors::editorsIn(m_panel)) {
        // Editors are searched in panel order, and the first enabled, writable line edit is
        // returned.
        for (QLineEdit* box : editor->findChildren<QLineEdit*>()) {
            // The edit field of a drop-down list is not a text box of its own.
            if (!qobject_cast<QComboBox*>(box->parentWidget()) && !box->isReadOnly() && box->isEnabled())
                return box;
        }
    }
    return nullptr;
}

void TControlEditorHost::forwardKey(QKeyEvent* event)
{
    QLineEdit* box = firstTextBox();
    if (!box) {
        QApplication::beep();
        return;
    }
    // The first key replaces the whole text, as entering a box by keyboard selects it;
    // the keys after it are typed on.
    if (box != m_typingBox) {
        box->selectAll();
        m_typingBox = box;
    }
    box->setFocus(Qt::OtherFocusReason);
    // The key reaches the box as a fresh event that carries the original's type, key, modifiers,
    // text, auto-repeat flag and count.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(box, &copy);
    // The panel's top-level window is then activated and raised so that the box, which now has
    // focus, receives the keys that follow.
    if (QWidget* main = m_panel->window()) {
        main->activateWindow();
        main->raise();
    }
}
