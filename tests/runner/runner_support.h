// Running velmor-run as a user would, and reading back what it wrote.
#pragma once

#include "support/test_support.h"

#include "data/field_types.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class TComponent;
class TDataSet;
class TfrmVelDesign;

namespace runnertest {

// VELMOR_RUNNER points the tests at another build of the runner (an older one, to see
// which faults it still has).
inline const QString kRunner = qEnvironmentVariable("VELMOR_RUNNER", QStringLiteral(VELMOR_BINARY_DIR "/cli/velmor-run"));
inline const QString kExamples = QStringLiteral(VELMOR_BINARY_DIR "/examples");

struct RunResult {
    int exitCode = -1; // -1 when the runner did not end by itself
    QByteArray out;
    QString err;
    QString outText() const { return QString::fromUtf8(out); }
};

// Runs the runner (or `program`) to its end; `environment` adds to (or, with an empty
// value, removes from) the test's own environment.
inline RunResult run(const QStringList& args, const QHash<QString, QString>& environment = {},
                     const QString& program = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(env);
    process.start(program.isEmpty() ? kRunner : program, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

inline QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

inline QString example(const char* name)
{
    return kExamples + QLatin1Char('/') + QLatin1String(name);
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kRunner)) << "velmor-run is not built";
        ASSERT_TRUE(QFile::exists(example("grouped_list.vtx"))) << "the example reports are not built";
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

// A report listing the records of the query `sql` over `database`, one line each printing
// the expression `line`; the query's parameters get the types named.
void writeListReport(const QString& fileName, const QString& database, const QString& sql,
                     const QList<std::pair<QString, TFieldType>>& params, const QString& line);
// A list of the orders of one city from `database`, the city a query parameter.
void writeCityReport(const QString& fileName, const QString& database);

// The grouped list example with its document changed by `change`, saved as `fileName`;
// false when `change` answers false or the file cannot be written.
bool groupedListVariant(const QString& fileName, const std::function<bool(TfrmVelDesign&)>& change);
// The same with one of its components changed.
bool groupedListVariant(const QString& fileName, QStringView component, const std::function<void(TComponent*)>& change);

// The lines the runner printed on standard output, and the file of each line with that
// outcome (written, failed, skipped).
QStringList outputLines(const RunResult& result);
QStringList outputsWith(const RunResult& result, const QString& outcome);

// The rows of a comma-separated export: quoted cells, quotes doubled, CR LF after a row.
QList<QStringList> csvRows(const QString& text);

// What a test report reads: a dataset the function puts into the document.
using DataSetMaker = std::function<TDataSet*(TfrmVelDesign&)>;
// A report whose detail band prints the memo "Note" (holding `noteLines`) once per record
// of the dataset `makeDataSet` makes, with `script` as the report's script.
void saveReport(const QString& fileName, const DataSetMaker& makeDataSet, const QString& script = {},
                const QStringList& noteLines = {QStringLiteral("note")});
// "Orders": one record from the example database.
TDataSet* oneRecord(TfrmVelDesign& document);
// "Orders": an ADO query.
TDataSet* adoQuery(TfrmVelDesign& document, const QString& connectionString, const QString& sql);

} // namespace runnertest
