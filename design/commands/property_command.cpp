/*
 * Records a component's published property values as text, plus its defined extra values, before
 * and after a change. captureInto walks the published properties of the object and its sub-objects
 * up to kMaxDepth. It stores writable values under dotted paths and each object's extras under
 * that object's path; a path list limits capture to those paths. restore writes back only the
 * texts and extras that differ from the current ones. TPropertyCommand adds the table followers,
 * runs the change in its constructor, and keeps only the components whose state changed.
 */
#include "design/commands/property_command.h"

#include "design/commands/table_followers.h"

#include "core/component.h"
#include "core/control.h"
#include "core/property_access.h"

#include <QPointer>

namespace propertystate {
namespace {

constexpr int kMaxDepth = 4;

void captureExtras(QObject* object, const QString& objectPath, State& state)
{
    for (definedvalues::Value& value : definedvalues::read(object))
        state.extras.append({objectPath, std::move(value)});
}

void captureInto(QObject* object, const QString& prefix, State& state, int depth)
{
    // The trailing dot is chopped, so the prefix "Font." files extras under "Font", and the top
    // level uses an empty path.
    captureExtras(object, prefix.chopped(prefix.isEmpty() ? 0 : 1), state);
    for (const QMetaProperty& property : props::published(object->metaObject())) {
        const QString name = QString::fromLatin1(property.name());
        // The top-level Name is skipped because entries identify components by name rather than
        // restoring it.
        if (depth == 0 && name == QLatin1String("Name"))
            continue;
        const props::Kind kind = props::kindOf(property);
        if (kind == props::Kind::Object) {
            if (depth < kMaxDepth) {
                if (QObject* sub = qvariant_cast<QObject*>(property.read(object)))
                    captureInto(sub, prefix + name + QLatin1Char('.'), state, depth + 1);
            }
            continue;
        }
        // A Strings property's sub-object has its extras recorded under the property's path, and
        // it then falls through so its text is stored too if the property is writable.
        if (kind == props::Kind::Strings) {
            if (QObject* sub = qvariant_cast<QObject*>(property.read(object)))
                captureExtras(sub, prefix + name, state);
        }
        if (!property.isWritable())
            continue;
        state.values.append({prefix + name, props::toText(property, property.read(object), object)});
    }
}

void restoreExtras(QObject* object, const State& state)
{
    // The current state is captured so only extras that differ are written back; an unchanged
    // picture, for example, is not read again.
    const State now = capture(object);
    for (const auto& [objectPath, value] : state.extras) {
        if (now.extras.contains(qMakePair(objectPath, value)))
            continue;
        if (QObject* holder = definedvalues::objectAt(object, objectPath))
            definedvalues::write(holder, value.name, value.value, value.present);
    }
}

} // namespace

State capture(QObject* object)
{
    State state;
    if (object)
        captureInto(object, QString(), state, 0);
    return state;
}

State capture(QObject* object, const QStringList& paths)
{
    if (paths.isEmpty())
        return capture(object);
    State state;
    for (const QString& path : paths) {
        QString error;
        const QString text = props::getText(object, path, &error);
        // A path that cannot be read is left out, so restore never writes it.
        if (error.isEmpty())
            state.values.append({path, text});
    }
    return state;
}

void restore(QObject* object, const State& state)
{
    for (const auto& [path, text] : state.values) {
        // Only differing texts are set, which avoids side effects of setting a value to what it
        // already is.
        if (props::getText(object, path) != text)
            props::setText(object, path, text);
    }
    restoreExtras(object, state);
}

} // namespace propertystate

TPropertyCommand::TPropertyCommand(const QString& text, TComponent* root, const QList<TComponent*>& components,
                                   const std::function<void()>& change, const QStringList& paths)
    : QUndoCommand(text), m_root(root)
{
    const QList<TControl*> followers = tablefollowers::of(components);
    QList<TComponent*> all = components;
    for (TControl* follower : followers)
        all.append(follower);
    // A follower's place is kept whole, whatever paths the edit names.
    const auto pathsOf = [&](qsizetype index) { return index < components.size() ? paths : QStringList(); };
    QList<Entry> entries;
    QList<QPointer<TComponent>> recorded;
    QList<QStringList> recordedPaths;
    for (qsizetype i = 0; i < all.size(); ++i) {
        TComponent* component = all[i];
        // A component must be named and belong to this root, because apply later finds it by name
        // in m_root.
        if (component && !component->name().isEmpty() && component->root() == root) {
            entries.append({component->name(), propertystate::capture(component, pathsOf(i)), {}});
            // The QPointer detects a component that the change freed, and its entry is then
            // skipped.
            recorded.append(component);
            recordedPaths.append(pathsOf(i));
        }
    }
    change();
    tablefollowers::realign(followers);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!recorded[i])
            continue;
        entries[i].after = propertystate::capture(recorded[i], recordedPaths[i]);
        if (entries[i].after != entries[i].before)
            m_entries.append(std::move(entries[i]));
    }
}

void TPropertyCommand::apply(bool after)
{
    for (const Entry& entry : m_entries) {
        if (TComponent* component = m_root->findComponent(entry.name))
            propertystate::restore(component, after ? entry.after : entry.before);
    }
    if (m_refresh)
        m_refresh();
}

void TPropertyCommand::undo()
{
    apply(false);
}

void TPropertyCommand::redo()
{
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    apply(true);
}

bool TPropertyCommand::mergeWith(const QUndoCommand* other)
{
    // The static cast relies on QUndoStack calling mergeWith only for a command with the same id.
    const auto* next = static_cast<const TPropertyCommand*>(other);
    if (next->m_mergeKey != m_mergeKey || next->m_root != m_root || next->m_entries.size() != m_entries.size())
        return false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name != next->m_entries[i].name)
            return false;
    }
    bool unchanged = true;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        m_entries[i].after = next->m_entries[i].after;
        unchanged = unchanged && m_entries[i].after == m_entries[i].before;
    }
    // If the merged edits end where they began, for example text typed and then erased, the
    // command is marked obsolete and QUndoStack drops it.
    setObsolete(unchanged);
    return true;
}
