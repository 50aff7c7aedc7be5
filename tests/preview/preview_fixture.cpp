/*
 * Shared fixture for the preview tests. Each test gets a SQLite file of kRows rows, "Row 1"
 * upward, and a design document whose A4 report prints the NAME field in a detail band. Document
 * messages are collected in messages, and dialogs are answered by the test instead of being shown.
 * generate runs the report into a sink while a preview window is shown; click, press and the
 * dialog answerers then drive the window as a user would. TearDown clears the dialog runner,
 * closes visible previews, and resets the run before the document, then restores the earlier
 * message handler.
 */
#include "preview_fixture.h"

#include "data/local/query.h"
#include "data/local/table.h"
#include "support/test_support.h"
#include "document/class_registration.h"
#include "document/document_messages.h"
#include "document/vel_application.h"
#include "preview/preview_dialogs.h"
#include "preview/preview_window.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

// Holds the handler replaced in SetUp so that TearDown can put it back.
docmessages::Handler g_previousMessages;

} // namespace

void PreviewTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    classregistration::registerStorableClasses();
    // Every document message is appended to messages, which tests check to be empty or to hold a
    // given text.
    g_previousMessages = docmessages::setHandler([this](const QString& text) { messages.append(text); });
    // A dialog a test did not answer is refused rather than left waiting for a person.
    answerDialogs([](QDialog&) { return false; });
    databasePath = path(QStringLiteral("rows.db"));
    createRows(kRows);

    // The query, band and text below are all parented to this document, so they go when it is
    // reset.
    document = std::make_unique<TfrmVelDesign>();
    report = document->report();
    report->page()->setPaperSize(TRpPaperSize::A4);
    query = new TQuery(document.get());
    // Rows is the name report scripts use to reach this dataset.
    query->setNameUnchecked(QStringLiteral("Rows"));
    query->setDatabaseName(databasePath);
    query->sql()->setText(QStringLiteral("SELECT * FROM ROWS ORDER BY ID"));
    report->setDataSet(query);
    TRpBand* detail = rpNewBand(document.get(), report, QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    auto* text = new TRpDBText(document.get());
    text->setNameUnchecked(QStringLiteral("RowName"));
    text->setParentControl(detail);
    text->setDataSet(query);
    text->setDataField(QStringLiteral("NAME"));
    text->size()->setNativeValue(TRpPrintableSize::LeftValue, 100);
    text->size()->setNativeValue(TRpPrintableSize::WidthValue, 800);
    text->size()->setNativeValue(TRpPrintableSize::HeightValue, 60);
}

void PreviewTest::TearDown()
{
    // The dialog runner is cleared before anything closes, so a test's answer is not applied
    // during teardown.
    previewdialogs::setRunner({});
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<TfrmPreview*>(widget); preview && preview->isVisible())
            preview->close();
    }
    // The run was built over the report, so it is destroyed before the document that owns the
    // report.
    run.reset();
    document.reset();
    TVelApplication::instance().closeAll();
    docmessages::setHandler(std::move(g_previousMessages));
}

void PreviewTest::createRows(int count)
{
    const QString connection = QStringLiteral("preview-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery sql(db);
        ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TABLE ROWS (ID INTEGER, NAME VARCHAR(20))")));
        // One transaction wraps all the inserts, and every insert reuses the one prepared
        // statement.
        ASSERT_TRUE(db.transaction());
        sql.prepare(QStringLiteral("INSERT INTO ROWS VALUES (?, ?)"));
        for (int id = 1; id <= count; ++id) {
            sql.bindValue(0, id);
            sql.bindValue(1, QStringLiteral("Row %1").arg(id));
            ASSERT_TRUE(sql.exec()) << sql.lastError().text().toStdString();
        }
        ASSERT_TRUE(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Switches the report, and the RowName text, to a CSV table with the same rows. The table's
// database is the folder, and its table name is the file.
void PreviewTest::useCsvTable()
{
    QByteArray csv("ID,NAME\n");
    for (int id = 1; id <= kRows; ++id)
        csv += QByteArray::number(id) + ",Row " + QByteArray::number(id) + '\n';
    ASSERT_TRUE(testsupport::writeFile(path(QStringLiteral("tables/rows.csv")), csv));
    auto* table = new TTable(document.get());
    table->setNameUnchecked(QStringLiteral("RowsTable"));
    table->setDatabaseName(path(QStringLiteral("tables")));
    table->setTableName(QStringLiteral("rows.csv"));
    report->setDataSet(table);
    qobject_cast<TRpDBText*>(document->findComponent(QStringLiteral("RowName")))->setDataSet(table);
}

TRpPassOutcome PreviewTest::generate(TRpPrinter& sink, TfrmPreview& window)
{
    // Each call replaces the run from the previous call.
    run = std::make_unique<TRpReportRun>(*report, QList<TComponent*>{}, TRpRunMode::Preview);
    run->openDataSets();
    TRpReportRun* current = run.get();
    // The export hook sends Save Report's filters over this run. The raw pointer stays valid while
    // run holds the run, until the next generate or teardown.
    sink.onExport = [current](TRpExportFilter& filter, const std::function<bool()>& stop) {
        current->exportTo(filter, stop);
    };
    window.show();
    activate(window);
    const TRpPassOutcome outcome = run->generate(sink);
    // The window is told generation has ended whatever the outcome, and the outcome is passed back
    // to the caller.
    window.generationEnded();
    return outcome;
}

int PreviewTest::savePreparedReport(const QString& fileName)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    EXPECT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    sink.saveToFile(fileName);
    // The page count comes from the sink, so callers can compare it with what a loaded file or a
    // preview shows.
    return sink.pagesAvailable();
}

void PreviewTest::answerDialogs(std::function<bool(QDialog& dialog)> answer)
{
    // Every dialog's title is recorded before it is answered. true gives Accepted and false gives
    // Rejected.
    previewdialogs::setRunner([this, answer](QDialog& dialog) {
        dialogTitles.append(dialog.windowTitle());
        return answer(dialog) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

void PreviewTest::answerFileDialog(const QString& fileName, const QString& filterStart)
{
    answerDialogs([fileName, filterStart](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return false;
        // Every filter whose label begins with filterStart is selected in turn, so if several
        // match, the last one wins.
        for (const QString& filter : files->nameFilters()) {
            if (filter.startsWith(filterStart))
                files->selectNameFilter(filter);
        }
        files->selectFile(fileName);
        return true;
    });
}

void PreviewTest::activate(QWidget& window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

void PreviewTest::press(QWidget& window, int key, Qt::KeyboardModifiers modifiers)
{
    activate(window);
    QTest::keyClick(&window, Qt::Key(key), modifiers);
}

void PreviewTest::click(QWidget& window, const QString& name)
{
    activate(window);
    if (auto* action = window.findChild<QAction*>(name)) {
        // Prefers the tool button showing the action of that object name. Failing that, it clicks
        // a button with that object name and fails the test if there is none.
        for (QObject* object : action->associatedObjects()) {
            if (auto* button = qobject_cast<QToolButton*>(object)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }
    auto* button = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

QRect PreviewTest::sheetOnScreen(TfrmPreview& window)
{
    // Finds the sheet as the bounding box of all pure white pixels in the page viewport. The grab
    // is converted to RGB32 so each scan line can be read as QRgb; with no white pixel the result
    // is an empty rect.
    QWidget* viewport = window.findChild<QScrollArea*>(QStringLiteral("PageScroll"))->viewport();
    const QImage image = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(line[x]) != 255 || qGreen(line[x]) != 255 || qBlue(line[x]) != 255)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TfrmPreview* visiblePreview()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<TfrmPreview*>(widget); preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}

int pdfPageCount(const QByteArray& pdf)
{
    // The lookahead keeps "/Type /Pages" tree nodes from counting, so only page objects are
    // counted. Latin-1 maps each byte to one character, so binary streams do not break the scan.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int count = 0;
    auto it = page.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}
