#pragma once

#include <QValidator>

// Refuses, as it is typed, pasted or dropped, text that the single-byte code page of the stored
// files cannot hold, so no character is ever written as '?'. Every edit box whose text is stored
// in the code page (titles, numbers, names, typed answers, option texts) takes one. Given a line
// edit as its parent, it also makes the edit refuse such drops as a whole, so that the drag's
// source keeps its text (refuseDropsTheEditRefuses).
class AnsiTextValidator : public QValidator
{
    Q_OBJECT

public:
    explicit AnsiTextValidator(QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // Whether the code page holds all of text: the one check every way into such a field makes.
    static bool holds(const QString &text);
};
