// The window list names the open reports and datamodules and activates the chosen one.
#include "palette/main_window_fixture.h"
#include "modal_helper.h"

#include "app/window_list_window.h"
#include "document/vel_data_module.h"

#include <QListWidget>
#include <QPushButton>

namespace {

class WindowList : public MainWindowFixture {
protected:
    // A report file holding one band; with a title when given.
    QString writeReport(const QString& name, const QString& title)
    {
        // The document is built only to be saved; the tests then open the written file through the
        // main window.
        TfrmVelDesign document;
        rpNewBand(&document, document.report(), QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
        document.report()->setReportTitle(title);
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and this helper
        // returns the path.
        EXPECT_TRUE(document.saveToFile(path)) << document.lastError().toStdString();
        return path;
    }

    // Collects item captions in row order so a whole list can be compared at once.
    static QStringList texts(const QListWidget* list)
    {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result.append(list->item(i)->text());
        return result;
    }

    // The Window List command; whileModal triggers it and acts on the modal list it opens.
    QAction* command() const { return window->commandAction(TVelCommand::WindowList); }
};

} // namespace

TEST_F(WindowList, ListsReportsByTitleOrFileNameThenDataModulesAndSelectsTheActiveReport)
{
    // The first report has a title and the second has none, so the list shows the title for one
    // and the full path for the other.
    const QString first = writeReport(QStringLiteral("first.vtx"), QStringLiteral("Sales by month"));
    const QString second = writeReport(QStringLiteral("second.vtx"), QString());
    ASSERT_NE(window->openFile(first), nullptr);
    ASSERT_NE(window->openFile(second), nullptr);
    TVelDataModule* dataModule = TVelApplication::instance().createDataModule();
    dataModule->setNameUnchecked(QStringLiteral("DM1"));

    whileModal<TfrmSelectWindow>(command(), [&](TfrmSelectWindow* list) {
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Windowlist"));
        EXPECT_EQ(texts(list->list()), (QStringList{QStringLiteral("Sales by month"), second,
                                                    QStringLiteral("DM1  :  [ ???? ]")}));
        // second was opened last, so it is the active report, and it sits at row 1.
        EXPECT_EQ(list->list()->currentRow(), 1) << "the active report is selected";
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    // Cancel leaves the report that was active before the list opened still active.
    EXPECT_EQ(window->activeDesignWindow()->fileName(), second) << "cancel changes nothing";
}

TEST_F(WindowList, OkOrADoubleClickActivatesTheChosenReport)
{
    const QString first = writeReport(QStringLiteral("first.vtx"), QStringLiteral("First"));
    const QString second = writeReport(QStringLiteral("second.vtx"), QStringLiteral("Second"));
    TVelDesignWindow* firstWindow = window->openFile(first);
    TVelDesignWindow* secondWindow = window->openFile(second);
    ASSERT_TRUE(firstWindow && secondWindow);
    ASSERT_EQ(window->activeDesignWindow(), secondWindow);

    // A click on row 0's centre in the viewport selects it; OK then activates the first report and
    // shows its window.
    whileModal<TfrmSelectWindow>(command(), [](TfrmSelectWindow* list) {
        QListWidget* entries = list->list();
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(0)).center());
        QTest::mouseClick(list->okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(window->activeDesignWindow(), firstWindow);
    EXPECT_TRUE(firstWindow->isVisible());

    // A single click selects row 1 and a double click on it accepts and closes the list at once,
    // making the second report active again.
    whileModal<TfrmSelectWindow>(command(), [](TfrmSelectWindow* list) {
        QListWidget* entries = list->list();
        const QPoint point = entries->visualItemRect(entries->item(1)).center();
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(entries->viewport(), Qt::LeftButton, {}, point);
        EXPECT_FALSE(list->isVisible()) << "a double click closes the list";
    });
    EXPECT_EQ(window->activeDesignWindow(), secondWindow);
}

TEST_F(WindowList, OkWithNothingSelectedDoesNothing)
{
    // Built directly with empty lists and no windows, so no row can ever be selected.
    TfrmSelectWindow list({}, nullptr, {}, nullptr);
    list.show();
    QTest::mouseClick(list.okButton(), Qt::LeftButton);
    EXPECT_TRUE(list.isVisible());
    // OK with no selection keeps the list open, with no result and neither a window nor a data
    // module chosen.
    EXPECT_EQ(list.result(), 0);
    EXPECT_EQ(list.chosenWindow(), nullptr);
    EXPECT_EQ(list.chosenDataModule(), nullptr);
}

TEST_F(WindowList, ADataModuleIsListedByNameAndFileName)
{
    TVelDataModule* dataModule = TVelApplication::instance().createDataModule();
    dataModule->setNameUnchecked(QStringLiteral("Customers"));
    dataModule->setFileName(dir.filePath(QStringLiteral("customers.vdm")));
    // Name and file are joined by two spaces, a colon and two spaces, and only the file's own name
    // is shown, without its folder.
    EXPECT_EQ(TfrmSelectWindow::dataModuleText(dataModule), QStringLiteral("Customers  :  customers.vdm"));
}
