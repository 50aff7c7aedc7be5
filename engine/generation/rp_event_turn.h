// Letting the event loop turn while a report runs (a generation pass, a script that takes
// long), so that cancel buttons, progress bars and the preview keep answering.
#pragma once

namespace rpevents {

// Lets pending events run, at most once every few milliseconds however often it is
// called. Mouse and key input goes through only while a modal window (the preview, a
// progress window) keeps it away from the documents; otherwise it waits in the queue,
// so nobody edits or closes a report under the running pass or script.
void letEventsRun();

} // namespace rpevents
