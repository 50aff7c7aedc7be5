// Writing the pages a page sink recorded: PNG images, PDF, prepared reports and printed
// copies.
#pragma once

#include "engine/sink/rp_page_files.h"

namespace cli {

using rppages::printPages;
using rppages::printerTarget;
using rppages::writePdfPageRange;
using rppages::writePdfPages;
using rppages::writePngPages;
using rppages::writePreparedPageRange;

} // namespace cli
