// The controls a script puts on its dialog (TfrmVelOkCancel): a check box, an edit
// field, a label and a radio group, and the scroll box that holds them. A script makes
// them with the dialog's getinstance, sets their Parent to the dialog's ScrollBox and
// their published properties, and hooks their notifications through OnClickEvent,
// OnDblClickEvent, OnEnterEvent and OnExitEvent.
#pragma once

#include "core/strings.h"
#include "script_windows/widget_control.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;

// The box fills its dialog: its bounds follow the widget as the dialog's layout sizes
// it, and it scrolls when the controls placed on it need more room than it has.
class TDialogScrollBox : public TWidgetControl<TWinControl> {
    Q_OBJECT
public:
    explicit TDialogScrollBox(TComponent* owner = nullptr);
    QWidget* childArea() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* m_area = nullptr;
};

class TCheckBox : public TWidgetControl<TWinControl> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ checked WRITE setChecked)
public:
    explicit TCheckBox(TComponent* owner = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    bool checked() const;
    void setChecked(bool checked);

private:
    QCheckBox* m_box = nullptr;
};

class TEdit : public TWidgetControl<TWinControl> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
public:
    explicit TEdit(TComponent* owner = nullptr);

    QString text() const;
    void setText(const QString& text);
    int maxLength() const { return m_maxLength; }
    // 0 means no limit.
    void setMaxLength(int length);

private:
    QLineEdit* m_edit = nullptr;
    int m_maxLength = 0;
};

class TLabel : public TWidgetControl<TClickableControl> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit TLabel(TComponent* owner = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);

private:
    QLabel* m_label = nullptr;
};

// A framed group of radio buttons, one per line of Items; ItemIndex is the checked one
// (-1 for none). Columns spreads the buttons over that many columns.
class TRadioGroup : public TWidgetControl<TWinControl> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TStrings* Items READ items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(int Columns READ columns WRITE setColumns)
    Q_CLASSINFO("default:ItemIndex", "-1")
    Q_CLASSINFO("default:Columns", "1")
public:
    explicit TRadioGroup(TComponent* owner = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    TStrings* items() const { return m_items; }
    void setItems(TStrings* items);
    int itemIndex() const;
    // An index outside the items checks none.
    void setItemIndex(int index);
    int columns() const { return m_columns; }
    // Kept from 1 to 16.
    void setColumns(int columns);

private:
    void rebuildButtons();

    QGroupBox* m_group = nullptr;
    QButtonGroup* m_buttons = nullptr;
    TStrings* m_items = nullptr;
    int m_columns = 1;
};
