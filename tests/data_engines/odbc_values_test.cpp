// Values read through the ODBC engines arrive whole: texts longer than one read of the
// driver, in any script, binary values longer than one piece, and nulls of each.
#include "new_engines_fixture.h"

#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/data_source.h"
#include "data/field.h"

namespace {

class OdbcValues : public NewEngineTest {};

TEST_P(OdbcValues, LongTextsAndBinaryValuesArriveWholeAndNullsStayNull)
{
    if (!servesAdo())
        GTEST_SKIP() << "ADO reaches only the ODBC engines";
    const bool sqlite = engine() == serverengines::Engine::OdbcSqlite;
    // 3000 characters outside Latin-1 and 10,000 bytes, made by the engine itself.
    const QString text = QString(3000, QChar(0x0416));
    const QByteArray bytes(10000, sqlite ? char(0) : char(0xAB));
    const QString sql = sqlite ? QStringLiteral("SELECT replace(hex(zeroblob(3000)), '00', char(1046)) AS LONGTEXT, "
                                                "CAST(replace(hex(zeroblob(10000)), '00', 'AB') AS TEXT) AS HEXED, "
                                                "zeroblob(10000) AS BYTES, "
                                                "NULL AS NOVALUE")
                               : QStringLiteral("SELECT repeat(chr(1046), 3000) AS LONGTEXT, repeat('AB', 10000) AS HEXED, "
                                                "decode(repeat('ab', 10000), 'hex') AS BYTES, "
                                                "CAST(NULL AS TEXT) AS NOVALUE");
    TADOQuery* query = adoQuery(QStringLiteral("Values"), sql);
    query->open();
    EXPECT_EQ(query->fieldByName(u"LONGTEXT")->asString(), text);
    EXPECT_EQ(query->fieldByName(u"HEXED")->asString(), QString(QStringLiteral("AB")).repeated(10000));
    EXPECT_EQ(query->fieldByName(u"BYTES")->value().toByteArray(), bytes);
    EXPECT_TRUE(query->fieldByName(u"NOVALUE")->isNull());
}

INSTANTIATE_FOR_NEW_ENGINES(OdbcValues);

} // namespace
