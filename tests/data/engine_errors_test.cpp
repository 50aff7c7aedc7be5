// Engine failures come back as errors with their message, never as crashes.
#include "data_fixture.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/field.h"
#include "data/local/local_database.h"
#include "data/local/query.h"
#include "data/local/table.h"

#include <QDir>
#include <QFile>

namespace {

// Opens the dataset and returns the error message, checking that a failed open leaves the dataset
// inactive. "<opened>" makes any message check that follows fail.
QString openError(TDataSet& dataSet)
{
    try {
        dataSet.open();
    } catch (const EVelError& error) {
        EXPECT_FALSE(dataSet.active());
        return error.message();
    }
    return QStringLiteral("<opened>");
}

TEST_F(DataFixture, MissingTableGivesTheTableMessage)
{
    // Both engines must give the same message prefix, double space included, for a table that does
    // not exist.
    for (Engine engine : {Engine::Sqlite, Engine::Paradox}) {
        TTable table;
        table.setName(QStringLiteral("T1"));
        table.setDatabaseName(makeDatabase(engine));
        table.setTableName(QStringLiteral("NOPE"));
        EXPECT_TRUE(openError(table).startsWith(QStringLiteral("Can't open table  T1. exception "))) << engineName(engine);
        // Opened a second time, the same table fails again and still names the missing table.
        EXPECT_TRUE(openError(table).contains(QStringLiteral("NOPE")));
    }
}

TEST_F(DataFixture, BadStatementGivesTheQueryMessageWithTheEngineText)
{
    TQuery query;
    query.setName(QStringLiteral("Q1"));
    query.setDatabaseName(makeDatabase(Engine::Sqlite));
    // SQLite refuses the misspelled keyword, and its own syntax error text must reach the message.
    query.sql()->setText(QStringLiteral("SELEKT * FROM CUSTOMER"));
    const QString message = openError(query);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Can't open query Q1. exception "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("syntax error"))) << message.toStdString();
}

TEST_F(DataFixture, UnknownDatabaseAndBrokenFilesAreErrors)
{
    TTable table;
    table.setName(QStringLiteral("T1"));
    // This path does not exist, either as a file or as a folder.
    table.setDatabaseName(folder.filePath(QStringLiteral("no/such/place")));
    table.setTableName(QStringLiteral("X"));
    EXPECT_TRUE(openError(table).contains(QStringLiteral("Unknown database")));

    const QString dir = folder.filePath(QStringLiteral("broken"));
    QDir().mkpath(dir);
    // These are 300 bytes of 0x7f under a Paradox and a dBase extension. Each must fail with the
    // table message.
    for (const char* name : {"junk.db", "junk.dbf"}) {
        QFile file(dir + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, '\x7f'));
        file.close();
        TTable junk;
        junk.setName(QStringLiteral("J"));
        junk.setDatabaseName(dir);
        junk.setTableName(QString::fromLatin1(name));
        EXPECT_TRUE(openError(junk).startsWith(QStringLiteral("Can't open table  J. exception "))) << name;
    }
    // A file that is no SQLite database.
    TTable notSqlite;
    notSqlite.setName(QStringLiteral("S"));
    // The same junk file is now named as an SQLite database.
    notSqlite.setDatabaseName(dir + QStringLiteral("/junk.db"));
    notSqlite.setTableName(QStringLiteral("X"));
    EXPECT_TRUE(openError(notSqlite).startsWith(QStringLiteral("Can't open table  S. exception ")));
}

TEST_F(DataFixture, CataloguesListTablesAndIndexes)
{
    const QString sqlite = makeDatabase(Engine::Sqlite);
    // SQLite lists the tables by their names, while the dBase catalogue lists file names with
    // their extension.
    EXPECT_EQ(localdatabases::tableNames(sqlite), (QStringList{"CUSTOMER", "EMPTY", "ORDERS"}));
    EXPECT_EQ(localdatabases::indexNames(sqlite, QStringLiteral("ORDERS")), QStringList{"ByCust"});
    const QList<TIndexDef> defs = localdatabases::indexDefs(sqlite, QStringLiteral("ORDERS"));
    // The index definitions include the primary key on ORDERNO, which indexNames does not list.
    EXPECT_TRUE(defs[0].primary);
    EXPECT_EQ(defs[0].fields, QStringList{"ORDERNO"});
    EXPECT_EQ(localdatabases::tableNames(makeDatabase(Engine::Dbase)), (QStringList{"customer.dbf", "empty.dbf", "orders.dbf"}));
}

TEST_F(DataFixture, IndexNameOrdersByThatIndex)
{
    TTable table;
    table.setName(QStringLiteral("T"));
    table.setDatabaseName(makeDatabase(Engine::Sqlite));
    table.setTableName(QStringLiteral("ORDERS"));
    table.setIndexName(QStringLiteral("ByCust"));
    table.open();
    // In ByCust order, the first record read has CUSTID 1.
    EXPECT_EQ(table.fieldByName(u"CUSTID")->asInteger(), 1);
    table.close();
    // setIndexName accepts an unknown name, and the open after it fails with a message that names
    // it.
    table.setIndexName(QStringLiteral("NoIndex"));
    EXPECT_TRUE(openError(table).contains(QStringLiteral("Index 'NoIndex' not found")));
}

} // namespace
