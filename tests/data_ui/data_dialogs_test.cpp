// The small dialogs of the data side, driven as a person does: linking a detail table to
// its master, the lookup field's name, type and size, and a report's datamodule links.
#include "data_ui/dataset_panel_actions.h"
#include "data_ui/datamodule_link_window.h"
#include "data_ui/lookup_field_window.h"
#include "data_ui/master_detail_window.h"
#include "data/data_notices.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "core/strings.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data/odbc/ado_dataset.h"
#include "document/class_registration.h"
#include "document/vel_application.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

QStringList texts(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

// Clicks the centre of the one row whose text matches exactly, so the selection goes through the
// view's own mouse handling and signals, as a person's click does. An ASSERT in this void helper
// returns only from the helper on failure, and the calling test goes on.
void select(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // visualItemRect gives the row in viewport coordinates, which is why the click is sent to the
    // viewport and not to the list widget.
    const QRect rect = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

class MasterDetailTest : public testing::Test {
protected:
    // Builds a SQLite file with a one-row MASTER table and a DETAIL table carrying two indexes,
    // then points the master query and the detail table at it by file name.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database = folder.filePath(QStringLiteral("links.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("links"));
            db.setDatabaseName(database);
            ASSERT_TRUE(db.open());
            QSqlQuery sql(db);
            // IDX_XY covers two detail columns so a link can pair two fields, and IDX_V covers
            // one, so a test can switch indexes and see the field list change.
            for (const char* statement : {"CREATE TABLE MASTER (A INTEGER, B INTEGER, NAME VARCHAR(20))",
                                          "CREATE TABLE DETAIL (X INTEGER, Y INTEGER, V VARCHAR(20))",
                                          "CREATE INDEX IDX_XY ON DETAIL (X, Y)", "CREATE INDEX IDX_V ON DETAIL (V)",
                                          "INSERT INTO MASTER VALUES (1, 2, 'one')"})
                ASSERT_TRUE(sql.exec(QString::fromLatin1(statement))) << statement;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("links"));
        master.setNameUnchecked(QStringLiteral("Master"));
        master.setDatabaseName(database);
        master.sql()->setText(QStringLiteral("SELECT A, B, NAME FROM MASTER"));
        detail.setNameUnchecked(QStringLiteral("Detail"));
        detail.setDatabaseName(database);
        detail.setTableName(QStringLiteral("DETAIL"));
    }

    // Holds the database file for the fixture's life; QTemporaryDir removes it when the fixture
    // goes.
    QTemporaryDir folder;
    QString database;
    TQuery master;
    TTable detail;
};

TEST_F(MasterDetailTest, TheExistingLinkIsShownPairedAndConfirmingKeepsIt)
{
    detail.setIndexName(QStringLiteral("IDX_XY"));
    // With IDX_XY's columns X and Y, the master fields "A;B" pair in order as X with A and Y with
    // B. That leaves only NAME unpaired on the master side.
    detail.setMasterFields(QStringLiteral("A;B"));
    {
        // The dialog lives in its own block so that it is destroyed before the master's state is
        // checked after the block.
        TfrmMasterDetail window(master, detail);
        EXPECT_EQ(window.indexList()->currentText(), QStringLiteral("IDX_XY"));
        EXPECT_EQ(texts(window.joinedList()), (QStringList{"X -> A", "Y -> B"}));
        EXPECT_EQ(texts(window.masterList()), QStringList{"NAME"});
        EXPECT_TRUE(window.clearButton()->isEnabled());
        const TMasterDetailLink link = window.link();
        EXPECT_EQ(link.masterFields, QStringLiteral("A;B"));
        EXPECT_EQ(link.indexName, QStringLiteral("IDX_XY"));
        // Another index clears the joined fields and lists its own.
        window.indexList()->setCurrentIndex(window.indexList()->findText(QStringLiteral("IDX_V")));
        EXPECT_TRUE(window.joinedList()->count() == 0);
        EXPECT_EQ(texts(window.detailList()), QStringList{"V"});
    }
    EXPECT_FALSE(master.active()) << "the master is closed again with the dialog";
}

// The add button needs one field selected on each side. Taking a pair back returns both fields,
// and the expected orders show where they land: Y goes before X in the detail list, and B goes
// after NAME in the master list.
TEST_F(MasterDetailTest, FieldsArePairedAddedAndTakenBackWithTheButtons)
{
    detail.setIndexName(QStringLiteral("IDX_XY"));
    TfrmMasterDetail window(master, detail);
    // Shown so that the lists have geometry for select's clicks.
    window.show();
    EXPECT_FALSE(window.addButton()->isEnabled());
    select(window.detailList(), QStringLiteral("Y"));
    select(window.masterList(), QStringLiteral("B"));
    ASSERT_TRUE(window.addButton()->isEnabled());
    QTest::mouseClick(window.addButton(), Qt::LeftButton);
    EXPECT_EQ(texts(window.joinedList()), QStringList{"Y -> B"});
    EXPECT_EQ(texts(window.detailList()), QStringList{"X"});
    EXPECT_EQ(window.link().masterFields, QStringLiteral("B"));
    select(window.joinedList(), QStringLiteral("Y -> B"));
    QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(texts(window.detailList()), (QStringList{"Y", "X"}));
    EXPECT_EQ(texts(window.masterList()), (QStringList{"A", "NAME", "B"}));
    // With nothing joined there is nothing to clear.
    EXPECT_FALSE(window.clearButton()->isEnabled());
}

// The dialog is modal, so editMasterDetail blocks in its own event loop; the zero-delay timer
// fires inside that loop and answers the dialog.
TEST_F(MasterDetailTest, TheTablePanelsLinkIsOneEditThatUndoTakesBack)
{
    TComponent document;
    auto* owned = new TTable(&document);
    owned->setNameUnchecked(QStringLiteral("Lines"));
    owned->setDatabaseName(database);
    owned->setTableName(QStringLiteral("DETAIL"));
    owned->setIndexName(QStringLiteral("IDX_XY"));
    auto* source = new TDataSource(&document);
    source->setDataSet(&master);
    owned->setMasterSource(source);
    QUndoStack stack;
    // Hands the panel actions this test's stack for the document root. It is reset after the call
    // so the lambda, which captures this test's locals, is not left installed once they are gone.
    datasetpanelactions::setUndoStackFinder([&](TComponent* root) { return root == &document ? &stack : nullptr; });
    // The dialog is answered as a person would: the first detail field paired with A, OK.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TfrmMasterDetail*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        select(window->detailList(), QStringLiteral("X"));
        select(window->masterList(), QStringLiteral("A"));
        QTest::mouseClick(window->addButton(), Qt::LeftButton);
        window->accept();
    });
    datasetpanelactions::editMasterDetail(*owned, nullptr);
    datasetpanelactions::setUndoStackFinder({});
    EXPECT_EQ(owned->masterFields(), QStringLiteral("A"));
    EXPECT_EQ(owned->indexName(), QStringLiteral("IDX_XY"));
    // The link reaches the table as a single undo step. The index was already IDX_XY, so undoing
    // shows only in the master fields.
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_TRUE(owned->masterFields().isEmpty());
}

// The ODBC table's button lists the indexes read over its connection string and writes
// the link the same way.
TEST_F(MasterDetailTest, TheOdbcTablesLinkListsItsIndexesAndIsOneEdit)
{
    TComponent document;
    auto* owned = new TADOTable(&document);
    owned->setNameUnchecked(QStringLiteral("Lines"));
    // The same SQLite file the fixture made, reached through the SQLite ODBC driver named in the
    // connection string.
    owned->setConnectionString(QStringLiteral("DRIVER={SQLite3};Database=") + database);
    owned->setTableName(QStringLiteral("DETAIL"));
    auto* source = new TDataSource(&document);
    source->setDataSet(&master);
    owned->setMasterSource(source);
    QUndoStack stack;
    datasetpanelactions::setUndoStackFinder([&](TComponent* root) { return root == &document ? &stack : nullptr; });
    QStringList indexes;
    // The index names are gathered while the window is open and checked after the call returns,
    // when the window is gone.
    QTimer::singleShot(0, [&indexes] {
        auto* window = qobject_cast<TfrmMasterDetail*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        for (int i = 0; i < window->indexList()->count(); ++i)
            indexes << window->indexList()->itemText(i);
        // Switching to IDX_V first clears any joined fields and offers V as the only detail field.
        window->indexList()->setCurrentIndex(window->indexList()->findText(QStringLiteral("IDX_V")));
        select(window->detailList(), QStringLiteral("V"));
        select(window->masterList(), QStringLiteral("NAME"));
        QTest::mouseClick(window->addButton(), Qt::LeftButton);
        window->accept();
    });
    datasetpanelactions::editMasterDetail(*owned, nullptr);
    datasetpanelactions::setUndoStackFinder({});
    EXPECT_TRUE(indexes.contains(QStringLiteral("IDX_XY")));
    EXPECT_TRUE(indexes.contains(QStringLiteral("IDX_V")));
    EXPECT_EQ(owned->masterFields(), QStringLiteral("NAME"));
    EXPECT_EQ(owned->indexName(), QStringLiteral("IDX_V"));
    // Here the table had no index before, so the one undo step has to give back both the master
    // fields and the index name.
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_TRUE(owned->masterFields().isEmpty());
    EXPECT_TRUE(owned->indexName().isEmpty());
}

TEST(MasterDetailMissing, WithoutAMasterTheDialogSaysSoAndDoesNotOpen)
{
    QStringList shown;
    // Notices go into the list instead of a message box. The display is reset afterwards so later
    // tests are not captured.
    datanotices::setMessageDisplay([&](const QString& text) { shown << text; });
    TTable detail;
    // With a null master the dialog is not built: an empty result comes back and the notice is
    // raised instead.
    EXPECT_FALSE(editMasterDetail(nullptr, &detail).has_value());
    datanotices::setMessageDisplay({});
    EXPECT_EQ(shown, QStringList{"Master not assigned"});
}

TEST(LookupFieldDialog, OkNeedsAFreeNameAndASizeWhereTheTypeHasOne)
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("lookup.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lookup"));
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (CITY VARCHAR(20))")));
    }
    // The same release order as the fixture: the handle ends with the block before the connection
    // is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("lookup"));
    TTable table;
    table.setDatabaseName(database);
    table.setTableName(QStringLiteral("T"));
    // Opened so the dialog can see the table's existing field CITY when it checks whether a name
    // is taken.
    table.open();
    TfrmLookUp window(table);
    window.show();
    EXPECT_FALSE(window.okButton()->isEnabled());
    // keyClicks types character by character, so the name edit's change handling runs as it does
    // for a person typing.
    QTest::keyClicks(window.nameEdit(), QStringLiteral("CITY"));
    EXPECT_FALSE(window.okButton()->isEnabled()) << "a field of that name exists";
    // The type stays locked while the name is unusable and unlocks once a free name is typed.
    EXPECT_FALSE(window.typeList()->isEnabled());
    window.nameEdit()->clear();
    QTest::keyClicks(window.nameEdit(), QStringLiteral("COUNTRY"));
    EXPECT_TRUE(window.typeList()->isEnabled());
    EXPECT_EQ(window.fieldType(), TFieldType::ftString);
    EXPECT_FALSE(window.okButton()->isEnabled()) << "a string needs a size";
    // A string type needs a size above zero for OK; 30 satisfies it.
    window.sizeBox()->setValue(30);
    EXPECT_TRUE(window.okButton()->isEnabled());
    window.typeList()->setCurrentIndex(window.typeList()->findText(QStringLiteral("Integer")));
    EXPECT_FALSE(window.sizeBox()->isEnabled());
    // Integer disables the size box, and OK stays on even at size zero, because that type takes no
    // size.
    window.sizeBox()->setValue(0);
    EXPECT_TRUE(window.okButton()->isEnabled());
    EXPECT_EQ(window.fieldName(), QStringLiteral("COUNTRY"));
}

TEST(DataModuleLinkDialog, DataModulesMoveBetweenTheReportAndTheOpenOnes)
{
    // Run before the application makes any datamodule.
    classregistration::registerStorableClasses();
    TVelApplication& application = TVelApplication::instance();
    TVelDataModule* sales = application.createDataModule();
    sales->setNameUnchecked(QStringLiteral("Sales"));
    TVelDataModule* stock = application.createDataModule();
    stock->setNameUnchecked(QStringLiteral("Stock"));
    TfrmVelDesign report;
    // Owned by the report; it links Sales, so the dialog starts with Sales on the report side and
    // Stock among the open ones.
    auto* link = new TVelDataModuleLink(&report);
    link->setDataModule(sales);
    {
        TfrmDmLink window(report);
        window.show();
        EXPECT_EQ(texts(window.reportList()), QStringList{"Sales"});
        EXPECT_EQ(texts(window.dataModuleList()), QStringList{"Stock"});
        // Moving to the report needs a selection in the open list.
        EXPECT_FALSE(window.toReport()->isEnabled());
        select(window.dataModuleList(), QStringLiteral("Stock"));
        QTest::mouseClick(window.toReport(), Qt::LeftButton);
        // linked() keeps the order of addition: Stock is appended after Sales.
        EXPECT_EQ(window.linked(), (QList<TVelDataModule*>{sales, stock}));
        select(window.reportList(), QStringLiteral("Sales"));
        QTest::mouseClick(window.toDataModules(), Qt::LeftButton);
        EXPECT_EQ(window.linked(), QList<TVelDataModule*>{stock});
        EXPECT_EQ(texts(window.dataModuleList()), QStringList{"Sales"});
    }
    // The dialog's choices stay in the window; the report keeps its single link.
    EXPECT_EQ(report.dataModuleLinks().size(), 1) << "the report changes only through its caller";
    // The application is a process-wide instance, so the datamodules made here are closed before
    // the test ends.
    application.closeAll();
}

} // namespace
