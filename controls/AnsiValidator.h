#pragma once

#include <QValidator>

// Refuses, where it is typed, text that the single-byte code page cannot hold.
class AnsiValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
