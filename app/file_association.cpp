/*
 * Every type-specific path and text is built from the kTypes table, and apply() walks that table
 * in order. For each type it decides whether to write or remove that type's package and icon, then
 * writes or removes the single desktop entry, then runs the desktop tools through a replaceable
 * runner. The write and remove helpers stop at the first failure and leave a message that names
 * the file. The runner sits in one function-local static, so setToolRunner changes what every
 * later apply() call runs.
 */
#include "app/file_association.h"

#include "app/app_pictures.h"
#include "core/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace fileassociation {

namespace {

using T = DocumentType;

// The row order is the order documentTypes() returns and apply() visits; each mime type also gives
// the icon its file name.
const QList<TypeInfo> kTypes = {
    {T::DataModule, ".VDM", "VelmorDMFile", "Velmor DataModule", 1, "application/x-velmor-datamodule"},
    {T::TextReport, ".VTX", "VelmorVTXFile", "Velmor Report TXT", 3, "application/x-velmor-report-text"},
    {T::BinaryReport, ".VRP", "VelmorVRPFile", "Velmor Report BIN", 2, "application/x-velmor-report"},
    {T::PreparedReport, ".RPP", "VelmorRPPFile", "Velmor Prepared Report", 4, "application/x-velmor-prepared-report"},
};

void runInstalledTool(const QString& program, const QStringList& arguments)
{
    // findExecutable searches PATH, so a tool that is not installed is skipped without a message.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // The tool gets at most ten seconds; when `process` goes out of scope, QProcess kills a tool
    // that is still running.
    process.waitForFinished(10000);
}

ToolRunner& toolRunner()
{
    // A function-local static, so setToolRunner can swap the runner for every later call to
    // apply().
    static ToolRunner runner = runInstalledTool;
    return runner;
}

QString lowerExtension(const TypeInfo& type)
{
    // Drops the leading dot and lowercases, e.g. ".VDM" gives "vdm", as used in the package file
    // name, the glob and the icon lookup.
    return QString::fromLatin1(type.extension).mid(1).toLower();
}

QString iconName(const TypeInfo& type)
{
    // Icon theme names cannot hold '/', so "application/x-velmor-datamodule" becomes
    // "application-x-velmor-datamodule", which is both the package's icon name and the icon file's
    // name.
    return QString::fromLatin1(type.mimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// A desktop entry's Exec value: the program path in double quotes, with the characters
// that are special inside them escaped, and "%" doubled so it is not a field code.
QString quotedProgram(const QString& programPath)
{
    QString escaped = programPath;
    // The backslash must come first in this list; otherwise the backslashes just added before a
    // quote, a backquote or a dollar would be doubled in the same loop. Example: /opt/a$b%c
    // becomes /opt/a\$b%%c here, then "/opt/a\\$b%%c" after the next steps.
    for (const char* special : {"\\", "\"", "`", "$"})
        escaped.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    escaped.replace(QLatin1String("%"), QLatin1String("%%"));
    // The value is also a string of the entry, whose escapes are undone first.
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Creates any missing parent folders before the file is opened.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("%1\n\rThe folder cannot be created.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    TVelOutputFile file(path);
    // The open, a write of every byte (a short write counts as a failure) and the commit must all
    // succeed.
    if (file.openOutput() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = path + QStringLiteral("\n\r") + file.errorString();
    return false;
}

bool removeFile(const QString& path, QString* error)
{
    // A file that does not exist counts as removed, so removing a type that was never installed
    // succeeds.
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    *error = path + QStringLiteral("\n\rThe file cannot be removed.");
    return false;
}

QByteArray iconBytes(const TypeInfo& type)
{
    return apppictures::documentTypeSvg(lowerExtension(type));
}

QList<DocumentType> withPreparedReports(QList<DocumentType> ticked)
{
    // A ticked prepared report on its own is dropped. Example: {DataModule, PreparedReport} gives
    // {DataModule}, and {TextReport} gives {TextReport, PreparedReport}.
    ticked.removeAll(T::PreparedReport);
    if (ticked.contains(T::TextReport) || ticked.contains(T::BinaryReport))
        ticked.append(T::PreparedReport);
    return ticked;
}

} // namespace

const QList<TypeInfo>& documentTypes()
{
    return kTypes;
}

const TypeInfo& typeInfo(DocumentType type)
{
    // All four enum values have a row in kTypes, so the loop always returns.
    for (const TypeInfo& info : kTypes)
        if (info.type == type)
            return info;
    Q_UNREACHABLE();
}

QString userDataDirectory()
{
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG base directory rules require, and the default folder
    // is used.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

ToolRunner setToolRunner(ToolRunner runner)
{
    ToolRunner previous = toolRunner();
    // The old runner is returned so the caller can put it back; passing an empty runner restores
    // the one that runs installed tools.
    toolRunner() = runner ? std::move(runner) : ToolRunner(runInstalledTool);
    return previous;
}

QString Paths::desktopEntry() const
{
    return dataDirectory + QStringLiteral("/applications/velmor.desktop");
}

QString Paths::mimePackage(const TypeInfo& type) const
{
    return dataDirectory + QStringLiteral("/mime/packages/velmor-%1.xml").arg(lowerExtension(type));
}

QString Paths::icon(const TypeInfo& type) const
{
    return dataDirectory + QStringLiteral("/icons/hicolor/scalable/mimetypes/%1.svg").arg(iconName(type));
}

bool isAssociated(const Paths& paths, DocumentType type)
{
    // Only the package file is checked, not the icon or the desktop entry.
    return QFileInfo::exists(paths.mimePackage(typeInfo(type)));
}

QString mimePackageText(const TypeInfo& type)
{
    const QString extension = lowerExtension(type);
    // The two globs match both lowercase and uppercase extensions, e.g. *.vdm and *.VDM; only the
    // description is XML-escaped.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <icon name=\"%3\"/>\n"
                          "    <glob pattern=\"*.%4\"/>\n"
                          "    <glob pattern=\"*.%5\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(type.mimeType), xmlEscaped(QLatin1String(type.description)), iconName(type), extension,
             extension.toUpper());
}

QString desktopEntryText(const QString& programPath, const QList<DocumentType>& types)
{
    QStringList mimeTypes;
    for (DocumentType type : types)
        mimeTypes.append(QLatin1String(typeInfo(type).mimeType));
    const QString program = quotedProgram(programPath);
    // The multi-argument arg() fills %1 and %2 in a single pass, so the %f field code (one file)
    // and any %% already in the quoted path are left as they are.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Velmor\n"
                          "GenericName=Report Designer\n"
                          "Comment=Design, preview and print banded reports\n"
                          "Exec=%1 %f\n"
                          "Terminal=false\n"
                          "Categories=Office;Development;\n"
                          "MimeType=%2;\n"
                          "Actions=Preview;Print;\n"
                          "\n"
                          "[Desktop Action Preview]\n"
                          "Name=Preview\n"
                          "Exec=%1 /PREVIEW %f\n"
                          "\n"
                          "[Desktop Action Print]\n"
                          "Name=Print\n"
                          "Exec=%1 /PRINT %f\n")
        .arg(program, mimeTypes.join(QLatin1Char(';')));
}

bool apply(const Paths& paths, const QList<DocumentType>& ticked, const QString& programPath, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    // When either the program path or the data folder is empty, nothing is written and the call
    // reports success.
    if (programPath.isEmpty() || paths.dataDirectory.isEmpty())
        return true;
    const QList<DocumentType> installed = withPreparedReports(ticked);
    for (const TypeInfo& type : kTypes) {
        const bool wanted = installed.contains(type.type);
        if (wanted) {
            // Returns at the first failure; the types handled before it stay as they were changed.
            if (!writeFile(paths.mimePackage(type), mimePackageText(type).toUtf8(), &message)
                || !writeFile(paths.icon(type), iconBytes(type), &message))
                return false;
        } else if (!removeFile(paths.mimePackage(type), &message) || !removeFile(paths.icon(type), &message)) {
            return false;
        }
    }
    // With no type left, the desktop entry is removed instead of being written with an empty
    // MimeType list.
    if (installed.isEmpty()) {
        if (!removeFile(paths.desktopEntry(), &message))
            return false;
    } else if (!writeFile(paths.desktopEntry(), desktopEntryText(programPath, installed).toUtf8(), &message)) {
        return false;
    }
    // The caches are refreshed only after every file has been written or removed.
    toolRunner()(QStringLiteral("update-mime-database"), {paths.dataDirectory + QStringLiteral("/mime")});
    toolRunner()(QStringLiteral("update-desktop-database"), {paths.dataDirectory + QStringLiteral("/applications")});
    // Only installed types are made defaults; a type that was just removed is not reset here.
    for (DocumentType type : installed)
        toolRunner()(QStringLiteral("xdg-mime"),
                     {QStringLiteral("default"), QStringLiteral("velmor.desktop"), QLatin1String(typeInfo(type).mimeType)});
    return true;
}

} // namespace fileassociation
