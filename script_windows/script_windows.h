// Makes the script dialog and its controls available to scripts: their classes enter the
// class registry (so getinstance finds them) and the dialog gets its invoker. The
// designer calls it once at start-up; it needs a widget application.
#pragma once

namespace scriptwindows {

void registerClasses();

} // namespace scriptwindows
