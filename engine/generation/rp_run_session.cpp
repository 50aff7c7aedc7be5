/*
 * Holds the datasets of one run and the designing state of every component the run touches. The
 * constructor collects the root's datasets as owned, appends those of the data modules, records
 * each component's designing flag and then clears them all; the destructor closes only the owned
 * datasets and restores the recorded flags. In between, setParameters and openDataSets act on
 * every collected dataset, and fillPassOptions hands the non-owned ones to a pass as extra
 * datasets.
 */
#include "engine/generation/rp_run_session.h"

#include "core/error.h"
#include "data/data_notices.h"
#include "data/dataset.h"
#include "data/dataset_activation.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data/plugins/param_info.h"
#include "data/params.h"
#include "engine/generation/rp_pass.h"
#include "engine/rp_report.h"

#include <QDateTime>
#include <QPointer>

namespace {

void collectDataSets(const TComponent* owner, QList<TDataSet*>& into)
{
    // Walks owned components depth first; a dataset reached twice is added once.
    for (TComponent* component : owner->components()) {
        if (auto* dataSet = qobject_cast<TDataSet*>(component); dataSet && !into.contains(dataSet))
            into.append(dataSet);
        collectDataSets(component, into);
    }
}

} // namespace

TRpRunSession::TRpRunSession(TReport& report, QList<TComponent*> dataModules)
    : m_report(report), m_root(report.root()), m_dataModules(std::move(dataModules))
{
    dataengines::registerEngines();
    collectDataSets(m_root, m_ownDataSets);
    m_dataSets = m_ownDataSets;
    for (TComponent* dataModule : std::as_const(m_dataModules))
        if (dataModule)
            collectDataSets(dataModule, m_dataSets);
    // Every state is taken before any is changed: leaving the state passes down to
    // owned components.
    recordDesigning(m_root);
    for (TComponent* dataModule : std::as_const(m_dataModules))
        if (dataModule)
            recordDesigning(dataModule);
    for (const auto& [component, designing] : m_designing)
        component->setDesigning(false);
}

TRpRunSession::~TRpRunSession()
{
    closeDataSets();
    // Owners come before what they own, so each component ends with its own state.
    for (const auto& [component, designing] : std::as_const(m_designing)) {
        if (component)
            component->setDesigning(designing);
    }
}

void TRpRunSession::closeDataSets()
{
    for (TDataSet* dataSet : std::as_const(m_ownDataSets)) {
        // A failure to close one dataset only beeps, so the others still close and the destructor
        // does not throw.
        try {
            if (dataSet->active())
                dataSet->close();
        } catch (const std::exception&) {
            datanotices::beep();
        }
    }
}

void TRpRunSession::recordDesigning(TComponent* component)
{
    if (m_recorded.contains(component))
        return;
    m_recorded.insert(component);
    m_designing.append({component, component->isDesigning()});
    for (TComponent* owned : component->components())
        recordDesigning(owned);
}

QStringList TRpRunSession::setParameters(const QHash<QString, QString>& values)
{
    // Keys and parameter names are both upper-cased, so a key "city" fills a parameter named
    // "City" in every dataset that has one; keys matching no parameter come back as given.
    QHash<QString, QString> byName;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        byName.insert(it.key().toUpper(), it.value());
    QStringList found;
    for (TDataSet* dataSet : std::as_const(m_dataSets)) {
        for (TCollectionItem* param : dsinfo::parameterItems(dataSet)) {
            const QString name = paramvalues::nameOf(param).toUpper();
            if (!byName.contains(name))
                continue;
            paramvalues::storeText(param, byName.value(name));
            found.append(name);
        }
    }
    QStringList missing;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!found.contains(it.key().toUpper()))
            missing.append(it.key());
    }
    return missing;
}

void TRpRunSession::openDataSets(const std::function<bool()>& stop)
{
    QStringList failures;
    // Open errors are collected rather than shown, so each remaining dataset still gets opened;
    // only the first message is raised.
    datanotices::setExceptionDisplay([&failures](const QString& message) { failures.append(message); });
    for (TDataSet* dataSet : std::as_const(m_dataSets)) {
        if (stop && stop())
            break;
        datasetactivation::OpenDataSetChain(dataSet);
    }
    datanotices::setExceptionDisplay({});
    // A stop seen after the loop raises a cancel error, and it takes precedence over any open
    // failure.
    if (stop && stop())
        throw EVelError(QStringLiteral("Opening the report's data was cancelled"));
    if (!failures.isEmpty())
        throw EVelError(failures.first());
}

void TRpRunSession::fillPassOptions(TRpPassOptions& options) const
{
    for (TDataSet* dataSet : m_dataSets) {
        if (!m_ownDataSets.contains(dataSet))
            options.extraDataSets.append(dataSet);
    }
    options.bandConditions = true;
}
