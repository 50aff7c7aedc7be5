// TControlEditorHost: the main window's side of the control editors. It owns the two
// holder windows, shows the editors of the active design window's first selected
// control in the Control Editors panel, writes an edit back to the selection as one
// undoable step, and hands keys typed on a design window to the first text box.
#pragma once

#include "design/window_designer.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class TfrmCompProps;
class TfrmLargeProp;
class TVelDesignWindow;
class TVelPropEditor;
class TVelPropWrites;

class TControlEditorHost : public QObject {
    Q_OBJECT
public:
    using ActiveWindow = std::function<TVelDesignWindow*()>;
    using OpenWindows = std::function<QList<TVelDesignWindow*>()>;

    // `panel` is where the editors are placed (its label "lbNoControls" shows while it
    // holds no editor); `resized` is told when the panel's height changed.
    TControlEditorHost(QWidget* panel, ActiveWindow active, OpenWindows windows, std::function<void()> resized,
                       QObject* parent = nullptr);
    ~TControlEditorHost() override;

    QWidget* panel() const { return m_panel; }
    TfrmCompProps* generalHolder() const { return m_general; }
    TfrmLargeProp* largeHolder() const { return m_large; }

    // Shows and loads the editors of the active window's first selected control.
    void updateControlEditors();
    // Empties the panel.
    void clearControlEditors();
    // Writes the editor's value to the selected controls it serves.
    void applyControlEditor(TVelPropEditor* editor);
    // Gives a key typed on a design window to the first text box of the panel.
    void forwardKey(QKeyEvent* event);

    // Follows a design window's selection and undo stack.
    void watch(TVelDesignWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEmptyState();
    // Pushes the recorded values onto the window's undo stack as one step; false when
    // they change nothing.
    bool pushWrites(TVelDesignWindow* window, const QString& text, const TVelPropWrites& writes, quintptr mergeKey);
    // An edit made outside the strip, pushed on the window of its document.
    void applyDocumentEdit(const QString& text, const TVelPropWrites& writes);
    QLineEdit* firstTextBox() const;
    IVelDesigner* designerFor(const TComponent* component);

    QPointer<QWidget> m_panel;
    QPointer<QLabel> m_emptyLabel;
    ActiveWindow m_active;
    OpenWindows m_windows;
    std::function<void()> m_resized;
    TfrmCompProps* m_general = nullptr;
    TfrmLargeProp* m_large = nullptr;
    TVelWindowDesigner m_designer;
    QPointer<QLineEdit> m_typingBox;
    bool m_applying = false;
    std::function<void(const QString&, const TVelPropWrites&)> m_previousDocumentEdit;
};
