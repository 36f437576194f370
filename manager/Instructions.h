#pragma once

#include <RVDocument.h>

#include <QString>

class QTextEdit;
class TQuestion;
class TRVStyle;

// The help the exam window gives for the kind of the shown question: the one-line hint of the
// comment bar, and the page of instructions of the Instructions button.

// The comment line of a question: what the candidate has to do, by kind; empty for the kinds
// whose screen has no comment line.
QString GetCommentLine(const TQuestion &question);

// The instructions of a kind byte as a document on the built-in styles: headings and button
// names in "Main Text Bold", sentences in "Main Text", bulleted lines in the list "Bullets",
// numbered steps and their sub-steps in the list "Instructions". Kinds 0 and 1 share one text;
// kind 6 and every kind without a text give an empty document.
RVDocument InstructionsDocument(quint8 kind);

// Empties the view and writes the instructions of the kind into it, to be read from its first
// line. The style table must outlive the view's document.
void WriteInstructions(QTextEdit &view, const TRVStyle &styles, quint8 kind);
