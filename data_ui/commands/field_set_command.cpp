/*
 * Records the persistent fields of one dataset, meaning those owned by the dataset's owner, around
 * a change. It keeps their stored records, their field order, the order of all the owner's
 * components and whether the dataset was open. apply deletes the currently owned fields, recreates
 * them from a state, restores both orders and reopens the dataset if it had been active. The
 * dataset is looked up by name on every use, so the command acts on whichever dataset currently
 * carries that name.
 */
#include "data_ui/commands/field_set_command.h"

#include "data/dataset.h"
#include "data/field.h"
#include "data_ui/commands/component_order.h"

namespace {

// Puts the named components first, in the order given; the others follow in their order.
void restoreOrder(TComponent* root, const QStringList& names)
{
    QList<TComponent*> order;
    for (const QString& name : names) {
        if (TComponent* component = root->findComponent(name))
            order.append(component);
    }
    // Example: names X,Y with components Y,Z,X give X,Y,Z; names that are not found are skipped.
    for (TComponent* component : root->components()) {
        if (!order.contains(component))
            order.append(component);
    }
    componentorder::apply(root, order);
}

bool sameRecords(const componentrecords::Set& a, const componentrecords::Set& b)
{
    if (a.records.size() != b.records.size())
        return false;
    // Records are compared by position, using only name and stream.
    for (qsizetype i = 0; i < a.records.size(); ++i) {
        if (a.records[i].name != b.records[i].name || a.records[i].stream != b.records[i].stream)
            return false;
    }
    return true;
}

} // namespace

bool TFieldSetCommand::State::operator==(const State& other) const
{
    return fieldOrder == other.fieldOrder && ownerOrder == other.ownerOrder && active == other.active
           && sameRecords(fields, other.fields);
}

TFieldSetCommand::TFieldSetCommand(const QString& text, TDataSet* dataSet, const std::function<void()>& change)
    : QUndoCommand(text), m_root(dataSet->owner()), m_dataSetName(dataSet->name())
{
    m_before = capture();
    try {
        change();
    } catch (...) {
        apply(m_before);
        throw;
    }
    m_after = capture();
}

TDataSet* TFieldSetCommand::dataSet() const
{
    return m_root ? qobject_cast<TDataSet*>(m_root->findComponent(m_dataSetName)) : nullptr;
}

TFieldSetCommand::State TFieldSetCommand::capture() const
{
    State state;
    TDataSet* fieldsOf = dataSet();
    if (!fieldsOf)
        return state;
    QList<TComponent*> fields;
    for (TField* field : fieldsOf->fields()) {
        // Only fields owned by the root are recorded, matching the ones apply deletes and
        // recreates.
        if (field->owner() == m_root) {
            fields.append(field);
            state.fieldOrder.append(field->name());
        }
    }
    state.fields = componentrecords::capture(m_root, fields, componentrecords::ReferenceScope::Recorded);
    for (TComponent* component : m_root->components())
        state.ownerOrder.append(component->name());
    state.active = fieldsOf->active();
    return state;
}

void TFieldSetCommand::apply(const State& state)
{
    TDataSet* fieldsOf = dataSet();
    if (!fieldsOf)
        return;
    // The dataset is closed before its fields are deleted and recreated.
    fieldsOf->close();
    const QList<TField*> fields = fieldsOf->fields();
    for (TField* field : fields) {
        if (field->owner() == m_root)
            delete field;
    }
    componentrecords::recreate(m_root, state.fields);
    // Recreated fields get their recorded positions, with 0 for the first name in fieldOrder.
    for (int i = 0; i < state.fieldOrder.size(); ++i) {
        if (auto* field = qobject_cast<TField*>(m_root->findComponent(state.fieldOrder[i])))
            field->setIndex(i);
    }
    restoreOrder(m_root, state.ownerOrder);
    if (state.active) {
        try {
            fieldsOf->open();
        } catch (const std::exception&) {
            // The database went away since: the dataset stays closed, as on a failed open.
        }
    }
    if (m_refresh)
        m_refresh();
}

void TFieldSetCommand::redo()
{
    if (std::exchange(m_firstRedo, false))
        return;
    apply(m_after);
}

bool TFieldSetCommand::mergeWith(const QUndoCommand* other)
{
    const auto* edit = dynamic_cast<const TFieldSetCommand*>(other);
    // Only edits with the same merge key on the same dataset of the same owner are combined. The
    // merged step keeps this command's before state and the newer after state.
    if (!edit || edit->m_mergeKey != m_mergeKey || edit->m_root != m_root || edit->m_dataSetName != m_dataSetName)
        return false;
    m_after = edit->m_after;
    return true;
}
