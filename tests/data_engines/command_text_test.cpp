// A client dataset's CommandText against the real servers: the provider's dataset of every
// kind runs the command text for that client, with the client's parameters, and is itself
// left as it was; a dataset with no statement to replace refuses the command text.
#include "new_engines_fixture.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/client/client_dataset.h"
#include "data/data_classes.h"
#include "data/client/dataset_provider.h"
#include "data/firebird/ib_dataset.h"
#include "data/params.h"
#include "data/local/query.h"
#include "data/local/table.h"

namespace {

// The provider dataset is always built on kAllPeople as its own statement, so a result holding
// only later IDs can only come from the client's command text. The :MINID in kLaterPeople is
// filled from the client's params.
const QString kAllPeople = QStringLiteral("SELECT * FROM PEOPLE ORDER BY ID");
const QString kLaterPeople = QStringLiteral("SELECT * FROM PEOPLE WHERE ID > :MINID ORDER BY ID");

// The fixture runs once per new engine through INSTANTIATE_FOR_NEW_ENGINES. queries() builds a
// fresh set of provider datasets for each test that asks for them.
class CommandText : public NewEngineTest {
protected:
    // The provider makes its reading copy of a dataset through the class registry.
    void SetUp() override
    {
        NewEngineTest::SetUp();
        dataclasses::registerStorableClasses();
    }

    // The lambda captures the typed pointer, so each kind's own sql() text can be read through a
    // record keyed only by TDataSet.
    struct Statement {
        TDataSet* dataSet;
        std::function<QString()> text; // the dataset's own statement as it stands
    };

    // The query datasets of this engine, each reading every person.
    std::vector<Statement> queries()
    {
        // The local query is always present. The ADO and InterBase queries are added only when the
        // engine under test serves them, so the list holds one to three entries.
        std::vector<Statement> found;
        TQuery* local = localQuery(QStringLiteral("Local"), kAllPeople);
        found.push_back({local, [local] { return local->sql()->text(); }});
        if (servesAdo()) {
            TADOQuery* ado = adoQuery(QStringLiteral("Ado"), kAllPeople);
            found.push_back({ado, [ado] { return ado->sql()->text(); }});
        }
        if (servesInterBase()) {
            TIBQuery* ib = ibQuery(QStringLiteral("Ib"), kAllPeople);
            found.push_back({ib, [ib] { return ib->sql()->text(); }});
        }
        return found;
    }
};

TEST_P(CommandText, TheProvidersQueryRunsTheClientsCommandTextWithTheClientsParameters)
{
    for (const Statement& query : queries()) {
        SCOPED_TRACE(query.dataSet->name().toStdString());
        // The statement is taken before the client opens, so the check after the open can prove
        // the provider's text was left as it was.
        const QString ownStatement = query.text();
        TClientDataSet* client = clientOver(query.dataSet->name() + QStringLiteral("Client"), query.dataSet);
        client->setCommandText(kLaterPeople);
        // The parameter is the client's, not the provider dataset's. With MINID = 1, the command
        // text keeps IDs 2 and 3 of the three people.
        client->params()->addParam(QStringLiteral("MINID"), TFieldType::ftInteger)->setValue(1);
        client->open();
        EXPECT_EQ(remainingIds(*client), (std::vector<qint64>{2, 3}));
        EXPECT_EQ(query.text(), ownStatement) << "the provider's dataset keeps its own statement";
        // The provider dataset was closed before the client opened and is closed again afterwards.
        EXPECT_FALSE(query.dataSet->active());

        // Another command text at the next open, and none gives the dataset's own records.
        client->close();
        // With MINID = 2 only ID 3 passes. The comma operator opens the client before remainingIds
        // reads it.
        client->params()->param(0)->setValue(2);
        EXPECT_EQ((client->open(), remainingIds(*client)), std::vector<qint64>{3});
        client->close();
        // With an empty command text, the provider runs the dataset's own kAllPeople statement, so
        // all three IDs come back.
        client->setCommandText(QString());
        EXPECT_EQ((client->open(), remainingIds(*client)), (std::vector<qint64>{1, 2, 3}));
    }
}

TEST_P(CommandText, AnOpenProviderDataSetStaysOpenOnItsOwnRecords)
{
    // The source is open and moved off its first record before the client opens, so the test can
    // see that running the command text neither closes nor moves it.
    TQuery* source = localQuery(QStringLiteral("Source"), kAllPeople);
    source->open();
    source->next();
    TClientDataSet* client = clientOver(QStringLiteral("Client"), source);
    client->setCommandText(QStringLiteral("SELECT * FROM PEOPLE WHERE ID = 3"));
    client->open();
    // remainingIds is read from the current record onward. That is why the source still shows 2
    // and 3 while the client shows only its single match.
    EXPECT_EQ(remainingIds(*client), std::vector<qint64>{3});
    EXPECT_TRUE(source->active());
    EXPECT_EQ(remainingIds(*source), (std::vector<qint64>{2, 3})) << "still on its second record";
}

// For a table the command text is a table name. The table's own table is GAPS and the client names
// PEOPLE, so three records and a NAME field can only come from PEOPLE.
TEST_P(CommandText, ATablesCommandTextNamesTheTable)
{
    std::vector<TDataSet*> tables;
    auto* local = new TTable(home());
    local->setName(QStringLiteral("LocalTable"));
    local->setDatabaseName(alias());
    local->setTableName(QStringLiteral("GAPS"));
    tables.push_back(local);
    // The ADO table joins only when the engine serves ADO.
    if (servesAdo())
        tables.push_back(adoTable(QStringLiteral("AdoTable"), QStringLiteral("GAPS"), QString()));
    for (TDataSet* table : tables) {
        SCOPED_TRACE(table->name().toStdString());
        TClientDataSet* client = clientOver(table->name() + QStringLiteral("Client"), table);
        client->setCommandText(QStringLiteral("PEOPLE"));
        client->open();
        EXPECT_EQ(client->recordCount(), 3);
        EXPECT_NE(client->findField(u"NAME"), nullptr);
        // Reading TableName through property() works for both the local and the ADO table without
        // a cast. It shows the command text did not overwrite the table's own name.
        EXPECT_EQ(table->property("TableName").toString(), QStringLiteral("GAPS"));
    }
}

// Outer's provider dataset is itself a client dataset with no statement to replace, so it refuses
// the text. Wrong names a table the engine lacks. Each message must name the failing client
// dataset and the cause, matched without regard to case.
TEST_P(CommandText, FailuresNameTheDataSetAndTheCause)
{
    TQuery* source = localQuery(QStringLiteral("Source"), kAllPeople);
    TClientDataSet* inner = clientOver(QStringLiteral("Inner"), source);
    TClientDataSet* outer = clientOver(QStringLiteral("Outer"), inner);
    outer->setCommandText(QStringLiteral("SELECT 1"));
    TClientDataSet* wrong = clientOver(QStringLiteral("Wrong"), source);
    wrong->setCommandText(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    const std::vector<std::pair<TClientDataSet*, QStringList>> cases{
        {outer, {QStringLiteral("Outer"), QStringLiteral("Inner"), QStringLiteral("TClientDataSet takes no command text")}},
        {wrong, {QStringLiteral("Wrong"), QStringLiteral("NO_SUCH_TABLE")}},
    };
    for (const auto& [client, expected] : cases) {
        SCOPED_TRACE(client->name().toStdString());
        try {
            client->open();
            // Reaching this line means open() did not throw.
            ADD_FAILURE() << "opened";
        } catch (const EVelError& error) {
            for (const QString& text : expected)
                EXPECT_TRUE(error.message().contains(text, Qt::CaseInsensitive)) << error.message().toStdString();
        }
        EXPECT_FALSE(client->active());
        // After every failure the shared source keeps its own statement and stays closed.
        // trimmed() allows for whitespace stored around the text.
        EXPECT_EQ(source->sql()->text().trimmed(), kAllPeople);
        EXPECT_FALSE(source->active());
    }
}

INSTANTIATE_FOR_NEW_ENGINES(CommandText);

} // namespace
