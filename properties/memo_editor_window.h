// TfrmVelMemo: the window in which a memo's lines, a text property or the report script
// are edited, in an editing box of the program's text editor class, with OK, Cancel and
// (for memos with expressions) the expression builder. Its geometry is kept in the
// settings section "MEMO", or "Script" in script mode.
#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>

class IVelTextEditor;
class QPushButton;
class TComponent;

class TfrmVelMemo : public QDialog {
    Q_OBJECT
public:
    // `owner` is the component whose document's datasets the expression builder offers.
    explicit TfrmVelMemo(TComponent* owner, QWidget* parent = nullptr);
    ~TfrmVelMemo() override;

    IVelTextEditor* textEditor() const { return m_editor; }
    QWidget* editingBox() const { return m_box; }
    void setExpressionButtonVisible(bool visible);
    // Highlights VBScript, titles the window "VB Script" and keeps its geometry under "Script".
    void setScriptMode();
    QString placementKey() const { return m_placementKey; }

    // Opens the window modally on a text; the edited text on OK, none on Cancel.
    static std::optional<QString> editText(const QString& text, TComponent* owner, bool scriptMode,
                                           bool expressionButton, QWidget* caller);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readPlacement();
    void insertExpression();

    QPointer<TComponent> m_owner;
    QWidget* m_box = nullptr;
    IVelTextEditor* m_editor = nullptr;
    QPushButton* m_expression = nullptr;
    QString m_placementKey;
    bool m_placed = false;
};
