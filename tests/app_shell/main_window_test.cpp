// The main window as a person uses it: its menu commands, the Reopen menu, opening files
// from the command line, and closing with unsaved changes.
#include "app/main_window.h"

#include "app/command_line.h"
#include "app/form_export_window.h"
#include "app/help_access.h"
#include "app/help_window.h"
#include "app/startup_window.h"
#include "core/font.h"
#include "core/settings/preferences.h"
#include "core/settings/file_locations.h"
#include "core/settings/settings_store.h"
#include "core/strings/language.h"
#include "engine/rp_report.h"
#include "design/design_geometry.h"
#include "design/design_surface.h"
#include "design/design_window.h"
#include "design/question_window.h"
#include "document/class_registration.h"
#include "document/document_messages.h"
#include "document/report_file.h"
#include "document/vel_application.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QUndoStack>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "support/test_support.h"

namespace {

// Deferred deletions run first, then any events those deletions posted; windows closed in these
// tests are counted only after this runs.
void processDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A report with one detail band holding one label, written to a file.
void writeReport(const QString& fileName, const QString& title = {})
{
    // Saved to a file for a test to open; its label, named Label1, is what firstLabel finds and
    // what the selection tests act on.
    TfrmVelDesign document;
    TRpBand* band = rpNewBand(&document, document.report(), QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    auto* label = new TRpLabel(&document);
    label->setNameUnchecked(QStringLiteral("Label1"));
    label->setParentControl(band);
    label->setCaption(QStringLiteral("Hello"));
    // An empty title sets nothing, so the report keeps whatever title a new document starts with.
    if (!title.isEmpty())
        document.report()->setReportTitle(title);
    // ASSERT ends only this helper; the calling test goes on, and its own checks then fail on the
    // missing file.
    ASSERT_TRUE(document.saveToFile(fileName)) << document.lastError().toStdString();
}

TControl* firstLabel(TVelDesignWindow* window)
{
    // Returns null once Label1 has been deleted from the document, or if the component found is
    // not a TControl.
    return qobject_cast<TControl*>(window->document()->findComponent(QStringLiteral("Label1")));
}

// Counts the times a window is brought to the top of the stacking order.
class StackingWatcher : public QObject {
public:
    // The count lives in the caller's int, which must outlive the watcher; the filter sits on the
    // watched window.
    StackingWatcher(QWidget* window, int& raised) : m_raised(raised) { window->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends ZOrderChange to a widget whose place in the stacking order changed.
        if (event->type() == QEvent::ZOrderChange)
            ++m_raised;
        // Returning false lets the event go on to the window unchanged.
        return false;
    }

private:
    int& m_raised;
};

// Replaces the global yes/no/cancel answerer for the life of the object, giving every question the
// same answer and counting them, then puts back the answerer it replaced.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(TYesNoCancel answer)
    {
        // The lambda captures this, so the object must stay where it is while installed.
        m_previous = setYesNoCancelAnswerer([this, answer](const QString&) {
            ++count;
            return answer;
        });
    }
    ~ScriptedAnswers() { setYesNoCancelAnswerer(m_previous); }
    int count = 0;

private:
    TYesNoCancelAnswerer m_previous;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Storable classes must be registered before any report file is read or written.
        classregistration::registerStorableClasses();
        // Settings go to a file in this test's temporary folder, so the recent lists and the
        // chosen language start empty and do not reach other tests.
        useSettingsFile(dir.filePath(QStringLiteral("settings.conf")));
        // Messages the documents would show are collected in messages, so tests can check their
        // count and text.
        previousMessages = docmessages::setHandler([this](const QString& text) { messages.append(text); });
        // An empty clipboard keeps Paste disabled until a test copies something.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Destroying the window would ask about unsaved reports; answering No discards them
        // without a prompt.
        if (window) {
            ScriptedAnswers discard(TYesNoCancel::No);
            window.reset();
        }
        processDeletions();
        // Data modules live in the application singleton, which persists between tests, so any
        // left open are closed here.
        TVelApplication::instance().closeAll();
        docmessages::setHandler(previousMessages);
        // Preferences, language and program folders are global, so each is put back to its default
        // for the next test.
        preferences() = Preferences();
        resetLanguageSelection();
        programfiles::setProgramDirectory({});
        programfiles::setInstalledDataDirectory({});
    }

    TfrmVelmor& startWindow(const TVelCommandLine& commandLine = {})
    {
        window = std::make_unique<TfrmVelmor>();
        // The command line is set before show, since the tests expect its files to be open once
        // startWindow returns.
        window->setCommandLine(commandLine);
        window->show();
        // Runs the events posted while showing, so the window has settled before the test looks at
        // it.
        QCoreApplication::processEvents();
        return *window;
    }

    QString report(const QString& name, const QString& title = {})
    {
        const QString path = dir.filePath(name);
        writeReport(path, title);
        return path;
    }

    bool enabled(TVelCommand command) const { return window->commandAction(command)->isEnabled(); }

    QStringList reopenCaptions() const
    {
        QStringList captions;
        // Separators read "-", so a caption list also shows where the menu is divided.
        for (QAction* action : window->reopenMenu()->actions())
            captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    }

    // Holds the settings file and every report a test writes; QTemporaryDir removes it with the
    // fixture.
    QTemporaryDir dir;
    std::unique_ptr<TfrmVelmor> window;
    QStringList messages;
    docmessages::Handler previousMessages;
};

// Commands that need an active document: all are off with no report open and on once one is.
constexpr TVelCommand kDocumentCommands[] = {TVelCommand::Save,    TVelCommand::SaveAs,  TVelCommand::SaveAsForm,
                                             TVelCommand::Close,   TVelCommand::Preview, TVelCommand::Print,
                                             TVelCommand::ZoomIn,  TVelCommand::ZoomOut, TVelCommand::ReportOptions,
                                             TVelCommand::Tables};
// Commands that act on the selected controls: they are on only while a control is selected.
constexpr TVelCommand kSelectionCommands[] = {TVelCommand::Cut, TVelCommand::Copy, TVelCommand::Delete,
                                              TVelCommand::SendToBack, TVelCommand::BringToFront,
                                              TVelCommand::ControlProperties};

} // namespace

TEST_F(MainWindowTest, CommandsFollowTheActiveDocumentAndItsSelection)
{
    startWindow();
    for (TVelCommand command : kDocumentCommands)
        EXPECT_FALSE(enabled(command)) << velMenuCommand(command).name;
    for (TVelCommand command : kSelectionCommands)
        EXPECT_FALSE(enabled(command)) << velMenuCommand(command).name;
    EXPECT_TRUE(enabled(TVelCommand::New));
    EXPECT_TRUE(enabled(TVelCommand::Open));
    EXPECT_TRUE(enabled(TVelCommand::NewReportSettings)) << "needs no document";
    EXPECT_TRUE(enabled(TVelCommand::Wizard)) << "makes its own document";
    EXPECT_TRUE(enabled(TVelCommand::EtiketRepository)) << "needs no document";
    // Reopen starts disabled because the settings file is new and the recent lists are empty.
    EXPECT_FALSE(enabled(TVelCommand::Reopen));

    TVelDesignWindow* design = window->openFile(report(QStringLiteral("one.vrp")));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(window->activeDesignWindow(), design);
    for (TVelCommand command : kDocumentCommands)
        EXPECT_TRUE(enabled(command)) << velMenuCommand(command).name;
    for (TVelCommand command : kSelectionCommands)
        EXPECT_FALSE(enabled(command)) << velMenuCommand(command).name;

    // Selecting Label1 enables the selection commands, but Paste stays off until the clipboard
    // holds components.
    design->selectControl(firstLabel(design));
    for (TVelCommand command : kSelectionCommands)
        EXPECT_TRUE(enabled(command)) << velMenuCommand(command).name;
    EXPECT_FALSE(enabled(TVelCommand::Paste));

    window->commandAction(TVelCommand::Copy)->trigger();
    EXPECT_TRUE(TVelDesignWindow::clipboardHoldsComponents());
    EXPECT_TRUE(enabled(TVelCommand::Paste));

    // Delete removes the selection and leaves the copied components on the clipboard; with nothing
    // selected Paste goes off again, so Paste needs both a selection and clipboard contents.
    window->commandAction(TVelCommand::Delete)->trigger();
    EXPECT_EQ(firstLabel(design), nullptr);
    ASSERT_TRUE(TVelDesignWindow::clipboardHoldsComponents());
    for (TVelCommand command : kSelectionCommands)
        EXPECT_FALSE(enabled(command)) << velMenuCommand(command).name;
    EXPECT_FALSE(enabled(TVelCommand::Paste)) << "nothing selected, though the clipboard holds controls";
    EXPECT_TRUE(enabled(TVelCommand::Undo));

    // Undoing the delete restores Label1 and makes Redo available.
    window->commandAction(TVelCommand::Undo)->trigger();
    EXPECT_NE(firstLabel(design), nullptr);
    EXPECT_TRUE(enabled(TVelCommand::Redo));

    for (TVelCommand command : {TVelCommand::Wizard, TVelCommand::EtiketRepository, TVelCommand::NewDataModule,
                                TVelCommand::ReportInspector, TVelCommand::Contents})
        EXPECT_TRUE(enabled(command)) << velMenuCommand(command).name << " needs no document";
}

TEST_F(MainWindowTest, ClosingTheLastDocumentDisablesTheDocumentCommands)
{
    startWindow();
    window->commandAction(TVelCommand::New)->trigger();
    ASSERT_EQ(window->designWindows().size(), 1);
    EXPECT_TRUE(enabled(TVelCommand::Save));
    window->commandAction(TVelCommand::Close)->trigger();
    // The closed design window is freed later, so the list is checked only after the deletions
    // run.
    processDeletions();
    EXPECT_TRUE(window->designWindows().isEmpty());
    for (TVelCommand command : kDocumentCommands)
        EXPECT_FALSE(enabled(command)) << velMenuCommand(command).name;
}

TEST_F(MainWindowTest, ReopenMenuListsClosedReportsLastClosedFirst)
{
    startWindow();
    const QString first = report(QStringLiteral("first.vrp"));
    const QString second = report(QStringLiteral("second.vtx"));
    ASSERT_NE(window->openFile(first), nullptr);
    ASSERT_NE(window->openFile(second), nullptr);
    // Open reports are not offered in the Reopen menu; only closed ones are.
    EXPECT_TRUE(reopenCaptions().isEmpty());

    window->commandAction(TVelCommand::CloseAll)->trigger();
    processDeletions();
    // Entries take the accelerators A, B and so on in menu order; here first is listed before
    // second.
    EXPECT_EQ(reopenCaptions(), (QStringList{QStringLiteral("&A ") + first, QStringLiteral("&B ") + second}));
    EXPECT_TRUE(enabled(TVelCommand::Reopen));

    // Opening one of them takes it out of the menu and the letters start again at A.
    window->reopenMenu()->actions().at(1)->trigger();
    // Index 1 is second's entry, so second is the one expected to open.
    ASSERT_EQ(window->designWindows().size(), 1);
    EXPECT_EQ(QFileInfo(window->activeDesignWindow()->fileName()), QFileInfo(second));
    EXPECT_EQ(reopenCaptions(), QStringList{QStringLiteral("&A ") + first});
}

TEST_F(MainWindowTest, OpeningAnOpenFileBringsItsWindowInsteadOfLoadingAgain)
{
    startWindow();
    const QString path = report(QStringLiteral("twice.vrp"));
    TVelDesignWindow* first = window->openFile(path);
    ASSERT_NE(first, nullptr);
    window->commandAction(TVelCommand::New)->trigger();
    ASSERT_NE(window->activeDesignWindow(), first);

    // The same file named in upper case finds the window already open: the returned window is the
    // first one and the count stays at two.
    TVelDesignWindow* again = window->openFile(QFileInfo(path).absolutePath() + QStringLiteral("/TWICE.VRP"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(window->designWindows().size(), 2);
}

TEST_F(MainWindowTest, CommandLineSkipsMissingFiles)
{
    const QString existing = report(QStringLiteral("given.vrp"));
    // The missing file is skipped without any message, and the existing one still opens.
    startWindow(interpretCommandLine({dir.filePath(QStringLiteral("missing.vrp")), existing}));
    ASSERT_EQ(window->designWindows().size(), 1);
    EXPECT_EQ(QFileInfo(window->designWindows()[0]->fileName()), QFileInfo(existing));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(MainWindowTest, AReportGivenByARelativePathIsRememberedByItsAbsolutePath)
{
    const QString path = report(QStringLiteral("relative.vrp"));
    const QString startFolder = QDir::currentPath();
    // The command line gives a bare file name, resolved against this current folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    startWindow(interpretCommandLine({QStringLiteral("relative.vrp")}));
    ASSERT_EQ(window->designWindows().size(), 1);
    window->commandAction(TVelCommand::CloseAll)->trigger();
    processDeletions();
    // Going back to the original folder before Reopen shows that the stored absolute path is what
    // finds the file.
    ASSERT_TRUE(QDir::setCurrent(startFolder));
    EXPECT_EQ(window->recentFiles().reports, QStringList{QFileInfo(path).absoluteFilePath()});
    window->commandAction(TVelCommand::Reopen)->trigger();
    ASSERT_EQ(window->designWindows().size(), 1) << "reopened from another folder";
    EXPECT_EQ(QFileInfo(window->activeDesignWindow()->fileName()), QFileInfo(path));
}

TEST_F(MainWindowTest, FilesDroppedOnTheWindowOpen)
{
    startWindow();
    const QString path = report(QStringLiteral("dropped.vtx"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // In a real drag Qt delivers the drop only if the enter event was accepted, so acceptance is
    // checked before the drop is sent.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(window->designWindows().size(), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(QFileInfo(window->designWindows()[0]->fileName()), QFileInfo(path));
}

TEST_F(MainWindowTest, AnImportedFormTakesTheFirstFreeReportName)
{
    startWindow();
    // A report saved as a form takes a base name with a capital letter.
    const QString dfm = dir.filePath(QStringLiteral("Form1.DFM"));
    {
        TfrmVelDesign document;
        rpNewBand(&document, document.report(), QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
        // Written with saveReport under a DFM name; opening that file through the main window is
        // what imports it.
        reportfile::saveReport(document, dfm);
    }
    // Form1.VRP already exists with unrelated content, so the import must take another name
    // instead of overwriting it.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("Form1.VRP")), "not this one"));

    TVelDesignWindow* design = window->openFile(dfm);
    ASSERT_NE(design, nullptr) << messages.join('\n').toStdString();
    // The imported report takes Form1.VTX, and the file already named Form1.VRP keeps its bytes.
    EXPECT_EQ(design->fileName(), dir.filePath(QStringLiteral("Form1.VTX")));
    EXPECT_EQ(testsupport::readFile(dir.filePath(QStringLiteral("Form1.VRP"))), QByteArray("not this one"));
}

TEST_F(MainWindowTest, CloseSequenceAnswers)
{
    struct Case {
        TYesNoCancel answer;
        bool windowsStayOpen;
        bool fileChanged;
    };
    // Yes saves the changed report and closes; No closes without saving; Cancel stops the exit
    // with both design windows open.
    const Case cases[] = {
        {TYesNoCancel::Yes, false, true},
        {TYesNoCancel::No, false, false},
        {TYesNoCancel::Cancel, true, false},
    };
    for (const Case& c : cases) {
        // Each case starts a fresh main window and rewrites changed.vrp, so before holds the
        // unchanged bytes.
        startWindow();
        const QString path = report(QStringLiteral("changed.vrp"));
        const QByteArray before = testsupport::readFile(path);
        // An untouched new report is opened too; only the changed one should ask, so every case
        // expects exactly one question.
        window->commandAction(TVelCommand::New)->trigger();
        TVelDesignWindow* changed = window->openFile(path);
        ASSERT_NE(changed, nullptr);
        changed->selectControl(firstLabel(changed));
        window->commandAction(TVelCommand::Delete)->trigger();
        ASSERT_TRUE(changed->isModified());

        ScriptedAnswers answers(c.answer);
        window->commandAction(TVelCommand::Exit)->trigger();
        processDeletions();
        EXPECT_EQ(answers.count, 1);
        EXPECT_EQ(window->isVisible(), c.windowsStayOpen) << int(c.answer);
        EXPECT_EQ(window->designWindows().size(), c.windowsStayOpen ? 2 : 0) << int(c.answer);
        EXPECT_EQ(testsupport::readFile(path) != before, c.fileChanged) << int(c.answer);
        // After Cancel the changed report is still unsaved, so the window is destroyed under a No
        // answerer that discards it without asking.
        if (c.windowsStayOpen) {
            ScriptedAnswers discard(TYesNoCancel::No);
            window.reset();
        }
        // Does nothing after the reset above; for Yes and No it destroys the window that Exit left
        // closed.
        window.reset();
        processDeletions();
    }
}

TEST_F(MainWindowTest, RecentListsSurviveARestart)
{
    const QString path = report(QStringLiteral("kept.vrp"));
    startWindow();
    ASSERT_NE(window->openFile(path), nullptr);
    window->commandAction(TVelCommand::CloseAll)->trigger();
    processDeletions();
    // Destroying the window and starting a new one makes the recent lists come back from the
    // settings file.
    window.reset();

    startWindow();
    EXPECT_EQ(window->recentFiles().reports, QStringList{path});
    EXPECT_EQ(reopenCaptions(), QStringList{QStringLiteral("&A ") + path});
    window->commandAction(TVelCommand::Reopen)->trigger();
    ASSERT_EQ(window->designWindows().size(), 1);
    EXPECT_EQ(QFileInfo(window->activeDesignWindow()->fileName()), QFileInfo(path));
}

TEST_F(MainWindowTest, ANewReportsFontTakesTheDefaultCharacterSet)
{
    startWindow();
    // The preference names a character set; a new report's font is expected to take it as charset
    // 161.
    preferences().defaultCharSet = QStringLiteral("GREEK_CHARSET");
    window->commandAction(TVelCommand::New)->trigger();
    ASSERT_NE(window->activeDesignWindow(), nullptr);
    EXPECT_EQ(window->activeDesignWindow()->report()->font()->charset(), 161);
}

TEST_F(MainWindowTest, ADataModuleOpensOnceAndIsRememberedWhenClosed)
{
    const QString path = dir.filePath(QStringLiteral("shared.vdm"));
    {
        TVelDataModule* dataModule = TVelApplication::instance().createDataModule();
        dataModule->setName(QStringLiteral("Shared"));
        reportfile::saveDataModule(*dataModule, path);
        TVelApplication::instance().close(dataModule);
    }
    startWindow();
    // A data module opens no design window, so openFile returns null; opening the same file again
    // adds no second module.
    EXPECT_EQ(window->openFile(path), nullptr);
    EXPECT_EQ(window->openFile(path), nullptr);
    ASSERT_EQ(TVelApplication::instance().dataModules().size(), 1);
    EXPECT_EQ(TVelApplication::instance().dataModules()[0]->name(), QStringLiteral("Shared"));

    window->commandAction(TVelCommand::CloseAll)->trigger();
    // CloseAll also closes data modules and records each one's path in the recent data-module
    // list.
    EXPECT_TRUE(TVelApplication::instance().dataModules().isEmpty());
    EXPECT_EQ(window->recentFiles().dataModules, QStringList{path});
    EXPECT_EQ(reopenCaptions(), QStringList{QStringLiteral("&A ") + path});
    EXPECT_TRUE(enabled(TVelCommand::Reopen)) << "the menu's only entry is a datamodule";
}

TEST_F(MainWindowTest, AChosenLanguageRelabelsTheMenusAndIsLoadedAgainAtTheNextStart)
{
    // Test mode sends the standard paths to test locations, away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    programfiles::setProgramDirectory(dir.path());
    // The installed data folder does not exist, so only the language files written to the program
    // folder are found.
    programfiles::setInstalledDataDirectory(dir.filePath(QStringLiteral("no-such-folder")));
    resetLanguageSelection();
    // Layout.LNG lists one language, its code and then the name the menu shows.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("Layout.LNG")), "DEU\nDeutsch\n"));
    QByteArray lines;
    // One line per id from 33000 to 33046, with text only for 33043 and 33045; the checks below
    // expect New to take "&Neu" while Open, whose line is blank, keeps its English caption.
    for (int id = 33000; id < 33047; ++id)
        lines += id == 33043 ? "&Datei\n" : id == 33045 ? "&Neu\n" : "\n";
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("Layout.DEU")), lines));

    startWindow();
    QAction* language = window->commandAction(TVelCommand::Language);
    ASSERT_TRUE(language->isEnabled());
    ASSERT_EQ(language->menu()->actions().size(), 1);
    EXPECT_EQ(language->menu()->actions()[0]->text(), QStringLiteral("&A Deutsch"));
    language->menu()->actions()[0]->trigger();
    EXPECT_EQ(window->commandAction(TVelCommand::New)->text(), QStringLiteral("&Neu"));
    EXPECT_EQ(window->commandAction(TVelCommand::Open)->text(), QStringLiteral("&Open..."));

    // After a restart with the selection reset, New reads "&Neu" again, so the chosen language was
    // kept and loaded at start.
    window.reset();
    resetLanguageSelection();
    startWindow();
    EXPECT_EQ(window->commandAction(TVelCommand::New)->text(), QStringLiteral("&Neu"));
}

TEST_F(MainWindowTest, WithAutoHideTheWindowSlidesUpWhileTheMouseIsOnADesignWindow)
{
    startWindow();
    preferences().autoHide = true;
    window->commandAction(TVelCommand::New)->trigger();
    TVelDesignWindow* design = window->activeDesignWindow();
    ASSERT_NE(design, nullptr);
    // The frame height before sliding, used to predict where the window moves.
    const int height = window->frameGeometry().height();

    QEvent enterDesign(QEvent::Enter);
    QApplication::sendEvent(design, &enterDesign);
    // Only four rows stay on screen: with a height of 600 the top moves to -596 and the bottom,
    // top plus height minus one, to 3.
    EXPECT_EQ(window->frameGeometry().top(), 4 - height);
    EXPECT_EQ(window->frameGeometry().bottom(), 3);

    QEnterEvent enterMain(QPointF(5, 2), QPointF(5, 2), QPointF(5, 2));
    // Entering the main window slides it back to the top of the screen.
    QApplication::sendEvent(window.get(), &enterMain);
    EXPECT_EQ(window->frameGeometry().top(), 0);
}

TEST_F(MainWindowTest, AReportWithDataModulesIsNotExportedAsForm)
{
    startWindow();
    const QString path = report(QStringLiteral("linked.vrp"));
    TVelDesignWindow* design = window->openFile(path);
    ASSERT_NE(design, nullptr);
    // Giving the report's document a data-module link is enough for the form export to refuse it.
    new TVelDataModuleLink(design->document());
    window->commandAction(TVelCommand::SaveAsForm)->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Only reports without DataModules are supported right now.")))
        << messages[0].toStdString();
    // A refused export writes neither a DFM nor a PAS file.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.DFM"), QStringLiteral("*.PAS")}).isEmpty());
}

// The form export asks in its own window: the type name and a file name made from the
// report's, and the form style the report keeps in its Tag. What is typed there names the
// exported pair, and the chosen style is an edit that undo takes back.
TEST_F(MainWindowTest, FormExportAsksForTheNameAndStyleAndKeepsTheStyleInTheTag)
{
    startWindow();
    TVelDesignWindow* design = window->openFile(report(QStringLiteral("sales list.vrp")));
    ASSERT_NE(design, nullptr);
    TfrmVelDesign* document = design->document();
    const QString typeName = QStringLiteral("T") + document->name();
    const QString target = dir.filePath(QStringLiteral("two words.dfm"));
    QString shownType, shownFile;
    // Starts true so the first export's check shows the window really reported false.
    bool shownLoader = true;
    const auto answer = [&](bool loader, bool ok) {
        // The timer fires inside the modal loop the trigger starts; loader and ok are copied
        // because answer has returned before it runs, while the shown values are captured by
        // reference to be read after the trigger.
        QTimer::singleShot(0, [&, loader, ok] {
            auto* exportWindow = qobject_cast<TfrmFormExport*>(QApplication::activeModalWidget());
            // An ASSERT here leaves only this lambda, not the test.
            ASSERT_NE(exportWindow, nullptr);
            shownType = exportWindow->findChild<QLineEdit*>(QStringLiteral("Formtypename"))->text();
            auto* fileName = exportWindow->findChild<QLineEdit*>(QStringLiteral("FileName"));
            shownFile = fileName->text();
            shownLoader = exportWindow->loaderForm();
            // Selecting all first makes the typed text replace the proposed file name.
            fileName->selectAll();
            QTest::keyClicks(fileName, target);
            auto* style = exportWindow->findChild<QRadioButton*>(loader ? QStringLiteral("LoaderForm")
                                                                        : QStringLiteral("BasicForm"));
            // The click lands near the button's left edge, level with its middle.
            QTest::mouseClick(style, Qt::LeftButton, {}, QPoint(8, style->height() / 2));
            QTest::mouseClick(exportWindow->findChild<QPushButton*>(ok ? QStringLiteral("btnOk")
                                                                       : QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
    };

    answer(true, true);
    window->commandAction(TVelCommand::SaveAsForm)->trigger();
    EXPECT_EQ(shownType, typeName);
    // The proposal is made from the report's file name: "sales list" becomes "Sales_list", with a
    // capital first letter, the space turned into an underscore and a DFM extension.
    EXPECT_EQ(shownFile, dir.filePath(QStringLiteral("Sales_list.DFM")));
    EXPECT_FALSE(shownLoader);
    // The typed name is changed the same way, so "two words.dfm" writes Two_words.DFM and
    // Two_words.PAS, and one "Invalid filename!" message reports the change.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Two_words.DFM"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Two_words.PAS"))));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Invalid filename!"))) << messages[0].toStdString();
    // Choosing the loader style stores it as a bit in the document's Tag.
    EXPECT_TRUE(document->tag() & TfrmVelDesign::kLoaderFormTag);

    // The next export starts from the stored style; cancelling it writes and changes nothing.
    QFile::remove(dir.filePath(QStringLiteral("Two_words.DFM")));
    answer(false, false);
    window->commandAction(TVelCommand::SaveAsForm)->trigger();
    EXPECT_TRUE(shownLoader);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Two_words.DFM"))));
    EXPECT_TRUE(document->tag() & TfrmVelDesign::kLoaderFormTag);

    // The style change went onto the design window's undo stack, so undo clears the bit again.
    design->undoStack()->undo();
    EXPECT_FALSE(document->tag() & TfrmVelDesign::kLoaderFormTag);
}

// The start-up window belongs to the main window and comes up above the report a command
// line opens, and above a report opened later while it still shows: no window manager is
// needed to keep it on top.
TEST_F(MainWindowTest, TheStartUpWindowStaysAboveTheMainWindowAndTheReportsItOpens)
{
    const QString given = report(QStringLiteral("given.vrp"));
    QPointer<TfrmStartUp> startUp = new TfrmStartUp;
    startUp->show();
    int raised = 0;
    // Installed before the main window starts, so raises made while the command line's report
    // opens are counted too.
    StackingWatcher watcher(startUp, raised);

    startWindow(interpretCommandLine({given}));
    // The start-up window is given the main window as its parent and shown over it.
    startUp->showOver(window.get());
    startUp->showOkButton();
    QCoreApplication::processEvents();
    ASSERT_EQ(window->designWindows().size(), 1);
    EXPECT_EQ(startUp->parentWidget(), window.get());
    EXPECT_TRUE(startUp->isVisible());
    EXPECT_TRUE(startUp->isWindow());
    const int raisedAtStart = raised;
    EXPECT_GT(raisedAtStart, 0) << "brought up over the main window";

    // Each phase resets the count so it shows only its own raises.
    raised = 0;
    window->commandAction(TVelCommand::New)->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(window->designWindows().size(), 2);
    EXPECT_GT(raised, 0) << "brought up again over the new report's window";

    QTest::mouseClick(startUp->okButton(), Qt::LeftButton);
    processDeletions();
    EXPECT_TRUE(startUp.isNull()) << "OK closes and frees it";
    raised = 0;
    // Once the start-up window is freed, opening another report raises nothing, since the watched
    // window is gone.
    window->commandAction(TVelCommand::New)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 0);
}

TEST_F(MainWindowTest, AModalWindowSuchAsThePreviewClosesTheStartUpWindow)
{
    QPointer<TfrmStartUp> startUp = new TfrmStartUp;
    startUp->show();
    startWindow();
    startUp->showOver(window.get());
    QCoreApplication::processEvents();
    ASSERT_TRUE(startUp && startUp->isVisible());

    QWidget preview; // shown as the report preview is: a modal top-level window
    preview.setWindowModality(Qt::ApplicationModal);
    preview.show();
    QCoreApplication::processEvents();
    // Showing any application-modal window is enough for the start-up window to close and, once
    // deletions run, be freed.
    processDeletions();
    EXPECT_TRUE(startUp.isNull()) << "the start-up window would stand above the preview out of reach";
}

TEST_F(MainWindowTest, DesignWindowsFollowTheMainWindowsHeightAsControlsAreSelected)
{
    const QString given = report(QStringLiteral("given.vrp"));
    startWindow();
    TVelDesignWindow* design = window->openFile(given);
    ASSERT_NE(design, nullptr);
    QCoreApplication::processEvents();
    // The design window starts at designWindowTop(), and each selection change below must keep it
    // there.
    ASSERT_EQ(design->geometry().top(), window->designWindowTop());
    const auto* label = design->document()->findChild<TRpLabel*>();
    ASSERT_NE(label, nullptr);
    for (const bool select : {true, false}) {
        // One pass selects by a real click 2 pixels inside the label, the other clears the
        // selection directly.
        if (select)
            QTest::mouseClick(design->surface(), Qt::LeftButton, {}, designgeometry::offsetInReport(label) + QPoint(2, 2));
        else
            design->selectControls({});
        QCoreApplication::processEvents();
        EXPECT_EQ(design->geometry().top(), window->designWindowTop()) << "selected: " << select;
    }
}

// The Control Editors panel's empty state says "No control(s) selected." in full across
// the panel, at start and after the last report closes.
TEST_F(MainWindowTest, TheEmptyControlEditorsPanelShowsItsWholeText)
{
    const QString given = report(QStringLiteral("given.vrp"));
    startWindow();
    auto* label = window->findChild<QLabel*>(QStringLiteral("lbNoControls"));
    ASSERT_NE(label, nullptr);
    // The label must be visible, fill its parent exactly and be at least as wide as its text
    // measured in its own font, so no part of it is cut off.
    const auto expectWhole = [label](const char* when) {
        EXPECT_TRUE(label->isVisible()) << when;
        EXPECT_EQ(label->text(), QStringLiteral("No control(s) selected.")) << when;
        EXPECT_EQ(label->geometry(), label->parentWidget()->rect()) << when;
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())) << when;
    };
    expectWhole("at start");

    window->openFile(given);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->designWindows().size(), 1);
    // Closing the only report brings the panel back to its empty state, checked once the design
    // window is freed.
    window->commandAction(TVelCommand::Close)->trigger();
    processDeletions();
    ASSERT_TRUE(window->designWindows().isEmpty());
    expectWhole("after the last report closed");
}

TEST_F(MainWindowTest, HelpContentsAndF1OpenTheManualAtThePageOfTheWindow)
{
    // Points help at the collection built with the program, so the help window has pages to show.
    velhelp::setCollectionCandidates({QStringLiteral(VELMOR_BINARY_DIR "/app/velmor/help/velmor.qhc")});
    startWindow();
    ASSERT_TRUE(enabled(TVelCommand::Contents));
    window->commandAction(TVelCommand::Contents)->trigger();
    ASSERT_NE(velhelp::helpWindow(), nullptr);
    EXPECT_EQ(velhelp::helpWindow()->currentPage(), QStringLiteral("index.html"));

    window->commandAction(TVelCommand::New)->trigger();
    ASSERT_EQ(window->designWindows().size(), 1);
    // F1 opens the page of the window that receives the key: first the design window's page, then
    // the main window's.
    QTest::keyClick(window->designWindows().first(), Qt::Key_F1);
    EXPECT_EQ(velhelp::helpWindow()->currentPage(), QStringLiteral("design_window.html"));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(velhelp::helpWindow()->currentPage(), QStringLiteral("main_window.html"));

    // The help window is global; deleting it and clearing the candidates keeps later tests from
    // finding it.
    delete velhelp::helpWindow();
    velhelp::setCollectionCandidates({});
}
