// Running a loaded report onto each output the runner was asked for.
#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <memory>

class TReport;
class TRpExportFilter;
class TRpPrinter;
class TRpRunSession;
struct TRpPassOptions;

namespace cli {

struct RenderOptions;

// One pass per output: recorded pages for RPP and PNG, the PDF and printer drawn
// directly at their own resolution, and an export pass. Each pass takes the steps of a
// run in the designer's order: the report's script afresh, the parameters answered from
// --param, the datasets opened (and closed again after the pass). Raises on any failure: a run the script's InitializeReport cancelled,
// or one that went past --timeout. Answers the number of script errors shown (on
// standard error; the run went on without the script). `deadline` is --timeout's, counted
// from the start of the run.
int renderReport(TReport& report, TRpRunSession& session, const RenderOptions& options, QDeadlineTimer deadline);

// One pass recording the pages on `sink`, with the burst settings of `pass`; raises and
// answers as renderReport does.
int recordReport(TReport& report, TRpRunSession& session, const RenderOptions& options, TRpPrinter& sink,
                 TRpPassOptions pass, QDeadlineTimer deadline);

// One export pass through `filter`, with the burst settings of `pass`; raises and answers
// as renderReport does.
int exportReport(TReport& report, TRpRunSession& session, const RenderOptions& options, TRpExportFilter& filter,
                 TRpPassOptions pass, QDeadlineTimer deadline);

// A new filter of --export's format writing `fileName`, with the format's options.
std::unique_ptr<TRpExportFilter> makeExportFilter(TReport& report, const RenderOptions& options, const QString& fileName);

// --timeout's deadline for a run starting now (none without a time limit).
QDeadlineTimer runDeadline(const RenderOptions& options);

} // namespace cli
