// A saved query keeps its parameters: types, parameter types and values go through the
// binary and the text form of the component stream as the "ParamData" collection, and a
// loaded query selects the same records with them.
#include "data_fixture.h"

#include "core/stream/component_stream.h"
#include "core/stream/form_conversion.h"
#include "core/strings.h"
#include "data/data_classes.h"
#include "data/field.h"
#include "data/params.h"
#include "data/local/query.h"

#include <QDateTime>

namespace {

// Checks that query parameters survive the component stream in both the binary and the text form.
// SetUp registers the storable classes so that readRoot can create a TQuery from a stream.
// addQuery names every query Q1 on a fresh SQLite database. readBack reads a stream into a new
// root kept in copies, because the query it returns is owned by that root and must outlive the
// call; it returns null when no Q1 is found.
class ParamStreaming : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        dataclasses::registerStorableClasses();
    }

    TQuery* addQuery(TComponent* owner, const QString& sql)
    {
        auto* query = new TQuery(owner);
        query->setName(QStringLiteral("Q1"));
        query->setDatabaseName(makeDatabase(Engine::Sqlite));
        query->sql()->setText(sql);
        return query;
    }

    // The query of a document read from `binary` into a fresh root.
    TQuery* readBack(const QByteArray& binary)
    {
        // The unique_ptr keeps each read root alive until the fixture is destroyed.
        copies.push_back(std::make_unique<TComponent>());
        componentstream::readRoot(binary, copies.back().get());
        return qobject_cast<TQuery*>(copies.back()->findComponent(u"Q1"));
    }

    std::vector<std::unique_ptr<TComponent>> copies;
};

TEST_F(ParamStreaming, TypesAndValuesSurviveTheBinaryAndTheTextForm)
{
    TQuery* query = addQuery(root.get(), QStringLiteral("SELECT NAME FROM CUSTOMER WHERE ID >= :LOW AND JOINED < :BEFORE "
                                                        "AND NAME <> :WHO AND (BALANCE IS NULL OR BALANCE < :LIMIT) AND :FLAG"));
    // In statement order the five parameters are LOW, BEFORE, WHO, LIMIT and FLAG. The loop below
    // compares them by index, so that order is what is checked.
    TParams* params = query->params();
    params->paramByName(u"LOW")->setDataType(TFieldType::ftInteger);
    params->paramByName(u"LOW")->setValue(qint64(2));
    params->paramByName(u"BEFORE")->setDataType(TFieldType::ftDate);
    params->paramByName(u"BEFORE")->setValue(QDate(2021, 12, 31));
    params->paramByName(u"WHO")->setDataType(TFieldType::ftString);
    // WHO gets a type and a parameter type but no value, so it stays unbound; LIMIT and FLAG get
    // values without a type.
    params->paramByName(u"WHO")->setParamType(TParamType::ptInputOutput);
    params->paramByName(u"LIMIT")->setValue(99.5);
    params->paramByName(u"FLAG")->setValue(true);

    const QByteArray binary = componentstream::writeRoot(root.get());
    const QByteArray text = formconversion::binaryToText(binary);
    EXPECT_TRUE(text.contains("ParamData = <")) << text.toStdString();
    // The parameters appear in the text form as a collection, with their types written by name.
    EXPECT_TRUE(text.contains("DataType = ftDate")) << text.toStdString();

    // Each pass reads one stream: the original binary, or the binary rebuilt from the text.
    for (const QByteArray& stream : {binary, formconversion::textToBinary(text)}) {
        TQuery* read = readBack(stream);
        ASSERT_TRUE(read);
        const TParams* readParams = read->params();
        ASSERT_EQ(readParams->count(), 5);
        for (int i = 0; i < params->count(); ++i) {
            const TParam* want = params->param(i);
            const TParam* got = readParams->param(i);
            SCOPED_TRACE(want->name().toStdString());
            EXPECT_EQ(got->name(), want->name());
            EXPECT_EQ(got->dataType(), want->dataType());
            EXPECT_EQ(got->paramType(), want->paramType());
            EXPECT_EQ(got->bound(), want->bound());
            // Comparing the meta type checks that the stored value keeps its kind, so qint64 stays
            // qint64, rather than only comparing equal.
            EXPECT_EQ(got->value().metaType(), want->value().metaType());
            EXPECT_EQ(got->value(), want->value());
        }
        // The unbound name gives NULL, so nothing matches "NAME <> NULL"; bound alone
        // the values select Bob.
        read->params()->paramByName(u"WHO")->setValue(QStringLiteral("Ann"));
        // Traced: ID >= 2 keeps Bob and Cy. Cy's JOINED is null, so "JOINED < :BEFORE" is not true
        // for Cy. Bob's null BALANCE passes the IS NULL branch, so only Bob remains.
        read->open();
        ASSERT_FALSE(read->eof());
        EXPECT_EQ(read->fieldByName(u"NAME")->asString(), QStringLiteral("Bob"));
        read->next();
        EXPECT_TRUE(read->eof());
    }
}

TEST_F(ParamStreaming, StoredTypeAndValueWinOverWhatTheStatementTeaches)
{
    // Written by hand: the parameter data before the statement, with a name the statement
    // does not use (dropped) and an item without a name (skipped); a statement parameter
    // without stored data stays unknown.
    TComponent source;
    source.setName(QStringLiteral("Report"));
    addQuery(&source, QStringLiteral("SELECT * FROM CUSTOMER WHERE ID = :ID OR NAME = :NAME"));
    // The text form of a query with two parameters, ID and NAME.
    const QByteArray text = formconversion::binaryToText(componentstream::writeRoot(&source));
    QByteArray edited = text;
    const qsizetype written = edited.indexOf("    ParamData = <");
    ASSERT_GE(written, 0) << text.toStdString();
    // Removes the written ParamData block up to and including its "end>\r\n" line, which is 6
    // bytes long.
    edited.remove(written, edited.indexOf("end>\r\n", written) + 6 - written);
    // There are three items: a float 3 under the lower-case name 'id', a name the statement lacks,
    // and an item without a name.
    const QByteArray paramData = "    ParamData = <\r\n"
                                 "      item\r\n"
                                 "        DataType = ftFloat\r\n"
                                 "        Name = 'id'\r\n"
                                 "        ParamType = ptInput\r\n"
                                 "        Value = 3.000000000000000000\r\n"
                                 "      end\r\n"
                                 "      item\r\n"
                                 "        DataType = ftString\r\n"
                                 "        Name = 'OLD'\r\n"
                                 "        ParamType = ptInput\r\n"
                                 "      end\r\n"
                                 "      item\r\n"
                                 "        DataType = ftString\r\n"
                                 "      end>\r\n";
    // Inserting the block before SQL.Strings makes the reader meet the parameter data before the
    // statement.
    const qsizetype sql = edited.indexOf("    SQL.Strings");
    ASSERT_GE(sql, 0) << text.toStdString();
    edited.insert(sql, paramData);

    TQuery* read = readBack(formconversion::textToBinary(edited));
    ASSERT_TRUE(read);
    const TParams* params = read->params();
    // 'OLD' is dropped and the nameless item is skipped. 'id' attaches to ID, and the name comes
    // from the statement.
    ASSERT_EQ(params->count(), 2);
    EXPECT_EQ(params->param(0)->name(), QStringLiteral("ID"));
    EXPECT_EQ(params->param(0)->dataType(), TFieldType::ftFloat);
    EXPECT_EQ(params->param(0)->value(), QVariant(3.0));
    EXPECT_TRUE(params->param(0)->bound());
    EXPECT_EQ(params->param(1)->name(), QStringLiteral("NAME"));
    EXPECT_EQ(params->param(1)->dataType(), TFieldType::ftUnknown);
    EXPECT_FALSE(params->param(1)->bound());
    // ID = 3 selects Cy, while NAME = :NAME, being unbound, matches nothing.
    read->open();
    ASSERT_FALSE(read->eof());
    EXPECT_EQ(read->fieldByName(u"NAME")->asString(), QStringLiteral("Cy"));
}

TEST_F(ParamStreaming, AQueryWithoutParametersStoresNoParameterData)
{
    addQuery(root.get(), QStringLiteral("SELECT * FROM CUSTOMER"));
    // With no parameters, the text form has no ParamData entry at all.
    EXPECT_FALSE(formconversion::binaryToText(componentstream::writeRoot(root.get())).contains("ParamData"));
}

} // namespace
