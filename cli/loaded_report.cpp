/*
 * Loads a report file once and keeps its design document, the datamodules it links to and a run
 * session over their datasets, so the runner can set parameters and close datasets between runs.
 * The constructor registers the storable classes and installs a document-message handler that
 * marks the load as failed. The destructor resets the session first, then removes that handler and
 * the control problem sink. Every method that reads `m_session` dereferences it unchecked, so it
 * needs a successful `load` first.
 */
#include "cli/loaded_report.h"

#include "cli/command.h"
#include "core/control_problems.h"
#include "core/error.h"
#include "core/output_file.h"
#include "data/plugins/ask_parameters.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data/plugins/param_info.h"
#include "data/dataset.h"
#include "data/engine_connections.h"
#include "data/firebird/ib_alias.h"
#include "document/class_registration.h"
#include "document/document_messages.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

namespace {

// The match is on the suffix after the last dot, in any case: "orders.DBF" counts, but
// "orders.dbf.bak" does not, since its suffix is "bak".
bool isTableFile(const QString& fileName)
{
    static const QStringList tableExtensions{QStringLiteral("db"), QStringLiteral("dbf"), QStringLiteral("csv")};
    return tableExtensions.contains(QFileInfo(fileName).suffix().toLower());
}

} // namespace

LoadedReport::LoadedReport()
{
    classregistration::registerStorableClasses();
    // Reports may read through the shared InterBase databases.
    if (engineconnections::firebirdClientLoads())
        ibaliases::dataModule();
    // The handler captures `this`, so it must be removed before the object is destroyed; the
    // destructor does that.
    docmessages::setHandler([this](const QString& text) {
        m_failed = true;
        printError(QStringLiteral("velmor-run: %1").arg(text));
    });
}

LoadedReport::~LoadedReport()
{
    m_session.reset();
    docmessages::setHandler({});
    rpcontrols::setProblemSink({});
}

bool LoadedReport::load(const QString& fileName)
{
    // Why a control printed nothing (a picture that does not decode, ...), with the report.
    rpcontrols::setProblemSink(
        [fileName](const QString& line) { printError(QStringLiteral("velmor-run: %1: %2").arg(fileName, line)); });
    // A datamodule that cannot be read only shows up through the message handler, and
    // `loadFromFile` may still succeed, so `m_failed` is checked as well.
    if (!m_document.loadFromFile(fileName) || m_failed)
        return false;
    if (!m_document.report()) {
        printError(QStringLiteral("velmor-run: \"%1\" holds no report").arg(fileName));
        return false;
    }
    // Links without a datamodule are skipped, so `m_dataModules` and the session only see modules
    // that were actually loaded.
    for (TVelDataModuleLink* link : m_document.dataModuleLinks()) {
        if (link->dataModule())
            m_dataModules.append(link->dataModule());
    }
    m_session = std::make_unique<TRpRunSession>(*m_document.report(), m_dataModules);
    return true;
}

// The files a report reads besides itself: the database files and folders its datasets
// name, and its datamodules' files.
QStringList LoadedReport::dataFiles() const
{
    QStringList files;
    for (TDataSet* dataSet : m_session->dataSets()) {
        // Either property may name the data source. Only names that exist as paths are kept, so a
        // name that is not a file or folder is ignored.
        for (const char* property : {"DatabaseName", "FileName"}) {
            const QString name = dataSet->property(property).toString();
            if (!name.isEmpty() && QFileInfo::exists(name))
                files.append(name);
        }
    }
    for (TComponent* dataModule : m_dataModules) {
        if (auto* module = qobject_cast<TVelDataModule*>(dataModule); module && !module->fileName().isEmpty())
            files.append(module->fileName());
    }
    return files;
}

QString LoadedReport::outputOverDataFile(const QStringList& outputs) const
{
    const QStringList data = dataFiles();
    for (const QString& output : outputs) {
        // "-" stands for standard output and never replaces a file.
        if (output == QLatin1String("-"))
            continue;
        const QFileInfo out(output);
        for (const QString& file : data) {
            const QFileInfo in(file);
            if (velSameFile(output, file) || out.absoluteFilePath() == in.absoluteFilePath())
                return output;
            // A table file written into a database folder counts too: with the folder /data among
            // the data files, the output /data/orders.csv has the absolute path /data and is
            // returned.
            if (in.isDir() && isTableFile(output)
                && QDir::cleanPath(out.absolutePath()) == QDir::cleanPath(in.absoluteFilePath()))
                return output;
        }
    }
    return {};
}

QStringList LoadedReport::parameterNames() const
{
    QStringList names;
    for (TDataSet* dataSet : m_session->dataSets()) {
        // Names are upper-cased, so a parameter "custId" is listed as "CUSTID".
        for (TCollectionItem* param : dsinfo::parameterItems(dataSet))
            names.append(paramvalues::nameOf(param).toUpper());
    }
    return names;
}

void LoadedReport::setParameters(const QHash<QString, QString>& params)
{
    // The session answers the names it could not place, and all of them are joined into one error.
    const QStringList unknown = m_session->setParameters(params);
    if (!unknown.isEmpty())
        throw EVelError(QStringLiteral("the report has no parameter %1").arg(unknown.join(QStringLiteral(", "))));
}

// The parameter prompt and the opening of the datasets come with each pass, in the
// designer's order (after the script has started).
void LoadedReport::startRun(const QHash<QString, QString>& params)
{
    // `setParameters` throws first, so prompt answers are only installed when every name is known.
    setParameters(params);
    paramprompt::setAnswers(params);
}

void LoadedReport::closeDataSets()
{
    // Only active datasets are closed; datasets already closed are left alone.
    for (TDataSet* dataSet : m_session->dataSets()) {
        if (dataSet->active())
            dataSet->close();
    }
}

} // namespace cli
