/*
 * Runs an SQL statement kept as a string list, with parameters learned from its text. Changing the
 * text closes the query unless it is loading, and relearns the parameters when parameter checking
 * is on. Opening and each change of master pass the text, the source and markerValue to the shared
 * statement helpers.
 */
#include "data/query.h"

#include "core/error.h"
#include "core/strings.h"
#include "core/strings/program_texts.h"
#include "data/data_source.h"
#include "data/field.h"
#include "data/params.h"

TQuery::TQuery(TComponent* owner) : TDBDataSet(owner), m_sql(new TStrings(this)), m_params(new TParams(this))
{
    m_sql->setOnChange([this] {
        // A new statement closes the query; its records no longer belong to it.
        if (!isLoading())
            close();
        if (m_paramCheck)
            learnParams();
    });
}

TQuery::~TQuery()
{
    // Cleared first so that a later change to the owned string list cannot call the lambda, which
    // uses this query.
    m_sql->setOnChange({});
}

void TQuery::learnParams()
{
    // The marker names parsed from the statement text become the parameter list.
    m_params->setNames(sqlparams::parse(m_sql->text()).names);
}

void TQuery::defineProperties(TPropertyDefiner& definer)
{
    TDBDataSet::defineProperties(definer);
    // Parameter data is written only when there are parameters, judged when the properties are
    // defined.
    definer.defineProperty(
        QStringLiteral("ParamData"),
        [this](const TStreamValue& stored) {
            m_params->readStoredItems(stored);
            // The statement decides which parameters there are, whichever was read first.
            if (m_paramCheck && !m_sql->text().trimmed().isEmpty())
                learnParams();
        },
        [this] { return m_params->storedItems(); }, m_params->count() > 0);
}

void TQuery::setDataSource(TDataSource* source)
{
    m_dataSource = source;
    // The source is stored before masterChanged runs, so masterChanged works with the new master.
    followMaster(source);
    masterChanged();
}

QVariant TQuery::markerValue(const QString& marker, TDataSet* master) const
{
    return masterlink::paramValue(*m_params, marker, master);
}

std::unique_ptr<TRecordCursor> TQuery::createCursor()
{
    return openStatement(m_sql->text(), m_dataSource,
                         [this](const QString& marker, TDataSet* master) { return markerValue(marker, master); });
}

QString TQuery::openErrorMessage(const QString& engineMessage) const
{
    return formatOpenError(programTexts().cantOpenQuery, engineMessage);
}

void TQuery::masterChanged()
{
    statementMasterChanged(m_sql->text(), m_dataSource,
                           [this](const QString& marker, TDataSet* master) { return markerValue(marker, master); });
}
