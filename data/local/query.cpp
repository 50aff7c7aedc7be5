#include "data/local/query.h"

#include "data/params.h"

// A bound parameter gives its own value; an unbound one takes the master's field of its name.
TQuery::TQuery(TComponent* owner)
    : TDBDataSet(owner), m_params(new TParams(this)),
      m_statement(this, m_params, QStringLiteral("ParamData"), [this](const QString& marker, TDataSet* master) {
          return masterlink::paramValue(*m_params, marker, master);
      })
{
}

TQuery::~TQuery() = default;

void TQuery::defineProperties(TPropertyDefiner& definer)
{
    TDBDataSet::defineProperties(definer);
    m_statement.defineProperties(definer);
}

std::unique_ptr<TRecordCursor> TQuery::createCursor()
{
    return m_statement.open();
}

QString TQuery::openErrorMessage(const QString& engineMessage) const
{
    return m_statement.openErrorMessage(engineMessage);
}

void TQuery::masterChanged()
{
    m_statement.masterChanged();
}
