/*
 * Reads a CSV job file into a list of batch jobs. The file is read as UTF-8, at most 512 MB, and
 * CsvScanner splits the text into records, each with the line it starts on. The first record is
 * the heading and must name an OUT column; each later record becomes a BatchJob whose other
 * columns are parameters and whose OUT value is resolved to a path inside the output folder. Every
 * error raises EVelError; line numbers are added in jobOf and the job file's name in readJobs, and
 * two jobs with the same output path are refused.
 */
#include "cli/batch_jobs.h"

#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace cli {

namespace {

// 512 shifted left by 20 bits is 512 × 1048576 = 536870912 bytes.
constexpr qint64 kLargestJobFile = qint64(512) << 20;

// Moves one cursor, m_at, through the text and counts lines in m_line, including breaks inside
// quoted fields. m_text is a reference, so the text must outlive the scanner.
class CsvScanner {
public:
    explicit CsvScanner(const QString& text) : m_text(text) {}

    QList<std::pair<int, QStringList>> records()
    {
        QList<std::pair<int, QStringList>> all;
        // A leading U+FEFF byte-order mark is skipped, so it does not become part of the first
        // column name.
        if (m_text.startsWith(QChar(0xFEFF)))
            ++m_at;
        while (m_at < m_text.size()) {
            const int line = m_line;
            QStringList record = readRecord();
            // A blank line reads as one empty unquoted field and is dropped. A line holding only
            // "" is kept as one empty value.
            if (!(record.size() == 1 && record.first().isEmpty() && !m_quotedSeen))
                all.append({line, record});
        }
        return all;
    }

private:
    QStringList readRecord()
    {
        QStringList fields;
        m_quotedSeen = false;
        for (;;) {
            fields.append(readField());
            if (m_at >= m_text.size())
                return fields;
            const QChar next = m_text.at(m_at++);
            if (next == QLatin1Char(','))
                continue;
            // CR LF counts as one line end. A lone CR or a lone LF also ends the record, and the
            // last record may end at the end of the text with no line break.
            if (next == QLatin1Char('\r') && m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('\n'))
                ++m_at;
            ++m_line;
            return fields;
        }
    }

    // An unquoted field runs up to a comma or a line end, and any quotes inside it are kept as
    // they are.
    QString readField()
    {
        if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('"'))
            return readQuoted();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && !isFieldEnd(m_text.at(m_at)))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

    QString readQuoted()
    {
        m_quotedSeen = true;
        const int startLine = m_line;
        QString value;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size())
                throw EVelError(QStringLiteral("line %1: a quote is never closed").arg(startLine));
            const QChar c = m_text.at(m_at++);
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted field stand for one quote, so "a""b" reads as a"b.
                if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('"')) {
                    value.append(c);
                    ++m_at;
                    continue;
                }
                // After the closing quote only a comma, a line end or the end of the text may
                // follow. So "ab"c is refused, and this message uses the current line, while an
                // unclosed quote reports the line where it opened.
                if (m_at < m_text.size() && !isFieldEnd(m_text.at(m_at)))
                    throw EVelError(QStringLiteral("line %1: text after a closing quote").arg(m_line));
                return value;
            }
            if (c == QLatin1Char('\n'))
                ++m_line;
            value.append(c);
        }
    }

    static bool isFieldEnd(QChar c)
    {
        return c == QLatin1Char(',') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    }

    const QString& m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    bool m_quotedSeen = false;
};

QString readJobFileText(const QString& jobsFile)
{
    QFile file(jobsFile);
    const QFileInfo info(jobsFile);
    // An existing path that is not a file, such as a folder, is refused before it is opened.
    if (info.exists() && !info.isFile())
        throw EVelError(QStringLiteral("\"%1\" is not a file").arg(jobsFile));
    if (!file.open(QIODevice::ReadOnly))
        throw EVelError(QStringLiteral("could not read \"%1\": %2").arg(jobsFile, file.errorString()));
    // The size is checked before readAll, so a file that is too large is never loaded.
    if (file.size() > kLargestJobFile)
        throw EVelError(QStringLiteral("\"%1\" is larger than 512 MB").arg(jobsFile));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // The decoder reports any invalid UTF-8 sequence, and then the whole file is refused.
    if (decoder.hasError())
        throw EVelError(QStringLiteral("\"%1\" is not UTF-8 text").arg(jobsFile));
    return text;
}

// Whether the nearest existing folder above `path` is, once links are followed, the
// output folder or inside it.
bool staysInside(const QString& path, const QDir& outputDir)
{
    // Walks up from the output's folder to the first folder that exists, stopping at the output
    // folder itself. Canonical paths then follow links, so a link inside the folder that points
    // elsewhere is caught. An output folder that does not exist has an empty canonical path, and
    // then the check passes.
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists() && folder.absoluteFilePath() != outputDir.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    const QString root = outputDir.canonicalPath();
    const QString reached = folder.canonicalFilePath();
    return root.isEmpty() || reached == root || reached.startsWith(root + QLatin1Char('/'));
}

// The output's place inside the output folder; raises EVelError for a name that is
// absolute or climbs out of the folder.
QString outputPathOf(const QString& out, const QDir& outputDir)
{
    if (out.trimmed().isEmpty())
        throw EVelError(QStringLiteral("the output name is empty"));
    if (QDir::isAbsolutePath(out) || out.startsWith(QLatin1Char('~')))
        throw EVelError(QStringLiteral("the output \"%1\" is not a name inside the output folder").arg(out));
    // For example, "a/../b.pdf" cleans to "b.pdf" and is accepted, while "x/../../y.pdf" cleans to
    // "../y.pdf" and is refused.
    const QString clean = QDir::cleanPath(out);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) || clean == QLatin1String("."))
        throw EVelError(QStringLiteral("the output \"%1\" is outside the output folder").arg(out));
    // Tested on the raw name, because cleanPath drops a trailing slash.
    if (out.endsWith(QLatin1Char('/')))
        throw EVelError(QStringLiteral("the output \"%1\" names a folder, not a file").arg(out));
    const QString path = outputDir.filePath(clean);
    if (!staysInside(path, outputDir))
        throw EVelError(QStringLiteral("the output \"%1\" is outside the output folder (through a link)").arg(out));
    return path;
}

int outColumnOf(const QStringList& heading)
{
    int out = -1;
    QStringList seen;
    for (int column = 0; column < heading.size(); ++column) {
        // Names are trimmed and compared in upper case, so "Out" and " OUT " both count as the OUT
        // column and "id" and "ID" are a duplicate. Column numbers in messages start at 1.
        const QString name = heading.at(column).trimmed();
        if (name.isEmpty())
            throw EVelError(QStringLiteral("line 1: column %1 has no name").arg(column + 1));
        if (seen.contains(name.toUpper()))
            throw EVelError(QStringLiteral("line 1: the column %1 is named twice").arg(name));
        seen.append(name.toUpper());
        if (name.compare(QLatin1String("OUT"), Qt::CaseInsensitive) == 0)
            out = column;
    }
    if (out < 0)
        throw EVelError(QStringLiteral("line 1: no OUT column names the jobs' outputs"));
    return out;
}

BatchJob jobOf(int line, const QStringList& heading, const QStringList& fields, int outColumn, const QDir& outputDir)
{
    // Every record must have as many fields as the heading, so a missing or extra comma is an
    // error for that line.
    if (fields.size() != heading.size())
        throw EVelError(QStringLiteral("line %1: %2 values for %3 columns").arg(line).arg(fields.size()).arg(heading.size()));
    BatchJob job;
    job.line = line;
    for (int column = 0; column < heading.size(); ++column) {
        // Parameter names are the trimmed heading names, while values are kept untrimmed.
        if (column != outColumn)
            job.params.insert(heading.at(column).trimmed(), fields.at(column));
    }
    job.out = fields.at(outColumn);
    try {
        job.outputPath = outputPathOf(job.out, outputDir);
        job.format = jobFormatOf(job.out);
    } catch (const EVelError& fault) {
        // Adds the record's line to errors from the output name or its format.
        throw EVelError(QStringLiteral("line %1: %2").arg(line).arg(fault.message()));
    }
    return job;
}

} // namespace

QList<std::pair<int, QStringList>> readCsvRecords(const QString& text)
{
    return CsvScanner(text).records();
}

JobFormat jobFormatOf(const QString& out)
{
    // The extension is compared in lower case, so "Report.PDF" is a PDF, and both .htm and .html
    // mean HTML.
    const QString extension = QFileInfo(out).suffix().toLower();
    static const QHash<QString, JobFormat> formats = {
        {QStringLiteral("pdf"), JobFormat::Pdf},  {QStringLiteral("rpp"), JobFormat::Rpp},
        {QStringLiteral("csv"), JobFormat::Csv},  {QStringLiteral("htm"), JobFormat::Html},
        {QStringLiteral("html"), JobFormat::Html}, {QStringLiteral("txt"), JobFormat::Text},
        {QStringLiteral("xlsx"), JobFormat::Xlsx}};
    if (formats.contains(extension))
        return formats.value(extension);
    throw EVelError(QStringLiteral("\"%1\" is not a .pdf, .rpp, .csv, .htm, .txt or .xlsx file").arg(out));
}

QList<BatchJob> readJobs(const QString& jobsFile, const QString& outputDirName)
{
    // An empty folder name means the current folder; a relative name is made absolute here, once
    // for all jobs.
    const QDir outputDir(outputDirName.isEmpty() ? QDir::currentPath() : QFileInfo(outputDirName).absoluteFilePath());
    try {
        const QList<std::pair<int, QStringList>> records = readCsvRecords(readJobFileText(jobsFile));
        if (records.isEmpty())
            throw EVelError(QStringLiteral("the file is empty; its first line names the columns"));
        const QStringList& heading = records.first().second;
        const int outColumn = outColumnOf(heading);
        QList<BatchJob> jobs;
        QHash<QString, int> lineOfOutput;
        // Starts at 1 to skip the heading, so a file with only a heading gives an empty job list.
        for (qsizetype at = 1; at < records.size(); ++at) {
            BatchJob job = jobOf(records.at(at).first, heading, records.at(at).second, outColumn, outputDir);
            // value returns 0 for a path not seen yet, and record lines start at 1, so a value
            // above 0 means an earlier job already writes this path.
            if (const int earlier = lineOfOutput.value(job.outputPath); earlier > 0)
                throw EVelError(QStringLiteral("lines %1 and %2 both write \"%3\"").arg(earlier).arg(job.line).arg(job.out));
            lineOfOutput.insert(job.outputPath, job.line);
            jobs.append(std::move(job));
        }
        return jobs;
    } catch (const EVelError& fault) {
        // Every error is prefixed with the job file's name, on top of any line number already in
        // it.
        throw EVelError(QStringLiteral("%1: %2").arg(jobsFile, fault.message()));
    }
}

} // namespace cli
