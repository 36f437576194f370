#pragma once

#include <QValidator>

// Refuses, as it is typed, text that the single-byte code page of the stored files cannot
// hold, so no character is ever written as '?'. Every edit box whose text is stored in the
// code page (titles, numbers, names, typed answers, option texts) takes one.
class AnsiTextValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
