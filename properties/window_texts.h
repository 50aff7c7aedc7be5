// Captions and hints of a window taken from the string table. The window names each
// text by its id once; the text is set at once and again by apply(), which a window that
// lives across a language change calls to relabel itself.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TWindowTexts {
public:
    // A window's title, a group box's title, or the text of a label or button. Window and
    // group captions are shown without their accelerator marks.
    void caption(QWidget* widget, int id);
    void hint(QWidget* widget, int id);
    void apply() const;

private:
    enum class Role { Caption, Hint };
    struct Entry {
        QPointer<QWidget> widget;
        Role role;
        int id;
    };
    void add(QWidget* widget, Role role, int id);
    static void show(const Entry& entry);

    QList<Entry> m_entries;
};
