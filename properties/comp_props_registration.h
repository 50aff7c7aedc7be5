// Which control editors each report control and band class shows, in panel order. An
// entry "editor" registers the editor under its DefProperty, "editor:Property" under
// that property.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TVelPropEditor;

namespace compprops {

struct ClassEditors {
    QString className;
    QStringList editors;
};

// The general holder's classes.
const QList<ClassEditors>& generalRegistrations();
// The large-control holder's classes (barcode and rotated label).
const QList<ClassEditors>& largeRegistrations();

// Registers every entry; `find` gives the editor of a name (null: skipped).
void registerAll(const QList<ClassEditors>& table, const std::function<TVelPropEditor*(const QString&)>& find);

} // namespace compprops
