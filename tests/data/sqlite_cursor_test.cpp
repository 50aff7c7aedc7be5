// SQLite databases are read through SQLite's own API; these tests hold that path to the
// Qt SQL one: the same column names and types, the same values of the same types for
// every pairing of declared type and stored value, the same bound parameters, and errors
// with SQLite's message.
#include "core/error.h"
#include "data/sql/sql_cursor.h"
#include "data/sql/sqlite_cursor.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Definitions plus every value of every record laid out record after record: with n columns, value
// i belongs to record i / n and column i % n.
struct Records {
    TFieldDefs defs;
    std::vector<QVariant> values;
};

// Each fetch adds one record's values to the vector and returns false once no record is left, so
// the loop body is empty.
Records readAll(TRecordCursor& cursor)
{
    Records records{cursor.fieldDefs(), {}};
    while (cursor.fetch(records.values)) {
    }
    return records;
}

// Gives the type name and the value as text, for example "int(7)". A QVariant with no type has a
// null typeName, which is printed as "null".
QString describe(const QVariant& value)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(value.typeName() ? value.typeName() : "null"),
                                        value.toString());
}

class SqliteCursorTest : public ::testing::Test {
protected:
    // The handle lives in an inner block so that only the named connection, not a local
    // QSqlDatabase, outlives SetUp.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
            db.setDatabaseName(folder.filePath(QStringLiteral("mixed.sqlite")));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        // Every declared type meets values of every storage class, as files written by
        // other programs hold them.
        run("CREATE TABLE T (I INTEGER, S VARCHAR(20), F FLOAT, B BOOLEAN, D DATE, DT DATETIME, TM TIME, "
            "C CURRENCY, N DECIMAL(10,2), BL BLOB, M MEMO, W WORD, X, \"a.b\" TEXT)");
        // The first record stores each value in the storage class its declared type suggests.
        run("INSERT INTO T VALUES (1, 'one', 1.5, 1, '2020-01-02', '2020-01-02 10:11:12.345', '10:11:12', "
            "2.25, 3.14, x'00ff', 'memo', 7, 'x', 'dot')");
        // A record of nulls in every column.
        run("INSERT INTO T VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL)");
        // Storage classes swapped against the declarations: text in INTEGER, an integer in
        // VARCHAR, an impossible date, a datetime in TIME.
        run("INSERT INTO T VALUES ('abc', 42, '1.5', 'yes', '2020-02-30', '2020-01-02', '2020-01-02 10:11:12', "
            "1, '3.14', 'text', 12, '65535', 2.5, x'41')");
        // Blobs, an empty blob, reals and words in columns declared for dates, times and money.
        run("INSERT INTO T VALUES ('12.7', 1.5, 'x', 'n', '2020-01-02 10:00', 2458850.5, 'noon', 'x', 7, x'', "
            "x'4142', -1, x'00', 3)");
        // Text, blob and real values mixed across columns, with a date written with slashes and a
        // NULL in DECIMAL.
        run("INSERT INTO T VALUES (3.6, x'414243', 7, 0.0, '2020/01/02', 'bad', 36000.5, 1.25, NULL, 5, 2.5, "
            "'12.9', NULL, '')");
        // An integer too large to hold exactly in a double, negative zero, empty strings and a
        // non-ASCII character.
        run("INSERT INTO T VALUES (-9007199254740993, '', -0.0, 2, 2458850.5, '2020-01-02T10:11:12', '', '', '', "
            "'', '', 'w', '', 'ü')");
    }

    // Drops the named connection so that the next test's SetUp can add it again under the same
    // name.
    void TearDown() override { QSqlDatabase::removeDatabase(kConnection); }

    // The false argument leaves the connection as it is rather than opening it.
    static QSqlDatabase database() { return QSqlDatabase::database(kConnection, false); }

    void run(const char* statement)
    {
        QSqlQuery query(database());
        ASSERT_TRUE(query.exec(QString::fromUtf8(statement))) << query.lastError().text().toStdString();
    }

    // Reads the statement both ways and compares definitions and values.
    void expectSameRecords(const QString& statement, const QVariantList& values = {})
    {
        SCOPED_TRACE(statement.toStdString());
        // Both cursors read the same open connection. The direct one takes the sqlite3 handle
        // behind it from connectionOf.
        TSqlCursor qt(database(), statement, values);
        TSqliteCursor direct(sqlitecursors::connectionOf(database()), statement, values);
        const Records expected = readAll(qt);
        const Records actual = readAll(direct);
        // ASSERT rather than EXPECT, so the loop below never indexes past the shorter list.
        ASSERT_EQ(actual.defs.size(), expected.defs.size());
        for (qsizetype i = 0; i < expected.defs.size(); ++i) {
            EXPECT_EQ(actual.defs[i].name.toStdString(), expected.defs[i].name.toStdString());
            EXPECT_EQ(actual.defs[i].dataType, expected.defs[i].dataType) << expected.defs[i].name.toStdString();
            EXPECT_EQ(actual.defs[i].size, expected.defs[i].size);
            EXPECT_EQ(actual.defs[i].precision, expected.defs[i].precision);
            EXPECT_EQ(actual.defs[i].required, expected.defs[i].required);
        }
        ASSERT_EQ(actual.values.size(), expected.values.size());
        const size_t columns = size_t(expected.defs.size());
        for (size_t i = 0; i < expected.values.size(); ++i) {
            const QVariant& want = expected.values[i];
            const QVariant& got = actual.values[i];
            // QVariant equality alone can treat two numeric types as equal. The null and metaType
            // checks make an int against a qlonglong, or a null against an empty string, count as
            // a difference.
            const bool same = want.isNull() == got.isNull() && want.metaType() == got.metaType() && want == got;
            // Names the record and the column of the mismatch and shows both values with their
            // types.
            EXPECT_TRUE(same) << "record " << i / columns << " column "
                              << expected.defs[qsizetype(i % columns)].name.toStdString() << ": Qt "
                              << describe(want).toStdString() << ", SQLite " << describe(got).toStdString();
        }
    }

    // Returns the EVelError message thrown by open, or "(no error)" if nothing is thrown, so a
    // missing error shows up as a string mismatch.
    static QString errorOf(const std::function<void()>& open)
    {
        try {
            open();
        } catch (const EVelError& error) {
            return error.message();
        }
        return QStringLiteral("(no error)");
    }

    static constexpr const char* kConnection = "sqlite-cursor-test";
    QTemporaryDir folder;
};

TEST_F(SqliteCursorTest, EveryDeclaredTypeMeetsEveryStoredValueAsThroughQt)
{
    // The second order puts a different record first, which matters where a type is taken from the
    // first record.
    expectSameRecords(QStringLiteral("SELECT * FROM T"));
    expectSameRecords(QStringLiteral("SELECT * FROM T ORDER BY S DESC"));
}

TEST_F(SqliteCursorTest, ColumnsWithoutDeclaredTypeTakeTheFirstRecordsType)
{
    const QStringList statements = {
        QStringLiteral("SELECT 1 + 1 AS TWO, 'a' || 'b', 2.5, NULL, x'01', I AS \"q.r\", T.S, COUNT(*) OVER () FROM T"),
        QStringLiteral("SELECT X, UPPER(S) FROM T"),
        QStringLiteral("SELECT X, UPPER(S) FROM T ORDER BY X DESC"),
        QStringLiteral("SELECT MAX(I), SUM(F), AVG(N) FROM T"),
        QStringLiteral("SELECT * FROM T WHERE 0"),
        QStringLiteral("SELECT 1 AS ONE, 'x' AS TEXT WHERE 0"),
        QStringLiteral("SELECT t1.I, t2.S FROM T t1 JOIN T t2 ON t1.I = t2.I"),
        QStringLiteral("PRAGMA table_info(T)"),
    };
    for (const QString& statement : statements)
        expectSameRecords(statement);
}

TEST_F(SqliteCursorTest, ParametersAreBoundAsThroughQt)
{
    // Null against empty strings and byte arrays, integers outside the int range, unsigned values,
    // invalid dates and times, and null QVariants that still carry a type.
    const QVariantList values = {
        QStringLiteral("text"),
        QString(),
        QStringLiteral(""),
        qint64(-9007199254740993),
        int(7),
        uint(4000000000u),
        qulonglong(18000000000000000000ull),
        true,
        false,
        2.5,
        QDate(2020, 1, 2),
        QDate(),
        QDateTime(QDate(2020, 1, 2), QTime(10, 11, 12, 345)),
        QDateTime(),
        QTime(10, 11, 12, 5),
        QTime(),
        QByteArray("\x00\x01", 2),
        QByteArray(),
        QVariant(),
        QVariant(QMetaType::fromType<int>()),
        QVariant(QMetaType::fromType<QString>()),
        short(-3),
    };
    for (const QVariant& value : values) {
        SCOPED_TRACE(describe(value).toStdString());
        // Each value is bound twice, so the comparison covers both the value read back and the
        // storage class SQLite gave it.
        expectSameRecords(QStringLiteral("SELECT ? AS V, typeof(?) AS T"), {value, value});
    }
    // Several parameters are bound by position in the order listed.
    expectSameRecords(QStringLiteral("SELECT * FROM T WHERE S = ? OR D = ? OR I = ?"),
                      {QStringLiteral("one"), QDate(2020, 1, 2), qint64(-9007199254740993)});
}

TEST_F(SqliteCursorTest, ErrorsCarrySqlitesMessage)
{
    struct Case {
        const char* statement;
        QVariantList values;
        const char* message;
    };
    // Preparing errors, a second statement, too few or too many values, an error raised while
    // running, and a statement that yields no records.
    const Case cases[] = {
        {"SELEC * FROM T", {}, "near \"SELEC\": syntax error"},
        {"SELECT * FROM NOPE", {}, "no such table: NOPE"},
        {"SELECT NOPE FROM T", {}, "no such column: NOPE"},
        {"SELECT 1; SELECT 2", {}, "Unable to execute multiple statements at a time"},
        {"SELECT * FROM T WHERE I = ?", {}, "Parameter count mismatch"},
        {"SELECT 1", {1}, "Parameter count mismatch"},
        {"SELECT abs(-9223372036854775807 - 1)", {}, "integer overflow"},
        {"DELETE FROM T", {}, "The statement returns no records"},
    };
    for (const Case& c : cases) {
        const QString statement = QString::fromUtf8(c.statement);
        // Only constructing the cursor is needed; the exception comes from the constructor.
        EXPECT_EQ(errorOf([&] { TSqliteCursor(sqlitecursors::connectionOf(database()), statement, c.values); }),
                  QString::fromUtf8(c.message))
            << c.statement;
    }
    // A statement that selects nothing is refused before it changes anything.
    QSqlQuery count(database());
    // All six records inserted in SetUp remain, so the DELETE case removed nothing.
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM T")) && count.next());
    EXPECT_EQ(count.value(0).toInt(), 6);
}

TEST_F(SqliteCursorTest, OnlySqliteDatabasesAreReadThroughSqlite)
{
    EXPECT_NE(sqlitecursors::connectionOf(database()), nullptr);
    // For an open SQLite connection, sqlcursors::open chooses the SQLite cursor.
    auto cursor = sqlcursors::open(database(), QStringLiteral("SELECT 1"), {});
    EXPECT_NE(dynamic_cast<TSqliteCursor*>(cursor.get()), nullptr);
    {
        // This connection is never opened, so it has no sqlite3 handle to share. The block ends
        // the handle before removeDatabase.
        QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sqlite-closed"));
        EXPECT_EQ(sqlitecursors::connectionOf(closed), nullptr);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sqlite-closed"));
}

} // namespace
