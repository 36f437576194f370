#pragma once

#include <sys/resource.h>

// Lets the files of this process grow to at most limit bytes while it lives: a write past it
// stores the part that fits and then fails, as a write onto a full disk does. A test meets a
// full disk this way without a disk of its own.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};
