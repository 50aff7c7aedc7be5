// EAN-13 and EAN-8: one module width that fills the control's quiet-zone-inclusive
// width, digits written under the short bars.
#include "controls/barcode_plan.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace barcode::detail {

namespace {

// Set A (odd parity) patterns; set C is their complement and set B set C reversed.
constexpr std::array<const char*, 10> kSetA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                               "0110001", "0101111", "0111011", "0110111", "0001011"};
// Sets of the six left-hand digits of EAN-13, by its first digit ('B' for set B).
constexpr std::array<const char*, 10> kParity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                 "ABBAAB", "ABBBAB", "ABABAB", "ABABBA", "ABBABA"};

// The seven modules of a digit in a set, '1' for a bar.
std::array<char, 7> modules(int digit, char set)
{
    std::array<char, 7> pattern{};
    std::copy_n(kSetA[size_t(digit)], pattern.size(), pattern.begin());
    if (set == 'A')
        return pattern;
    for (char& c : pattern)
        c = c == '0' ? '1' : '0';
    if (set == 'B')
        std::reverse(pattern.begin(), pattern.end());
    return pattern;
}

// A pattern as its runs of like modules, each `{width in modules, bar}`.
struct Runs {
    std::array<std::pair<int, bool>, 7> runs{};
    int count = 0;
};

Runs runsOf(std::string_view pattern)
{
    Runs result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool bar = pattern[i] == '1';
        if (result.count > 0 && result.runs[size_t(result.count - 1)].second == bar)
            ++result.runs[size_t(result.count - 1)].first;
        else
            result.runs[size_t(result.count++)] = {1, bar};
    }
    return result;
}

// The runs of every digit in every set, worked out once.
const Runs& digitRuns(QChar digit, char set)
{
    static const std::array<std::array<Runs, 10>, 3> table = [] {
        std::array<std::array<Runs, 10>, 3> runs{};
        const char sets[] = {'A', 'B', 'C'};
        for (size_t s = 0; s < 3; ++s)
            for (int d = 0; d < 10; ++d) {
                const std::array<char, 7> pattern = modules(d, sets[s]);
                runs[s][size_t(d)] = runsOf(std::string_view(pattern.data(), pattern.size()));
            }
        return runs;
    }();
    return table[size_t(set - 'A')][size_t(digit.unicode() - '0')];
}

class EanRow {
public:
    EanRow(Plan& plan, int left, int top, int module, int barHeight)
        : m_plan(plan), m_left(left), m_top(top), m_module(module), m_barHeight(barHeight)
    {
    }
    void guard(std::string_view pattern) { draw(runsOf(pattern), m_barHeight + 5 * m_module); }
    // A group of digits, each written under its seven modules.
    void characters(QStringView digits, std::string_view sets)
    {
        m_plan.captions.push_back({QRect(m_left + m_x, m_top + m_barHeight - m_module,
                                         7 * m_module * int(digits.size()), 12 * m_module),
                                   digits.toString(), 7 * m_module, 11 * m_module});
        for (qsizetype i = 0; i < digits.size(); ++i)
            draw(digitRuns(digits[i], sets[size_t(i)]), m_barHeight);
    }

private:
    // Runs are added as they are: in EAN a pattern never ends with the kind of module the
    // next one starts with (left digits and the start guard end with a bar and what follows
    // them starts with a space, the centre guard and right digits the other way round), so
    // no run continues the one before it.
    void draw(const Runs& runs, int height)
    {
        for (int i = 0; i < runs.count; ++i) {
            const int width = runs.runs[size_t(i)].first * m_module;
            m_plan.elements.push_back({QRect(m_left + m_x, m_top, width, height), runs.runs[size_t(i)].second});
            m_x += width;
        }
    }

    Plan& m_plan;
    int m_left;
    int m_top;
    int m_module;
    int m_barHeight;
    int m_x = 0;
};

} // namespace

Plan planEan(const QString& text, const Canvas& canvas)
{
    // The name goes into messages only.
    const auto name = [] { return symbologyName(TBarCodeType::EAN); };
    const int n = int(text.size());
    const bool ean13 = n == 12 || n == 13;
    if (!ean13 && n != 7 && n != 8)
        return problem(QStringLiteral("%1 needs 7, 8, 12 or 13 digits, \"%2\" has %3").arg(name(), text).arg(n));
    if (!allDigits(text))
        return problem(QStringLiteral("the text \"%1\" holds characters that %2 cannot carry").arg(text, name()));
    const int firstWeight = ean13 ? 1 : 3;
    QString digits = text;
    if (n == 12 || n == 7) {
        digits += checkDigit(digits, firstWeight);
    } else if (const QChar expected = checkDigit(text.left(n - 1), firstWeight); text.back() != expected) {
        return problem(QStringLiteral("the check digit of \"%1\" is wrong for %2 (%3 expected)").arg(text, name(), expected));
    }
    const int symbolModules = ean13 ? 113 : 81;
    const int module = canvas.width / symbolModules;
    const int barHeight = canvas.height - 12 * module;
    if (module == 0 || barHeight <= 0)
        return problem(QStringLiteral("the control is too small for \"%1\" in %2").arg(text, name()));

    Plan plan;
    plan.module = module;
    plan.elements.reserve(64);
    plan.captions.reserve(3);
    plan.background = QRect(0, 0, symbolModules * module, barHeight + 11 * module);
    int left = 0;
    if (ean13) {
        plan.captions.push_back({QRect(5 * module, barHeight, 6 * module, 12 * module), digits.left(1), 6 * module,
                                 11 * module});
        left = 11 * module;
    } else {
        left = 7 * module;
    }
    EanRow row(plan, left, module, module, barHeight);
    const QStringView leftDigits = ean13 ? QStringView(digits).mid(1, 6) : QStringView(digits).left(4);
    const QStringView rightDigits = ean13 ? QStringView(digits).mid(7) : QStringView(digits).mid(4);
    row.guard("101");
    row.characters(leftDigits, ean13 ? kParity[digits[0].unicode() - '0'] : "AAAA");
    row.guard("01010");
    row.characters(rightDigits, "CCCCCC");
    row.guard("101");
    return plan;
}

} // namespace barcode::detail
