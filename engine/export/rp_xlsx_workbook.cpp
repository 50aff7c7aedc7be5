/*
 * Builds an XLSX file through libxlsxwriter. The constructor reserves a temporary file and opens a
 * constant-memory workbook on it, and addSheet starts each worksheet. look turns a Look into a
 * library format once and returns its index in m_formats. The write calls check the sheet limits,
 * then pass each cell to the library with such an index. close sets the creation time, lets the
 * library assemble the file, and streams that file to the caller's callback in pieces of
 * kCopyPiece bytes.
 */
#include "engine/export/rp_xlsx_workbook.h"

#include "core/exit_cleanup.h"
#include "engine/export/rp_export_filter.h"
#include "engine/export/rp_export_output.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

namespace {

// One mebibyte (1 << 20 = 1,048,576 bytes) per piece handed to the write callback in close.
constexpr qint64 kCopyPiece = 1 << 20;

QString withGroups(int number)
{
    // The English locale groups thousands with commas whatever the user's locale, so kMaxRows
    // shows as 1,048,576 in the messages.
    return QLocale(QLocale::English).toString(number);
}

[[noreturn]] void libraryFailed(const char* what, lxw_error error)
{
    // lxw_strerror turns the library's error code into its text, which follows in parentheses what
    // was being written.
    throw ERpExportError(QStringLiteral("Cannot write the spreadsheet: %1 (%2)")
                             .arg(QString::fromUtf8(what), QString::fromUtf8(lxw_strerror(error))));
}

// Column widths are kept in characters of the default font (Calibri 11): a character is
// 7 pixels, and a column has 5 pixels of padding besides.
double columnCharacters(double nativeWidth)
{
    // Tenths of a millimetre to pixels at 96 per inch, an inch being 254 tenths: 254 gives 96
    // pixels, and (96 - 5) / 7 = 13 characters. Up to 12 pixels the width is divided by 12
    // instead; both branches give 1.0 at exactly 12 pixels.
    const double pixels = nativeWidth * 96.0 / 254.0;
    return pixels <= 12 ? pixels / 12.0 : (pixels - 5.0) / 7.0;
}

QString lookKey(const TRpXlsxWorkbook::Look& look)
{
    // Two looks share a format only when every part of this key matches; an invalid background
    // adds an empty part, so it cannot match any colour.
    return look.font.key() + u'|' + look.color.name(QColor::HexArgb) + u'|'
           + (look.background.isValid() ? look.background.name(QColor::HexArgb) : QString()) + u'|'
           + QString::number(int(look.alignment)) + u'|' + look.numberFormat;
}

} // namespace

TRpXlsxWorkbook::TRpXlsxWorkbook()
{
    m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/RPXXXXXX.xlsx"));
    m_file->setAutoRemove(true);
    // The file is opened only to reserve a unique name; the library writes to that path itself,
    // and auto-removal deletes the file when m_file is destroyed.
    if (!m_file->open())
        throw ERpExportError(QStringLiteral("Cannot use the temporary file of the export: %1").arg(m_file->errorString()));
    m_cleanupHandle = exitcleanup::remember(m_file->fileName(), false);
    lxw_workbook_options options{};
    // In constant-memory mode the library writes rows out as it goes, which is why cells must come
    // in ascending row order.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE; // a very long sheet may pass the plain zip format's 4 GB
    m_workbook = workbook_new_opt(QFile::encodeName(m_file->fileName()).constData(), &options);
    if (!m_workbook)
        throw ERpExportError(QStringLiteral("Cannot start the spreadsheet"));
}

TRpXlsxWorkbook::~TRpXlsxWorkbook()
{
    // m_workbook is null after close, so only a workbook that was never closed is freed here, and
    // its rows are discarded.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    if (m_cleanupHandle >= 0)
        exitcleanup::forget(m_cleanupHandle);
}

void TRpXlsxWorkbook::addSheet(const QString& name)
{
    m_sheet = workbook_add_worksheet(m_workbook, name.toUtf8().constData());
    if (!m_sheet)
        throw ERpExportError(QStringLiteral("Cannot add the worksheet \"%1\"").arg(name));
}

void TRpXlsxWorkbook::checkRow(int row)
{
    // Rows count from 0, so row kMaxRows (1,048,576) is the first one past the sheet.
    if (row >= kMaxRows)
        throw ERpExportError(QStringLiteral("The export needs more than %1 rows, the most a worksheet holds; "
                                            "nothing was written")
                                 .arg(withGroups(kMaxRows)));
}

void TRpXlsxWorkbook::checkColumn(int column)
{
    if (column >= kMaxColumns)
        throw ERpExportError(QStringLiteral("The export needs more than %1 columns, the most a worksheet holds; "
                                            "nothing was written")
                                 .arg(withGroups(kMaxColumns)));
}

void TRpXlsxWorkbook::place(int row, int column)
{
    checkRow(row);
    checkColumn(column);
}

void TRpXlsxWorkbook::writeText(int row, int column, const QString& text, int look)
{
    place(row, column);
    // QString::size counts UTF-16 units, so each character outside the Basic Multilingual Plane
    // counts as two; the message gives row and column counted from 1.
    if (text.size() > kMaxTextLength)
        throw ERpExportError(QStringLiteral("A text of %1 characters is longer than the %2 a spreadsheet cell holds "
                                            "(row %3, column %4); nothing was written")
                                 .arg(withGroups(int(text.size())), withGroups(kMaxTextLength))
                                 .arg(row + 1)
                                 .arg(column + 1));
    // look must be a number that look() returned on this workbook, because it indexes m_formats
    // directly.
    if (const lxw_error error = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                                       text.toUtf8().constData(), m_formats[size_t(look)]))
        libraryFailed("a text cell", error);
}

void TRpXlsxWorkbook::writeNumber(int row, int column, double value, int look)
{
    place(row, column);
    if (const lxw_error error = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, m_formats[size_t(look)]))
        libraryFailed("a number cell", error);
}

void TRpXlsxWorkbook::writeBoolean(int row, int column, bool value, int look)
{
    place(row, column);
    if (const lxw_error error = worksheet_write_boolean(m_sheet, lxw_row_t(row), lxw_col_t(column), value, m_formats[size_t(look)]))
        libraryFailed("a boolean cell", error);
}

void TRpXlsxWorkbook::setColumnWidth(int column, double nativeWidth)
{
    checkColumn(column);
    // A null format leaves the column's format as it is and changes only its width.
    worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), columnCharacters(nativeWidth), nullptr);
}

void TRpXlsxWorkbook::repeatRows(int first, int last)
{
    worksheet_repeat_rows(m_sheet, lxw_row_t(first), lxw_row_t(last));
}

int TRpXlsxWorkbook::look(const Look& look)
{
    // A repeated look returns the cached number, so the workbook gains one format per distinct
    // key.
    const QString key = lookKey(look);
    if (const auto known = m_lookNumbers.constFind(key); known != m_lookNumbers.cend())
        return *known;
    lxw_format* format = workbook_add_format(m_workbook);
    format_set_font_name(format, look.font.family().toUtf8().constData());
    format_set_font_size(format, rpFontPointSize(look.font));
    if (look.font.bold())
        format_set_bold(format);
    if (look.font.italic())
        format_set_italic(format);
    if (look.font.underline())
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (look.font.strikeOut())
        format_set_font_strikeout(format);
    // The alpha channel is masked off because the library takes 0xRRGGBB; a fully transparent
    // background gets no fill, the same as an invalid one.
    format_set_font_color(format, look.color.rgb() & 0xFFFFFF);
    if (look.background.isValid() && look.background.alpha() > 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, look.background.rgb() & 0xFFFFFF);
    }
    // Right wins when both flags are set; any other horizontal or vertical flag leaves the
    // library's default alignment.
    if (look.alignment & Qt::AlignRight)
        format_set_align(format, LXW_ALIGN_RIGHT);
    else if (look.alignment & Qt::AlignHCenter)
        format_set_align(format, LXW_ALIGN_CENTER);
    if (!look.numberFormat.isEmpty())
        format_set_num_format(format, look.numberFormat.toUtf8().constData());
    m_formats.push_back(format);
    // The number is the format's index in m_formats, so the first distinct look gets 0.
    m_lookNumbers.insert(key, int(m_formats.size() - 1));
    return int(m_formats.size() - 1);
}

void TRpXlsxWorkbook::close(const QDateTime& created, const std::function<void(const QByteArray&)>& write)
{
    lxw_doc_properties properties{};
    properties.created = time_t(created.toSecsSinceEpoch());
    workbook_set_properties(m_workbook, &properties);
    // errno is cleared so that a value left over from earlier calls is not reported as the reason;
    // only a non-zero errno adds the system text.
    errno = 0;
    const lxw_error error = workbook_close(m_workbook); // frees the workbook, whatever the outcome
    // The library has already freed the workbook, so the pointer is dropped before any throw to
    // keep the destructor from freeing it again.
    m_workbook = nullptr;
    if (error) {
        const int reason = errno;
        throw ERpExportError(QStringLiteral("Cannot write the spreadsheet: %1%2")
                                 .arg(QString::fromUtf8(lxw_strerror(error)),
                                      reason ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(reason)))
                                             : QString()));
    }
    QFile assembled(m_file->fileName());
    if (!assembled.open(QIODevice::ReadOnly))
        throw ERpExportError(QStringLiteral("Cannot read the spreadsheet back: %1").arg(assembled.errorString()));
    while (!assembled.atEnd()) {
        const QByteArray piece = assembled.read(kCopyPiece);
        // An empty piece is an error only when the file reports one; otherwise the loop ends once
        // atEnd turns true.
        if (piece.isEmpty() && assembled.error() != QFileDevice::NoError)
            throw ERpExportError(QStringLiteral("Cannot read the spreadsheet back: %1").arg(assembled.errorString()));
        write(piece);
    }
}
