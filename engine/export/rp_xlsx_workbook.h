// TRpXlsxWorkbook: an XLSX workbook written through libxlsxwriter, row after row.
//
// Rows go to the library's temporary files as they are written (its constant-memory
// mode), so a sheet of any length takes little memory; the workbook itself is put
// together in a private temporary file when it is closed, and its bytes are then handed
// to the caller to write wherever the export goes. Everything beyond the format's limits
// (rows, columns, text length) raises ERpExportError before anything is written.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class QTemporaryFile;

class TRpXlsxWorkbook {
public:
    // How a cell looks: font, colours, alignment and number format (empty: General).
    struct Look {
        QFont font;
        QColor color;
        QColor background; // invalid: no fill
        Qt::Alignment alignment;
        QString numberFormat;
    };

    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxTextLength = 32767;

    TRpXlsxWorkbook();
    ~TRpXlsxWorkbook(); // an unclosed workbook is dropped
    TRpXlsxWorkbook(const TRpXlsxWorkbook&) = delete;
    TRpXlsxWorkbook& operator=(const TRpXlsxWorkbook&) = delete;

    // Starts a worksheet; the rows of the one before are complete.
    void addSheet(const QString& name);
    // A look for the cells, by number; the same look twice gives the same number.
    int look(const Look& look);
    // Cells of the current sheet, rows in ascending order; row and column from 0.
    void writeText(int row, int column, const QString& text, int look);
    void writeNumber(int row, int column, double value, int look);
    void writeBoolean(int row, int column, bool value, int look);
    // Column width in native units (tenths of a millimetre).
    void setColumnWidth(int column, double nativeWidth);
    // Rows printed again at the top of every printed page of the sheet.
    void repeatRows(int first, int last);
    // Puts the workbook together (created at `created`) and hands its bytes to `write` in
    // pieces; raises ERpExportError when the library or the temporary file fails.
    void close(const QDateTime& created, const std::function<void(const QByteArray&)>& write);

    static void checkRow(int row);
    static void checkColumn(int column);

private:
    void place(int row, int column);

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    int m_cleanupHandle = -1;
    QHash<QString, int> m_lookNumbers;
    std::vector<lxw_format*> m_formats;
};
