// What the runner tests read back and the report variants they run.
#include "runner_support.h"

#include "document/class_registration.h"
#include "document/vel_design.h"

namespace runnertest {

bool groupedListVariant(const QString& fileName, const std::function<bool(TfrmVelDesign&)>& change)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    // && stops at the first false: a failed load skips change and save, and a change that answers
    // false leaves fileName unwritten.
    return document.loadFromFile(example("grouped_list.vtx")) && change(document) && document.saveToFile(fileName);
}

bool groupedListVariant(const QString& fileName, QStringView component, const std::function<void(TComponent*)>& change)
{
    return groupedListVariant(fileName, [&](TfrmVelDesign& document) {
        // change runs only on a component found by that name; a missing one makes the whole
        // variant answer false.
        TComponent* found = document.findComponent(component);
        if (found)
            change(found);
        return found != nullptr;
    });
}

QStringList outputLines(const RunResult& result)
{
    return result.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList outputsWith(const RunResult& result, const QString& outcome)
{
    QStringList outputs;
    for (const QString& line : outputLines(result)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // An output line is tab-separated with the outcome first and the file third; lines with
        // fewer than three fields are skipped.
        if (fields.size() >= 3 && fields.first() == outcome)
            outputs.append(fields.at(2));
    }
    return outputs;
}

QList<QStringList> csvRows(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (quoted) {
            // Inside quotes a doubled quote adds one quote and skips the second, so "a""b" gives
            // a"b.
            if (c == u'"' && at + 1 < text.size() && text.at(at + 1) == u'"') {
                cell += c;
                ++at;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n') {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // Only rows ended by a newline are returned; text after the last newline is not.
    return rows;
}

} // namespace runnertest
