// The data browser as a person uses it: a dataset and its masters in stacked grids, rows
// read as the grid needs them without the details following every record read, a click
// on a master's row moving the master and its detail grid with it, and the chain cut at
// the dataset and its four nearest masters. A large result is counted at once, Ctrl+End
// shows its last row, and paging through all of it and back holds a bounded number of
// rows and records; one the engine cannot count grows as the grid scrolls to its end.
#include "data_ui/data_browser_window.h"
#include "data_ui/dataset_table_model.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/dataset_activation.h"
#include "data/field.h"
#include "data/local/query.h"
#include "data/plugins/dataset_info.h"
#include "data/record_cursor.h"
#include "core/strings.h"

#include <QApplication>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// Numbers 1 to `rows`, handed over by an engine that cannot count them beforehand.
class TUncountedRows : public TRecordCursor {
public:
    // The cursor has a single integer field, N.
    explicit TUncountedRows(int rows) : m_rows(rows) { m_defs.append({QStringLiteral("N"), TFieldType::ftInteger}); }
    const TFieldDefs& fieldDefs() const override { return m_defs; }
    // Each call appends the next number and returns true, until m_last reaches m_rows. With 3
    // rows, successive calls give 1, 2 and 3, and the fourth call returns false without adding a
    // value.
    bool fetch(std::vector<QVariant>& values) override
    {
        if (m_last >= m_rows)
            return false;
        values.emplace_back(qint64(++m_last));
        return true;
    }

private:
    TFieldDefs m_defs;
    int m_rows;
    int m_last = 0;
};

// This dataset's cursor cannot give a count, and the test checks that countRecords reports -1 for
// it.
class TUncountedDataSet : public TDataSet {
public:
    TUncountedDataSet(TComponent* owner, int rows) : TDataSet(owner), m_rows(rows) {}

protected:
    // Each open gets a new cursor, so reading always starts again from 1.
    std::unique_ptr<TRecordCursor> createCursor() override { return std::make_unique<TUncountedRows>(m_rows); }

private:
    int m_rows;
};

class DataBrowserTest : public testing::Test {
protected:
    // Each customer has three orders numbered id*10 to id*10+2, so customer 5 has orders 50, 51
    // and 52 and customer 600 has 6000 to 6002.
    static constexpr int kCustomers = 600;
    static constexpr int kItems = 5000;

    void SetUp() override
    {
        dsinfo::registerLocalEngine();
        ASSERT_TRUE(folder.isValid());
        database = folder.filePath(QStringLiteral("shop.db"));
        {
            // The file is built through Qt's SQLite driver on the connection "browser". The inner
            // block releases the handle before removeDatabase, and the transaction commits the
            // 2400 row inserts together.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("browser"));
            db.setDatabaseName(database);
            ASSERT_TRUE(db.open());
            QSqlQuery sql(db);
            ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TABLE CUSTOMERS (ID INTEGER, NAME VARCHAR(20))")));
            ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TABLE ORDERS (NO INTEGER, CUSTOMER INTEGER)")));
            db.transaction();
            for (int id = 1; id <= kCustomers; ++id) {
                ASSERT_TRUE(sql.exec(QStringLiteral("INSERT INTO CUSTOMERS VALUES (%1, 'Customer %1')").arg(id)));
                for (int order = 0; order < 3; ++order)
                    ASSERT_TRUE(sql.exec(QStringLiteral("INSERT INTO ORDERS VALUES (%1, %2)").arg(id * 10 + order).arg(id)));
            }
            db.commit();
            ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TABLE ITEMS (N INTEGER, LABEL VARCHAR(20), AMOUNT FLOAT, DAY DATE)")));
            // A recursive query makes N from 1 to kItems. The label is "Item " plus N and the
            // amount is N*1.5, so row 5000 has the amount 7500.
            ASSERT_TRUE(sql.exec(QStringLiteral("INSERT INTO ITEMS WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                                "FROM k WHERE n < %1) SELECT n, 'Item ' || n, n * 1.5, "
                                                "date('2020-01-01', '+' || (n % 365) || ' days') FROM k")
                                     .arg(kItems)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("browser"));
        // These queries are not opened here; each test opens them itself, alone or with their
        // masters.
        customers = query(QStringLiteral("Customers"), QStringLiteral("SELECT ID, NAME FROM CUSTOMERS ORDER BY ID"));
        customersSource = sourceOf(customers);
        // The :ID parameter takes its value from the customers dataset through customersSource, so
        // each customer shows its own three orders.
        orders = query(QStringLiteral("Orders"), QStringLiteral("SELECT NO, CUSTOMER FROM ORDERS WHERE CUSTOMER = :ID ORDER BY NO"));
        orders->setDataSource(customersSource);
        // Orders also gets a source, named DsOrders, which the fixture keeps no pointer to; the
        // document owns it.
        sourceOf(orders);
    }

    // Every dataset and source is owned by document, which deletes them with itself.
    TQuery* query(const QString& name, const QString& sql)
    {
        auto* made = new TQuery(&document);
        made->setNameUnchecked(name);
        made->setDatabaseName(database);
        made->sql()->setText(sql);
        return made;
    }

    TDataSource* sourceOf(TDataSet* dataSet)
    {
        auto* source = new TDataSource(&document);
        source->setNameUnchecked(QStringLiteral("Ds") + dataSet->name());
        source->setDataSet(dataSet);
        return source;
    }

    // Gives null when the grid's model is not a TDataSetTableModel.
    static auto* modelOf(QTableView* grid) { return qobject_cast<TDataSetTableModel*>(grid->model()); }

    // The texts of a row as the grid shows them.
    static QStringList row(QTableView* grid, int row)
    {
        QStringList texts;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            texts << grid->model()->index(row, column).data().toString();
        return texts;
    }

    // The dataset's current record as the grid would show it.
    static QStringList record(TDataSet* dataSet)
    {
        QStringList texts;
        for (const TField* field : dataSet->fields())
            texts << field->displayText();
        return texts;
    }

    // The first and last rows the grid paints now.
    static std::pair<int, int> paintedRows(QTableView* grid)
    {
        // The grab forces a paint, so the model reads the rows in view. Rows are looked up one
        // pixel inside the top and bottom edges, and when no row lies at the bottom, because the
        // rows do not fill the view, the model's last row is taken as the last one painted.
        grid->viewport()->grab(); // paints, so the rows shown are read
        const QRect area = grid->viewport()->rect();
        const int last = grid->rowAt(area.bottom() - 1);
        return {grid->rowAt(area.top() + 1), last < 0 ? grid->model()->rowCount() - 1 : last};
    }

    static QStringList column(QTableView* grid, int column)
    {
        QStringList texts;
        QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    QTemporaryDir folder;
    QString database;
    // The document is declared after the folder and is destroyed before it, so the datasets are
    // gone before the temporary database file is removed.
    TComponent document;
    TQuery* customers = nullptr;
    TDataSource* customersSource = nullptr;
    TQuery* orders = nullptr;
};

TEST_F(DataBrowserTest, RowsAreReadInBlocksWithoutMovingTheDatasetOrItsDetails)
{
    // OpenDataSetChain opens orders together with its master. The window then shows two grids, the
    // master first and the detail second.
    ASSERT_TRUE(datasetactivation::OpenDataSetChain(orders));
    TfrmShowData window(*orders);
    ASSERT_EQ(window.grids().size(), 2);
    QTableView* master = window.grids()[0];
    TDataSetTableModel* model = modelOf(master);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(master->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));

    int detailMoves = 0;
    QObject::connect(orders, &TDataSet::afterScroll, [&] { ++detailMoves; });
    // Reading every master row leaves customers on record 0 and fires no afterScroll on orders, so
    // the detail still lists customer 1's orders.
    while (model->canFetchMore())
        model->fetchMore();
    EXPECT_EQ(model->rowCount(), kCustomers);
    EXPECT_EQ(model->index(kCustomers - 1, 1).data().toString(), QStringLiteral("Customer 600"));
    EXPECT_EQ(customers->recNo(), 0) << "reading rows leaves the master on its record";
    EXPECT_EQ(detailMoves, 0) << "the detail does not follow the records read";
    EXPECT_EQ(column(window.grids()[1], 1), (QStringList{"1", "1", "1"}));
}

TEST_F(DataBrowserTest, ClickingAMastersRowMovesItAndTheDetailGridFollows)
{
    ASSERT_TRUE(datasetactivation::OpenDataSetChain(orders));
    TfrmShowData window(*orders);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView* master = window.grids()[0];
    QTableView* detail = window.grids()[1];
    // Row 4 is the fifth customer, ID 5, so the detail must list orders 50, 51 and 52.
    const QRect fifth = master->visualRect(master->model()->index(4, 0));
    ASSERT_TRUE(fifth.isValid());
    QTest::mouseClick(master->viewport(), Qt::LeftButton, Qt::NoModifier, fifth.center());
    EXPECT_EQ(customers->recNo(), 4);
    EXPECT_EQ(customers->fieldByName(u"ID")->asString(), QStringLiteral("5"));
    EXPECT_EQ(column(detail, 0), (QStringList{"50", "51", "52"}));
    EXPECT_EQ(column(detail, 1), (QStringList{"5", "5", "5"}));
    EXPECT_EQ(master->currentIndex().row(), 4);

    // Moved from outside, the grid follows the dataset.
    customers->next();
    EXPECT_EQ(master->currentIndex().row(), 5);
    EXPECT_EQ(column(detail, 1), (QStringList{"6", "6", "6"}));
}

TEST_F(DataBrowserTest, ALargeResultIsCountedAtOnceAndCtrlEndShowsItsLastRow)
{
    TQuery* items = query(QStringLiteral("Items"), QStringLiteral("SELECT N, LABEL, AMOUNT, DAY FROM ITEMS ORDER BY N"));
    items->open();
    TfrmShowData window(*items);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.grids().first();
    TDataSetTableModel* model = modelOf(grid);
    // With a countable result the model knows all 5000 rows before reading any, so it has nothing
    // more to fetch.
    EXPECT_EQ(model->rowCount(), kItems) << "counted before any row is read";
    EXPECT_FALSE(model->canFetchMore());
    EXPECT_EQ(row(grid, 0).mid(0, 2), (QStringList{"1", "Item 1"}));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(model->index(0, 1)).center());
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), kItems - 1);
    EXPECT_EQ(items->recNo(), kItems - 1);
    EXPECT_EQ(items->fieldByName(u"N")->asString(), QStringLiteral("5000"));
    // After Ctrl+End the last painted row is 4999 and the first is within the last hundred rows,
    // so the view really is at the end and not only the current index.
    const auto [top, bottom] = paintedRows(grid);
    EXPECT_EQ(bottom, kItems - 1);
    EXPECT_GT(top, kItems - 100);
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    // Vertical headers are one-based, so row 4999 is labelled 5000.
    EXPECT_EQ(model->headerData(kItems - 1, Qt::Vertical).toString(), QStringLiteral("5000"));
    EXPECT_EQ(row(grid, kItems - 1).mid(0, 3), (QStringList{"5000", "Item 5000", "7500"}));
    EXPECT_EQ(row(grid, kItems - 1), record(items));

    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(items->recNo(), 0);
    EXPECT_EQ(paintedRows(grid).first, 0);
    EXPECT_EQ(row(grid, 0), record(items));
}

TEST_F(DataBrowserTest, PagingThroughEveryRowAndBackHoldsABoundedNumberOfRowsAndRecords)
{
    TQuery* items = query(QStringLiteral("Items"), QStringLiteral("SELECT N, LABEL, AMOUNT, DAY FROM ITEMS ORDER BY N"));
    items->open();
    TfrmShowData window(*items);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.grids().first();
    TDataSetTableModel* model = modelOf(grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(model->index(0, 0)).center());

    int mostRowsHeld = 0;
    int mostRecordsHeld = 0;
    bool rowsRight = true;
    int pages = 0;
    // Each page checks that the top and bottom painted rows show N equal to row+1 and that the
    // current row matches the dataset's record. It also keeps the highest number of rows held by
    // the model and records held by the dataset.
    const auto page = [&](Qt::Key key) {
        QTest::keyClick(grid, key);
        const auto [top, bottom] = paintedRows(grid);
        for (const int shown : {top, bottom})
            rowsRight = rowsRight && row(grid, shown).first() == QString::number(shown + 1);
        rowsRight = rowsRight && row(grid, items->recNo()) == record(items);
        mostRowsHeld = std::max(mostRowsHeld, model->rowsHeld());
        mostRecordsHeld = std::max(mostRecordsHeld, items->recordsHeld());
        ++pages;
    };
    // The page counts stop the loops even if the grid never reaches the end.
    while (grid->currentIndex().row() < kItems - 1 && pages < kItems)
        page(Qt::Key_PageDown);
    EXPECT_EQ(items->recNo(), kItems - 1);
    while (grid->currentIndex().row() > 0 && pages < 2 * kItems)
        page(Qt::Key_PageUp);
    EXPECT_EQ(items->recNo(), 0);
    // More than a hundred pages over 2×5000 rows means a page moves fewer than a hundred rows on
    // average.
    EXPECT_GT(pages, 2 * kItems / 100) << "the grid pages by its height, a few dozen rows at a time";
    EXPECT_TRUE(rowsRight);
    EXPECT_GT(mostRowsHeld, 0);
    EXPECT_LE(mostRowsHeld, TDataSetTableModel::kRowsHeldAtMost);
    // The window of records, plus the block of 1,024 records they are let go by.
    EXPECT_LE(mostRecordsHeld, TDataSetTableModel::kRecordWindow + 1024);
}

TEST_F(DataBrowserTest, WithoutACountRowsAreAddedAsTheGridScrollsUntilCtrlEndReachesTheLast)
{
    auto* numbers = new TUncountedDataSet(&document, kItems);
    numbers->setNameUnchecked(QStringLiteral("Numbers"));
    numbers->open();
    // The uncounted dataset reports -1, so the model must start with fewer rows than exist and
    // offer to fetch more.
    ASSERT_EQ(numbers->countRecords(), -1);
    TfrmShowData window(*numbers);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.grids().first();
    TDataSetTableModel* model = modelOf(grid);
    EXPECT_LT(model->rowCount(), kItems);
    EXPECT_TRUE(model->canFetchMore());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(model->index(0, 0)).center());
    // Each Ctrl+End reaches the last row known, and the grid at its end asks for more.
    int presses = 0;
    // The loop goes on while rows remain to fetch or the current row is not the last one known.
    // Painting after each press lets the grid at its end ask for the next block, and the press
    // count stops the loop if nothing grows.
    while ((model->canFetchMore() || grid->currentIndex().row() < model->rowCount() - 1) && presses < kItems) {
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        paintedRows(grid);
        ++presses;
    }
    EXPECT_GT(presses, 1);
    EXPECT_EQ(model->rowCount(), kItems);
    EXPECT_EQ(grid->currentIndex().row(), kItems - 1);
    EXPECT_EQ(numbers->recNo(), kItems - 1);
    EXPECT_EQ(paintedRows(grid).second, kItems - 1);
    EXPECT_EQ(row(grid, kItems - 1), QStringList{"5000"});
    EXPECT_LE(model->rowsHeld(), TDataSetTableModel::kRowsHeldAtMost);
    EXPECT_LE(numbers->recordsHeld(), TDataSetTableModel::kRecordWindow + 1024);
}

TEST_F(DataBrowserTest, ScrollingAMastersGridLeavesItOnItsRecordAndCtrlEndMovesItsDetail)
{
    ASSERT_TRUE(datasetactivation::OpenDataSetChain(orders));
    TfrmShowData window(*orders);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView* master = window.grids()[0];
    QTableView* detail = window.grids()[1];
    int detailMoves = 0;
    QObject::connect(orders, &TDataSet::afterScroll, [&] { ++detailMoves; });

    // Moving the scroll bar shows the last customer without changing the current record, so
    // customers stays at the beginning and the detail does not move.
    master->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(paintedRows(master).second, kCustomers - 1);
    EXPECT_EQ(row(master, kCustomers - 1), (QStringList{"600", "Customer 600"}));
    EXPECT_EQ(customers->recNo(), 0) << "scrolling leaves the master on its record";
    EXPECT_TRUE(customers->bof());
    EXPECT_EQ(detailMoves, 0);
    EXPECT_EQ(column(detail, 1), (QStringList{"1", "1", "1"}));

    master->setFocus();
    // Ctrl+End, unlike scrolling, moves customers to record 599, ID 600, and the detail follows to
    // orders 6000 to 6002.
    QTest::keyClick(master, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(customers->recNo(), kCustomers - 1);
    EXPECT_EQ(column(detail, 0), (QStringList{"6000", "6001", "6002"}));
    EXPECT_EQ(column(detail, 1), (QStringList{"600", "600", "600"}));
}

TEST_F(DataBrowserTest, TheChainStopsAtFourMastersAndADatasetWithoutSourceIsShownToo)
{
    // Seven nested masters above the dataset.
    TQuery* below = orders;
    // Each new level becomes the master of the one below, so orders ends at the bottom of seven
    // masters. chainOf keeps only orders and the four masters nearest to it.
    for (int level = 1; level <= 7; ++level) {
        TQuery* above = query(QStringLiteral("Level%1").arg(level), QStringLiteral("SELECT ID FROM CUSTOMERS"));
        below->setDataSource(sourceOf(above));
        below = above;
    }
    const QList<TfrmShowData::ChainEntry> chain = TfrmShowData::chainOf(*orders);
    QStringList names;
    for (const TfrmShowData::ChainEntry& entry : chain)
        names << entry.name;
    EXPECT_EQ(names, (QStringList{"Orders", "Level1", "Level2", "Level3", "Level4"}));

    // No source is ever made for loose, so the first entry of its chain has a null dataSource. Its
    // grid still shows ID 1, the current customer.
    TQuery* loose = query(QStringLiteral("Loose"), QStringLiteral("SELECT ID FROM CUSTOMERS WHERE ID = :ID"));
    loose->setDataSource(customersSource);
    ASSERT_TRUE(datasetactivation::OpenDataSetChain(loose));
    TfrmShowData window(*loose);
    ASSERT_EQ(window.grids().size(), 2);
    EXPECT_EQ(TfrmShowData::chainOf(*loose).first().dataSource, nullptr);
    EXPECT_EQ(column(window.grids()[1], 0), QStringList{"1"}) << "a dataset without a data source shows its records too";
}

TEST_F(DataBrowserTest, OpenedForTheBrowserAndClosedAfterItWithTheAnswerOfItsButtons)
{
    // The call returns false when no dataset is given.
    EXPECT_FALSE(showDataBrowser(nullptr, nullptr, true, true));
    bool openWhileShown = false;
    // The timer fires inside the modal window's event loop. It checks the title and that both
    // datasets are open while the window is shown, then accepts it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmShowData*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("DataSet Visible"));
        openWhileShown = orders->active() && customers->active();
        window->accept();
    });
    // Accepting makes the call return true, and both datasets are closed again after the window
    // goes.
    EXPECT_TRUE(showDataBrowser(nullptr, orders, true, true));
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(orders->active());
    EXPECT_FALSE(customers->active());

    // Closing the window instead of accepting makes the call return false.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(showDataBrowser(nullptr, orders, false, false)) << "closing the window is Cancel";
}

} // namespace
