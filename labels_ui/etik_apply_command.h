// "Apply a etiket format" on a report in a design window: the label manager opens, and
// when it is closed with OK on a definition, the report takes that sheet as one edit that
// Undo takes back (a detail band is placed first when the report has none).
#pragma once

struct TVelEtikInfo;
class TVelDesignWindow;
class TVelEtikRepository;

namespace etikapplycommand {

// Opens the manager over the repository; answers whether a definition was applied.
bool chooseAndApply(TVelDesignWindow& window, TVelEtikRepository& repository);

// Applies one definition to the window's report as one undoable edit.
void apply(TVelDesignWindow& window, const TVelEtikInfo& info);

} // namespace etikapplycommand
