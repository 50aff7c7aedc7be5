// The branch table of a Select Case over whole-number literals.
#include "scripting/vbscript/case_table.h"

#include "scripting/vbscript/ast.h"

#include <algorithm>
#include <optional>

namespace vbs {

namespace {

// Tables larger than this would spend more memory than the lookup saves.
constexpr qint64 maxTableSpan = 1024;

// The whole number a Case test compares with, when it is a whole-number literal.
std::optional<qint32> wholeNumberLiteral(const CaseTest& test)
{
    if (test.kind != CaseTest::Value || test.value->kind != ExprKind::Literal)
        return std::nullopt;
    const Variant& value = static_cast<const LiteralExpr&>(*test.value).value;
    if (!value.isIntegralType())
        return std::nullopt;
    return value.integralValue();
}

} // namespace

void CaseTable::build(const SelectStmt& select)
{
    built_ = true;
    std::vector<std::pair<qint32, int>> tested; // value, index of its Case, in test order
    for (size_t branch = 0; branch < select.cases.size(); ++branch) {
        for (const CaseTest& test : select.cases[branch].tests) {
            const std::optional<qint32> value = wholeNumberLiteral(test);
            if (!value)
                return;
            tested.emplace_back(*value, static_cast<int>(branch));
        }
    }
    if (tested.empty())
        return;
    const auto [lowest, highest] = std::minmax_element(tested.begin(), tested.end());
    if (static_cast<qint64>(highest->first) - lowest->first >= maxTableSpan)
        return;
    base_ = lowest->first;
    branches_.assign(static_cast<size_t>(highest->first - base_ + 1), elseBranch);
    for (const auto& [value, branch] : tested) {
        int& slot = branches_[static_cast<size_t>(value - base_)];
        if (slot == elseBranch) // the first Case that lists a value takes it
            slot = branch;
    }
}

} // namespace vbs
