// TComponentSetCommand: the common part of the edits that add components to a document or
// take them out (placing, paste, delete, cut). It keeps only the components concerned, as
// component records (see component_records.h), so an edit of a large report costs what the
// edited components cost. The view detaches from the document before components go away
// and is told afterwards which components to select.
#pragma once

#include "design/commands/component_records.h"

#include <QStringList>
#include <QUndoCommand>

#include <functional>

class TComponent;

class TComponentSetCommand : public QUndoCommand {
public:
    // `names` are the recorded components (each with the controls it holds).
    struct View {
        // Called before components are freed or read (the selection lets go of them).
        std::function<void(const QStringList& names)> detach;
        // Called after the change with the names of the objects to select.
        std::function<void(const QStringList& names, const QStringList& selected, bool bandsChanged)> attach;
    };

    bool isEmpty() const { return m_set.isEmpty(); }
    void setView(View view) { m_view = std::move(view); }
    // The names selected while the components are in the document and while they are not.
    void setSelections(QStringList withComponents, QStringList withoutComponents);

protected:
    TComponentSetCommand(const QString& text, TComponent* root, componentrecords::Set set);

    void putBack();
    void takeOut();
    QStringList recordedNames() const;

private:
    TComponent* m_root;
    componentrecords::Set m_set;
    QStringList m_selectedWith;
    QStringList m_selectedWithout;
    View m_view;
};
