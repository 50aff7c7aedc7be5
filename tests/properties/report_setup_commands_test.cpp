// The main window's two uses of the report setup window: Report options edits the
// active report as one undoable step; New report settings edits the defaults that every
// new report is given, which are kept in the settings section DefReport.
#include "editor_fixture.h"
#include "window_input.h"

#include "app/command_table.h"
#include "app/help_access.h"
#include "app/help_window.h"
#include "core/settings/default_report_settings.h"
#include "properties/report_setup_window.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

namespace {

// setCurrentIndex alone does not emit textActivated, which Qt sends only for a person's choice, so
// it is emitted by hand for the window to react as it would to a click. ASSERT can stop here
// because the helper is void.
void choose(QComboBox* list, const QString& entry)
{
    ASSERT_TRUE(list);
    const int index = list->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    list->setCurrentIndex(index);
    emit list->textActivated(entry);
}

TRpPaperSize paperSize(TReport* report)
{
    // The paper size is read back as the enum value stored in the property.
    return TRpPaperSize(props::enumValue(props::get(report, u"Page.PaperSize")));
}

void clickOk(QWidget* setup)
{
    QTest::mouseClick(child<QPushButton>(setup, "btnOk"), Qt::LeftButton);
}

} // namespace

class ReportSetupCommandTest : public EditorTest {
protected:
    // The command must exist and be enabled before it is triggered. processEvents lets what the
    // command posts run before the checks.
    void run(TVelCommand command)
    {
        QAction* action = main->commandAction(command);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QCoreApplication::processEvents();
    }

    // Ends the program's main window, as closing it at the end of a run does.
    void endProgram()
    {
        // Answering No to any save question keeps close from waiting on a person.
        setYesNoCancelAnswerer([](const QString&) { return TYesNoCancel::No; });
        main->close();
        main.reset();
        // `window` belonged to the destroyed main window, so it is cleared so that no test uses it
        // afterwards.
        window = nullptr;
        setYesNoCancelAnswerer({});
        // Objects scheduled with deleteLater during the close are destroyed here, before the tests
        // read the settings file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TReport* newReportInFreshProgram()
    {
        // A new main window reads the stored defaults again, so a report made here shows what the
        // last run kept.
        main = std::make_unique<TfrmVelmor>();
        main->show();
        window = main->newReport();
        return window->report();
    }

    DefaultReportSettings storedDefaults()
    {
        // Reads the file fresh from disk, so only settings actually written show up, with unit
        // "MM" passed as shown.
        SettingsStore store(userSettings().filePath());
        return readDefaultReportSettings(store, QStringLiteral("MM"), 0.0);
    }
};

TEST_F(ReportSetupCommandTest, ReportOptionsEditTheActiveReportAsOneUndoableStep)
{
    TReport* report = window->report();
    const double topBefore = props::get(report, u"Page.TopMargin").toDouble();
    const TRpPaperSize paperBefore = paperSize(report);
    const int steps = window->undoStack()->count();
    whenModalOpens([](QWidget* setup) {
        // Makes the setup window active so the typed keys and clicks reach its controls.
        QApplication::setActiveWindow(setup);
        EXPECT_EQ(setup->windowTitle(), QStringLiteral("Report setup"));
        EXPECT_TRUE(child<QPushButton>(setup, "btnCancel")->isVisible());
        typeOver(child<QLineEdit>(setup, "edTopMargin"), QStringLiteral("20"));
        // The right margin is emptied, and an empty box applies 0.
        typeOver(child<QLineEdit>(setup, "edRightMargin"), QString());
        // Custom Size is chosen before width and length are typed, which the page size then uses.
        choose(child<QComboBox>(setup, "cbPaperSize"), QStringLiteral("Custom Size"));
        typeOver(child<QLineEdit>(setup, "edWidth"), QStringLiteral("100"));
        typeOver(child<QLineEdit>(setup, "edLength"), QStringLiteral("150"));
        choose(child<QComboBox>(setup, "cbCharset"), QStringLiteral("GREEK_CHARSET"));
        QTest::mouseClick(child<QCheckBox>(setup, "cbFirstHeader"), Qt::LeftButton);
        clickOk(setup);
    });
    run(TVelCommand::ReportOptions);

    EXPECT_DOUBLE_EQ(props::get(report, u"Page.TopMargin").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.RightMargin").toDouble(), 0.0) << "an empty box applies 0";
    EXPECT_EQ(paperSize(report), TRpPaperSize::Custom);
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.Width").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.Length").toDouble(), 150.0);
    EXPECT_EQ(text(report, "Font.Charset"), QStringLiteral("GREEK_CHARSET"));
    EXPECT_FALSE(props::enumValue(props::get(report, u"Options")) & int(TReportOption::FirstPageHeader));
    // All the changes of the setup window count as one undo step, undone below through the main
    // window's Undo command.
    ASSERT_EQ(window->undoStack()->count(), steps + 1);
    EXPECT_TRUE(main->commandAction(TVelCommand::Undo)->isEnabled());

    main->commandAction(TVelCommand::Undo)->trigger();
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.TopMargin").toDouble(), topBefore);
    EXPECT_EQ(paperSize(report), paperBefore);
    EXPECT_NE(text(report, "Font.Charset"), QStringLiteral("GREEK_CHARSET"));
    EXPECT_TRUE(props::enumValue(props::get(report, u"Options")) & int(TReportOption::FirstPageHeader));
}

TEST_F(ReportSetupCommandTest, AFreshSettingsStoreGivesNewReportsTheBuiltInDefaults)
{
    TReport* report = window->report();
    // A report built directly gives the built-in values the new report is compared with.
    TReport fresh;
    const double freshTop = props::get(&fresh, u"Page.TopMargin").toDouble();
    ASSERT_GT(freshTop, 0.0);
    EXPECT_EQ(paperSize(report), paperSize(&fresh)) << "\"A4\" names no paper size: the report's own is kept";
    EXPECT_EQ(text(report, "Page.Orientation"), QStringLiteral("poPortrait"));
    report->setUnits(fresh.units()); // the fixture works in MM; the defaults are in a new report's unit
    for (const char16_t* margin : {u"Page.TopMargin", u"Page.BottomMargin", u"Page.LeftMargin", u"Page.RightMargin"})
        EXPECT_NEAR(props::get(report, margin).toDouble(), freshTop, 0.005) << "every margin takes the top one";
    EXPECT_EQ(text(report, "Page.Columns"), QStringLiteral("1"));
    EXPECT_EQ(text(report, "Font.Name"), QStringLiteral("Arial"));
    EXPECT_EQ(text(report, "Font.Size"), QStringLiteral("10"));
    EXPECT_EQ(text(report, "Frame.Width"), QStringLiteral("1"));
    EXPECT_FALSE(props::get(report, u"Frame.DrawTop").toBool());
    const int options = props::enumValue(props::get(report, u"Options"));
    EXPECT_TRUE(options & int(TReportOption::FirstPageHeader));
    EXPECT_TRUE(options & int(TReportOption::LastPageFooter));
    EXPECT_EQ(window->undoStack()->count(), 0) << "a new report starts without history";

    // The defaults were never shown, so closing the program must not write them to DefReport.
    endProgram();
    SettingsStore store(userSettings().filePath());
    EXPECT_TRUE(store.section(QStringLiteral("DefReport")).readText(QStringLiteral("FontName")).isEmpty())
        << "the defaults are written back only after they were shown";
}

TEST_F(ReportSetupCommandTest, NewReportSettingsAreKeptAndGivenToNewReports)
{
    // The default charset lives in the program-wide preferences, so it is kept here and restored
    // at the end for later tests.
    const QString charsetBefore = preferences().defaultCharSet;
    TReport fresh;
    const QString freshTop = formatMargin(props::get(&fresh, u"Page.TopMargin").toDouble());
    whenModalOpens([freshTop](QWidget* setup) {
        QApplication::setActiveWindow(setup);
        EXPECT_EQ(setup->windowTitle(), QStringLiteral("Default for new reports setup"));
        // In this use the window has no Cancel button, only OK and Help.
        EXPECT_FALSE(child<QPushButton>(setup, "btnCancel")->isVisible());
        EXPECT_TRUE(child<QPushButton>(setup, "btnHelp")->isVisible());
        // The top margin box starts from a fresh report's top margin, formatted as formatMargin
        // does.
        EXPECT_EQ(child<QLineEdit>(setup, "edTopMargin")->text(), freshTop);
        EXPECT_EQ(child<QComboBox>(setup, "cbFontSize")->currentText(), QStringLiteral("10"));
        choose(child<QComboBox>(setup, "cbPaperSize"), QStringLiteral("Letter 8 1/2 x 11 in"));
        choose(child<QComboBox>(setup, "cbOrientation"), QStringLiteral("Landscape"));
        typeOver(child<QLineEdit>(setup, "edTopMargin"), QStringLiteral("15"));
        typeOver(child<QLineEdit>(setup, "edLeftMargin"), QStringLiteral("12.5"));
        typeOver(child<QComboBox>(setup, "cbFontName"), QStringLiteral("Liberation Serif"));
        typeOver(child<QComboBox>(setup, "cbFontSize"), QStringLiteral("12"));
        QTest::mouseClick(child<QCheckBox>(setup, "cbFrameLeft"), Qt::LeftButton);
        QTest::mouseClick(child<QCheckBox>(setup, "cbLastFooter"), Qt::LeftButton);
        choose(child<QComboBox>(setup, "cbCharset"), QStringLiteral("GREEK_CHARSET"));
        clickOk(setup);
    });
    run(TVelCommand::NewReportSettings);
    // The chosen charset reaches the preferences at once, before the program ends.
    EXPECT_EQ(preferences().defaultCharSet, QStringLiteral("GREEK_CHARSET"));
    EXPECT_EQ(window->undoStack()->count(), 0) << "the open report is not touched";

    // Ending the program writes the settings to the store, so they are read only after it.
    endProgram();
    const DefaultReportSettings stored = storedDefaults();
    EXPECT_EQ(stored.paperSize, QStringLiteral("Letter 8 1/2 x 11 in"));
    EXPECT_EQ(stored.orientation, QStringLiteral("Landscape"));
    // Margins are stored with two decimals: "15" becomes "15.00" and "12.5" becomes "12.50".
    EXPECT_EQ(stored.top, QStringLiteral("15.00"));
    EXPECT_EQ(stored.left, QStringLiteral("12.50"));
    // The bottom margin was not touched and is stored as the fresh top margin the window started
    // with.
    EXPECT_EQ(stored.bottom, freshTop);
    EXPECT_EQ(stored.fontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(stored.fontSize, QStringLiteral("12"));
    EXPECT_TRUE(stored.frameLeft);
    EXPECT_FALSE(stored.lastFooter);

    // A new program makes a new report from the stored defaults: Letter, landscape, the typed
    // margins and font, the left frame and no last page footer.
    TReport* report = newReportInFreshProgram();
    EXPECT_EQ(paperSize(report), TRpPaperSize::Letter);
    EXPECT_EQ(text(report, "Page.Orientation"), QStringLiteral("poLandscape"));
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.TopMargin").toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.LeftMargin").toDouble(), 12.5);
    EXPECT_EQ(text(report, "Font.Name"), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(text(report, "Font.Size"), QStringLiteral("12"));
    EXPECT_EQ(text(report, "Font.Charset"), QStringLiteral("GREEK_CHARSET"));
    EXPECT_TRUE(props::get(report, u"Frame.DrawLeft").toBool());
    EXPECT_FALSE(props::enumValue(props::get(report, u"Options")) & int(TReportOption::LastPageFooter));
    preferences().defaultCharSet = charsetBefore;
}

TEST_F(ReportSetupCommandTest, HelpOfTheNewReportSettingsOpensTheReportSetupPage)
{
    // Points the help at the built help collection; the candidate list is cleared again after the
    // run.
    velhelp::setCollectionCandidates({QStringLiteral(VELMOR_BINARY_DIR "/app/velmor/help/velmor.qhc")});
    QString shownPage;
    whenModalOpens([&shownPage](QWidget* setup) {
        QTest::mouseClick(child<QPushButton>(setup, "btnHelp"), Qt::LeftButton);
        // The help window opens above the modal window, so both can be used.
        if (TfrmHelp* help = velhelp::helpWindow(); help && help->isVisible())
            shownPage = help->currentPage();
        clickOk(setup);
    });
    run(TVelCommand::NewReportSettings);
    velhelp::setCollectionCandidates({});
    // On failure the messages are printed, so a help file that cannot be opened shows its reason.
    EXPECT_EQ(shownPage, QStringLiteral("report_setup.html")) << messages.join(QLatin1Char('\n')).toStdString();
}
