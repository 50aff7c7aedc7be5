// How a progress bar shows the progress of a report that is generating.
#pragma once

class QProgressBar;

namespace generationprogress {

// Shows `percent` on the bar. A report whose main dataset cannot count its records
// reports 100 from its first record on; while it still generates, the bar then only
// shows that pages are being made.
void show(QProgressBar& bar, int percent, bool generating);

} // namespace generationprogress
