// TOdbcRowReader: reads the records of an executed ODBC statement straight off its handle,
// each column in the C type its field type asks for (integers, doubles, dates, times and
// timestamps as the driver's structures, text as UTF-16, binary data as bytes). This
// spares every value the driver layer's general conversions that Qt's ODBC results make.
// A value the driver cannot give in that type is read as text and converted as any text
// is.
#pragma once

#include "data/field_def.h"

#include <QVariant>

#include <functional>
#include <vector>

class TOdbcRowReader {
public:
    // `statement` is the SQLHSTMT of an executed statement; it stays its owner's.
    TOdbcRowReader(void* statement, const TFieldDefs& defs);

    // Appends the next record's values, one per definition; false at the end. Raises
    // EVelError with the driver's message.
    bool fetch(std::vector<QVariant>& values);

private:
    QVariant read(int column, TFieldType type);
    QVariant readText(int column, TFieldType type);
    QVariant readBinary(int column);
    bool readPieces(int column, short cType, int terminator, const std::function<void(const char*, qsizetype)>& append);
    [[noreturn]] void fail();

    void* m_statement;
    std::vector<TFieldType> m_types;
    std::vector<char> m_piece; // reused for every text and binary value
};
