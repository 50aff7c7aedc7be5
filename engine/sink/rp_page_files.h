// Writing the pages a page sink recorded: PNG images, PDF, prepared reports and printed
// copies.
#pragma once

#include <QString>

#include <memory>

class TRpPageTarget;
class TRpPrinter;

namespace rppages {

// DIR/page-001.png, page-002.png ... at `dpi`; raises EVelError when a file cannot be
// written. Answers the number of files.
int writePngPages(const TRpPrinter& sink, const QString& dir, int dpi);

// Replays the recorded pages on a PDF file or a printer, at the device's resolution.
void writePdfPages(const TRpPrinter& sink, const QString& fileName);
// The same for pages first..last only (1-based, inclusive).
void writePdfPageRange(const TRpPrinter& sink, const QString& fileName, int first, int last);
void printPages(const TRpPrinter& sink, const QString& printerName);

// Saves pages first..last (1-based, inclusive) of the recorded pages as a prepared
// report, splay-coded when `compressed`; raises EVelError for pages it does not hold, and
// as saving does when the file cannot be written.
void writePreparedPageRange(const TRpPrinter& sink, const QString& fileName, int first, int last, bool compressed);

// The target of a printer by name (empty: the default one); raises EVelError for a
// printer that does not exist.
std::unique_ptr<TRpPageTarget> printerTarget(const QString& printerName);

} // namespace rppages
