// The branch a Select Case takes for each whole-number value, when every test of the
// statement is a whole-number literal: the statement then picks its branch by one lookup
// instead of comparing the value with each test in turn.
#pragma once

#include <QtGlobal>

#include <vector>

namespace vbs {

struct SelectStmt;

class CaseTable {
public:
    static constexpr int elseBranch = -1;
    static constexpr int notTabled = -2; // the tests must be run one by one

    // The index of the Case whose block runs for a whole-number subject, elseBranch for the
    // Case Else block, or notTabled; the table is built on the first call.
    int branchFor(const SelectStmt& select, qint32 subject)
    {
        if (!built_)
            build(select);
        if (branches_.empty())
            return notTabled;
        const qint64 offset = static_cast<qint64>(subject) - base_;
        return offset >= 0 && offset < static_cast<qint64>(branches_.size()) ? branches_[static_cast<size_t>(offset)] : elseBranch;
    }

private:
    void build(const SelectStmt& select);

    bool built_ = false;
    qint32 base_ = 0;          // the smallest value tested
    std::vector<int> branches_; // by value - base_; empty when the statement is not tabled
};

} // namespace vbs
