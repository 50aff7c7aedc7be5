// The speed bars: the default bars, buttons that run menu commands and follow their
// enabled state and hints, and arranging them in the speed bar editor, found again
// after a restart.
#include "main_window_fixture.h"

#include "core/settings/speed_bar_settings.h"
#include "core/strings/ui_strings.h"
#include "workspace/panel_manager.h"
#include "workspace/speed_bar_editor.h"
#include "workspace/speed_bars.h"
#include "workspace/speed_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Fixture for the speed bar tests. Its helpers drive the bars and the editor the way a user would,
// and read back the stored layouts.
class SpeedBars : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // Deletes an editor that is still open and resets the name asker before the window is torn
        // down, so neither carries over into the next test.
        if (TfrmSpeedBarEditor* editor = TfrmSpeedBarEditor::current())
            delete editor;
        TfrmSpeedBarEditor::setNameAsker({});
        MainWindowFixture::TearDown();
    }

    TVelSpeedBars& bars() const { return *window->speedBars(); }

    // Finds a bar by its tab caption and returns null when no bar has that caption.
    TMSpeedPanel* bar(const QString& caption) const
    {
        for (TMSpeedPanel* candidate : bars().bars())
            if (candidate->tabCaption() == caption)
                return candidate;
        return nullptr;
    }

    // The command numbers of a bar's buttons, in their order on the bar.
    static QList<int> numbers(TMSpeedPanel* bar)
    {
        QList<int> result;
        for (QAction* button : TVelSpeedBars::buttons(bar))
            result.append(TVelSpeedBars::commandNumberOf(button));
        return result;
    }

    static QWidget* buttonWidget(TMSpeedPanel* bar, int index)
    {
        // The tool bar widget that shows the button at this index, which is the widget a user
        // would click.
        return bar->toolBar()->widgetForAction(TVelSpeedBars::buttons(bar).value(index));
    }

    static void clickButton(TMSpeedPanel* bar, int index)
    {
        QWidget* button = buttonWidget(bar, index);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Posted events and deferred deletions are run, so a command that closes a window has
        // finished before the caller checks anything.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // On the box itself, where a check box takes clicks.
    static void clickBox(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    TfrmSpeedBarEditor* openEditor()
    {
        // Opens the editor through the command. Returns null when no editor is open afterwards.
        window->commandAction(TVelCommand::SpeedBar)->trigger();
        QCoreApplication::processEvents();
        return TfrmSpeedBarEditor::current();
    }

    // Drags the command of the editor's command list in `category` onto a point of the
    // bar's tool bar.
    static void dropCommand(TfrmSpeedBarEditor* editor, const QString& category, const QString& command,
                            TMSpeedPanel* target, QPoint point)
    {
        QListWidget* categories = editor->categoryList();
        const QList<QListWidgetItem*> found = categories->findItems(category, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << category.toStdString();
        categories->setCurrentItem(found.first());
        QListWidget* commands = editor->commandList();
        const QList<QListWidgetItem*> items = commands->findItems(command, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << command.toStdString();
        // The mime data is built from the command list's model, as a real drag would build it.
        // unique_ptr frees it once both events have used it.
        std::unique_ptr<QMimeData> data(commands->model()->mimeData({commands->indexFromItem(items.first())}));
        QToolBar* toolBar = target->toolBar();
        // An enter event and then a drop event are sent straight to the tool bar, and each must be
        // accepted for the drop to count.
        QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(toolBar, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(toolBar, &drop);
        ASSERT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
    }

    QList<SpeedBarLayout> storedBars() const
    {
        SettingsStore store(settingsFile());
        // Reads the bar layouts from the same settings file the program writes.
        return readSpeedBars(store, 28);
    }
};

} // namespace

TEST_F(SpeedBars, WithoutStoredBarsTheThreeDefaultBarsAppear)
{
    TMSpeedPanel* file = bar(QStringLiteral("File"));
    TMSpeedPanel* extra = bar(QStringLiteral("Extra"));
    TMSpeedPanel* view = bar(QStringLiteral("View"));
    ASSERT_TRUE(file && extra && view);
    // The default command numbers of each bar, in order.
    EXPECT_EQ(numbers(file), (QList<int>{1, 2, 4, 6, 9, 5}));
    EXPECT_EQ(numbers(extra), (QList<int>{24, 25, 27}));
    EXPECT_EQ(numbers(view), (QList<int>{22, 23, 11, 12}));
    // File sits alone on the first row at y 0. Extra and View share the second row, which starts
    // one button height down, with View to the right of Extra.
    const int row = bars().manager()->buttonHeight();
    EXPECT_EQ(file->y(), 0);
    EXPECT_EQ(extra->y(), row);
    EXPECT_EQ(view->y(), row);
    EXPECT_GT(view->x(), extra->x() + extra->width());
}

TEST_F(SpeedBars, AButtonRunsItsMenuCommandAndFollowsItsEnabledState)
{
    TMSpeedPanel* file = bar(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    // The save button is found by its command number, 6. Without a document it must start
    // disabled.
    const int saveIndex = int(numbers(file).indexOf(6));
    EXPECT_FALSE(buttonWidget(file, saveIndex)->isEnabled()) << "no document to save yet";

    // Command 1 creates a report, which enables save. Command 9 closes the report, which disables
    // save again.
    clickButton(file, int(numbers(file).indexOf(1)));
    ASSERT_EQ(window->designWindows().size(), 1) << "the New button made a report";
    EXPECT_TRUE(buttonWidget(file, saveIndex)->isEnabled());
    clickButton(file, int(numbers(file).indexOf(9)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->designWindows().isEmpty()) << "the Close button closed it";
    EXPECT_FALSE(buttonWidget(file, saveIndex)->isEnabled());
}

TEST_F(SpeedBars, HintsNameTheCommandAndItsShortcutAsTheOptionsSay)
{
    TMSpeedPanel* file = bar(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    QAction* save = TVelSpeedBars::buttons(file).value(int(numbers(file).indexOf(6)));
    QAction* close = TVelSpeedBars::buttons(file).value(int(numbers(file).indexOf(9)));
    const QString shortcut = window->commandAction(TVelCommand::Save)->shortcut().toString(QKeySequence::NativeText);
    ASSERT_FALSE(shortcut.isEmpty());
    // The hint is the description followed by the shortcut in parentheses. Close has no shortcut,
    // so its hint is the description only.
    EXPECT_EQ(save->toolTip(), LoadUiString(33056) + QStringLiteral(" (") + shortcut + QStringLiteral(")"));
    EXPECT_EQ(close->toolTip(), LoadUiString(33064)) << "a command without shortcut shows its description only";

    TfrmSpeedBarEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Tab index 2 holds the hint option check boxes.
    editor->tabs()->setCurrentIndex(2);
    // Unticking Shortcuts drops the shortcut from the hint. Unticking Hints then empties the hint.
    clickBox(editor->showShortcuts());
    EXPECT_FALSE(preferences().speedBarShortcuts);
    EXPECT_EQ(save->toolTip(), LoadUiString(33056));
    clickBox(editor->showTooltips());
    EXPECT_FALSE(preferences().speedBarHints);
    EXPECT_TRUE(save->toolTip().isEmpty());
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);

    // After a restart both options are read back from the stored preferences.
    restart();
    EXPECT_FALSE(preferences().speedBarHints) << "the options are stored with the preferences";
    EXPECT_FALSE(preferences().speedBarShortcuts);
}

// The editor adds a dropped command where it is dropped, removes a clicked button,
// adds a new bar; closing it stores the bars, and a restart shows them again.
TEST_F(SpeedBars, EditorArrangementIsStoredAndFoundAgainAfterARestart)
{
    // Replaces the name dialog with one that answers "Mine" and accepts, so adding a bar needs no
    // user input.
    TfrmSpeedBarEditor::setNameAsker([](QWidget*, QString* name) {
        *name = QStringLiteral("Mine");
        return true;
    });
    TfrmSpeedBarEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Triggering the command again returns the editor that is already open.
    EXPECT_EQ(openEditor(), editor) << "one editor at a time";
    EXPECT_EQ(editor->toolbarList()->count(), 3);

    TMSpeedPanel* file = bar(QStringLiteral("File"));
    TMSpeedPanel* view = bar(QStringLiteral("View"));
    ASSERT_TRUE(file && view);
    // The '&' signs are removed so the strings match the captions shown in the category and
    // command lists. Once dropped, the command shows up as number 28.
    const QString configuration = LoadUiString(33117).remove(QLatin1Char('&'));
    const QString tools = LoadUiString(33115).remove(QLatin1Char('&'));
    const QRect third = buttonWidget(file, 2)->geometry();
    // A point 2 pixels right of the third button's left edge is in its left half, so command 28
    // goes in before that button, at index 2.
    dropCommand(editor, tools, configuration, file, QPoint(third.left() + 2, third.center().y()));
    EXPECT_EQ(numbers(file), (QList<int>{1, 2, 28, 4, 6, 9, 5})) << "dropped on the left half: before the button";
    const QRect last = buttonWidget(file, 6)->geometry();
    // The right half of the last button, at index 6, appends the command at the end.
    dropCommand(editor, tools, configuration, file, QPoint(last.right() - 2, last.center().y()));
    EXPECT_EQ(numbers(file), (QList<int>{1, 2, 28, 4, 6, 9, 5, 28})) << "right half: after it";

    // While the editor is open, clicking View's first button, command 22, removes that button
    // instead of running it.
    clickButton(view, 0);
    EXPECT_EQ(numbers(view), (QList<int>{23, 11, 12})) << "a click removes the button while editing";

    QTest::mouseClick(editor->addToolbarButton(), Qt::LeftButton);
    TMSpeedPanel* mine = bar(QStringLiteral("Mine"));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(editor->toolbarList()->count(), 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(mine->width(), mine->autoWidth()) << "an empty bar is only as wide as its grip room";
    // The new bar sits at the front of the first row, so File starts at the tab width plus the new
    // bar's right edge.
    EXPECT_EQ(file->x(), bars().manager()->tabWidth() + mine->x() + mine->width())
        << "the new bar at the front of the first row pushes the File bar by its own width only";
    // A drop anywhere on the empty bar adds the command as its only button.
    dropCommand(editor, tools, configuration, mine, QPoint(2, 2));
    EXPECT_EQ(numbers(mine), (QList<int>{28}));

    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    // The editor is deleted through a deferred delete after it closes, so posted deletions are run
    // before current() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmSpeedBarEditor::current(), nullptr);

    const QList<SpeedBarLayout> stored = storedBars();
    // Closing the editor stored four layouts, with the new bar last.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[3].tabName, QStringLiteral("Mine"));
    ASSERT_EQ(stored[3].buttons.size(), 1);
    EXPECT_EQ(stored[3].buttons[0].commandNumber, 28);

    restart();
    ASSERT_EQ(bars().bars().size(), 4);
    EXPECT_EQ(numbers(bar(QStringLiteral("File"))), (QList<int>{1, 2, 28, 4, 6, 9, 5, 28}));
    EXPECT_EQ(numbers(bar(QStringLiteral("View"))), (QList<int>{23, 11, 12}));
    ASSERT_NE(bar(QStringLiteral("Mine")), nullptr);
    EXPECT_EQ(numbers(bar(QStringLiteral("Mine"))), (QList<int>{28}));

    // After the editor closed, a click runs the command instead of removing the button.
    TMSpeedPanel* restored = bar(QStringLiteral("File"));
    // Button 0 of the restored File bar is command 1. With the editor closed, a click creates a
    // report and the bar keeps all 8 buttons.
    clickButton(restored, 0);
    EXPECT_EQ(numbers(restored).size(), 8);
    EXPECT_EQ(window->designWindows().size(), 1);
}

TEST_F(SpeedBars, ABarWithAllButtonsRemovedIsStoredEmpty)
{
    TfrmSpeedBarEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    TMSpeedPanel* extra = bar(QStringLiteral("Extra"));
    ASSERT_NE(extra, nullptr);
    // Keeps removing the first button until the bar is empty.
    while (!TVelSpeedBars::buttons(extra).isEmpty())
        clickButton(extra, 0);
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    const QList<SpeedBarLayout> stored = storedBars();
    // An emptied bar is still stored, in its place as the second layout.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1].tabName, QStringLiteral("Extra"));
    EXPECT_TRUE(stored[1].buttons.isEmpty());
    SettingsStore store(settingsFile());
    // The second layout is stored in the SpeedBar2 section, so sections are numbered from 1. The
    // default of -1 tells a missing ButtonCount apart from a stored 0.
    EXPECT_EQ(store.section(QStringLiteral("SpeedBars\\SpeedBar2")).readInteger(QStringLiteral("ButtonCount"), -1), 0);
}
