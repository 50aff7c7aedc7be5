// Arranging the palette pages in the palette configuration window, and finding the
// arrangement again after a restart.
#include "main_window_fixture.h"

#include "core/class_registry.h"
#include "core/settings/settings_store.h"
#include "workspace/component_palette.h"
#include "workspace/palette_page.h"
#include "workspace/vcl_config_window.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the palette configuration window through the fixture's main window. Pages and components
// are found by their shown text, and restart() checks what was saved.
class PaletteArrangement : public MainWindowFixture {
protected:
    TfrmVCLConfig* openConfiguration()
    {
        // The window opens from the Palette command. Processing events lets it appear before it is
        // looked up, and the lookup gives null if it never opened.
        window->commandAction(TVelCommand::Palette)->trigger();
        QCoreApplication::processEvents();
        auto* config = window->findChild<TfrmVCLConfig*>();
        return config;
    }

    static void clickRow(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        // The click lands at the centre of the row's rectangle on the viewport, as a mouse would,
        // so selection reacts as in real use.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    static int rowOf(QListWidget* list, const QString& text)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                return i;
        // -1 marks text that is not in the list, and clickRow then finds no item and fails.
        return -1;
    }

    // Drags the selected component onto a page of the page list, as the mouse would.
    static void dragSelectedComponentTo(TfrmVCLConfig* config, int pageRow)
    {
        QListWidget* components = config->componentList();
        // The mime data is what the component list's own model produces for a drag of the current
        // item, and `data` owns it for both events.
        std::unique_ptr<QMimeData> data(
            components->model()->mimeData({components->currentIndex()}));
        QWidget* target = config->pageList()->viewport();
        const QPoint point = config->pageList()->visualItemRect(config->pageList()->item(pageRow)).center();
        QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // Both the enter and the drop must be accepted, so the page list really takes the dragged
        // component.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    QStringList classesOfPage(const QString& name) const
    {
        QStringList classes;
        // A page name that is not on the palette gives an empty list.
        if (const TVelVCLBar* page = window->componentPalette()->page(name))
            for (const TVelPaletteButton& entry : page->entries())
                classes.append(entry.className);
        return classes;
    }

    QString captionOf(const QString& className) const
    {
        // The configuration lists show captions, not class names, so rows are found by the
        // registered caption.
        return TClassRegistry::instance().describe(className).caption;
    }
};

} // namespace

TEST_F(PaletteArrangement, AComponentDraggedToAnotherPageEndsItAndStaysThereAfterARestart)
{
    TfrmVCLConfig* config = openConfiguration();
    ASSERT_NE(config, nullptr);
    clickRow(config->pageList(), rowOf(config->pageList(), QStringLiteral("Controls")));
    clickRow(config->componentList(), rowOf(config->componentList(), captionOf(QStringLiteral("TRpShape"))));
    dragSelectedComponentTo(config, rowOf(config->pageList(), QStringLiteral("Bands")));
    // Dropping onto Bands takes the shape out of the shown Controls list at once, before Apply.
    EXPECT_EQ(rowOf(config->componentList(), captionOf(QStringLiteral("TRpShape"))), -1)
        << "the shape left the shown page";
    QTest::mouseClick(config->findChild<QPushButton*>(QStringLiteral("btnApply")), Qt::LeftButton);
    // Runs pending deferred deletions before the palette is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(classesOfPage(QStringLiteral("Bands")).last(), QStringLiteral("TRpShape"));
    EXPECT_FALSE(classesOfPage(QStringLiteral("Controls")).contains(QStringLiteral("TRpShape")));

    // The fixture puts the palette back to registration order before restarting, so after it the
    // arrangement can only come from the settings file.
    restart();
    EXPECT_EQ(classesOfPage(QStringLiteral("Bands")).last(), QStringLiteral("TRpShape"));
    // Bands' seven entries include the moved shape, and Controls keeps ten once the shape is gone.
    EXPECT_EQ(classesOfPage(QStringLiteral("Bands")).size(), 7);
    EXPECT_EQ(classesOfPage(QStringLiteral("Controls")).size(), 10);
}

TEST_F(PaletteArrangement, MoveUpAndDownReorderAPageAndCancelKeepsThePalette)
{
    const QStringList before = classesOfPage(QStringLiteral("Controls"));
    TfrmVCLConfig* config = openConfiguration();
    ASSERT_NE(config, nullptr);
    clickRow(config->pageList(), rowOf(config->pageList(), QStringLiteral("Controls")));
    clickRow(config->componentList(), 1);
    QPushButton* up = config->findChild<QPushButton*>(QStringLiteral("btnUp"));
    QPushButton* down = config->findChild<QPushButton*>(QStringLiteral("btnDown"));
    QTest::mouseClick(up, Qt::LeftButton);
    // Moving the second component up puts it first, and Up turns off there.
    EXPECT_EQ(config->componentList()->currentRow(), 0);
    EXPECT_FALSE(up->isEnabled()) << "nothing above the first component";
    QTest::mouseClick(config->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cancel discards the move, so the Controls page reads as before.
    EXPECT_EQ(classesOfPage(QStringLiteral("Controls")), before) << "cancel changes nothing";

    config = openConfiguration();
    ASSERT_NE(config, nullptr);
    clickRow(config->pageList(), rowOf(config->pageList(), QStringLiteral("Controls")));
    clickRow(config->componentList(), 0);
    down = config->findChild<QPushButton*>(QStringLiteral("btnDown"));
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    // Two Down clicks carry the first component to row 2.
    EXPECT_EQ(config->componentList()->currentRow(), 2);
    QTest::mouseClick(config->findChild<QPushButton*>(QStringLiteral("btnApply")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList expected = before;
    // move(0, 2) turns A, B, C into B, C, A, the order that two Down clicks give.
    expected.move(0, 2);
    EXPECT_EQ(classesOfPage(QStringLiteral("Controls")), expected);
    restart();
    EXPECT_EQ(classesOfPage(QStringLiteral("Controls")), expected);
}

TEST_F(PaletteArrangement, PageButtonsFollowThePagePositionButMoveNothing)
{
    TfrmVCLConfig* config = openConfiguration();
    ASSERT_NE(config, nullptr);
    QListWidget* pages = config->pageList();
    // With the page list focused, Up and Down reflect the selected page's position: nothing lies
    // above row 0, and something lies below it.
    pages->setFocus();
    clickRow(pages, 0);
    QPushButton* up = config->findChild<QPushButton*>(QStringLiteral("btnUp"));
    QPushButton* down = config->findChild<QPushButton*>(QStringLiteral("btnDown"));
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    QTest::mouseClick(down, Qt::LeftButton);
    // Down is enabled, yet the first row still reads Bands, so the click moved no page.
    EXPECT_EQ(pages->item(0)->text(), QStringLiteral("Bands"));
    for (const char* name : {"btnRename", "btnNew", "btnHide"})
        EXPECT_FALSE(config->findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
    config->close();
}

// Stored entries: an unregistered class is ignored, a page that does not exist yet is
// created in front of the others, and an entry missing from the numbering is skipped.
TEST_F(PaletteArrangement, StoredEntriesRestoreAndCreatePages)
{
    // The window is closed first, so its save at exit happens before the entries below are written
    // rather than over them.
    window.reset();
    {
        SettingsStore& store = userSettings();
        // Erasing the section leaves only these entries. Button2 is absent although Count says 4,
        // so that number is skipped.
        store.eraseSection(QStringLiteral("Config\\VCLBar"));
        SettingsSection section = store.section(QStringLiteral("Config\\VCLBar"));
        section.writeText(QStringLiteral("Button1"), QStringLiteral("Bands,TRpNotRegistered"));
        section.writeText(QStringLiteral("Button3"), QStringLiteral("Pictures,TRpDBImage"));
        section.writeText(QStringLiteral("Button4"), QStringLiteral("Pictures,TRpImage"));
        section.writeInteger(QStringLiteral("Count"), 4);
        section.writeBoolInt(QStringLiteral("ShowHint"), false);
        store.flush();
    }
    // The palette goes back to registration order, as in a new process, so only the stored entries
    // can move components.
    palettearrangement::replacePages(palettearrangement::registryPages());
    startWindow();
    TVelComponentPalette* palette = window->componentPalette();
    ASSERT_FALSE(palette->pages().isEmpty());
    // Pictures was not a page before, so it is created and placed in front of the registered
    // pages.
    EXPECT_EQ(palette->pages().first()->pageName(), QStringLiteral("Pictures"));
    EXPECT_EQ(classesOfPage(QStringLiteral("Pictures")), (QStringList{"TRpImage", "TRpDBImage"}));
    // The unregistered class is ignored, so Bands keeps its six entries.
    EXPECT_EQ(classesOfPage(QStringLiteral("Bands")).size(), 6);
    // TRpImage now sits on Pictures, so Controls no longer lists it.
    EXPECT_FALSE(classesOfPage(QStringLiteral("Controls")).contains(QStringLiteral("TRpImage")));
    EXPECT_FALSE(palette->showHints());
    // ShowHint stored as false leaves the buttons without tooltips.
    EXPECT_TRUE(palette->pages().first()->buttonOf(QStringLiteral("TRpImage"))->toolTip().isEmpty());
}
