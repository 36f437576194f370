#pragma once

// Ends the test program with a message naming what hung when the code under test still runs
// after the given seconds: a read that waits for ever fails its test at once, rather than
// holding the suite until its time limit. The limit is far above what the work takes (it
// marks a hang, not a speed); one guard at a time.
class HangGuard
{
public:
    HangGuard(unsigned seconds, const char *what);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};
