#pragma once

#include <QString>

// The label a choice shows at position (0-based): its letter A to Z, and past Z its number (27
// for the 27th), as the exams past Z are numbered; "?" for no position.
inline QString ChoiceLabel(int position)
{
    if (position < 0)
        return QStringLiteral("?");
    if (position < 26)
        return QString(QChar(char16_t(u'A' + position)));
    return QString::number(qint64(position) + 1);
}
