// TVelPropEditor: a control editor, a small borderless strip that edits one property of
// the selected report controls (a caption box, a row of font buttons, a colour button,
// a drop-down list). It loads its value from a component and stores its value into
// components; the Control Editors panel connects its change notification.
#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

class TComponent;
class TVelPropWrites;

class TVelPropEditor : public QFrame {
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 23;

    // Loads a component's value into the editor; `property` is the name the editor was
    // registered under for the component's class (DefProperty when empty).
    using LoadHandler = std::function<void(TVelPropEditor& editor, TComponent& component, const QString& property)>;
    // Stores the editor's value into a component by recording the writes.
    using StoreHandler = std::function<void(TVelPropEditor& editor, TComponent& component, const QString& property,
                                            TVelPropWrites& writes)>;
    using ChangeHandler = std::function<void(TVelPropEditor* editor)>;

    explicit TVelPropEditor(QWidget* parent = nullptr);

    QString defProperty() const { return m_defProperty; }
    void setDefProperty(const QString& property) { m_defProperty = property; }
    // The registered name, or DefProperty when it is empty.
    QString propertyOr(const QString& property) const { return property.isEmpty() ? m_defProperty : property; }
    bool multiEdit() const { return m_multiEdit; }
    void setMultiEdit(bool multiEdit) { m_multiEdit = multiEdit; }
    // Whether consecutive edits through this editor become one undo step (typing into a
    // box); an editor whose value comes from a window makes one step per window.
    bool mergesEdits() const { return m_mergesEdits; }
    void setMergesEdits(bool merges) { m_mergesEdits = merges; }

    const LoadHandler& onCompToEd() const { return m_onCompToEd; }
    void setOnCompToEd(LoadHandler handler) { m_onCompToEd = std::move(handler); }
    const StoreHandler& onEdToComp() const { return m_onEdToComp; }
    void setOnEdToComp(StoreHandler handler) { m_onEdToComp = std::move(handler); }

    void setOnChanged(ChangeHandler handler) { m_onChanged = std::move(handler); }
    bool assignedChanged() const { return bool(m_onChanged); }

    // True while values are loaded or the editor is moved into the panel; changes
    // raised meanwhile are not passed on.
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

    // The window the editor belonged to before the panel first showed it.
    QWidget* homeParent() const { return m_homeParent; }
    void setHomeParent(QWidget* parent) { m_homeParent = parent; }

    // Called by the inner widgets when the person edits.
    void changed();

    // An edit this editor could not store: the editor shows the message until the next
    // accepted edit or load.
    void showRefusal(const QString& message);
    void clearRefusal();
    QString refusal() const { return m_refusal; }

    // The control editor a widget belongs to: the first one up its parent chain.
    static TVelPropEditor* of(QObject* widget);

private:
    QString m_defProperty;
    bool m_multiEdit = true;
    bool m_mergesEdits = true;
    bool m_loading = false;
    LoadHandler m_onCompToEd;
    StoreHandler m_onEdToComp;
    ChangeHandler m_onChanged;
    QPointer<QWidget> m_homeParent;
    QString m_refusal;
};
