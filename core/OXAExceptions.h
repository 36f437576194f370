#pragma once

#include <Exceptions.h>

#include <QString>

// The exam document's own errors. Each carries the exact text the user is shown; a caller
// catches them where the user started the work (opening, saving, reading an exam).

// Base of the family; raised itself only on an impossible state ("Assert Error").
class EOXAException : public Exception
{
public:
    EOXAException();
    using Exception::Exception;
};

// Base of the errors about an exam file; never raised itself.
class EOXAFileException : public EOXAException
{
public:
    using EOXAException::EOXAException;
};

// "Invalid file format or corrupted file."
class EIncorrectFileFormat : public EOXAFileException
{
public:
    EIncorrectFileFormat();
    using EOXAFileException::EOXAFileException;
};

// The file was written by a newer version of the format than this program reads.
class ENextFileFormatVersion : public EOXAFileException
{
public:
    ENextFileFormatVersion();
    using EOXAFileException::EOXAFileException;
};

// "Unknown exam type."
class EUnknownExamType : public EOXAFileException
{
public:
    EUnknownExamType();
    using EOXAFileException::EOXAFileException;
};

// "Unknown question type."
class EUnknownQuestionType : public EOXAException
{
public:
    EUnknownQuestionType();
    using EOXAException::EOXAException;
};

// "Unknown node type."
class EUnknownBlockType : public EOXAException
{
public:
    EUnknownBlockType();
    using EOXAException::EOXAException;
};

// "Unknown question block type."
class EUnknownQBlockType : public EOXAException
{
public:
    EUnknownQBlockType();
    using EOXAException::EOXAException;
};

// An exam file that is no longer where the Manager's list says; raised with its own text.
class EFileNotFound : public EOXAException
{
public:
    using EOXAException::EOXAException;
};

namespace OXAMessages {
QString incorrectFileFormat();   // "Invalid file format or corrupted file."
QString nextFileFormatVersion(); // the newer-version text, ending with the web site and "."
} // namespace OXAMessages
