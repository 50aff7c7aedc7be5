/*
 * Builds the list of fields a design window offers for one dataset from the dataset's fields and
 * the lines of its field description file. The file name comes from the dataset's plug-in; when
 * that path is not a file, the same name in the program folder is tried. Each line is parsed into
 * a heading or a key with a caption. Without any file lines, every field becomes a plain
 * "Dataset.FIELD" entry. With them, the entries follow the file's lines in order, and each
 * captioned entry carries the dataset's qualified name.
 */
#include "data/plugins/field_description.h"

#include "core/error.h"
#include "core/settings/file_locations.h"
#include "data/data_notices.h"
#include "data/dataset.h"
#include "data/plugins/dataset_info.h"
#include "data/field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace fielddescriptions {

namespace {

// Captions longer than this are cut to this many characters; headings are not cut.
constexpr int kMaxCaption = 120;

struct Line {
    bool heading = false;
    QString key;
    QString text; // heading text, or caption
};

Line parse(const QString& raw)
{
    Line line;
    const qsizetype bar = raw.indexOf(u'|');
    // A leading '-' makes a heading whatever follows. Its text is everything after the first '|',
    // or the whole line, dash included, when there is no bar: "-|Customers" gives "Customers" and
    // "-Orders" gives "-Orders".
    if (raw.startsWith(u'-')) {
        line.heading = true;
        line.text = bar < 0 ? raw : raw.mid(bar + 1);
        return line;
    }
    if (bar < 0)
        return line; // neither heading nor caption: ignored
    // The key is trimmed but the caption keeps its spaces: "CITY | Town" gives the key "CITY" and
    // the caption " Town".
    line.key = raw.left(bar).trimmed();
    line.text = raw.mid(bar + 1).left(kMaxCaption);
    return line;
}

QStringList fieldNames(TDataSet* dataSet, const TComponent* designWindow)
{
    QStringList names;
    // Existing field objects are preferred. Only a dataset without them has its definitions
    // refreshed, which may throw; in that case a message is shown and no names are returned.
    if (!dataSet->fields().isEmpty()) {
        for (TField* field : dataSet->fields())
            names.append(field->fieldName());
        return names;
    }
    try {
        dataSet->updateFieldDefs();
        for (const TFieldDef& def : dataSet->fieldDefs())
            names.append(def.name);
    } catch (const EVelError&) {
        // The message names the dataset's owner, or the design window when the dataset has no
        // owner.
        const TComponent* container = dataSet->owner() ? dataSet->owner() : designWindow;
        datanotices::showMessage(QStringLiteral("Exception on init of dataset : ") + (container ? container->name() : QString()));
    }
    return names;
}

QString qualifiedName(const TDataSet* dataSet, const TComponent* designWindow)
{
    // For example, a dataset "Q1" owned by a module "DM" and shown in another window gives
    // "DM.Q1"; one owned by the window itself, or unowned, gives "Q1".
    if (dataSet->owner() == designWindow || !dataSet->owner())
        return dataSet->name();
    return dataSet->owner()->name() + u'.' + dataSet->name();
}

} // namespace

} // namespace fielddescriptions

QString TFieldDescEntry::caption() const
{
    // Only the first bar splits the text, so "Town|DM.Q1.CITY" gives the caption "Town" and the
    // value "DM.Q1.CITY"; text without a bar serves as both.
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? text : text.left(bar);
}

QString TFieldDescEntry::value() const
{
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? text : text.mid(bar + 1);
}

namespace fielddescriptions {

QStringList readLines(const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    // Splits the raw bytes on newline and drops a trailing carriage return, so both line endings
    // read the same; the empty piece after a final newline is removed below.
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        QString line = QString::fromUtf8(bytes);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.append(line);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString locate(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    if (QFileInfo(fileName).isFile())
        return fileName;
    // Only the file-name part of the given path is reused, whatever folder the path names.
    const QString beside = QDir(programfiles::programDirectory()).filePath(QFileInfo(fileName).fileName());
    return QFileInfo(beside).isFile() ? beside : QString();
}

QList<TFieldDescEntry> entriesFor(TDataSet* dataSet, const TComponent* designWindow)
{
    QList<TFieldDescEntry> entries;
    if (!dataSet)
        return entries;
    const QString fileName = locate(dsinfo::fieldDescFileName(dataSet));
    const QStringList rawLines = readLines(fileName);
    const QStringList names = fieldNames(dataSet, designWindow);
    const QString qualified = qualifiedName(dataSet, designWindow);
    // No lines (no file, an unreadable file or an empty one) means one uncaptioned entry per field
    // name.
    if (rawLines.isEmpty()) {
        for (const QString& name : names)
            entries.append({qualified + u'.' + name, dataSet});
        return entries;
    }
    QList<Line> lines;
    for (const QString& raw : rawLines)
        lines.append(parse(raw));
    // The caption of the first line with each key, keys compared without regard to case;
    // looked up once per line, so a long file costs no more than it is long.
    QHash<QString, QString> firstCaptions;
    for (const Line& line : std::as_const(lines)) {
        const QString key = line.key.toCaseFolded();
        if (!line.heading && !firstCaptions.contains(key))
            firstCaptions.insert(key, line.text);
    }
    for (const Line& line : std::as_const(lines)) {
        if (line.heading) {
            entries.append({line.text, nullptr});
            continue;
        }
        // Lines without a bar, or with nothing before it, have an empty key and are skipped
        // without a message.
        if (line.key.isEmpty())
            continue;
        // An empty caption counts as none.
        const QString caption = firstCaptions.value(line.key.toCaseFolded());
        if (caption.isEmpty()) {
            // A key whose first caption is empty is reported and left out.
            datanotices::showMessage(QStringLiteral("Invalid Field [%1] in %2").arg(line.key, fileName));
            continue;
        }
        // Each keyed line makes one entry, so a key repeated in the file gives repeated entries;
        // all of them carry the first caption, and each uses the key as written on its own line.
        entries.append({caption + u'|' + qualified + u'.' + line.key, dataSet});
    }
    return entries;
}

} // namespace fielddescriptions
