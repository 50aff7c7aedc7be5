// Associating Velmor's document types with the desktop: per type a shared-mime-info
// package and an icon, and one desktop entry that opens, previews or prints the files,
// all under the user's data folder. Afterwards the desktop's caches are refreshed and
// Velmor becomes the default program of the types, with the tools that are installed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace fileassociation {

enum class DocumentType { DataModule, TextReport, BinaryReport, PreparedReport };

struct TypeInfo {
    DocumentType type;
    const char* extension;    // ".VDM"
    const char* typeName;     // "VelmorDMFile"
    const char* description;  // "Velmor DataModule"
    int iconIndex;
    const char* mimeType;     // "application/x-velmor-datamodule"
};

// The types in the order they are written: datamodule, text report, binary report,
// prepared report.
const QList<TypeInfo>& documentTypes();
const TypeInfo& typeInfo(DocumentType type);

// $XDG_DATA_HOME, or ~/.local/share.
QString userDataDirectory();

// Runs a desktop tool when it is installed; a missing tool is skipped quietly.
using ToolRunner = std::function<void(const QString& program, const QStringList& arguments)>;
ToolRunner setToolRunner(ToolRunner runner);

struct Paths {
    QString dataDirectory;
    QString desktopEntry() const;                   // applications/velmor.desktop
    QString mimePackage(const TypeInfo& type) const; // mime/packages/velmor-vdm.xml
    QString icon(const TypeInfo& type) const;        // icons/hicolor/scalable/mimetypes/...
};

// Whether the type's association is installed in the data folder.
bool isAssociated(const Paths& paths, DocumentType type);

// Installs exactly the ticked types (the prepared report type joins any ticked report
// type) and removes the others. Nothing is written when the program path is empty.
// False with a message naming the file and the cause when a file could not be written.
bool apply(const Paths& paths, const QList<DocumentType>& ticked, const QString& programPath, QString* error);

// The desktop entry's text for the program and the associated types.
QString desktopEntryText(const QString& programPath, const QList<DocumentType>& types);
// The shared-mime-info package of one type.
QString mimePackageText(const TypeInfo& type);

} // namespace fileassociation
