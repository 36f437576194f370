#pragma once

#include <Exceptions.h>

// A file that could not be opened (missing, no access, or locked by another program); the
// message is the system's.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// Reading a file that is open failed; the message is the system's.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};
