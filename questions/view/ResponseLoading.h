#pragma once

#include <QByteArray>

// The loading rule the answering states share: the state is reset, then a non-empty response
// is applied by the state's own reader. A response the reader refuses (false) or that throws
// leaves the state reset, so a damaged response never shows half an answer; the exception
// goes on to the caller.
template<typename State>
bool loadResponseOrReset(State &state, const QByteArray &response, bool (State::*apply)(const QByteArray &))
{
    state.Reset();
    if (response.isEmpty())
        return true;
    bool isApplied = false;
    try {
        isApplied = (state.*apply)(response);
    } catch (...) {
        state.Reset();
        throw;
    }
    if (!isApplied)
        state.Reset();
    return isApplied;
}
