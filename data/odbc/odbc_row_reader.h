// TOdbcRowReader: reads the records of an executed ODBC statement straight off its handle,
// each column in the C type its field type asks for (odbc_bound_column.h). This spares
// every value the driver layer's general conversions that Qt's ODBC results make.
//
// Where the driver's SQLGetData reads any column, in any order, bound or not, the columns
// of a fixed size are bound to arrays that the driver fills; memos, binary values, texts
// without a small declared size and texts longer than their array are read whole with
// SQLGetData, as is every value of a record the driver reports in error. When SQLGetData
// also reads within a block of records (after SQLSetPos), a fetch brings a block of
// records, else one. Other drivers are read a record at a time, every value with
// SQLGetData. A value the driver cannot give in its field's C type is read as text and
// converted as any text is.
#pragma once

#include "data/field_def.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TOdbcBoundColumn;

class TOdbcRowReader {
public:
    // `statement` is the SQLHSTMT of an executed statement and `connection` the SQLHDBC it
    // runs on (null when unknown: then records are read one at a time); both stay their
    // owner's, and the statement must outlive the reader.
    TOdbcRowReader(void* connection, void* statement, const TFieldDefs& defs);
    ~TOdbcRowReader();
    TOdbcRowReader(const TOdbcRowReader&) = delete;
    TOdbcRowReader& operator=(const TOdbcRowReader&) = delete;

    // Appends the next record's values, one per definition; false at the end. Raises
    // EVelError with the driver's message.
    bool fetch(std::vector<QVariant>& values);

private:
    bool bindColumns(const TFieldDefs& defs, unsigned long records);
    void unbind();
    bool fetchBlock();
    void positionOnRow();
    QVariant read(int column, TFieldType type);
    QVariant readText(int column, TFieldType type);
    QVariant readBinary(int column);
    bool readPieces(int column, short cType, int terminator, const std::function<void(const char*, qsizetype)>& append);
    [[noreturn]] void fail();

    void* m_statement;
    std::vector<TFieldType> m_types;
    // Per column: its index in m_bound, or -1 for a column read with SQLGetData.
    std::vector<int> m_boundAt;
    std::vector<std::unique_ptr<TOdbcBoundColumn>> m_bound;
    std::vector<unsigned short> m_rowStatus; // SQLUSMALLINT per record of a block
    unsigned long m_blockRows = 1;           // SQLULEN
    unsigned long m_fetched = 0;             // records in the current block
    unsigned long m_row = 0;                 // the current record within the block
    bool m_atEnd = false;
    bool m_statementChanged = false; // block attributes or bindings were set
    std::vector<char> m_piece; // reused for every text and binary value read in pieces
};
