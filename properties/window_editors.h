// The control editors whose value is edited in a window of its own: an image control's
// picture, a rich text control's formatted text and the report's page setup. Each load
// remembers the first selected control's value, the button opens the window on it, and
// the store writes what the window gave back.
#pragma once

#include "properties/prop_editor_kinds.h"

namespace windoweditors {

editorkinds::ButtonHandlers pictureHandlers();
editorkinds::ButtonHandlers richTextHandlers();
editorkinds::ButtonHandlers reportSetupHandlers();

} // namespace windoweditors
