// Reports with scripts over a small SQLite table of orders, written as text report files
// and run through velmor-run; what the runner wrote is read back.
#pragma once

#include "runner/runner_support.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

class TfrmVelDesign;

// Lets failure messages stream the runner's texts.
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace scripttest {

// The orders every report reads: ID, CITY, AMOUNT.
struct Order {
    int id;
    const char* city;
    double amount;
};
inline constexpr Order kOrders[] = {
    {1, "Berlin", 100}, {2, "Berlin", 700}, {3, "Turin", 250}, {4, "Turin", 900}, {5, "Oslo", 50},
};

struct ReportShape {
    // A sub-detail band "Lines" without a dataset under the detail, with a label "LineLabel".
    bool subDetail = false;
};

// The rows of a CSV export, each with its non-empty cells joined by "|".
QStringList csvRows(const QString& file);

class ScriptReportTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Writes a report with the script: query "Orders" (ordered by ID); title band "Title"
    // with label "TitleLabel"; detail band "Detail" with a database text of ID and a label
    // "Mark" (caption "plain"); summary band "Summary" with a label "TotalLabel" ("none").
    QString writeReport(const QString& name, const QString& script, const ReportShape& shape = {});
    // Builds the same document in memory, for tests that run it in this process.
    void buildDocument(TfrmVelDesign& document, const QString& script, const ReportShape& shape = {});

    // Runs the report to CSV; the rows come back with their non-empty cells joined by "|".
    runnertest::RunResult runToCsv(const QString& report, QStringList& rows, const QStringList& extra = {});

    QString m_database;

private:
    QTemporaryDir m_dir;
};

} // namespace scripttest
