/*
 * Ties a query dataset's statement lines, its parameter collection and its master data source
 * together, and forwards opening, master moves and error texts to the dataset's shared statement
 * code with the marker-value function given at construction. A change to the lines closes the
 * dataset (unless it is loading) and, with ParamCheck on, renames the parameters from the parsed
 * statement.
 */
#include "data/sql/sql_statement.h"

#include "core/persistent.h"
#include "core/strings.h"
#include "core/strings/program_texts.h"
#include "data/data_source.h"
#include "data/params.h"
#include "data/statement_params.h"

TSqlStatement::TSqlStatement(TSqlDataSet* dataSet, TStatementParams* params, QString storedName,
                             TSqlDataSet::MarkerValue value)
    : m_dataSet(dataSet), m_sql(new TStrings(dataSet)), m_params(params), m_storedName(std::move(storedName)),
      m_value(std::move(value))
{
    m_sql->setOnChange([this] {
        // A new statement closes the query; its records no longer belong to it.
        if (!m_dataSet->isLoading())
            m_dataSet->close();
        if (m_paramCheck)
            learnParams();
    });
}

TSqlStatement::~TSqlStatement()
{
    // The lines belong to the dataset and may outlive this object; clearing the handler keeps a
    // later change from calling into it.
    m_sql->setOnChange({});
}

void TSqlStatement::learnParams()
{
    // The whole text is parsed again on each call, so the collection follows the markers of the
    // current statement.
    m_params->setNames(sqlparams::parse(m_sql->text()).names);
}

void TSqlStatement::defineProperties(TPropertyDefiner& definer)
{
    definer.defineProperty(
        m_storedName,
        [this](const TStreamValue& stored) {
            m_params->readStoredItems(stored);
            // The statement decides which parameters there are, whichever was read first.
            if (m_paramCheck && !m_sql->text().trimmed().isEmpty())
                learnParams();
        },
        [this] { return m_params->storedItems(); }, m_params->hasParams());
}

void TSqlStatement::setDataSource(TDataSource* source)
{
    m_dataSource = source;
    // Following first routes later master moves to masterChanged; the direct call then applies the
    // new master at once.
    m_dataSet->followMaster(source);
    masterChanged();
}

std::unique_ptr<TRecordCursor> TSqlStatement::open()
{
    return m_dataSet->openStatement(m_sql->text(), m_dataSource, m_value);
}

void TSqlStatement::masterChanged()
{
    m_dataSet->statementMasterChanged(m_sql->text(), m_dataSource, m_value);
}

QString TSqlStatement::openErrorMessage(const QString& engineMessage) const
{
    return m_dataSet->formatOpenError(programTexts().cantOpenQuery, engineMessage);
}
