// The ADO datasets read an ODBC statement's records a block at a time. Records past the
// first blocks, nulls in every column, texts longer than their column's declared width
// (characters outside the Basic Multilingual Plane take two UTF-16 units; SQLite does not
// hold a VARCHAR to its length), texts that begin with a byte order mark, long memos and
// binary values in the middle of a block, dates and times all arrive as they were written,
// in order, through a query and a table.
#include "new_engines_fixture.h"

#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/data_source.h"
#include "data/field.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace {

constexpr int kRecords = 1300; // more than two blocks, the last one part full

// The values of record `i`; a column is null where its own rhythm says so.
struct BlockRecord {
    std::optional<QString> name;
    std::optional<double> amount;
    std::optional<bool> active;
    std::optional<QDate> born;
    std::optional<QTime> starts;
    std::optional<QDateTime> stamp;
    std::optional<QString> notes;
    std::optional<QByteArray> photo;
};

template <typename T>
std::optional<T> unlessNull(bool null, T value)
{
    return null ? std::nullopt : std::optional<T>(std::move(value));
}

QString wideName(int i, bool overLongKept)
{
    // Ten characters of two UTF-16 units each: twice the column's declared width in units.
    QString name;
    for (int c = 0; c < 10; ++c)
        name += QString::fromUcs4(std::u32string(1, char32_t(0x1F600 + (i + c) % 50)).data(), 1);
    return overLongKept ? name + QStringLiteral(" and ") + QString(40, QChar(0x0416)) : name;
}

BlockRecord blockRecord(int i, bool sqlite)
{
    const QDate born = QDate(1990, 1, 1).addDays(i);
    const QTime starts = QTime(0, 0).addSecs((i * 137) % 86400);
    // A leading U+FEFF is a character of the value like any other, not a marker to drop.
    const QString plainName = (i % 5 == 1 ? QStringLiteral("\uFEFFN%1") : QStringLiteral("N%1")).arg(i);
    return {unlessNull(i % 7 == 3, i % 5 == 0 ? wideName(i, sqlite) : plainName),
            unlessNull(i % 11 == 4, i * 0.25),
            unlessNull(i % 13 == 5, i % 2 == 0),
            unlessNull(i % 17 == 6, born),
            unlessNull(i % 19 == 7, starts),
            unlessNull(i % 23 == 8, QDateTime(born, starts)),
            unlessNull(i % 29 == 9, i % 100 == 1 ? QString(3000 + i, QChar(0x0416)) : QStringLiteral("note %1").arg(i)),
            unlessNull(i % 31 == 10, i % 200 == 2 ? QByteArray(5000 + i, char(i % 256)) : QByteArray(3, char(i % 256)))};
}

class OdbcBlocks : public NewEngineTest {
protected:
    bool sqlite() const { return engine() == serverengines::Engine::OdbcSqlite; }

    void fillBlocks()
    {
        const serverengines::ColumnTypes& types = serverengines::columnTypes(engine());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("fill-blocks"));
        db.setDatabaseName(odbcConnectionString());
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE BLOCKS (ID INTEGER NOT NULL PRIMARY KEY, NAME "
                                                  "VARCHAR(10), AMOUNT %1, ACTIVE %2, BORN %3, STARTS %4, STAMP %5, "
                                                  "NOTES %6, PHOTO %7)")
                                       .arg(QLatin1String(types.floating), QLatin1String(types.boolean),
                                            QLatin1String(types.date), QLatin1String(types.time),
                                            QLatin1String(types.timestamp), QLatin1String(types.memo),
                                            QLatin1String(types.blob))))
                << query.lastError().text().toStdString();
            ASSERT_TRUE(db.transaction());
            query.prepare(QStringLiteral("INSERT INTO BLOCKS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < kRecords; ++i) {
                const BlockRecord r = blockRecord(i, sqlite());
                const auto bind = [&query](int at, const auto& value, QMetaType type) {
                    query.bindValue(at, value ? QVariant::fromValue(*value) : QVariant(type));
                };
                query.bindValue(0, i);
                bind(1, r.name, QMetaType::fromType<QString>());
                bind(2, r.amount, QMetaType::fromType<double>());
                bind(3, r.active, QMetaType::fromType<bool>());
                bind(4, r.born, QMetaType::fromType<QDate>());
                bind(5, r.starts, QMetaType::fromType<QTime>());
                bind(6, r.stamp, QMetaType::fromType<QDateTime>());
                bind(7, r.notes, QMetaType::fromType<QString>());
                bind(8, r.photo, QMetaType::fromType<QByteArray>());
                ASSERT_TRUE(query.exec()) << i << ": " << query.lastError().text().toStdString();
            }
            ASSERT_TRUE(db.commit());
        }
        db.close();
        db = {};
        QSqlDatabase::removeDatabase(QStringLiteral("fill-blocks"));
    }

    // Walks the dataset from its first record and checks every value of every record.
    void expectEveryRecord(TDataSet& dataSet)
    {
        dataSet.open();
        const auto field = [&dataSet](const char* name) { return dataSet.fieldByName(QString::fromLatin1(name)); };
        int i = 0;
        for (; !dataSet.eof() && i < kRecords; ++i, dataSet.next()) {
            SCOPED_TRACE(i);
            const BlockRecord r = blockRecord(i, sqlite());
            ASSERT_EQ(field("ID")->asInteger(), i);
            expectValue(field("NAME"), r.name, [](const TField* f) { return f->asString(); });
            expectValue(field("AMOUNT"), r.amount, [](const TField* f) { return f->asFloat(); });
            expectValue(field("ACTIVE"), r.active, [](const TField* f) { return f->asBoolean(); });
            expectValue(field("BORN"), r.born, [](const TField* f) { return f->value().toDate(); });
            expectValue(field("STARTS"), r.starts, [](const TField* f) { return f->value().toTime(); });
            expectValue(field("STAMP"), r.stamp, [](const TField* f) { return f->asDateTime(); });
            expectValue(field("NOTES"), r.notes, [](const TField* f) { return f->asString(); });
            expectValue(field("PHOTO"), r.photo, [](const TField* f) { return f->value().toByteArray(); });
        }
        EXPECT_EQ(i, kRecords);
        EXPECT_TRUE(dataSet.eof());
    }

    template <typename T, typename Read>
    static void expectValue(const TField* field, const std::optional<T>& expected, Read read)
    {
        SCOPED_TRACE(field->fieldName().toStdString());
        EXPECT_EQ(field->isNull(), !expected.has_value()) << "read " << field->asString().toStdString();
        if (expected) {
            EXPECT_EQ(read(field), *expected);
        }
    }
};

TEST_P(OdbcBlocks, EveryRecordOfSeveralBlocksArrivesWholeThroughAQueryAndATable)
{
    ASSERT_NO_FATAL_FAILURE(fillBlocks());
    {
        SCOPED_TRACE("TADOQuery");
        expectEveryRecord(*adoQuery(QStringLiteral("Blocks"), QStringLiteral("SELECT * FROM BLOCKS ORDER BY ID")));
    }
    {
        SCOPED_TRACE("TADOTable");
        expectEveryRecord(*adoTable(QStringLiteral("BlocksTable"), QStringLiteral("BLOCKS"), QStringLiteral("ID")));
    }
}

TEST_P(OdbcBlocks, MovingBackAndReopeningReadsTheSameRecords)
{
    ASSERT_NO_FATAL_FAILURE(fillBlocks());
    TADOQuery* query = adoQuery(QStringLiteral("Blocks"), QStringLiteral("SELECT * FROM BLOCKS ORDER BY ID"));
    query->open();
    query->last();
    EXPECT_EQ(query->fieldByName(u"ID")->asInteger(), kRecords - 1);
    for (int i = 0; i < 600; ++i)
        query->prior();
    EXPECT_EQ(query->fieldByName(u"ID")->asInteger(), kRecords - 601);
    EXPECT_EQ(query->fieldByName(u"NAME")->asString(), *blockRecord(kRecords - 601, sqlite()).name);
    query->close();
    expectEveryRecord(*query);
}

INSTANTIATE_TEST_SUITE_P(Engines, OdbcBlocks,
                         ::testing::Values(serverengines::Engine::OdbcSqlite, serverengines::Engine::OdbcPostgres),
                         engineCaseName);

// SQLite keeps whatever a record is given, whatever the column's type: a text in an
// integer column and a text longer than its VARCHAR stand among ordinary records.
class OdbcLooseValues : public NewEngineTest {};

TEST_P(OdbcLooseValues, AValueOfAnotherKindLeavesTheOtherRecordsAsTheyAre)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("fill-loose"));
    db.setDatabaseName(odbcConnectionString());
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE LOOSE (ID INTEGER PRIMARY KEY, QTY INTEGER, NAME VARCHAR(4))")));
        ASSERT_TRUE(query.exec(QStringLiteral(
            "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < 599) "
            "INSERT INTO LOOSE SELECT I, CASE WHEN I = 300 THEN 'many' ELSE I * 2 END, "
            "CASE WHEN I = 301 THEN 'a name far wider than four' ELSE 'n' || (I % 100) END FROM N")))
            << query.lastError().text().toStdString();
    }
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("fill-loose"));

    TADOQuery* query = adoQuery(QStringLiteral("Loose"), QStringLiteral("SELECT ID, QTY, NAME FROM LOOSE ORDER BY ID"));
    query->open();
    int i = 0;
    for (; !query->eof(); query->next(), ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(query->fieldByName(u"ID")->asInteger(), i);
        if (i != 300) {
            EXPECT_EQ(query->fieldByName(u"QTY")->asInteger(), i * 2);
        } else {
            // "many" is no integer: the field shows no value rather than one made up.
            EXPECT_TRUE(query->fieldByName(u"QTY")->isNull()) << query->fieldByName(u"QTY")->asString().toStdString();
        }
        EXPECT_EQ(query->fieldByName(u"NAME")->asString(),
                  i == 301 ? QStringLiteral("a name far wider than four") : QStringLiteral("n%1").arg(i % 100));
    }
    EXPECT_EQ(i, 600);
}

INSTANTIATE_TEST_SUITE_P(Engines, OdbcLooseValues, ::testing::Values(serverengines::Engine::OdbcSqlite), engineCaseName);

} // namespace
