#pragma once

#include <QString>

// The label a choice shows at position (0-based): its letter A to Z, and past Z its number (27
// for the 27th), as the exams past Z are numbered; "?" for no position (a stored answer letter
// that names no choice).
inline QString ChoiceLabel(int position)
{
    if (position < 0)
        return QStringLiteral("?");
    if (position < 26)
        return QString(QChar(char16_t(u'A' + position)));
    return QString::number(qint64(position) + 1);
}

// The label of the exam at index (0-based) in both programs' exam lists, captions, messages and
// printouts: the rule of the choices, so "Exam Z" is followed by "Exam 27". Every index named is
// one of the file's exams.
inline QString ExamLabel(int index)
{
    return ChoiceLabel(index);
}
