// The designer's wait turn: while the database works on a statement the designer runs,
// the windows keep answering, and a statement that takes longer than a moment brings up
// TfrmDataWait, whose Cancel stops it through the engine. Report runs put their own turn
// in place for their time (preview/run_command.cpp); the runner has none.
//
// Until the window shows, only events without user input go through, and a window's
// close is held back, so nobody edits, closes or opens anything under the statement;
// once it shows, it is application-modal and Qt keeps input away from the other windows.
// A second statement that would start while the windows turn is refused (its connection
// may be the busy one), and a statement that runs inside a paint waits without turns: a
// widget must not be painted again from inside its own paint.
#pragma once

namespace datawait {

// How long a statement may run before the window shows (milliseconds).
constexpr int kShowDelay = 400;

// Puts the turn in place for the program's life (the designer does at its start).
void installInDesigner();
// Takes it away again.
void uninstall();

} // namespace datawait
