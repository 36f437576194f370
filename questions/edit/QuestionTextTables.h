#pragma once

#include <QByteArray>

class QuestionTableEditor;
class TRVStyle;

// The question editor of the kinds whose question text is a stream of its own (the picture,
// tree and drop-and-connect kinds): the tables "Question" and "Explanation/Reference" with one
// content cell each, read from and written to that stream.

// Appends both tables, filled from the stream; an empty stream gives two empty cells and
// answers false (the question is new). throws EReadError
bool appendQuestionTextTables(QuestionTableEditor &editor, const QByteArray &questionText, const TRVStyle &styles);
// The two content cells as the stored stream; the editor holds the two tables first.
// throws EWriteError
QByteArray writeQuestionTextTables(const QuestionTableEditor &editor, TRVStyle &styles);
