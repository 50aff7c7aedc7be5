// The parameter prompt driver: the Tag bit that asks for it, the lines of every engine's
// parameters in component order through linked datamodules, and the answering prompt
// that fills the named parameters and leaves the others as they were.
#include "core/component.h"
#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/plugins/ask_parameters.h"
#include "data/client/client_dataset.h"
#include "data/data_source.h"
#include "data/data_notices.h"
#include "data/dataset_activation.h"
#include "data/plugins/dataset_info.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data/firebird/ib_dataset.h"
#include "data/plugins/param_info.h"
#include "data/odbc/parameters.h"
#include "data/params.h"
#include "data/local/query.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// A component standing for a datamodule link: it names the container it links to.
class FakeLink : public TComponent {
public:
    // target is the container that the installed resolver returns for this link.
    FakeLink(TComponent* owner, TComponent* target) : TComponent(owner), target(target) {}
    TComponent* target;
};

class AskParameters : public ::testing::Test {
protected:
    // Engines are registered, links resolve through FakeLink, error messages go to shown, and the
    // report carries the Tag bit that asks for parameters.
    void SetUp() override
    {
        dataengines::registerEngines();
        // Any component that is not a FakeLink resolves to null, so only these links are followed.
        datasetactivation::setLinkedContainerResolver([](TComponent* component) -> TComponent* {
            auto* link = dynamic_cast<FakeLink*>(component);
            return link ? link->target : nullptr;
        });
        datanotices::setExceptionDisplay([this](const QString& message) { shown.append(message); });
        report.setName(QStringLiteral("Report"));
        report.setTag(paramprompt::kAskParametersTag);
        dataModule.setName(QStringLiteral("DM"));
    }
    // Puts every global hook back, so no prompt, answers or resolver carries into the next test.
    void TearDown() override
    {
        paramprompt::setPrompt({});
        paramprompt::setAnswers({});
        datasetactivation::setLinkedContainerResolver({});
        datanotices::setExceptionDisplay({});
        dsinfo::release();
    }

    // Which lines the prompt got, as "heading" or "name", in order.
    QStringList promptedLines()
    {
        QStringList seen;
        // The prompt writes each heading as "[caption]" and each parameter as its caption, then
        // returns true as if the window were accepted.
        paramprompt::setPrompt([&seen](TVelParamInfoList& lines) {
            for (TVelParamInfo* line : lines.lines())
                seen.append(line->isHeading() ? QStringLiteral("[%1]").arg(line->caption()) : line->caption());
            return true;
        });
        // The run must succeed, or the lines it saw are not worth comparing.
        EXPECT_TRUE(paramprompt::AskParameters(&report));
        return seen;
    }

    TComponent report;
    TComponent dataModule;
    QStringList shown;
};

// The link sits between the ADO query and the client dataset, so the datamodule's IB query is
// listed in that place. UNTYPED has no type and MASTERID no value, so neither is listed.
TEST_F(AskParameters, LinesComeFromEveryEngineInComponentOrderThroughLinkedDatamodules)
{
    auto* ado = new TADOQuery(&report);
    ado->setName(QStringLiteral("AdoOrders"));
    ado->sql()->setText(QStringLiteral("SELECT * FROM T WHERE A = :FROMDATE AND B = :UNTYPED"));
    // Giving FROMDATE a type is what makes ADO list it.
    ado->parameters()->findParam(u"FROMDATE")->setDataType(TFieldType::ftDate);
    new FakeLink(&report, &dataModule);
    auto* ib = new TIBQuery(&dataModule);
    ib->setName(QStringLiteral("IbCustomers"));
    ib->sql()->setText(QStringLiteral("SELECT * FROM C WHERE CITY = :CITY AND ID = :MASTERID"));
    ib->params()->findParam(u"CITY")->setValue(QStringLiteral("Oslo"));
    auto* client = new TClientDataSet(&report);
    client->setName(QStringLiteral("Client"));
    client->params()->addParam(QStringLiteral("LIMIT"), TFieldType::ftInteger)->setValue(5);
    auto* local = new TQuery(&report);
    local->setName(QStringLiteral("Local"));
    local->sql()->setText(QStringLiteral("SELECT * FROM T WHERE ACTIVE = :ACTIVE"));
    local->params()->findParam(u"ACTIVE")->setValue(true);

    // ADO lists parameters of a known type; the others list bound parameters.
    EXPECT_EQ(promptedLines(), (QStringList{QStringLiteral("[AdoOrders]"), QStringLiteral("FROMDATE"),
                                            QStringLiteral("[IbCustomers]"), QStringLiteral("CITY"),
                                            QStringLiteral("[Client]"), QStringLiteral("LIMIT"),
                                            QStringLiteral("[Local]"), QStringLiteral("ACTIVE")}));

    // With Tag 0, AskParameters still returns true but never reaches the prompt.
    report.setTag(0);
    EXPECT_TRUE(promptedLines().isEmpty()) << "without the Tag bit nothing is asked";
}

TEST_F(AskParameters, AnswersFillTheNamedParametersAndTheOthersKeepTheirValues)
{
    auto* ado = new TADOQuery(&report);
    ado->setName(QStringLiteral("Ado"));
    ado->sql()->setText(QStringLiteral("SELECT * FROM T WHERE D = :DAY AND N = :AMOUNT AND F = :FLAG"));
    ado->parameters()->findParam(u"DAY")->setDataType(TFieldType::ftDate);
    ado->parameters()->findParam(u"AMOUNT")->setDataType(TFieldType::ftFloat);
    ado->parameters()->findParam(u"AMOUNT")->setValue(2.5);
    ado->parameters()->findParam(u"FLAG")->setDataType(TFieldType::ftBoolean);
    new FakeLink(&report, &dataModule);
    auto* ib = new TIBQuery(&dataModule);
    ib->setName(QStringLiteral("Ib"));
    ib->sql()->setText(QStringLiteral("SELECT * FROM C WHERE CITY = :CITY"));
    ib->params()->findParam(u"CITY")->setDataType(TFieldType::ftString);
    ib->params()->findParam(u"CITY")->setValue(QStringLiteral("Oslo"));

    // Answers match names in any case ("day", "City"). Each text is converted to its parameter's
    // type: an ISO date to a QDate, "yes" to true.
    paramprompt::setAnswers({{QStringLiteral("day"), QStringLiteral("2024-02-29")},
                             {QStringLiteral("FLAG"), QStringLiteral("yes")},
                             {QStringLiteral("City"), QStringLiteral("Lyon")}});
    EXPECT_TRUE(paramprompt::AskParameters(&report));
    EXPECT_EQ(ado->parameters()->findParam(u"DAY")->value(), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(ado->parameters()->findParam(u"FLAG")->value(), QVariant(true));
    EXPECT_EQ(ado->parameters()->findParam(u"AMOUNT")->value(), QVariant(2.5)) << "unanswered: kept";
    EXPECT_EQ(ib->params()->findParam(u"CITY")->value(), QVariant(QStringLiteral("Lyon")));
    EXPECT_TRUE(shown.isEmpty());

    // An answer that is no value of its type is shown, and the run goes on.
    paramprompt::setAnswers({{QStringLiteral("AMOUNT"), QStringLiteral("lots")}});
    EXPECT_TRUE(paramprompt::AskParameters(&report));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QLatin1String("lots")));
    EXPECT_EQ(ado->parameters()->findParam(u"AMOUNT")->value(), QVariant(2.5));
}

TEST_F(AskParameters, AWindowThatIsCancelledStopsTheRunAndAReportWithoutParametersIsNotPrompted)
{
    int prompts = 0;
    // A prompt that returns false acts as a cancelled window.
    paramprompt::setPrompt([&prompts](TVelParamInfoList&) {
        ++prompts;
        return false;
    });
    auto* ado = new TADOQuery(&report);
    ado->setName(QStringLiteral("Ado"));
    ado->sql()->setText(QStringLiteral("SELECT * FROM T WHERE A = :UNTYPED"));
    // With no typed parameter there are no lines, so the prompt is skipped and the run goes on.
    EXPECT_TRUE(paramprompt::AskParameters(&report)) << "a parameter of no type is not asked";
    EXPECT_EQ(prompts, 0);
    ado->parameters()->parameter(0)->setDataType(TFieldType::ftInteger);
    // Once UNTYPED has a type there is a line to ask, and the cancelled prompt makes the run
    // return false.
    EXPECT_FALSE(paramprompt::AskParameters(&report));
    EXPECT_EQ(prompts, 1);
}

TEST_F(AskParameters, PluginsAnswerMastersOfTheirOwnClassesInChainOrder)
{
    // Searched newest first: client dataset, ADO, InterBase, local engine.
    QStringList chain;
    // Walks the registered infos from dsinfo::first along next.
    for (TCustomVelDSInfo* info = dsinfo::first(); info; info = info->next())
        chain.append(QString::fromLatin1(info->metaObject()->className()));
    EXPECT_EQ(chain, (QStringList{QStringLiteral("TVelCDSDataSetInfo"), QStringLiteral("TVelADODataSetInfo"),
                                  QStringLiteral("TVelIBDataSetInfo"), QStringLiteral("TVelBDEDataSetInfo")}));

    auto* master = new TADOTable(&report);
    master->setName(QStringLiteral("Master"));
    auto* source = new TDataSource(&report);
    source->setName(QStringLiteral("Source"));
    auto* emptySource = new TDataSource(&report);
    emptySource->setName(QStringLiteral("Empty"));
    // Only source has a dataset; emptySource has none.
    source->setDataSet(master);
    auto* adoTable = new TADOTable(&report);
    adoTable->setMasterSource(source);
    auto* adoQuery = new TADOQuery(&report);
    adoQuery->setDataSource(source);
    auto* ibQuery = new TIBQuery(&report);
    ibQuery->setDataSource(source);
    auto* client = new TClientDataSet(&report);
    client->setMasterSource(source);
    auto* unlinked = new TIBQuery(&report);
    unlinked->setDataSource(emptySource);
    // Every engine's detail, linked through MasterSource or DataSource, reaches the same master.
    for (TDataSet* detail : std::initializer_list<TDataSet*>{adoTable, adoQuery, ibQuery, client})
        EXPECT_EQ(dsinfo::masterOf(detail), master) << detail->metaObject()->className();
    // A source without a dataset yields no master, and neither does a dataset with no link of its
    // own.
    EXPECT_EQ(dsinfo::masterOf(unlinked), nullptr);
    EXPECT_EQ(dsinfo::masterOf(master), nullptr);
}

} // namespace
