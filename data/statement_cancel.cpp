#include "data/statement_cancel.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace statementcancel {

namespace {

std::mutex& guard()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<const std::function<void()>*>& running()
{
    static std::vector<const std::function<void()>*> statements;
    return statements;
}

} // namespace

TRunningStatement::TRunningStatement(std::function<void()> cancel) : m_cancel(std::move(cancel))
{
    if (!m_cancel)
        return;
    const std::lock_guard lock(guard());
    running().push_back(&m_cancel);
}

TRunningStatement::~TRunningStatement()
{
    if (!m_cancel)
        return;
    const std::lock_guard lock(guard());
    auto& statements = running();
    statements.erase(std::remove(statements.begin(), statements.end(), &m_cancel), statements.end());
}

void cancelRunning()
{
    const std::lock_guard lock(guard());
    for (const std::function<void()>* cancel : running())
        (*cancel)();
}

} // namespace statementcancel
