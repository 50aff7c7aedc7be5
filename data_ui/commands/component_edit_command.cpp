/*
 * Records a component's name, and under NameAndProperties also its property values, before and
 * after a change that runs in the constructor. Undo and redo apply one state over the other,
 * finding the component by name each time. The first redo, which QUndoStack issues on push, is
 * skipped because the change has already run.
 */
#include "data_ui/commands/component_edit_command.h"

#include "core/component.h"

TComponentEditCommand::TComponentEditCommand(const QString& text, TComponent* component, Scope scope,
                                             const std::function<void()>& change)
    : QUndoCommand(text), m_root(component->owner() ? component->owner() : component),
      m_isRoot(!component->owner()), m_scope(scope)
{
    m_before = capture(component);
    try {
        change();
    } catch (...) {
        // The current state is captured so that the component is found under whatever name the
        // failed change left it with.
        apply(capture(component), m_before);
        throw;
    }
    m_after = capture(component);
}

TComponentEditCommand::State TComponentEditCommand::capture(TComponent* component) const
{
    State state;
    state.name = component->name();
    if (m_scope == Scope::NameAndProperties)
        state.values = propertystate::capture(component);
    return state;
}

TComponent* TComponentEditCommand::find(const QString& name) const
{
    return m_isRoot ? m_root : m_root->findComponent(name);
}

void TComponentEditCommand::apply(const State& from, const State& to)
{
    TComponent* component = find(from.name);
    if (!component)
        return;
    if (component->name() != to.name)
        component->setNameUnchecked(to.name);
    if (m_scope == Scope::NameAndProperties)
        propertystate::restore(component, to.values);
    if (m_refresh)
        m_refresh();
}

void TComponentEditCommand::redo()
{
    if (std::exchange(m_firstRedo, false))
        return;
    apply(m_before, m_after);
}

bool TComponentEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* edit = dynamic_cast<const TComponentEditCommand*>(other);
    // Merging requires the incoming edit to start from this one's final name, so the combined step
    // stays continuous.
    if (!edit || !edit->m_mergeable || edit->m_root != m_root || edit->m_scope != m_scope
        || edit->m_before.name != m_after.name)
        return false;
    m_after = edit->m_after;
    return true;
}
