/*
 * ADO-style datasets over ODBC. The base class keeps a connection string from which
 * engineconnections opens the database and lists the table names. The query and the table pass
 * opening, open errors and master changes on to their TSqlStatement and TSqlTable members.
 */
#include "data/odbc/ado_dataset.h"

#include "core/error.h"
#include "core/strings.h"
#include "core/strings/program_texts.h"
#include "data/data_source.h"
#include "data/engine_connections.h"
#include "data/field.h"
#include "data/local/local_database.h"
#include "data/odbc/parameters.h"
#include "data/params.h"

TCustomADODataSet::TCustomADODataSet(TComponent* owner) : TSqlDataSet(owner) {}

void TCustomADODataSet::setConnectionString(const QString& text)
{
    // The text changes only after checkInactive, and the database is released afterwards, so none
    // opened from the old text is kept.
    checkInactive();
    m_connectionString = text;
    releaseDatabase();
}

QStringList TCustomADODataSet::tableNames() const
{
    return engineconnections::odbcTableNames(m_connectionString);
}

std::shared_ptr<TLocalDatabase> TCustomADODataSet::openDatabase()
{
    return engineconnections::openOdbc(m_connectionString);
}

TADOQuery::TADOQuery(TComponent* owner)
    : TCustomADODataSet(owner), m_parameters(new TParameters(this)),
      m_statement(this, m_parameters, QStringLiteral("Parameters"),
                  [this](const QString& marker, TDataSet* master) { return markerValue(marker, master); })
{
}

TADOQuery::~TADOQuery() = default;

void TADOQuery::defineProperties(TPropertyDefiner& definer)
{
    TCustomADODataSet::defineProperties(definer);
    m_statement.defineProperties(definer);
}

// A parameter named like a field of the open master takes that field's value.
QVariant TADOQuery::markerValue(const QString& marker, TDataSet* master) const
{
    // An unknown marker raises EVelError even when the master has a field of that name. Otherwise
    // the master's field named like the marker wins over the bound value, which is used only
    // without a master or such a field.
    TParameter* parameter = m_parameters->findParam(marker);
    if (!parameter)
        throw EVelError(QStringLiteral("Parameter '%1' not found").arg(marker));
    TField* masterField = master ? master->findField(marker) : nullptr;
    return masterField ? masterField->value() : parameter->boundValue();
}

std::unique_ptr<TRecordCursor> TADOQuery::createCursor()
{
    return m_statement.open();
}

QString TADOQuery::openErrorMessage(const QString& engineMessage) const
{
    return m_statement.openErrorMessage(engineMessage);
}

void TADOQuery::masterChanged()
{
    m_statement.masterChanged();
}

// Like the query, the table hands its work to a member, here a TSqlTable.
TADOTable::TADOTable(TComponent* owner) : TCustomADODataSet(owner), m_table(this) {}

std::unique_ptr<TRecordCursor> TADOTable::createCursor()
{
    return m_table.open();
}

QString TADOTable::openErrorMessage(const QString& engineMessage) const
{
    return m_table.openErrorMessage(engineMessage);
}

void TADOTable::masterChanged()
{
    m_table.masterChanged();
}
