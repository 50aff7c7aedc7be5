/*
 * Finds each holder child whose hint is a built-in table text, keeps its id, and reapplies the
 * table's current text now and on every language change.
 */
#include "properties/editor_hints.h"

#include "core/strings/ui_string_table.h"
#include "core/strings/ui_strings.h"

#include <QHash>

namespace {

// The ids of the control editors' hints by their built-in text.
const QHash<QString, int>& hintIds()
{
    // Built once on first use: empty texts are skipped, and a text shared by several ids keeps the
    // lowest id.
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> byText;
        for (int id = THintLabeller::kFirstHintId; id <= THintLabeller::kLastHintId; ++id) {
            const QString text = builtInUiString(id);
            if (!text.isEmpty() && !byText.contains(text))
                byText.insert(text, id);
        }
        return byText;
    }();
    return ids;
}

} // namespace

THintLabeller::THintLabeller(QWidget* holder) : QObject(holder)
{
    for (QWidget* widget : holder->findChildren<QWidget*>()) {
        const QString hint = widget->toolTip();
        if (hint.isEmpty())
            continue;
        const auto id = hintIds().constFind(hint);
        if (id != hintIds().cend())
            m_widgets.append({widget, *id});
    }
    languageChanged();
}

void THintLabeller::languageChanged()
{
    for (const Labelled& labelled : m_widgets) {
        // The QPointer turns null once a widget is destroyed, so deleted widgets are passed over.
        if (labelled.widget)
            labelled.widget->setToolTip(LoadUiString(labelled.id));
    }
}
