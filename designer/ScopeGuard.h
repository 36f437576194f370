#pragma once

#include <utility>

// Runs the end of a bracket (an update, a progress bar back to 0) on every path out of a scope.
template<typename End>
class ScopeGuard
{
public:
    explicit ScopeGuard(End end)
        : m_end(std::move(end))
    {
    }
    ~ScopeGuard() { m_end(); }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;

private:
    End m_end;
};
