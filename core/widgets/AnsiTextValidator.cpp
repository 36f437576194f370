#include "AnsiTextValidator.h"

#include "RefusedDrops.h"

#include <CodePage.h>

#include <QLineEdit>

AnsiTextValidator::AnsiTextValidator(QObject *parent)
    : QValidator(parent)
{
    if (auto *edit = qobject_cast<QLineEdit *>(parent))
        refuseDropsTheEditRefuses(edit);
}

QValidator::State AnsiTextValidator::validate(QString &input, int &) const
{
    return holds(input) ? Acceptable : Invalid;
}

bool AnsiTextValidator::holds(const QString &text)
{
    return CodePage::canEncodeAnsi(text);
}
