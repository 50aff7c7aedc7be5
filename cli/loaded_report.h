// A report loaded for running: its document, the datamodules it links to and the run
// session over their datasets, loaded once and run as often as asked.
#pragma once

#include "document/vel_design.h"
#include "engine/generation/rp_run_session.h"

#include <QStringList>

#include <memory>

class TComponent;
class TReport;

namespace cli {

class LoadedReport {
public:
    LoadedReport();
    ~LoadedReport();
    LoadedReport(const LoadedReport&) = delete;
    LoadedReport& operator=(const LoadedReport&) = delete;

    // Loads the report file; false when it cannot be read, holds no report, or a message
    // was printed while loading (a datamodule that could not be read).
    bool load(const QString& fileName);

    TfrmVelDesign& document() { return m_document; }
    TReport& report() { return *m_document.report(); }
    TRpRunSession& session() { return *m_session; }
    // Whether a message was printed since loading began.
    bool failed() const { return m_failed; }

    // The first of `outputs` that would replace a file the report reads from: that file
    // itself, or a table file in a database folder; empty when none does.
    QString outputOverDataFile(const QStringList& outputs) const;

    // Gives the datasets' parameters these values (a report that asks for its parameters
    // is answered from them; others keep their stored values); each pass then opens the
    // datasets. Raises EVelError for a name no dataset has or a value that is no value of
    // its type.
    void startRun(const QHash<QString, QString>& params);
    // The names of the parameters of the datasets the report reads, upper case.
    QStringList parameterNames() const;
    // Only gives the parameters their values, as startRun does.
    void setParameters(const QHash<QString, QString>& params);

    // Closes every dataset the report reads, so that the next run opens them with new
    // parameter values; the databases stay connected.
    void closeDataSets();

private:
    QStringList dataFiles() const;

    TfrmVelDesign m_document;
    QList<TComponent*> m_dataModules;
    std::unique_ptr<TRpRunSession> m_session;
    bool m_failed = false;
};

} // namespace cli
