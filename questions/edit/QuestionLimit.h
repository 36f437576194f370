#pragma once

#include <Exceptions.h>

#include <QString>

class TQuestion;

// A question whose count of some record passes what the Designer edits (a file made elsewhere
// may hold more choices than the letters A to Z). Its frame is not built; the message names the
// question and the limit, where a damaged question gets "Invalid file format or corrupted file.".
class QuestionLimitError : public Exception
{
public:
    using Exception::Exception;
};

namespace AuthoringRules {

// throws QuestionLimitError when count passes maximum: "Question 3 has 3000 choices. The maximum
// number of choices is 26 (A-Z)." for records "choices" and shownMaximum "26 (A-Z)".
void CheckQuestionLimit(const TQuestion &question, qint64 count, qint64 maximum, const QString &records,
                        const QString &shownMaximum);

} // namespace AuthoringRules
