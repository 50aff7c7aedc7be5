/*
 * Exports a design document as a Pascal unit and a binary form file. exportForm derives a base
 * name from the chosen file, renames the document to "frm" plus that name when it is a valid
 * identifier, names unnamed components and places the data sources and their datasets. Only then
 * does it write the .PAS unit and the .DFM form, each with a backup, because both files use the
 * component names. The form file is the document's root record with its class set to "T" plus the
 * document name, and Left and Top added to the placed non-visual children.
 */
#include "document/form_source_export.h"

#include "core/control.h"
#include "core/error.h"
#include "core/stream/binary_stream.h"
#include "core/stream/component_stream.h"
#include "data/data_source.h"
#include "document/document_messages.h"
#include "document/file_writing.h"
#include "core/stream/form_resource.h"
#include "document/vel_design.h"

#include <QFileInfo>
#include <QHash>
#include <QPoint>

#include <algorithm>

namespace formsource {

namespace {

const char* const kUnitHead[] = {
    "//-----------------------------------------------------//",
    "//-----------------------------------------------------//",
    "//-- This Form is created with Velmor 3.0            --//",
    "//-----------------------------------------------------//",
    "//-----------------------------------------------------//",
};

// Gives every unnamed component its class name without the first letter and a counter
// shared by the whole export, raised whenever a name is refused as taken.
void nameUnnamedComponents(TfrmVelDesign& document)
{
    // The counter is not reset between components and does not rise after a name is taken. For
    // example, a first unnamed TRpLabel gets RpLabel0. The second finds RpLabel0 taken and gets
    // RpLabel1. A later unnamed TRpLine then starts at 1 and gets RpLine1.
    int counter = 0;
    for (TComponent* component : document.components()) {
        if (!component->name().isEmpty())
            continue;
        for (;;) {
            const QString candidate = component->className().mid(1) + QString::number(counter);
            if (!document.findComponent(candidate)) {
                component->setNameUnchecked(candidate);
                break;
            }
            ++counter;
        }
    }
}

using DesignPositions = QHash<const TComponent*, QPoint>;

// Data sources at left 40, one below the other 50 apart, their datasets at left 120.
DesignPositions placeDataSources(TfrmVelDesign& document)
{
    DesignPositions positions;
    // The rows are 1, 51, 101 and so on. A data source with no dataset still uses up its row.
    int top = 1;
    for (TComponent* component : document.components()) {
        auto* source = qobject_cast<TDataSource*>(component);
        if (!source)
            continue;
        positions.insert(source, QPoint(40, top));
        if (TDataSet* dataSet = source->dataSet()) {
            positions.insert(dataSet, QPoint(120, top));
            try {
                source->setName(QStringLiteral("ds") + dataSet->name());
            } catch (const EVelError&) {
                // A refused name leaves the old one.
            }
        }
        top += 50;
    }
    return positions;
}

// Non-visual components carry their design position as "Left" and "Top".
void addDesignPositions(TStreamObject& record, const TfrmVelDesign& document, const DesignPositions& positions)
{
    for (TStreamObject& child : record.children) {
        const TComponent* component = document.findComponent(child.name);
        // Children not found by name, controls, and components that placeDataSources did not place
        // are all skipped.
        if (!component || qobject_cast<const TControl*>(component) || !positions.contains(component))
            continue;
        const QPoint position = positions.value(component);
        // Left and Top are appended after the record's existing properties.
        child.properties.append({QStringLiteral("Left"), TStreamValue::integer(position.x())});
        child.properties.append({QStringLiteral("Top"), TStreamValue::integer(position.y())});
    }
}

QByteArray formFileWith(TfrmVelDesign& document, const DesignPositions& positions)
{
    TStreamObject record = componentstream::rootRecord(&document);
    // The stream's root class is the form class the unit declares.
    record.className = QStringLiteral("T") + document.name();
    addDesignPositions(record, document, positions);
    // The binary stream is wrapped as a form resource under the same class name as the root
    // record.
    return formresource::write(QStringLiteral("T") + document.name(), binarystream::write(record));
}

QString withExtension(const QString& fileName, const char* extension)
{
    // completeBaseName drops only the last extension, so "out/Sales.DFM" gives "out/Sales.PAS". A
    // name with no folder gets the path ".", which gives "./Sales.PAS".
    const QFileInfo info(fileName);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + QLatin1String(extension);
}

} // namespace

// Example: "C:\rep\my report.v1.dfm" ends its folder after the backslash. Cutting at the first dot
// gives "my report". Replacing spaces and raising the first letter gives "My_report". The export
// file is then "C:\rep\My_report.DFM".
TExportNames exportNames(const QString& chosenFile)
{
    // The folder is kept as the user wrote it (none for a name in the current folder),
    // so that only a changed file name makes the export name differ from the chosen one.
    const qsizetype folderEnd = std::max(chosenFile.lastIndexOf(u'/'), chosenFile.lastIndexOf(u'\\')) + 1;
    QString base = chosenFile.mid(folderEnd);
    const qsizetype dot = base.indexOf(u'.');
    if (dot >= 0)
        base.truncate(dot);
    base.replace(u' ', u'_');
    // If the chosen name ends in a separator or starts with a dot, the base stays empty and the
    // export file is just ".DFM" in that folder.
    if (!base.isEmpty())
        base[0] = base[0].toUpper();
    return {base, chosenFile.left(folderEnd) + base + QStringLiteral(".DFM")};
}

void checkExportable(const TfrmVelDesign& document)
{
    if (!document.dataModuleLinks().isEmpty())
        throw EVelError(QStringLiteral(
            "Only reports without DataModules are supported right now.\n\rDataModule support wil come later."));
}

void exportForm(TfrmVelDesign& document, const QString& chosenFile)
{
    const TExportNames names = exportNames(chosenFile);
    const QString formName = QStringLiteral("frm") + names.baseName;
    // An invalid name such as "frm" followed by a hyphen leaves the document's old name, which the
    // unit name and form class then use.
    if (names::isValidIdentifier(formName))
        document.setNameUnchecked(formName);
    // The message appears whenever the derived name differs, even for a change that is only in
    // case or extension.
    if (names.exportFile != chosenFile)
        docmessages::show(QStringLiteral("Invalid filename! Now file not saved as %1 but as %2.")
                              .arg(chosenFile, names.exportFile));

    // The mark is cleared before any file is written, so a write that throws leaves it cleared.
    document.clearModifiedMark();
    nameUnnamedComponents(document);
    const DesignPositions positions = placeDataSources(document);
    filewriting::writeWithBackup(withExtension(names.exportFile, "PAS"),
                                 unitSource(document, document.name().mid(3)));
    filewriting::writeWithBackup(names.exportFile, formFileWith(document, positions));
}

QByteArray unitSource(const TfrmVelDesign& document, const QString& unitName)
{
    const QString form = document.name();
    QStringList lines;
    for (const char* line : kUnitHead)
        lines.append(QLatin1String(line));
    lines << QStringLiteral("unit %1;").arg(unitName) << QString();
    lines << QStringLiteral("interface") << QString();
    lines << QStringLiteral("uses")
          << QStringLiteral("  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,")
          << QStringLiteral("  Db, DBTables, RpCtrls, RpReport, ExtCtrls;") << QString();
    lines << QStringLiteral("type") << QStringLiteral("  T%1 = class(TForm)").arg(form);
    for (const TComponent* component : document.components())
        lines << QStringLiteral("    %1 : %2;").arg(component->name(), component->className());
    lines << QStringLiteral("  private") << QStringLiteral("    { Private declarations }")
          << QStringLiteral("  public") << QStringLiteral("    { Public declarations }") << QStringLiteral("  end;")
          << QString();
    // Declares the form variable with the same name as the form and of class "T" plus that name.
    lines << QStringLiteral("  var") << QStringLiteral("    %1 : T%1;").arg(form) << QString();
    lines << QStringLiteral("implementation") << QString() << QStringLiteral("{$R *.DFM}") << QString()
          << QStringLiteral("end.");
    // The lines are joined with CRLF endings, including one after "end.". Characters outside
    // Latin-1 do not survive toLatin1.
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toLatin1();
}

QByteArray formFile(TfrmVelDesign& document)
{
    // With an empty placement map, no Left or Top is added to any child.
    return formFileWith(document, {});
}

} // namespace formsource
