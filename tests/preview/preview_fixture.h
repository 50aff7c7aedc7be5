// A report document over an SQLite table of numbered rows (one detail band printing each
// row's name, enough rows for several pages), the messages shown collected, and the
// preview's dialogs answered by the test.
#pragma once

#include "core/settings/preferences.h"
#include "document/vel_design.h"
#include "engine/generation/rp_report_run.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QDialog;
class QFileDialog;
class TfrmPreview;
class TQuery;
class TRpPrinter;

class PreviewTest : public ::testing::Test {
protected:
    static constexpr int kRows = 200;

    void SetUp() override;
    void TearDown() override;

    // Rows "Row 1" to "Row n" in table ROWS (ID, NAME).
    void createRows(int count);
    // The rows as a CSV table in a folder (a dataset that knows its record count), printed
    // in place of the query.
    void useCsvTable();
    QString path(const QString& name) const { return folder.filePath(name); }

    // Generates the report into the sink with the window over it, the way a preview does.
    TRpPassOutcome generate(TRpPrinter& sink, TfrmPreview& window);

    // Previews the report and saves its pages as a prepared report; answers the page count.
    int savePreparedReport(const QString& fileName);

    // The next dialog is answered by `answer`, which fills it in and answers accept or not.
    void answerDialogs(std::function<bool(QDialog& dialog)> answer);
    // Answers the next file dialog with the file name and the filter whose label starts
    // with `filterStart`.
    void answerFileDialog(const QString& fileName, const QString& filterStart);

    // Presses a key on the window, as the person in front of it would.
    static void activate(QWidget& window);
    static void press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void click(QWidget& window, const QString& buttonOrAction);
    // Where the white sheet of the page is inside the scroll area's viewport, from what
    // the window shows.
    static QRect sheetOnScreen(TfrmPreview& window);

    QTemporaryDir folder;
    QString databasePath;
    std::unique_ptr<TfrmVelDesign> document;
    TReport* report = nullptr;
    TQuery* query = nullptr;
    QStringList messages;
    QStringList dialogTitles;
    // The run of the last generate(); it stays for the exports of the window.
    std::unique_ptr<TRpReportRun> run;
};

// The preview window on the screen, if any.
TfrmPreview* visiblePreview();

// Gives the preferences back at the end of a test.
class PreferencesGuard {
public:
    PreferencesGuard() : m_saved(preferences()) {}
    ~PreferencesGuard() { preferences() = m_saved; }

private:
    Preferences m_saved;
};

// The number of pages of a PDF file, counted from its page objects.
int pdfPageCount(const QByteArray& pdf);
