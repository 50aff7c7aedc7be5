// The stored form of the components an edit adds to or removes from a document: for each
// one its component stream (with the controls it holds), its parent and its place among
// the parent's stored children, and the references that point at it. Removing and
// re-creating from these records gives back the same objects: names, properties, order,
// children and the links other components had to them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class TComponent;

namespace componentrecords {

struct Record {
    QString name;
    QString parent;     // empty for a component without parent control
    int position = -1;  // among the parent's children that the document stores
    QByteArray stream;  // binary component stream of the component and what it holds
};

// A published reference (by dotted path, sub-objects included) of a component of the
// document to one of the recorded components or to a control they hold.
struct Reference {
    QString holder;
    QString path;
    QString target;
};

struct Set {
    QList<Record> records;
    QList<Reference> references;
    bool isEmpty() const { return records.isEmpty(); }
    bool holdsBand = false;
};

// Which components are searched for references to the recorded ones: only the recorded
// ones themselves (components just created, which nothing else can point at yet) or
// every component of the document (components about to be removed).
enum class ReferenceScope { Recorded, Document };

// Records the components of `root`; a component held by another one of the list is
// recorded with that one. Components not owned by `root`, and unnamed ones, are left out.
Set capture(TComponent* root, const QList<TComponent*>& components, ReferenceScope scope);

// Frees the recorded components (and the controls they hold).
void remove(TComponent* root, const Set& set);

// Reads the recorded components back into `root` at their places, with the designing
// state of the root, and restores the references to them. Answers the components read.
QList<TComponent*> recreate(TComponent* root, const Set& set);

} // namespace componentrecords
