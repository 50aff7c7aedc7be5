// The configuration window edits the main preferences; they are found again after a
// restart.
#include "palette/main_window_fixture.h"
#include "modal_helper.h"

#include "app/configuration_window.h"
#include "core/settings/settings_store.h"
#include "engine/rp_printable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The helpers drive the configuration dialog with real mouse and key events, so each test passes
// through the widgets as a user would.
class ConfigurationWindow : public MainWindowFixture {
protected:
    // Each test hands this action to whileModal to open the dialog.
    QAction* command() const { return window->commandAction(TVelCommand::Configuration); }

    static void clickBox(QCheckBox* box)
    {
        // The box stands right of its caption.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
    }

    static void typeNumber(QSpinBox* field, int value)
    {
        // Focus and select-all make the typed digits replace the current value instead of adding
        // to it: typing 25 over 12 gives 25, not 1225.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(value));
    }

    static void chooseCharacterSet(QComboBox* list, const QString& identifier)
    {
        const int index = list->findText(identifier);
        // Stops the test when the identifier is missing; otherwise the arrow presses below would
        // land on some other entry.
        ASSERT_GE(index, 0) << identifier.toStdString();
        list->setFocus();
        // From the top of the sorted list, one entry at a time with the arrow key.
        QTest::keyClick(list, Qt::Key_Home);
        // After Home the list sits on index 0, so index presses of Down reach the entry, e.g. 3
        // presses for the fourth name.
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }
};

} // namespace

TEST_F(ConfigurationWindow, ShowsTheCurrentPreferences)
{
    // Values set before opening must show in the widgets; the checks on keepInParent, autoHide and
    // setUpPrint expect the values the fixture starts with.
    preferences().gridX = 12;
    preferences().gridOn = true;
    preferences().defaultCharSet = QStringLiteral("SYMBOL_CHARSET");
    whileModal<TfrmConfiguration>(command(), [](TfrmConfiguration* config) {
        EXPECT_EQ(config->windowTitle(), QStringLiteral("Configuration"));
        EXPECT_EQ(config->gridX()->value(), 12);
        EXPECT_TRUE(config->snapToGrid()->isChecked());
        EXPECT_TRUE(config->keepInParent()->isChecked());
        EXPECT_FALSE(config->autoHide()->isChecked());
        EXPECT_TRUE(config->setUpPrint()->isChecked());
        EXPECT_EQ(config->characterSets()->currentText(), QStringLiteral("SYMBOL_CHARSET"));
        // 18 sets, sorted so that ANSI_CHARSET comes first; the grid field accepts 0 to 100.
        EXPECT_EQ(config->characterSets()->count(), 18);
        EXPECT_EQ(config->characterSets()->itemText(0), QStringLiteral("ANSI_CHARSET")) << "sorted by name";
        EXPECT_EQ(config->gridX()->maximum(), 100);
        EXPECT_EQ(config->gridX()->minimum(), 0);
        QTest::mouseClick(config->cancelButton(), Qt::LeftButton);
    });
}

TEST_F(ConfigurationWindow, OkStoresEveryChangeAndARestartFindsThem)
{
    // Each click flips a box from its starting value; the tabs are switched first so the boxes and
    // the list on them can take the clicks and keys.
    whileModal<TfrmConfiguration>(command(), [this](TfrmConfiguration* config) {
        clickBox(config->keepInParent());
        clickBox(config->showBandNames());
        clickBox(config->snapToGrid());
        typeNumber(config->gridX(), 25);
        typeNumber(config->gridY(), 7);
        config->tabs()->setCurrentIndex(1);
        clickBox(config->setUpPreview());
        clickBox(config->setUpPrint());
        config->tabs()->setCurrentIndex(2);
        chooseCharacterSet(config->characterSets(), QStringLiteral("GREEK_CHARSET"));
        QTest::mouseClick(config->okButton(), Qt::LeftButton);
    });
    // Built from a default Preferences, so the comparison also shows that no other field changed.
    Preferences expected;
    expected.keepInParent = false;
    expected.showBandNames = true;
    expected.gridOn = true;
    expected.gridX = 25;
    expected.gridY = 7;
    expected.setUpPreview = true;
    expected.setupPrint = false;
    expected.defaultCharSet = QStringLiteral("GREEK_CHARSET");
    EXPECT_EQ(preferences(), expected);

    // The same values must load again after a restart, and the settings file keeps them as text
    // under Config, e.g. GridX as 25 and SetupPrint as false.
    restart();
    EXPECT_EQ(preferences(), expected);
    SettingsStore store(settingsFile());
    EXPECT_EQ(store.section(QStringLiteral("Config")).readText(QStringLiteral("GridX")), QStringLiteral("25"));
    EXPECT_EQ(store.section(QStringLiteral("Config")).readText(QStringLiteral("SetupPrint")), QStringLiteral("false"));
}

TEST_F(ConfigurationWindow, CancelKeepsThePreferencesButTheChosenCharacterSetIsTaken)
{
    const Preferences before = preferences();
    whileModal<TfrmConfiguration>(command(), [this](TfrmConfiguration* config) {
        clickBox(config->snapToGrid());
        typeNumber(config->gridX(), 40);
        config->tabs()->setCurrentIndex(2);
        chooseCharacterSet(config->characterSets(), QStringLiteral("OEM_CHARSET"));
        QTest::mouseClick(config->cancelButton(), Qt::LeftButton);
    });
    // Cancel drops the snap and grid edits, but the test requires the chosen character set to be
    // stored anyway.
    Preferences expected = before;
    expected.defaultCharSet = QStringLiteral("OEM_CHARSET");
    EXPECT_EQ(preferences(), expected);
}

TEST_F(ConfigurationWindow, AutoHideKeepsTheMainWindowOnTop)
{
    // Without this precondition the final check could pass although the dialog did nothing.
    ASSERT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    whileModal<TfrmConfiguration>(command(), [](TfrmConfiguration* config) {
        clickBox(config->autoHide());
        QTest::mouseClick(config->okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(preferences().autoHide);
    // OK with autoHide ticked must both store it and put the main window on top.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ConfigurationWindow, ShowBandNamesTagsAndUntagsTheOpenReportsAtOnce)
{
    openReport();
    // The open report counts as tagged while its detail band has a TRpName child.
    const auto tagged = [this] { return detail->findChild<TRpName*>() != nullptr; };
    ASSERT_FALSE(tagged());
    // Each pass clicks the same box: the first OK turns band names on, the second off, and the
    // open report must follow each time without being reopened.
    for (const bool expected : {true, false}) {
        whileModal<TfrmConfiguration>(command(), [](TfrmConfiguration* config) {
            clickBox(config->showBandNames());
            QTest::mouseClick(config->okButton(), Qt::LeftButton);
        });
        EXPECT_EQ(preferences().showBandNames, expected);
        EXPECT_EQ(tagged(), expected);
    }
}
