// TDropDown: a flat panel holding a borderless edit box and a drop button. Its items are
// "display|value" texts; the edit box shows the display part of the chosen item, and
// typing a display part chooses that item. With Lines, items that begin with "-" are
// group headings that cannot be chosen.
#pragma once

#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

class QLineEdit;

class TDropDown : public QFrame {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 100;
    static constexpr int kDefaultHeight = 17;

    explicit TDropDown(QWidget* parent = nullptr);
    ~TDropDown() override;

    // The text before the first "|" (the whole item without one), and the text after it
    // (at most 255 characters; the whole item without a "|").
    static QString displayPart(const QString& item);
    static QString valuePart(const QString& item);

    QString text() const;
    // Shows `text`; unless the widget is showing an item itself, chooses the first item
    // whose display part equals it (case-insensitive), or none.
    void setText(const QString& text);
    const QStringList& items() const { return m_items; }
    void setItems(const QStringList& items);
    int itemIndex() const { return m_itemIndex; }
    // Chooses item `index` (-1 for none) and shows its display part, fully selected. A
    // heading is skipped towards the direction of the move.
    void setItemIndex(int index);
    int borderWidth() const { return m_borderWidth; }
    // Values below 2 are ignored.
    void setBorderWidth(int width);
    int buttonWidth() const { return m_buttonWidth; }
    void setButtonWidth(int width);
    int dropDownCount() const { return m_dropDownCount; }
    // -1 fits the list to its items; other negative values are ignored.
    void setDropDownCount(int count);
    bool lines() const { return m_lines; }
    void setLines(bool lines);

    // Chooses the first item whose value part equals `value` (case-insensitive); leaves
    // the choice alone when none does.
    void selectByValue(const QString& value);
    // The value part of the chosen item; empty when none is chosen.
    QString selectedValue() const;

    QLineEdit* editBox() const { return m_edit; }
    // The open list, or null.
    QListWidget* list() const { return m_list; }
    void openList();
    void closeList();

signals:
    // The edit box's text changed, by typing or by the program.
    void changed();
    void droppingDown();
    void entered();
    void exited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isHeading(int index) const;
    void showText(const QString& text);
    void chooseTyped();
    bool handleEditKey(QKeyEvent* event);
    bool handleListKey(QKeyEvent* event);
    void step(int direction);
    void layoutEdit();
    QRect listGeometry() const;

    QLineEdit* m_edit;
    QPointer<QListWidget> m_list;
    QStringList m_items;
    int m_itemIndex = -1;
    int m_borderWidth = 2;
    int m_buttonWidth = 9;
    int m_dropDownCount = -1;
    bool m_lines = false;
    bool m_showingItem = false; // the program is changing the text
    bool m_hot = false;
};
