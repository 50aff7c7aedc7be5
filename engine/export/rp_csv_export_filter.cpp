#include "engine/export/rp_csv_export_filter.h"

namespace {

constexpr QChar kCellSeparator = u',';

// A quote inside a cell is doubled so that the cell stays one field.
QString quoted(QString text)
{
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

} // namespace

void TRpCommaSeparatedFilter::writeLine(const std::vector<const Entry*>& cells)
{
    QString row;
    for (size_t column = 0; column < cells.size(); ++column) {
        row += quoted(cells[column] ? cells[column]->text : QString());
        row += column + 1 == cells.size() ? QStringLiteral("\r\n") : QString(kCellSeparator);
    }
    write(row);
}
