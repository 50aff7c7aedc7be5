/*
 * Runs the Python dump script on a file and returns its JSON output, and looks up one cell in a
 * sheet of that output.
 */
#include "support/xlsx_reader.h"

#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

QJsonObject readXlsx(const QString& fileName)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELMOR_TESTS_SOURCE_DIR "/support/xlsx_dump.py"), fileName});
    // A run longer than two minutes or a non-zero exit gives an object holding only the script's
    // error output.
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(python.readAllStandardError())}};
    // Output that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject xlsxCell(const QJsonObject& sheet, int row, int column)
{
    for (const QJsonValue& cell : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject object = cell.toObject();
        // Cells are scanned in order, and the first one at the position is returned.
        if (object.value(QStringLiteral("row")).toInt() == row && object.value(QStringLiteral("column")).toInt() == column)
            return object;
    }
    return {};
}

} // namespace testsupport
