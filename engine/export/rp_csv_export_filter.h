// TRpCommaSeparatedFilter: each page as comma-separated lines of quoted cells.
#pragma once

#include "engine/export/rp_grid_export_filter.h"

// Inherits the base constructors and supplies only the format's names and writeLine, which writes
// every column of a line as a quoted field, empty columns included, ending each line with CRLF.
class TRpCommaSeparatedFilter : public TRpAbstractExportFilter {
public:
    using TRpAbstractExportFilter::TRpAbstractExportFilter;

    QString description() const override { return QStringLiteral("Comma separated text file"); }
    QString fileExtension() const override { return QStringLiteral("CSV"); }
    QString name() const override { return QStringLiteral("Comma Separated"); }

protected:
    void writeLine(const std::vector<const Entry*>& cells) override;
};
