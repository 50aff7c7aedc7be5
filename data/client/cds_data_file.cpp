/*
 * Converts a table of field definitions and rows to and from a JSON document in which every value
 * is a string or null, and reads or writes that document as a file. write turns each definition
 * into an object with fieldObject and each value into text with valueText, or into Base64 when
 * storesBase64 says so. read checks the format name and version, then rebuilds the definitions
 * with fieldDefOf and the rows with recordOf and valueOf. Every malformed part becomes an
 * EVelError through damaged. The text forms valueText writes are exactly those valueOf accepts, so
 * the two must change together.
 */
#include "data/client/cds_data_file.h"

#include "core/error.h"
#include "core/output_file.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdsdatafile {

namespace {

// read checks the format name and version before it looks at anything else; a file with another
// name or version is refused without looking at its fields.
const QLatin1String kFormat("Velmor client dataset");
constexpr int kVersion = 1;
// More fields than any engine hands over; bounds what a damaged file can ask for.
constexpr int kMaxFields = 4096;
// As large as a report file may be.
constexpr qint64 kLargestDataFile = qint64(512) << 20;

// The bytes of a regular file of bounded size. A report names the file, so it may name a
// device (read without end), a FIFO (the open waits for a writer) or a huge file: the file
// is opened without waiting and its type and size are checked on the opened file itself.
QByteArray readRegularFile(const QString& path)
{
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw EVelError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // With AutoCloseHandle, QFile closes the descriptor on every later throw. When its open fails
    // it does not own the descriptor, so the descriptor is closed by hand first.
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw EVelError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    }
    // fstat checks the descriptor that was opened, so the type and size belong to the very file
    // that is read, even if the path now names another.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        throw EVelError(QStringLiteral("Cannot open file \"%1\". It is a device or a pipe, not a file").arg(path));
    if (status.st_size > kLargestDataFile)
        throw EVelError(QStringLiteral("The file \"%1\" is larger than %2 MB").arg(path).arg(kLargestDataFile >> 20));
    // Reading one byte past the limit shows whether the file grew after fstat: 512 MB plus one
    // byte read means it is too large.
    const QByteArray bytes = file.read(kLargestDataFile + 1);
    if (bytes.size() > kLargestDataFile)
        throw EVelError(QStringLiteral("The file \"%1\" is larger than %2 MB").arg(path).arg(kLargestDataFile >> 20));
    if (file.error() != QFileDevice::NoError)
        throw EVelError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()));
    return bytes;
}

// Being noreturn lets callers use it on a failing path where a value would otherwise have to be
// returned.
[[noreturn]] void damaged(const QString& what)
{
    throw EVelError(QStringLiteral("The client dataset file is damaged: %1").arg(what));
}

// Writes "nan", "inf" and "-inf" itself, the spellings floatOf checks for. Other values get the
// shortest digits that read back as the same double, so 0.1 is written as "0.1".
QString floatText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Integer and float types are tested as groups before the switch, so every member of either group
// takes that path. The time and date-time patterns keep milliseconds and carry no time zone, and
// valueOf reads them back with the same patterns.
QString valueText(const QVariant& value, TFieldType type)
{
    if (fieldtypes::isInteger(type))
        return QString::number(value.toLongLong());
    if (fieldtypes::isFloat(type))
        return floatText(value.toDouble());
    switch (type) {
    case TFieldType::ftBoolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case TFieldType::ftDate:
        return value.toDate().toString(Qt::ISODate);
    case TFieldType::ftTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case TFieldType::ftDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    default:
        break;
    }
    // Every type not handled above, text included, is written as the QVariant's string conversion.
    return value.toString();
}

// toLongLong fails on empty text, on any non-digit and on overflow, so "9223372036854775808" is
// reported as damage rather than wrapped.
QVariant integerOf(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        damaged(QStringLiteral("\"%1\" is not an integer").arg(text));
    return value;
}

QVariant floatOf(const QString& text)
{
    if (text == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("inf") || text == QLatin1String("-inf"))
        return text.startsWith(u'-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        damaged(QStringLiteral("\"%1\" is not a number").arg(text));
    return value;
}

// fromString gives an invalid value when the text does not fit the pattern or names a day or time
// that does not exist. The text is then reported as damaged.
template <class T>
QVariant checked(const T& value, const QString& text)
{
    if (!value.isValid())
        damaged(QStringLiteral("\"%1\" is not a date or time").arg(text));
    return value;
}

// Blob types count as binary except the memo and CLOB types, whose contents are kept as plain
// text.
bool isBinary(TFieldType type)
{
    return fieldtypes::isBlob(type) && type != TFieldType::ftMemo && type != TFieldType::ftFmtMemo
           && type != TFieldType::ftOraClob;
}

// The reverse of valueText. ftBytes and ftVarBytes, and the binary blob types, go on to Base64
// decoding. Every other type returns the text unchanged.
QVariant valueOf(const QString& text, TFieldType type)
{
    if (fieldtypes::isInteger(type))
        return integerOf(text);
    if (fieldtypes::isFloat(type))
        return floatOf(text);
    switch (type) {
    case TFieldType::ftBoolean:
        if (text != QLatin1String("true") && text != QLatin1String("false"))
            damaged(QStringLiteral("\"%1\" is not a boolean").arg(text));
        // Only the exact lowercase words are accepted; "True" or "1" is damage.
        return text == QLatin1String("true");
    case TFieldType::ftDate:
        return checked(QDate::fromString(text, Qt::ISODate), text);
    case TFieldType::ftTime:
        return checked(QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz")), text);
    case TFieldType::ftDateTime:
        return checked(QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), text);
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
        break;
    default:
        if (!isBinary(type))
            return text;
        break;
    }
    // AbortOnBase64DecodingErrors turns a stray character into a failure instead of skipping it. A
    // non-Latin-1 character becomes '?' in toLatin1, which is not Base64, so it fails too.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        damaged(QStringLiteral("binary data that is not Base64"));
    return *decoded;
}

// write uses this to choose Base64. It must pick out the same types that valueOf decodes from
// Base64.
bool storesBase64(TFieldType type)
{
    return isBinary(type) || type == TFieldType::ftBytes || type == TFieldType::ftVarBytes;
}

QJsonObject fieldObject(const TFieldDef& def)
{
    QJsonObject field;
    field.insert(QStringLiteral("name"), def.name);
    // fieldDefOf looks this name up among the TFieldType keys, so a name that is not one of those
    // keys makes the file unreadable.
    field.insert(QStringLiteral("type"), fieldtypes::name(def.dataType));
    field.insert(QStringLiteral("size"), def.size);
    field.insert(QStringLiteral("precision"), def.precision);
    field.insert(QStringLiteral("required"), def.required);
    return field;
}

// toInt gives 0 for a missing or non-numeric size or precision. Negative values are raised to 0
// and precision is capped at 1000: a precision of -3 reads as 0, and 5000 reads as 1000.
TFieldDef fieldDefOf(const QJsonValue& value)
{
    if (!value.isObject())
        damaged(QStringLiteral("a field is not an object"));
    const QJsonObject field = value.toObject();
    TFieldDef def;
    def.name = field.value(QStringLiteral("name")).toString();
    if (def.name.isEmpty())
        damaged(QStringLiteral("a field has no name"));
    bool ok = false;
    const QByteArray typeName = field.value(QStringLiteral("type")).toString().toLatin1();
    const int type = QMetaEnum::fromType<TFieldType>().keyToValue(typeName.constData(), &ok);
    if (!ok)
        damaged(QStringLiteral("the field %1 has the unknown type \"%2\"").arg(def.name, QString::fromLatin1(typeName)));
    def.dataType = TFieldType(type);
    def.size = qBound(0, field.value(QStringLiteral("size")).toInt(), std::numeric_limits<int>::max());
    def.precision = qBound(0, field.value(QStringLiteral("precision")).toInt(), 1000);
    def.required = field.value(QStringLiteral("required")).toBool();
    return def;
}

// A record must be an array with exactly one entry per definition. JSON null becomes a default
// QVariant, and any non-string entry, such as the number 5, is damage.
std::vector<QVariant> recordOf(const QJsonValue& value, const TFieldDefs& defs)
{
    if (!value.isArray() || value.toArray().size() != defs.size())
        damaged(QStringLiteral("a record does not have one value per field"));
    const QJsonArray values = value.toArray();
    std::vector<QVariant> record;
    record.reserve(size_t(defs.size()));
    for (qsizetype i = 0; i < defs.size(); ++i) {
        const QJsonValue item = values.at(i);
        if (item.isNull())
            record.emplace_back();
        else if (item.isString())
            record.push_back(valueOf(item.toString(), defs[i].dataType));
        else
            damaged(QStringLiteral("a value of %1 is not text").arg(defs[i].name));
    }
    return record;
}

} // namespace

// The null test comes first, so a null value is written as JSON null and never as Base64 or text.
QByteArray write(const TFileTable& table)
{
    QJsonArray fields;
    for (const TFieldDef& def : table.defs)
        fields.append(fieldObject(def));
    QJsonArray records;
    for (int row = 0; row < table.rowCount; ++row) {
        QJsonArray record;
        for (qsizetype column = 0; column < table.defs.size(); ++column) {
            const QVariant& value = table.at(row, int(column));
            const TFieldType type = table.defs[column].dataType;
            if (value.isNull())
                record.append(QJsonValue::Null);
            else if (storesBase64(type))
                record.append(QString::fromLatin1(value.toByteArray().toBase64()));
            else
                record.append(valueText(value, type));
        }
        records.append(record);
    }
    QJsonObject document;
    document.insert(QStringLiteral("format"), kFormat);
    document.insert(QStringLiteral("version"), kVersion);
    document.insert(QStringLiteral("fields"), fields);
    document.insert(QStringLiteral("records"), records);
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// A root that is an array yields an empty object, which then fails the format test. A missing
// version reads as 0 and fails the version test.
std::shared_ptr<TFileTable> read(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        damaged(error.errorString());
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        throw EVelError(QStringLiteral("The file is no client dataset file"));
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        throw EVelError(QStringLiteral("The client dataset file has version %1; version %2 is read")
                            .arg(root.value(QStringLiteral("version")).toInt())
                            .arg(kVersion));
    const QJsonArray fields = root.value(QStringLiteral("fields")).toArray();
    // The field count is bounded before any definition is built. A missing "records" array yields
    // a table with no rows.
    if (fields.isEmpty() || fields.size() > kMaxFields)
        damaged(QStringLiteral("it lists no fields or too many"));
    auto table = std::make_shared<TFileTable>();
    for (const QJsonValue& field : fields)
        table->defs.append(fieldDefOf(field));
    for (const QJsonValue& record : root.value(QStringLiteral("records")).toArray())
        table->appendRow(recordOf(record, table->defs));
    return table;
}

std::shared_ptr<TFileTable> load(const QString& path)
{
    // readRegularFile is outside the try because its messages already name the path. Errors from
    // read get the path put in front.
    const QByteArray bytes = readRegularFile(path);
    try {
        return read(bytes);
    } catch (const EVelError& error) {
        throw EVelError(QStringLiteral("%1: %2").arg(path, error.message()));
    }
}

void save(const TFileTable& table, const QString& path)
{
    // Raises an error with the output file's error text when it cannot be opened, or when commit
    // fails after the whole document has been written.
    TVelOutputFile file(path);
    if (!file.openOutput())
        throw EVelError(QStringLiteral("Cannot create file \"%1\": %2").arg(path, file.errorString()));
    file.write(write(table));
    if (!file.commit())
        throw EVelError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
}

} // namespace cdsdatafile
