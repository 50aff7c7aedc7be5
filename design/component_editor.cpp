/*
 * Keeps a program-wide list of editor factories keyed by control class, seeded with the report's
 * editor. For a component, the factory of the most derived registered class among its base classes
 * makes a new editor. The report editor's one verb calls a chooser function installed from
 * elsewhere.
 */
#include "design/component_editor.h"

#include "core/component.h"
#include "engine/rp_report.h"

#include <QList>
#include <QMetaObject>

namespace {

struct Entry {
    const QMetaObject* controlClass;
    TComponentEditorFactory factory;
};

QList<Entry>& registry()
{
    // Built on the first call, so the built-in entry is already present when
    // RegisterComponentEditor first adds to the list.
    static QList<Entry> entries = [] {
        QList<Entry> builtIn;
        builtIn.append({&TReport::staticMetaObject, [] { return std::make_unique<TReportCompEditor>(); }});
        return builtIn;
    }();
    return entries;
}

bool inherits(const QMetaObject* derived, const QMetaObject* base)
{
    for (const QMetaObject* meta = derived; meta; meta = meta->superClass()) {
        if (meta == base)
            return true;
    }
    return false;
}

TReportCompEditor::LabelFormatChooser& labelFormatChooser()
{
    static TReportCompEditor::LabelFormatChooser chooser;
    return chooser;
}

} // namespace

void RegisterComponentEditor(const QMetaObject& controlClass, TComponentEditorFactory factory)
{
    // Prepending puts the latest registration first; since an entry of the same class never
    // replaces the one already chosen, the latest registration of a class wins.
    registry().prepend({&controlClass, std::move(factory)});
}

std::unique_ptr<TVelComponentEditor> GetComponentEditor(const TComponent* control)
{
    if (!control)
        return nullptr;
    const Entry* best = nullptr;
    for (const Entry& entry : registry()) {
        if (!inherits(control->metaObject(), entry.controlClass))
            continue;
        // Example: for a control of class C derived from B, with entries for B and then C, B is
        // taken first and C replaces it because C inherits B; an entry for B met after C does not
        // replace it.
        if (!best || (entry.controlClass != best->controlClass && inherits(entry.controlClass, best->controlClass)))
            best = &entry;
    }
    return best ? best->factory() : nullptr;
}

void TReportCompEditor::setLabelFormatChooser(LabelFormatChooser chooser)
{
    labelFormatChooser() = std::move(chooser);
}

QString TReportCompEditor::GetVerb(int index)
{
    return index == 1 ? QStringLiteral("Apply a etiket format") : QString();
}

void TReportCompEditor::ExecuteVerb(int index)
{
    // With no chooser installed, or once the QPointer has become null because the component is
    // gone, the verb does nothing.
    if (index == 1 && Component && labelFormatChooser())
        labelFormatChooser()(Component);
}
