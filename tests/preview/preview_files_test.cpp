// Save Report and Load Report of the preview window: the prepared report, every export
// filter (the workbook read back with openpyxl), PDF and PNG pages, each read back; prepared report files loaded, refused when
// damaged, and opened straight into a preview.
#include "preview_fixture.h"

#include "preview/preview_window.h"
#include "preview/report_preview.h"
#include "engine/sink/rp_printer.h"
#include "support/test_support.h"
#include "support/xlsx_reader.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPicture>
#include <QTimer>

namespace {

// Turns one page's QPicture into its raw bytes so pages from two sinks can be compared. A page the
// sink does not return gives an empty array.
QByteArray pageBytes(const TRpPrinter& sink, int number)
{
    const std::optional<QPicture> page = sink.page(number);
    return page ? QByteArray(page->data(), int(page->size())) : QByteArray();
}

// Pairs the start of a file-dialog filter label with the file name to choose. answerFileDialog
// selects the filter whose label begins with filterStart.
struct ExportCase {
    const char* filterStart;
    const char* fileName;
};

} // namespace

TEST_F(PreviewTest, SaveReportWritesThePreparedReportAndItReadsBackPageForPage)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    // The count is taken after generation has finished, so it is the report's full page count.
    const int pages = window.pageCount();

    answerFileDialog(path(QStringLiteral("report.rpp")), QStringLiteral("Prepared report file"));
    click(window, QStringLiteral("SaveReport"));
    // Exactly one dialog appears during the save, and its title is Save report.
    EXPECT_EQ(dialogTitles, QStringList{"Save report"});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    TRpPrinter loaded;
    loaded.loadFromFile(path(QStringLiteral("report.rpp")));
    // The loaded file must have the same number of pages. Only the first and last pages are
    // compared byte for byte.
    ASSERT_EQ(loaded.pagesAvailable(), pages);
    EXPECT_EQ(pageBytes(loaded, 1), pageBytes(sink, 1));
    EXPECT_EQ(pageBytes(loaded, pages), pageBytes(sink, pages));
}

TEST_F(PreviewTest, SaveReportRunsEveryExportFilterOverTheReport)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);

    // Each case selects a filter by the start of its label and then checks the written file for
    // the first and last rows.
    const ExportCase cases[] = {
        {"Comma Separated", "rows.csv"},
        {"HTML document", "rows.htm"},
        {"Text file", "rows.txt"},
        {"Comma Separated", "no-extension"}, // takes the filter's extension
    };
    for (const ExportCase& c : cases) {
        answerFileDialog(path(QLatin1String(c.fileName)), QLatin1String(c.filterStart));
        click(window, QStringLiteral("SaveReport"));
        QString written = path(QLatin1String(c.fileName));
        // A name without a suffix is written with the filter's extension in upper case, so
        // no-extension becomes no-extension.CSV.
        if (QFileInfo(written).suffix().isEmpty())
            written += QStringLiteral(".CSV");
        const QString text = QString::fromUtf8(testsupport::readFile(written));
        // Both the first row and the last row (row kRows) must appear, so the export covered every
        // page and not only the first.
        EXPECT_TRUE(text.contains(QLatin1String("Row 1")) && text.contains(QStringLiteral("Row %1").arg(kRows)))
            << c.fileName << ": " << text.left(200).toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(PreviewTest, SaveReportWritesAnExcelWorkbook)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);

    // Saved without a suffix; the workbook appears as rows.XLSX, the filter's extension in upper
    // case.
    answerFileDialog(path(QStringLiteral("rows")), QStringLiteral("Excel workbook"));
    click(window, QStringLiteral("SaveReport"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // readXlsx returns the workbook as JSON. Each sheet holds a list of cells, and each cell holds
    // a value, which is gathered as text.
    const QJsonObject book = testsupport::readXlsx(path(QStringLiteral("rows.XLSX")));
    QStringList texts;
    for (const QJsonValue& sheet : book.value(QStringLiteral("sheets")).toArray()) {
        for (const QJsonValue& cell : sheet.toObject().value(QStringLiteral("cells")).toArray())
            texts.append(cell.toObject().value(QStringLiteral("value")).toVariant().toString());
    }
    EXPECT_TRUE(texts.contains(QLatin1String("Row 1"))) << texts.join(u'|').left(300).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Row %1").arg(kRows))) << texts.join(u'|').right(300).toStdString();
}

TEST_F(PreviewTest, SaveReportWritesPdfAndPngPages)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    const int pages = window.pageCount();

    answerFileDialog(path(QStringLiteral("rows.pdf")), QStringLiteral("PDF document"));
    click(window, QStringLiteral("SaveReport"));
    const QByteArray pdf = testsupport::readFile(path(QStringLiteral("rows.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The PDF has one page for each preview page.
    EXPECT_EQ(pdfPageCount(pdf), pages);

    answerFileDialog(path(QStringLiteral("pages.png")), QStringLiteral("PNG pages"));
    click(window, QStringLiteral("SaveReport"));
    // PNG export writes one file per page into a folder named after the chosen file without its
    // suffix. Files are numbered from page-001, so sorting by name gives page order.
    const QStringList files = QDir(path(QStringLiteral("pages"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), pages);
    EXPECT_EQ(files.first(), QStringLiteral("page-001.png"));
    const QImage first(QDir(path(QStringLiteral("pages"))).filePath(files.first()));
    ASSERT_FALSE(first.isNull());
    // A4 is 210 by 297 mm, so a page image should be about 1.414 times as tall as it is wide,
    // within 0.01.
    EXPECT_NEAR(double(first.height()) / first.width(), 297.0 / 210.0, 0.01);
    // The PNG export reports the folder it wrote in one message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path(QStringLiteral("pages")))) << messages[0].toStdString();
}

TEST_F(PreviewTest, ASaveThatFailsSaysWhy)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    // Each target is in a folder that does not exist. Every kind of save must report that in one
    // message naming the folder, and must leave no file.
    const ExportCase cases[] = {
        {"Prepared report file", "missing-folder/report.rpp"},
        {"Comma Separated", "missing-folder/rows.csv"},
        {"PDF document", "missing-folder/rows.pdf"},
    };
    for (const ExportCase& c : cases) {
        messages.clear();
        answerFileDialog(path(QLatin1String(c.fileName)), QLatin1String(c.filterStart));
        click(window, QStringLiteral("SaveReport"));
        ASSERT_EQ(messages.size(), 1) << c.fileName;
        EXPECT_TRUE(messages[0].contains(QLatin1String("missing-folder"))) << messages[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(c.fileName))));
    }
}

TEST_F(PreviewTest, LoadReportShowsAPreparedReportAndRefusesDamagedFiles)
{
    const QString saved = path(QStringLiteral("saved.rpp"));
    const int pages = savePreparedReport(saved);
    TRpPrinter empty;
    // An empty sink and no report: the window only shows what Load Report brings in.
    TfrmPreview window(empty);
    window.show();
    EXPECT_EQ(window.statusText(), QStringLiteral("Page 0 of 0"));
    answerFileDialog(saved, QStringLiteral("Prepared report file"));
    click(window, QStringLiteral("LoadReport"));
    EXPECT_EQ(dialogTitles.last(), QStringLiteral("Load report"));
    EXPECT_EQ(window.statusText(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_TRUE(window.action(QStringLiteral("Print"))->isEnabled());
    // The window was given no report, so printer setup stays disabled even with pages loaded,
    // while Print works on them.
    EXPECT_FALSE(window.action(QStringLiteral("PrinterSetup"))->isEnabled());
    // End moves to the last page, which the checks below rely on.
    press(window, Qt::Key_End);
    EXPECT_EQ(window.currentPage(), pages);

    const QByteArray whole = testsupport::readFile(saved);
    // Plain text, the first half of a good file, and its first 128 bytes: each must be refused.
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"not-a-report.rpp", QByteArray("This is a text file, not pages.")},
        {"truncated.rpp", whole.left(whole.size() / 2)},
        {"header-only.rpp", whole.left(128)},
    };
    for (const auto& c : damaged) {
        messages.clear();
        ASSERT_TRUE(testsupport::writeFile(path(QLatin1String(c.name)), c.bytes));
        answerFileDialog(path(QLatin1String(c.name)), QStringLiteral("Prepared report file"));
        click(window, QStringLiteral("LoadReport"));
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_FALSE(messages[0].isEmpty()) << c.name;
        // After each refused load the status still shows the earlier report on its last page,
        // where End left it, as "Page N of N".
        EXPECT_EQ(window.statusText(), QStringLiteral("Page %1 of %1").arg(pages)) << c.name << ": nothing was opened";
    }

    messages.clear();
    answerFileDialog(path(QStringLiteral("nowhere.rpp")), QStringLiteral("Prepared report file"));
    click(window, QStringLiteral("LoadReport"));
    // A name that does not exist gives exactly this one message.
    EXPECT_EQ(messages, QStringList{"File does not exist"});
}

TEST_F(PreviewTest, APreparedReportFileOpensStraightIntoAModalPreviewAndADamagedOneOpensNothing)
{
    const QString saved = path(QStringLiteral("opened.rpp"));
    const int pages = savePreparedReport(saved);
    QString seen;
    bool modal = false;
    // A zero-delay shot fires inside the modal loop that previewFile runs. That is the only point
    // where the preview can be read and closed before previewFile returns.
    QTimer::singleShot(0, [&] {
        if (TfrmPreview* preview = visiblePreview()) {
            seen = preview->statusText();
            modal = preview->isModal();
            preview->close();
        }
    });
    EXPECT_TRUE(rppreview::previewFile(saved, nullptr));
    EXPECT_EQ(seen, QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_TRUE(modal);

    // 300 bytes of 'x' cannot be read as a prepared report.
    ASSERT_TRUE(testsupport::writeFile(path(QStringLiteral("bad.rpp")), QByteArray(300, 'x')));
    EXPECT_FALSE(rppreview::previewFile(path(QStringLiteral("bad.rpp")), nullptr));
    EXPECT_EQ(messages.size(), 1);
    // A refused file reports one message and leaves no preview open.
    EXPECT_EQ(visiblePreview(), nullptr);
}
