/*
 * Turns a list of components into records and back. capture keeps the named components of root and
 * skips any whose parent chain holds another listed one, since that one's stream carries them. It
 * streams each kept component with its parent's name and its place among the stored siblings, then
 * collects the published references that point into the captured components or the controls they
 * hold. remove deletes the records in reverse order. recreate reads them back, restores each
 * control's stack place and designing state, and then reapplies the references by name once all
 * targets exist.
 */
#include "design/commands/component_records.h"

#include "core/component.h"
#include "core/control.h"
#include "core/property_access.h"
#include "core/stream/binary_stream.h"
#include "core/stream/component_stream.h"
#include "engine/rp_bands.h"

#include <QSet>

#include <algorithm>

namespace componentrecords {
namespace {

// Sub-objects are searched for references as deep as the stream writes them.
constexpr int kMaxDepth = 4;

// The component and the controls it holds that `root` owns (the ones its stream holds).
void collectHeld(TComponent* component, TComponent* root, QList<TComponent*>& out)
{
    // The component is added before its children, so the list has parents ahead of the controls
    // inside them; only children owned by root are followed, because no others are in its stream.
    out.append(component);
    if (auto* control = qobject_cast<TControl*>(component)) {
        for (TControl* child : control->controls()) {
            if (child->owner() == root)
                collectHeld(child, root, out);
        }
    }
}

bool heldByAnother(const TComponent* component, const QSet<const TComponent*>& listed)
{
    auto* control = qobject_cast<const TControl*>(component);
    // The whole parent chain is walked, so a control nested two levels inside a listed panel
    // counts as held; a non-control is never held.
    for (TControl* parent = control ? control->parentControl() : nullptr; parent; parent = parent->parentControl()) {
        if (listed.contains(parent))
            return true;
    }
    return false;
}

QList<TControl*> storedChildren(const TControl* parent, const TComponent* root)
{
    QList<TControl*> children;
    for (TControl* child : parent->controls()) {
        if (child->owner() == root)
            children.append(child);
    }
    return children;
}

Record recordOf(TComponent* component, TComponent* root)
{
    Record record;
    record.name = component->name();
    record.stream = binarystream::write(componentstream::componentRecord(component));
    auto* control = qobject_cast<TControl*>(component);
    if (TControl* parent = control ? control->parentControl() : nullptr) {
        record.parent = parent->name();
        // The position counts only siblings owned by root, so controls the document does not store
        // do not shift it; a control not found there gives -1.
        record.position = int(storedChildren(parent, root).indexOf(control));
    }
    return record;
}

QObject* objectValue(const QVariant& value)
{
    // Only a variant holding a QObject-derived pointer yields an object; any other variant,
    // including an empty one, gives null.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}

void collectReferences(TComponent* holder, QObject* object, const QString& prefix, int depth,
                       const QSet<const QObject*>& targets, QList<Reference>& out)
{
    for (const QMetaProperty& property : props::published(object->metaObject())) {
        const props::Kind kind = props::kindOf(property);
        if (kind != props::Kind::Reference && kind != props::Kind::Object)
            continue;
        QObject* value = objectValue(property.read(object));
        if (!value)
            continue;
        const QString path = prefix + QString::fromLatin1(property.name());
        // Object-kind values are sub-objects of holder and are searched with a dotted path such as
        // "Font." up to kMaxDepth levels; a reference is recorded only if it points into targets
        // and can be written back.
        if (kind == props::Kind::Object) {
            if (depth < kMaxDepth)
                collectReferences(holder, value, path + QLatin1Char('.'), depth + 1, targets, out);
        } else if (targets.contains(value) && property.isWritable()) {
            // The target is kept as a name relative to holder, so it can be resolved again after
            // the target has been re-created.
            out.append({holder->name(), path, props::referenceName(static_cast<TComponent*>(value), holder)});
        }
    }
}

// Places a re-created control at its recorded place among the parent's stored children.
void restorePosition(TControl* control, TControl* parent, int position, const TComponent* root)
{
    QList<TControl*> siblings = storedChildren(parent, root);
    siblings.removeOne(control);
    // Example: with stored siblings [A, B, C] once the control is removed, position 1 takes B's
    // stack index and position 3 or -1 goes just after C.
    if (position < 0 || position >= siblings.size()) {
        // After the last stored sibling: above everything except controls the document
        // does not store (band name tags), which are kept on top.
        const int after = siblings.isEmpty() ? -1 : int(parent->controls().indexOf(siblings.last()));
        control->setStackIndex(after + 1);
        return;
    }
    control->setStackIndex(int(parent->controls().indexOf(siblings[position])));
}

void setDesigningHeld(TComponent* component, TComponent* root, bool designing)
{
    QList<TComponent*> held;
    // The stream read creates the component and every control it holds, so each of them gets the
    // designing state.
    collectHeld(component, root, held);
    for (TComponent* each : held)
        each->setDesigning(designing);
}

} // namespace

Set capture(TComponent* root, const QList<TComponent*>& components, ReferenceScope scope)
{
    QSet<const TComponent*> listed;
    QList<TComponent*> kept;
    for (TComponent* component : components) {
        // Null, foreign, unnamed and repeated entries are dropped here, before sorting.
        if (component && component->owner() == root && !component->name().isEmpty() && !listed.contains(component)) {
            listed.insert(component);
            kept.append(component);
        }
    }
    // Oldest first, so that components without parent come back in their order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TComponent* a, const TComponent* b) { return a->componentIndex() < b->componentIndex(); });

    Set set;
    QSet<const QObject*> targets;
    QList<TComponent*> held;
    for (TComponent* component : kept) {
        // A component inside another listed one gets no record of its own: its holder's stream
        // already contains it, and a second record would read it twice.
        if (heldByAnother(component, listed))
            continue;
        set.records.append(recordOf(component, root));
        // holdsBand is true if any top-level record is a band; it is passed to the view's attach
        // as bandsChanged.
        set.holdsBand = set.holdsBand || qobject_cast<TRpCustomBand*>(component);
        collectHeld(component, root, held);
    }
    // Held controls count as targets too, so a reference to a label inside a recorded panel is
    // restored along with the panel.
    for (TComponent* component : held)
        targets.insert(component);
    // Read back in ascending place, each one lands where it was.
    std::stable_sort(set.records.begin(), set.records.end(),
                     [](const Record& a, const Record& b) { return a.position < b.position; });

    // Document scope searches every component of root for references; Recorded scope searches only
    // the captured components and the controls they hold.
    const QList<TComponent*>& searched = scope == ReferenceScope::Document ? root->components() : held;
    for (TComponent* holder : searched) {
        if (!holder->name().isEmpty())
            collectReferences(holder, holder, QString(), 0, targets, set.references);
    }
    return set;
}

void remove(TComponent* root, const Set& set)
{
    // Records are deleted in the reverse of recreate's order; a name that is no longer found gives
    // null, and deleting null does nothing.
    for (auto it = set.records.crbegin(); it != set.records.crend(); ++it)
        delete root->findComponent(it->name);
}

QList<TComponent*> recreate(TComponent* root, const Set& set)
{
    QList<TComponent*> created;
    for (const Record& record : set.records) {
        // Records keep only names, so the parent is looked up in root; an empty name, or a parent
        // that is not a control, reads the component without a parent.
        auto* parent = qobject_cast<TControl*>(record.parent.isEmpty() ? nullptr : root->findComponent(record.parent));
        TComponent* component = nullptr;
        try {
            component = componentstream::readComponent(binarystream::read(record.stream), root, parent);
        } catch (const std::exception&) {
            // The records were written from live components of registered classes.
            continue;
        }
        if (auto* control = qobject_cast<TControl*>(component); control && parent)
            restorePosition(control, parent, record.position, root);
        setDesigningHeld(component, root, root->isDesigning());
        created.append(component);
    }
    // References are reapplied only after every record is read, so a target in any record
    // resolves; holders that no longer exist are skipped.
    for (const Reference& reference : set.references) {
        if (TComponent* holder = root->findComponent(reference.holder))
            props::setText(holder, reference.path, reference.target);
    }
    return created;
}

} // namespace componentrecords
