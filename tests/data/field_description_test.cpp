// The field list from the field description file, and the alias file.
#include "data_fixture.h"

#include "core/settings/file_locations.h"
#include "data/local/alias_file.h"
#include "data/plugins/dataset_info.h"
#include "data/field.h"
#include "data/plugins/field_description.h"
#include "data/local/table.h"

#include <QFile>

namespace {

// Checks the field list that fielddescriptions::entriesFor builds for a dataset, with and without
// a Velmor.FDX description file in the program directory, and checks how the alias file names
// local databases. SetUp registers the local engine and points the program directory at the
// fixture's temporary folder. TearDown undoes both before the base teardown, so later tests find
// neither the registration nor this folder's files. Each test starts with a closed "Customers"
// table on a fresh SQLite database. writeFdx places the description file in the folder that
// entriesFor reads, and texts reduces entries to their strings. Rejected lines show up in the
// fixture's collected messages.
class FieldDescriptionTest : public DataFixture {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides folder and root, which the lines below
        // use.
        DataFixture::SetUp();
        dsinfo::registerLocalEngine();
        programfiles::setProgramDirectory(folder.path());
        table = new TTable(root.get());
        table->setName(QStringLiteral("Customers"));
        table->setDatabaseName(makeDatabase(Engine::Sqlite));
        table->setTableName(QStringLiteral("CUSTOMER"));
    }
    void TearDown() override
    {
        // Clearing the directory keeps later tests from picking up the description or alias files
        // written into this test's folder.
        programfiles::setProgramDirectory(QString());
        dsinfo::release();
        DataFixture::TearDown();
    }
    void writeFdx(const QByteArray& text)
    {
        QFile file(folder.filePath(QStringLiteral("Velmor.FDX")));
        // In a void helper, ASSERT_TRUE returns only from writeFdx, so the calling test still runs
        // and fails later on missing entries.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope, so the whole text is on disk before
        // entriesFor reads it.
        file.write(text);
    }
    static QStringList texts(const QList<TFieldDescEntry>& entries)
    {
        QStringList list;
        for (const TFieldDescEntry& e : entries)
            list.append(e.text);
        return list;
    }
    TTable* table = nullptr;
};

TEST_F(FieldDescriptionTest, WithoutFileEveryFieldDefinitionIsListed)
{
    // Without a description file, every field definition of the table is listed, qualified by the
    // dataset name, for example "Customers.ID".
    const auto entries = fielddescriptions::entriesFor(table, root.get());
    EXPECT_EQ(texts(entries), (QStringList{"Customers.ID", "Customers.NAME", "Customers.BALANCE", "Customers.JOINED"}));
    // Entries built from fields point back to the dataset they describe.
    EXPECT_EQ(entries[0].dataSet, table);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FieldDescriptionTest, HeadingsCaptionsAndAMissingCaption)
{
    // Traced against the expected list: "-Customers" is kept as a heading. "-x|Money" keeps only
    // its caption. "name|Customer name" becomes "Customer name|Customers.name" and keeps the
    // file's spelling. "ID|" has an empty caption, so it is reported and dropped. The line without
    // '|' is dropped silently. The second "name" line repeats the first caption. The "\r\n" after
    // Money leaves no stray carriage return.
    writeFdx("-Customers\n-x|Money\r\nname|Customer name\nID|\nignored line\nBALANCE|Balance\nname|Second caption\n");
    const auto entries = fielddescriptions::entriesFor(table, root.get());
    EXPECT_EQ(texts(entries), (QStringList{"-Customers", "Money", "Customer name|Customers.name", "Balance|Customers.BALANCE",
                                           "Customer name|Customers.name"}));
    // A heading entry carries no dataset, while a field entry carries the table.
    EXPECT_EQ(entries[0].dataSet, nullptr);
    EXPECT_EQ(entries[2].dataSet, table);
    // Only the empty-caption line produces a message, and the message names the file by its full
    // path.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Invalid Field [ID] in %1").arg(folder.filePath(QStringLiteral("Velmor.FDX")))});
}

TEST_F(FieldDescriptionTest, DatasetOfAnotherContainerIsQualifiedByItsOwner)
{
    // The dataset belongs to a separate component named DM rather than to root, which forces the
    // owner prefix.
    TComponent module;
    module.setName(QStringLiteral("DM"));
    auto* other = new TTable(&module);
    other->setName(QStringLiteral("T"));
    other->setDatabaseName(table->databaseName());
    other->setTableName(QStringLiteral("ORDERS"));
    // For a dataset outside root, each name is prefixed with the owner's name: "DM.T.ORDERNO".
    EXPECT_EQ(texts(fielddescriptions::entriesFor(other, root.get())),
              (QStringList{"DM.T.ORDERNO", "DM.T.CUSTID", "DM.T.AMOUNT"}));
}

TEST_F(FieldDescriptionTest, DatasetThatCannotDescribeItselfIsReported)
{
    // The table name matches no table, so the dataset cannot list its fields; entriesFor returns
    // nothing and reports a single message instead of throwing.
    table->setTableName(QStringLiteral("NOPE"));
    EXPECT_TRUE(fielddescriptions::entriesFor(table, root.get()).isEmpty());
    EXPECT_EQ(messages, QStringList{"Exception on init of dataset : Report"});
}

// This test uses the base fixture directly, so the program directory is set and cleared inside the
// test itself.
TEST_F(DataFixture, AliasesNameDriversAndLocalDatabases)
{
    programfiles::setProgramDirectory(folder.path());
    const QString sqlite = makeDatabase(Engine::Sqlite);
    QFile file(folder.filePath(QString::fromLatin1(aliasfile::kFileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has three sections, and their names become the database names in file order. A
    // Database value may hold '=' and ',', as the Odbc entry shows.
    file.write("[Demo]\nDatabase=test.sqlite\n[Files]\nDatabase=Csv\n[Odbc]\nDriver=ODBC\nDatabase=DRIVER={SQLite3},DATABASE=x\n");
    file.close();
    // Creates the CSV tables that the Files alias is shown below to open with three records.
    makeDatabase(Engine::Csv);
    EXPECT_EQ(localdatabases::databaseNames(), (QStringList{"Demo", "Files", "Odbc"}));
    // Aliases are found regardless of case: "odbc" finds the Odbc section.
    const auto odbc = aliasfile::find(QStringLiteral("odbc"));
    ASSERT_TRUE(odbc.has_value());
    // The Driver value "ODBC" comes back as the Qt driver name "QODBC".
    EXPECT_EQ(odbc->driver, QStringLiteral("QODBC"));
    EXPECT_EQ(odbc->database, QStringLiteral("DRIVER={SQLite3},DATABASE=x"));
    // Table names of an alias are also looked up regardless of case and come back as CUSTOMER,
    // EMPTY and ORDERS.
    EXPECT_EQ(localdatabases::tableNames(QStringLiteral("demo")), (QStringList{"CUSTOMER", "EMPTY", "ORDERS"}));
    TTable table;
    table.setName(QStringLiteral("T"));
    table.setDatabaseName(QStringLiteral("Files"));
    // The lower-case name still opens the orders table of the Files database.
    table.setTableName(QStringLiteral("orders"));
    table.open();
    EXPECT_EQ(table.recordCount(), 3);
    programfiles::setProgramDirectory(QString());
}

} // namespace
