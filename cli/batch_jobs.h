// The jobs of a batch, read from a CSV job file: a heading naming the report's
// parameters and the OUT column, then one job per record. Every job is checked before
// any runs: its output's format, that the output stays inside the output folder, and
// that no two jobs name the same output.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace cli {

enum class JobFormat { Pdf, Rpp, Csv, Html, Text, Xlsx };

struct BatchJob {
    int line = 0;                    // the job file's line its record starts on
    QHash<QString, QString> params;  // by the heading's names
    QString out;                     // as the OUT column names it
    QString outputPath;              // within the output folder
    JobFormat format = JobFormat::Pdf;
};

// The records of a CSV text: fields separated by commas, quoted with double quotes (a
// quote doubled inside), records ending with LF or CRLF; a leading byte order mark is
// skipped. Each record with the line it starts on. Raises EVelError for a quote that is
// never closed or text after a closing quote.
QList<std::pair<int, QStringList>> readCsvRecords(const QString& text);

// Reads and checks the job file; raises EVelError with the file's name, the line and the
// reason for the first fault found.
QList<BatchJob> readJobs(const QString& jobsFile, const QString& outputDir);

// The format an output name asks for by its extension; raises EVelError for any other.
JobFormat jobFormatOf(const QString& out);

} // namespace cli
