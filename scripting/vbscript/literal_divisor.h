// Whole-number division by a literal (n Mod 1000, n \ 7) without the processor's slow divide
// instruction: a factor worked out once from the divisor turns each division into two
// multiplications. For a divisor d of magnitude m (2 <= m <= 2^31) the factor is
// ceil(2^64 / m); the high 64 bits of factor * x are x / m, and the high 64 bits of the low
// 64 bits of that product times m are x mod m, exactly, for every x below 2^32 (Lemire,
// Kaser and Kurz, "Faster remainder by direct computation", 2019). The signs follow the
// language's rules, which are those of C++: the quotient rounds toward zero and the
// remainder has the sign of the dividend.
#pragma once

#include <QtGlobal>

namespace vbs {

class LiteralDivisor {
public:
    LiteralDivisor() = default;
    // Divisors 0, 1 and -1 get no factor (usable() is false): they take the general rules.
    explicit LiteralDivisor(qint32 divisor)
    {
        const quint32 magnitude = magnitudeOf(divisor);
        if (magnitude < 2)
            return;
        magnitude_ = magnitude;
        negative_ = divisor < 0;
        factor_ = ~quint64(0) / magnitude + 1;
    }

    bool usable() const { return factor_ != 0; }

    qint32 remainder(qint32 x) const
    {
        const quint64 low = factor_ * magnitudeOf(x); // wraps, as the method wants
        const auto r = static_cast<qint32>(static_cast<quint32>((static_cast<unsigned __int128>(low) * magnitude_) >> 64));
        return x < 0 ? -r : r;
    }

    qint32 quotient(qint32 x) const
    {
        const auto q = static_cast<qint32>(static_cast<quint32>((static_cast<unsigned __int128>(factor_) * magnitudeOf(x)) >> 64));
        return (x < 0) != negative_ ? -q : q;
    }

private:
    static quint32 magnitudeOf(qint32 x) { return x < 0 ? 0u - static_cast<quint32>(x) : static_cast<quint32>(x); }

    quint64 factor_ = 0;
    quint32 magnitude_ = 0;
    bool negative_ = false;
};

} // namespace vbs
