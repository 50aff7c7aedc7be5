/*
 * Builds the ownership tree of components: each owner lists what it owns in creation order and
 * indexes it by case-folded name, for lookup and for picking free numbered names. Joining an
 * owner, at construction or through insertComponent, sends that owner Insert; leaving sends
 * Remove. An owner being destroyed deletes its components newest first and marks them taken, so
 * they skip the list removal, unindexing and notification.
 */
#include "core/component.h"

#include "core/error.h"

namespace {

QString nameKey(QStringView name)
{
    return name.toString().toCaseFolded();
}

// Where `component` stands in `list`, looked for from both ends at once: components go
// first or last created first (fields as their dataset closes, controls with their
// parent), and either way this finds them at once, also among thousands of siblings.
qsizetype indexFromBothEnds(const QList<TComponent*>& list, const TComponent* component)
{
    // E.g. with five components and the target at index 3, the second step finds it from the back.
    for (qsizetype front = 0, back = list.size() - 1; front <= back; ++front, --back) {
        if (list.at(front) == component)
            return front;
        if (list.at(back) == component)
            return back;
    }
    return -1;
}

} // namespace

TComponent::TComponent(TComponent* owner) : TPersistent(owner)
{
    if (owner) {
        m_owner = owner;
        owner->m_components.append(this);
        owner->indexName(this);
        owner->notification(this, Operation::Insert);
    }
}

TComponent::~TComponent()
{
    // Set first so children deleted below do not notify this half-destroyed owner.
    m_destroying = true;
    // Owned components go first, last created first, while this object is still whole.
    while (!m_components.isEmpty()) {
        TComponent* component = m_components.takeLast();
        unindexName(component);
        // Being off the list and out of the index already, the child's detachFromOwner then only
        // clears its owner pointer.
        component->m_takenByOwner = true;
        delete component;
    }
    detachFromOwner();
}

void TComponent::detachFromOwner()
{
    if (!m_owner)
        return;
    TComponent* owner = m_owner;
    if (!m_takenByOwner) {
        const qsizetype at = indexFromBothEnds(owner->m_components, this);
        if (at >= 0)
            owner->m_components.removeAt(at);
        owner->unindexName(this);
    }
    m_owner = nullptr;
    if (!owner->m_destroying)
        owner->notification(this, Operation::Remove);
}

int TComponent::componentIndex() const
{
    return m_owner ? int(m_owner->m_components.indexOf(const_cast<TComponent*>(this))) : -1;
}

TComponent* TComponent::findComponent(QStringView name) const
{
    if (name.isEmpty())
        return nullptr;
    const QString key = nameKey(name);
    const auto [first, last] = m_nameIndex.equal_range(key);
    if (first == last)
        return nullptr;
    // One match is returned directly; setNameUnchecked can give several components one name, and
    // then the earliest in the owner's list wins.
    if (std::next(first) == last)
        return *first;
    for (TComponent* component : m_components) {
        if (component->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}

QString TComponent::firstFreeNumberedName(QStringView base) const
{
    const QString key = nameKey(base);
    // E.g. with Label1 and Label2 taken, the first call tries 1, 2 and 3 and returns Label3; 3 is
    // remembered, so a later call starts there rather than at 1.
    int number = m_firstFreeNumber.value(key, 1);
    QString candidate;
    for (;; ++number) {
        candidate = base.toString() + QString::number(number);
        if (!m_nameIndex.contains(nameKey(candidate)))
            break;
    }
    m_firstFreeNumber.insert(key, number);
    return candidate;
}

void TComponent::indexName(TComponent* component)
{
    if (!component->objectName().isEmpty())
        m_nameIndex.insert(nameKey(component->objectName()), component);
}

void TComponent::unindexName(TComponent* component)
{
    if (component->objectName().isEmpty())
        return;
    // Only this component's pair is removed, so others with the same name stay findable.
    m_nameIndex.remove(nameKey(component->objectName()), component);
    // The whole cache is dropped because the freed name may lie below a remembered number.
    m_firstFreeNumber.clear();
}

void TComponent::rename(const QString& name)
{
    // The old name must leave the index before setObjectName changes it, or its entry could not be
    // found again.
    if (m_owner && !m_takenByOwner)
        m_owner->unindexName(this);
    setObjectName(name);
    if (m_owner && !m_takenByOwner)
        m_owner->indexName(this);
}

void TComponent::insertComponent(TComponent* component)
{
    if (!component || component->m_owner == this)
        return;
    // The check comes before anything moves, so on a clash the component stays with its current
    // owner.
    if (!component->name().isEmpty() && findComponent(component->name()))
        throw EVelError(QStringLiteral("A component named %1 already exists").arg(component->name()));
    // The previous owner gets Remove before this one adopts the component and gets Insert.
    component->detachFromOwner();
    component->setParent(this);
    component->m_owner = this;
    component->m_takenByOwner = false;
    m_components.append(component);
    indexName(component);
    notification(component, Operation::Insert);
}

void TComponent::removeComponent(TComponent* component)
{
    if (!component || component->m_owner != this)
        return;
    component->detachFromOwner();
    component->setParent(nullptr);
}

void TComponent::setName(const QString& name)
{
    if (name == objectName())
        return;
    if (!name.isEmpty() && !names::isValidIdentifier(name))
        throw EVelError(QStringLiteral("Component name \"%1\" is not a valid identifier").arg(name));
    if (m_owner) {
        TComponent* other = m_owner->findComponent(name);
        // The test ignores case, so "label1" is refused beside "Label1", while changing only the
        // case of the own name passes.
        if (other && other != this)
            throw EVelError(QStringLiteral("A component named %1 already exists").arg(name));
    }
    rename(name);
}

void TComponent::setNameUnchecked(const QString& name)
{
    // Skips the identifier and uniqueness checks; duplicates made this way are what
    // findComponent's fallback scan handles.
    if (name != objectName())
        rename(name);
}

void TComponent::setTag(int tag)
{
    m_tag = tag;
}

QString TComponent::className() const
{
    return QString::fromLatin1(metaObject()->className());
}

void TComponent::setDesigning(bool designing)
{
    m_designing = designing;
    for (TComponent* component : m_components)
        component->setDesigning(designing);
}

void TComponent::loaded() {}

TComponent* TComponent::root()
{
    TComponent* component = this;
    while (component->m_owner)
        component = component->m_owner;
    return component;
}

void TComponent::notification(TComponent*, Operation) {}

namespace names {

bool isValidIdentifier(QStringView name)
{
    if (name.isEmpty())
        return false;
    auto isAsciiLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    // An ASCII letter or underscore first, then letters, digits or underscores: "_a1" passes, "1a"
    // and accented names do not.
    if (!isAsciiLetter(name.front()) && name.front() != u'_')
        return false;
    for (QChar c : name) {
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_')
            return false;
    }
    return true;
}

QString numberedName(const TComponent* owner, QStringView base)
{
    if (!owner)
        return base.toString() + QLatin1Char('1');
    return owner->firstFreeNumberedName(base);
}

QString defaultName(const TComponent* owner, QStringView className)
{
    // The class name loses its first letter: "TLabel" gives "Label1" when the owner has no Label1.
    return numberedName(owner, className.mid(1));
}

QString uniqueName(const TComponent* owner, QStringView base)
{
    // The bare base is kept while free; "Total" beside a Total becomes Total1, or the next free
    // number.
    if (!owner || !owner->findComponent(base))
        return base.toString();
    return numberedName(owner, base);
}

} // namespace names
