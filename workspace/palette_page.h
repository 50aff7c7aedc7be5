// TVelVCLBar: one page of the component palette. An arrow button (select mode) and one
// flat button per class of the page form a radio group; when the buttons do not fit,
// two scroll buttons shift the row by one entry at a time.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QToolButton;

struct TVelPaletteButton {
    QString className;
    QString caption;
    QToolButton* button = nullptr;
};

class TVelVCLBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 28;
    static constexpr int kArrowLeft = 5;
    static constexpr int kScrollLeftLeft = 34;
    static constexpr int kScrollWidth = 16;
    static constexpr int kFirstEntryLeft = 53;
    static constexpr int kScrollRightFromEdge = 20;

    // The page `pageIndex` of the class registry.
    explicit TVelVCLBar(int pageIndex, QWidget* parent = nullptr);

    QString pageName() const { return m_pageName; }
    const QList<TVelPaletteButton>& entries() const { return m_entries; }

    // The class of the pressed component button, or empty in select mode.
    QString selectedClassName() const;
    // Whether Shift was held when the pressed component button was clicked.
    bool keepsSelection() const { return m_shiftOnClick; }
    // Back to select mode: the arrow button is pressed.
    void pressArrow();

    void setShowHints(bool show);

    int scrollOffset() const { return m_offset; }
    QToolButton* arrowButton() const { return m_arrow; }
    QToolButton* scrollLeftButton() const { return m_scrollLeft; }
    QToolButton* scrollRightButton() const { return m_scrollRight; }
    QToolButton* buttonOf(const QString& className) const;

    QSize sizeHint() const override;

signals:
    // A component button or the arrow was pressed.
    void selectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton(const QString& name, const QIcon& icon, QSize size);
    void addEntries(int pageIndex);
    void scrollBy(int step);
    void layoutEntries();

    QString m_pageName;
    QList<TVelPaletteButton> m_entries;
    QButtonGroup* m_group = nullptr;
    QToolButton* m_arrow = nullptr;
    QToolButton* m_scrollLeft = nullptr;
    QToolButton* m_scrollRight = nullptr;
    int m_offset = 0;
    bool m_shiftOnClick = false;
    Qt::KeyboardModifiers m_clickModifiers;
    bool m_showHints = true;
};
