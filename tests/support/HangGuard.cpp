/*
 * Sets SIGALRM to a handler that writes the guard's text to stderr and exits with status 3; the
 * destructor cancels the alarm and restores the default action.
 */
#include "HangGuard.h"

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

const char *s_what = "";

void reportHang(int)
{
    constexpr char prefix[] = "\nHung (no answer within the guard's time): ";
    // Only write and _exit are used, because the handler runs inside a signal.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, prefix, sizeof prefix - 1);
    written = ::write(STDERR_FILENO, s_what, std::strlen(s_what));
    written = ::write(STDERR_FILENO, "\n", 1);
    ::_exit(3);
}

} // namespace

HangGuard::HangGuard(unsigned seconds, const char *what)
{
    s_what = what;
    std::signal(SIGALRM, reportHang);
    ::alarm(seconds);
}

HangGuard::~HangGuard()
{
    ::alarm(0);
    std::signal(SIGALRM, SIG_DFL);
}
