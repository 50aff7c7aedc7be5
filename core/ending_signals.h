// How the process ends on the signals that end it (SIGINT, SIGTERM, SIGHUP, SIGQUIT), kept
// across a call into a library that installs handlers of its own. Firebird's client
// library does when it first connects, and afterwards neither the runner nor the designer
// ended on SIGTERM or SIGINT any more.
#pragma once

#include <signal.h>

#include <array>

class TEndingSignalsKept {
public:
    // Remembers the handlers installed now ...
    TEndingSignalsKept();
    // ... and puts back any the call in between replaced.
    ~TEndingSignalsKept();
    TEndingSignalsKept(const TEndingSignalsKept&) = delete;
    TEndingSignalsKept& operator=(const TEndingSignalsKept&) = delete;

private:
    static constexpr std::array<int, 4> kSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    std::array<struct sigaction, kSignals.size()> m_saved{};
    std::array<bool, kSignals.size()> m_known{};
};
