/*
 * Sends an export's bytes either to a TVelOutputFile or to an in-memory buffer, chosen by open
 * from whether a file name is given. Calls run open, then any number of write or writeBytes calls,
 * then commit; discard, which open and the destructor also run, drops a file that was never
 * committed.
 */
#include "engine/export/rp_export_output.h"

#include "core/output_file.h"

ERpExportError::ERpExportError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

TRpExportOutput::TRpExportOutput() = default;

TRpExportOutput::~TRpExportOutput()
{
    discard();
}

void TRpExportOutput::open(const QString& fileName, bool memoryWhenUnnamed)
{
    // Opening again first drops a file still open from an earlier export, so a reused output
    // starts with nothing pending.
    discard();
    m_memory.clear();
    m_fileName = fileName;
    if (fileName.isEmpty()) {
        if (!memoryWhenUnnamed)
            throw ERpExportError(QStringLiteral("No file name is given for the export"));
        m_open = true;
        return;
    }
    m_file = std::make_unique<TVelOutputFile>(fileName);
    if (!m_file->openOutput()) {
        const QString reason = m_file->errorString();
        m_file.reset();
        throw ERpExportError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, reason));
    }
    m_open = true;
}

void TRpExportOutput::write(const QString& text)
{
    // Text is always stored as UTF-8, in a file and in memory alike.
    writeBytes(text.toUtf8());
}

void TRpExportOutput::writeBytes(const QByteArray& bytes)
{
    // Writes before open or after commit or discard are ignored.
    if (!m_open)
        return;
    if (m_file)
        m_file->write(bytes); // a failed write stops the later ones and is reported by commit()
    else
        m_memory += bytes;
}

void TRpExportOutput::commit()
{
    if (!m_open)
        return;
    // The output is marked closed before the commit is tried, so it stays closed even when commit
    // throws.
    m_open = false;
    if (!m_file)
        return;
    const bool written = m_file->commit();
    // The reason is read before reset, because the file object that holds it is destroyed on the
    // next line.
    const QString reason = m_file->errorString();
    m_file.reset();
    if (!written)
        throw ERpExportError(QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, reason));
}

void TRpExportOutput::discard()
{
    if (m_file)
        m_file->discard();
    m_file.reset();
    m_open = false;
}
