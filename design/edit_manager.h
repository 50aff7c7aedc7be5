// TVelEditManager: which editor panel edits which dataset class. The database manager
// makes one panel of every registered class and shows the one registered for exactly
// the class of the selected dataset.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
struct QMetaObject;
class TVelEditPanel;

struct TVelEditInfo {
    const QMetaObject* componentClass = nullptr;
    QString panelClassName;
    std::function<TVelEditPanel*(QWidget* parent)> createPanel;
};

class TVelEditManager {
public:
    static TVelEditManager& instance();

    // Appends the pair and registers the dataset class for reading from files.
    template <class DataSet, class Panel>
    void registerEditor()
    {
        registerEditor(DataSet::staticMetaObject, Panel::staticMetaObject.className(),
                       [](QWidget* parent) -> TVelEditPanel* { return new Panel(parent); });
        registerStorable<DataSet>();
    }
    void registerEditor(const QMetaObject& componentClass, const QString& panelClassName,
                        std::function<TVelEditPanel*(QWidget* parent)> createPanel);

    // The entry of exactly that class (derived classes do not count), or null.
    const TVelEditInfo* editorClass(const QMetaObject& componentClass) const;
    // One hidden panel of every entry, in order, filling `parent`.
    QList<TVelEditPanel*> createEditors(QWidget* parent) const;
    // The class names of the entries, in order.
    QStringList classNames() const;

    const QList<TVelEditInfo>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    template <class DataSet>
    static void registerStorable();

    QList<TVelEditInfo> m_entries;
};

#include "core/class_registry.h"

template <class DataSet>
void TVelEditManager::registerStorable()
{
    TClassRegistry::instance().registerClasses(QString(), {TClassInfo::of<DataSet>()});
}
