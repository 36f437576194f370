#include "OXAExceptions.h"

#include "MakerContact.h"

using namespace Qt::Literals::StringLiterals;

QString OXAMessages::incorrectFileFormat()
{
    return u"Invalid file format or corrupted file."_s;
}

// The file comes from a newer version than this program: the sentence says so ("newer"), the rest of
// the text is the historical one.
QString OXAMessages::nextFileFormatVersion()
{
    return u"This file was created with a newer version of Orvanta than you have. "
           u"Please download the latest version from the Orvanta Software Web site at "_s
        + makerWebSiteAddress() + u'.';
}

EOXAException::EOXAException()
    : Exception(u"Assert Error"_s)
{
}

EIncorrectFileFormat::EIncorrectFileFormat()
    : EOXAFileException(OXAMessages::incorrectFileFormat())
{
}

ENextFileFormatVersion::ENextFileFormatVersion()
    : EOXAFileException(OXAMessages::nextFileFormatVersion())
{
}

EUnknownExamType::EUnknownExamType()
    : EOXAFileException(u"Unknown exam type."_s)
{
}

EUnknownQuestionType::EUnknownQuestionType()
    : EOXAException(u"Unknown question type."_s)
{
}

EUnknownBlockType::EUnknownBlockType()
    : EOXAException(u"Unknown node type."_s)
{
}

EUnknownQBlockType::EUnknownQBlockType()
    : EOXAException(u"Unknown question block type."_s)
{
}
