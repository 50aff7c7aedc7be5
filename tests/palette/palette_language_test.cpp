// After a language change the palette hints and the speed bar hints speak the new
// language, and an open speed bar editor closes.
#include "main_window_fixture.h"

#include "core/settings/file_locations.h"
#include "workspace/component_palette.h"
#include "workspace/palette_page.h"
#include "workspace/speed_bar_editor.h"
#include "workspace/speed_bars.h"
#include "workspace/speed_panel.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QToolButton>

namespace {

// Fixture for the language test: it points the program at the test's temporary folder, where
// writeLanguage() puts a language list and one translation file.
class PaletteLanguage : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // The base teardown runs first; then both program folders are cleared and the palette
        // captions are applied again, so later tests do not see this folder's files or its texts.
        MainWindowFixture::TearDown();
        programfiles::setProgramDirectory({});
        programfiles::setInstalledDataDirectory({});
        classregistration::applyPaletteCaptions();
    }

    // A language file with texts for the save command's hint and the label's caption.
    void writeLanguage()
    {
        QStandardPaths::setTestModeEnabled(true);
        programfiles::setProgramDirectory(dir.path());
        // This folder is never created, so the installed data place offers no language files of
        // its own.
        programfiles::setInstalledDataDirectory(dir.filePath(QStringLiteral("no-such-folder")));
        resetLanguageSelection();
        // Layout.LNG names the one language the test offers; the Language menu is later expected
        // to hold exactly one entry.
        ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("Layout.LNG")), "DEU\nDeutsch\n"));
        QByteArray lines;
        // One line for each id from 33000 through 33494, so 495 lines in all. Every line is blank
        // except the two texts the test reads back: id 33056, which the speed bar test also loads
        // as the save hint, and id 33494.
        for (int id = 33000; id <= 33494; ++id)
            lines += id == 33056 ? "Speichert den Bericht\n" : id == 33494 ? "Textfeld\n" : "\n";
        ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("Layout.DEU")), lines));
    }
};

} // namespace

TEST_F(PaletteLanguage, HintsFollowTheLanguageAndTheEditorCloses)
{
    writeLanguage();
    // A restart makes the new program folder and language list take effect.
    restart();
    // The speed bar editor is opened before the language change, so the change has an editor to
    // close.
    window->commandAction(TVelCommand::SpeedBar)->trigger();
    ASSERT_NE(TfrmSpeedBarEditor::current(), nullptr);

    QAction* language = window->commandAction(TVelCommand::Language);
    ASSERT_EQ(language->menu()->actions().size(), 1);
    language->menu()->actions()[0]->trigger();
    // The editor is expected to go away through a deferred delete, so pending deletions are run
    // before current() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmSpeedBarEditor::current(), nullptr) << "a language change closes the editor";

    TVelVCLBar* controls = window->componentPalette()->page(QStringLiteral("Controls"));
    ASSERT_NE(controls, nullptr);
    // The label's palette hint now shows the id 33494 text.
    EXPECT_EQ(controls->buttonOf(QStringLiteral("TRpLabel"))->toolTip(), QStringLiteral("Textfeld"));

    TMSpeedPanel* file = nullptr;
    for (TMSpeedPanel* bar : window->speedBars()->bars())
        if (bar->objectName() == QLatin1String("SpeedFile"))
            file = bar;
    ASSERT_NE(file, nullptr);
    QAction* save = nullptr;
    // The File bar's save button is found by its command number, 6, rather than by its position.
    for (QAction* button : TVelSpeedBars::buttons(file))
        if (TVelSpeedBars::commandNumberOf(button) == 6)
            save = button;
    ASSERT_NE(save, nullptr);
    // The shortcut text is read from the live Save action in native form, so the expected hint
    // does not depend on the platform's key names.
    const QString shortcut = window->commandAction(TVelCommand::Save)->shortcut().toString(QKeySequence::NativeText);
    EXPECT_EQ(save->toolTip(), QStringLiteral("Speichert den Bericht (") + shortcut + QStringLiteral(")"));
}
