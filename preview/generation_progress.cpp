/*
 * When a report that is still generating says 100 percent, the bar switches to Qt's busy
 * indicator; otherwise it shows the percentage.
 */
#include "preview/generation_progress.h"

#include <QProgressBar>

namespace generationprogress {

void show(QProgressBar& bar, int percent, bool generating)
{
    const bool countUnknown = percent >= 100 && generating;
    bar.setRange(0, countUnknown ? 0 : 100);
    bar.setValue(percent);
}

} // namespace generationprogress
