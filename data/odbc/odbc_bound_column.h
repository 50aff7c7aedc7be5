// TOdbcBoundColumn: one column of an ODBC statement bound to an array that the driver fills
// a block of records at a time, in the C type its field type asks for (integers, doubles,
// bits, the driver's date, time and timestamp structures, text as UTF-16 of a fixed
// width). A value is taken straight from the array into the record; a text longer than the
// width is left for the reader to fetch whole.
#pragma once

#include "data/field_types.h"

#include <QVariant>

#include <vector>

namespace odbccolumns {

// The C types the ODBC readers ask the driver for.
enum class CType { Integer, Double, Boolean, Date, Time, Timestamp, Text, Binary };

CType cTypeOf(TFieldType type);

// Text the driver gave for a field: the text itself for string and memo fields, else the
// text converted to the field's type as any text is.
QVariant textValue(const QString& text, TFieldType type);

// The widest text column (in UTF-16 units) bound to an array; wider and unsized ones, memos
// and binary values are read piece by piece.
constexpr int kWidestBoundText = 1024;

// Whether a column of that type and declared size (characters, 0 when unknown) is bound.
bool bindable(TFieldType type, int size);

// The ODBC C type code (SQL_C_...) a value of that type is asked in.
short cTypeCode(CType type);
// Bytes of one value of a fixed-size C type (every type but text and binary).
qsizetype fixedWidth(CType type);
// The value of a fixed-size C type from the bytes the driver wrote.
QVariant fixedValue(CType type, const char* data);


} // namespace odbccolumns

class TOdbcBoundColumn {
public:
    // Column `column` (from 0) of a field of `type`; `size` is the declared size of a text
    // column in characters. Call bind() before the block's first fetch.
    TOdbcBoundColumn(int column, TFieldType type, int size);

    // Binds the column to arrays of `rows` values on the statement; false when the driver
    // refuses the binding.
    bool bind(void* statement, size_t rows);

    int column() const { return m_column; }

    // Appends the value `row` of the last block holds, null for SQL NULL; false (appending
    // nothing) when it did not fit the array: the caller reads it whole.
    bool take(size_t row, std::vector<QVariant>& values) const;

private:
    const char* valueAt(size_t row) const { return m_values.data() + row * size_t(m_width); }

    int m_column;
    TFieldType m_type;
    odbccolumns::CType m_cType;
    qsizetype m_width; // bytes of one value in the array
    std::vector<char> m_values;
    std::vector<long> m_indicators; // SQLLEN
};
