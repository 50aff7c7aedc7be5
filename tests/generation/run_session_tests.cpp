// The run session: parameters from outside converted by their types, datasets opened
// for the run and closed after it, and the designing state left and restored.
#include "generation_fixture.h"

#include "core/error.h"
#include "data/params.h"
#include "engine/generation/rp_run_session.h"

namespace {

class RunSession : public GenerationTest {
protected:
    void SetUp() override
    {
        createOrders({{1, "Berlin", "A", 10.0}, {2, "Paris", "C", 7.0}});
        // The query has FIRST and CITY parameters, so the tests can set one from outside and check
        // that the other keeps its value.
        query = ordersQuery(QStringLiteral("SELECT * FROM ORDERS WHERE ID >= :FIRST AND CITY <> :CITY"));
        query->params()->findParam(u"FIRST")->setDataType(TFieldType::ftInteger);
        query->params()->findParam(u"CITY")->setDataType(TFieldType::ftString);
        // Rome stands for a parameter that no outside value names, whose own value must survive.
        query->params()->findParam(u"CITY")->setValue(QStringLiteral("Rome"));
    }
    TQuery* query = nullptr;
};

} // namespace

TEST_F(RunSession, ParametersAreConvertedByTypeAndUnnamedOnesKeepTheirValues)
{
    TRpRunSession session(*report);
    // Names match whatever their case, as the lower-case first shows. The text "2" becomes the
    // integer 2, because FIRST is typed ftInteger. The returned list names parameters that no
    // dataset has, and it is empty here.
    EXPECT_EQ(session.setParameters({{QStringLiteral("first"), QStringLiteral("2")}}), QStringList{});
    EXPECT_EQ(query->params()->findParam(u"FIRST")->value(), QVariant(2));
    EXPECT_EQ(query->params()->findParam(u"CITY")->value().toString(), QStringLiteral("Rome"));
    EXPECT_EQ(session.setParameters({{QStringLiteral("REGION"), QStringLiteral("x")}}), QStringList{"REGION"});
    // Text that cannot convert to the parameter's type raises EVelError.
    EXPECT_THROW(session.setParameters({{QStringLiteral("FIRST"), QStringLiteral("two")}}), EVelError);
}

TEST_F(RunSession, DatasetsOpenForTheRunAndCloseAfterwardsWithTheDesigningStateBack)
{
    report->setDesigning(true);
    query->setDesigning(true);
    {
        TRpRunSession session(*report);
        session.setParameters({{QStringLiteral("FIRST"), QStringLiteral("1")}});
        session.openDataSets();
        EXPECT_TRUE(query->active());
        EXPECT_FALSE(report->isDesigning());
        EXPECT_FALSE(query->isDesigning());
        EXPECT_EQ(session.dataSets(), QList<TDataSet*>{query});
    }
    EXPECT_FALSE(query->active());
    EXPECT_TRUE(report->isDesigning());
    EXPECT_TRUE(query->isDesigning());
}

TEST_F(RunSession, ADatasetThatCannotOpenRaisesItsMessage)
{
    query->sql()->setText(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    TRpRunSession session(*report);
    try {
        session.openDataSets();
        FAIL() << "no error";
    } catch (const EVelError& error) {
        // The database's message, naming the missing table, reaches the caller.
        EXPECT_TRUE(error.message().contains(QLatin1String("NO_SUCH_TABLE"))) << error.message().toStdString();
    }
}

TEST_F(RunSession, BooleanValuesAreTrueOrFalseWordsAndAnyOtherIsRefused)
{
    TQuery* flagged = ordersQuery(QStringLiteral("SELECT * FROM ORDERS WHERE :FLAG = 1"));
    // A second query in the report, also holding a parameter named FLAG.
    flagged->setNameUnchecked(QStringLiteral("Flagged"));
    TParam* flag = flagged->params()->findParam(u"FLAG");
    flag->setDataType(TFieldType::ftBoolean);
    TRpRunSession session(*report);
    const QList<std::pair<const char*, bool>> words = {{"true", true}, {"Yes", true}, {"1", true},
                                                       {"FALSE", false}, {"no", false}, {"0", false}};
    // Words are matched whatever their case, and 1 and 0 count as well.
    for (const auto& [word, value] : words) {
        session.setParameters({{QStringLiteral("FLAG"), QString::fromLatin1(word)}});
        EXPECT_EQ(flag->value(), QVariant(value)) << word;
    }
    // Any other word is refused, including "2" and "on".
    for (const char* word : {"maybe", "2", "on"})
        EXPECT_THROW(session.setParameters({{QStringLiteral("FLAG"), QString::fromLatin1(word)}}), EVelError) << word;
}
