/*
 * Turns an errno value into the sentence shown to the user. A few common causes get their own
 * wording; any other value falls back to Qt's system text.
 */
#include "FileErrors.h"

#include <QtGlobal>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

QString SystemErrorText(int error)
{
    switch (error) {
    // A non-blocking flock that meets another holder's lock fails with EWOULDBLOCK, so a lock
    // failure reads as a file in use.
    case EWOULDBLOCK:
        return u"The file is in use by another program"_s;
    case EACCES:
    case EPERM:
        return u"Access to the file is denied"_s;
    case ENOSPC:
    case EDQUOT:
        return u"There is not enough space on the disk"_s;
    case EROFS:
        return u"The disk is read-only"_s;
    default:
        return qt_error_string(error);
    }
}
