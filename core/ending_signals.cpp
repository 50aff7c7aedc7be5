/*
 * Saves and restores the handlers of the ending signals around a scope.
 */
#include "core/ending_signals.h"

TEndingSignalsKept::TEndingSignalsKept()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        m_known[i] = ::sigaction(kSignals[i], nullptr, &m_saved[i]) == 0;
}

TEndingSignalsKept::~TEndingSignalsKept()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (m_known[i])
            ::sigaction(kSignals[i], &m_saved[i], nullptr);
    }
}
