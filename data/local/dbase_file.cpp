// Reading dBase tables through shapelib's DBF functions.
#include "data/local/file_table.h"

#include "core/error.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <memory>

namespace filetables {

namespace {

// Closes the DBF handle on every exit from readDbase, including when checkRecordsFit or a
// conversion throws.
struct DbfCloser {
    void operator()(DBFInfo* handle) const { DBFClose(handle); }
};

// Maps one DBF column to a field definition. shapelib's type alone is not enough, so the native
// type letter tells 'N' numbers from others and 'M' memo columns from character ones.
TFieldDef fieldDefOf(DBFHandle handle, int index)
{
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0;
    int decimals = 0;
    const DBFFieldType type = DBFGetFieldInfo(handle, index, name, &width, &decimals);
    const char native = DBFGetNativeFieldType(handle, index);
    TFieldDef def;
    def.name = QString::fromLatin1(name);
    switch (type) {
    case FTInteger:
        // A column four characters wide holds at most 9999, which fits a smallint; a column ten
        // wide becomes ftInteger.
        def.dataType = width <= 4 ? TFieldType::ftSmallint : TFieldType::ftInteger;
        break;
    case FTDouble:
        // For example, a native 'N' column of width 10 with 2 decimals becomes ftBCD with size 10
        // and precision 2, while every other double column stays ftFloat.
        def.dataType = decimals > 0 && native == 'N' ? TFieldType::ftBCD : TFieldType::ftFloat;
        def.size = width;
        def.precision = decimals;
        // An 'N' column that shapelib reports as double but that has no decimals holds whole
        // numbers, so it takes the integer types by the same width rule.
        if (decimals == 0 && native == 'N')
            def.dataType = width <= 4 ? TFieldType::ftSmallint : TFieldType::ftInteger;
        break;
    case FTLogical:
        def.dataType = TFieldType::ftBoolean;
        break;
    case FTDate:
        def.dataType = TFieldType::ftDate;
        break;
    default:
        // Every other type, character columns included, is text; the width is kept as its size.
        def.dataType = native == 'M' ? TFieldType::ftMemo : TFieldType::ftString;
        def.size = width;
        break;
    }
    return def;
}

// Reads each cell as text and converts it by the mapped type; text that fails to parse gives a
// null value, not an error.
QVariant valueOf(DBFHandle handle, int row, int column, TFieldType type)
{
    if (DBFIsAttributeNULL(handle, row, column))
        return {};
    const char* raw = DBFReadStringAttribute(handle, row, column);
    if (!raw)
        return {};
    const QString text = QString::fromLatin1(raw).trimmed();
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger: {
        bool ok = false;
        // Both integer types come back as qint64, so memory_cursor compares two of them exactly
        // rather than as doubles.
        const qint64 number = text.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case TFieldType::ftFloat:
    case TFieldType::ftBCD: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case TFieldType::ftBoolean: {
        // Only the first letter counts: T or Y is true, F or N is false, and anything else, such
        // as a blank or '?', is null.
        const QChar c = text.isEmpty() ? QChar() : text[0].toUpper();
        if (c == u'T' || c == u'Y')
            return true;
        if (c == u'F' || c == u'N')
            return false;
        return {};
    }
    case TFieldType::ftDate: {
        // dBase keeps dates as eight digits of year, month and day; a blank or malformed value is
        // invalid and becomes null.
        const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        return date.isValid() ? QVariant(date) : QVariant();
    }
    default:
        // Text columns are padded with blanks on the right.
        return QString::fromLatin1(raw).trimmed();
    }
}

// shapelib takes the record count and record length of the header as they stand and
// tries every record, so a damaged count would keep it failing reads for a long time.
void checkRecordsFit(const DBFInfo& info, const QString& path)
{
    const qint64 fileSize = QFileInfo(path).size();
    // The sum is formed in qint64 so the product cannot overflow: a header of 1000 bytes plus
    // 100000 records of 200 bytes needs 20001000 bytes, and a shorter file is rejected.
    const qint64 needed = qint64(info.nHeaderLength) + qint64(info.nRecords) * qint64(info.nRecordLength);
    if (needed > fileSize)
        throw EVelError(QStringLiteral("dBase table %1 is damaged: its header counts %2 records of %3 bytes, more than the %4 bytes of the file hold")
                            .arg(path)
                            .arg(info.nRecords)
                            .arg(info.nRecordLength)
                            .arg(fileSize));
}

} // namespace

std::shared_ptr<TFileTable> readDbase(const QString& path)
{
    // QFile::encodeName gives the path in the local 8-bit encoding that the C file functions of
    // shapelib expect.
    std::unique_ptr<DBFInfo, DbfCloser> handle(DBFOpen(QFile::encodeName(path).constData(), "rb"));
    if (!handle)
        throw EVelError(QStringLiteral("Could not open dBase table %1").arg(path));
    checkRecordsFit(*handle, path);
    auto table = std::make_shared<TFileTable>();
    const int fieldCount = DBFGetFieldCount(handle.get());
    for (int i = 0; i < fieldCount; ++i)
        table->defs.append(fieldDefOf(handle.get(), i));
    const int records = DBFGetRecordCount(handle.get());
    for (int row = 0; row < records; ++row) {
        // Records marked deleted are skipped, so table row numbers can differ from the record
        // numbers in the file.
        if (DBFIsRecordDeleted(handle.get(), row))
            continue;
        std::vector<QVariant> values;
        values.reserve(size_t(fieldCount));
        for (int column = 0; column < fieldCount; ++column)
            values.push_back(valueOf(handle.get(), row, column, table->defs[column].dataType));
        table->appendRow(std::move(values));
    }
    return table;
}

} // namespace filetables
