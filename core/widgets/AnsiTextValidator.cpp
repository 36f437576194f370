#include "AnsiTextValidator.h"

#include <CodePage.h>

QValidator::State AnsiTextValidator::validate(QString &input, int &) const
{
    return CodePage::canEncodeAnsi(input) ? Acceptable : Invalid;
}
