/*
 * Accepts input only when CodePage can encode all of it, otherwise refuses it.
 */
#include "AnsiValidator.h"

#include <CodePage.h>

QValidator::State AnsiValidator::validate(QString &input, int &) const
{
    return CodePage::canEncodeAnsi(input) ? Acceptable : Invalid;
}
