/*
 * Holds, in one process-wide instance, the pairs of dataset class and panel in the order they were
 * registered. Lookups compare class metadata by address, and panel creation walks the same list.
 */
#include "design/edit_manager.h"

#include "design/edit_panel.h"

#include <QMetaObject>

TVelEditManager& TVelEditManager::instance()
{
    static TVelEditManager manager;
    return manager;
}

void TVelEditManager::registerEditor(const QMetaObject& componentClass, const QString& panelClassName,
                                     std::function<TVelEditPanel*(QWidget* parent)> createPanel)
{
    // Duplicates are not checked; editorClass finds the first of them.
    m_entries.append({&componentClass, panelClassName, std::move(createPanel)});
}

const TVelEditInfo* TVelEditManager::editorClass(const QMetaObject& componentClass) const
{
    for (const TVelEditInfo& entry : m_entries) {
        if (entry.componentClass == &componentClass)
            return &entry;
    }
    return nullptr;
}

QList<TVelEditPanel*> TVelEditManager::createEditors(QWidget* parent) const
{
    QList<TVelEditPanel*> panels;
    for (const TVelEditInfo& entry : m_entries) {
        TVelEditPanel* panel = entry.createPanel(parent);
        // Hidden so the host can show just the one panel it wants.
        panel->hide();
        if (parent)
            panel->setGeometry(parent->rect());
        panels.append(panel);
    }
    return panels;
}

QStringList TVelEditManager::classNames() const
{
    QStringList names;
    // These are the dataset class names, not the panel class names.
    for (const TVelEditInfo& entry : m_entries)
        names.append(QString::fromLatin1(entry.componentClass->className()));
    return names;
}
