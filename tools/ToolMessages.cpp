#include "ToolMessages.h"

#include <FileErrors.h>
#include <OXAExceptions.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The system's words, closed with a full stop.
QString sentence(const QString &text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

// The message as it is where it names the file already (a refusal of a pipe does).
bool namesFile(const QString &message, const QString &fileName)
{
    return message.contains(u'"' + fileName + u'"');
}

} // namespace

QString ReadFailureText(const std::exception &error, const QString &fileName)
{
    if (const auto *newer = dynamic_cast<const ENextFileFormatVersion *>(&error))
        return newer->Message();
    if (const auto *open = dynamic_cast<const EFOpenError *>(&error)) {
        return namesFile(open->Message(), fileName)
            ? open->Message()
            : CannotOpenFileText(fileName, sentence(open->Message()));
    }
    if (const auto *io = dynamic_cast<const EInOutError *>(&error)) {
        return namesFile(io->Message(), fileName)
            ? io->Message()
            : u"Cannot read file \"%1\". %2"_s.arg(fileName, sentence(io->Message()));
    }
    return EIncorrectFileFormat().Message();
}
