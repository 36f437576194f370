#pragma once

#include <QString>
#include <QTextDocument>

class QByteArray;
class QIODevice;
class TCaseStudyTab;
class TQuestion;
class TRVStyle;
class TTestlet;

// Whether questions, testlets and case-study tabs contain a text, for find and replace: each
// stored rich-text document is loaded into a scratch document against the program's style
// table and searched from its start. Only what a candidate reads as text is searched.

// The search flags of find and replace and of the model's searches.
namespace SearchFlag {
constexpr int MatchCase = 1;
constexpr int Forwards = 2;
constexpr int WholeWords = 4;
} // namespace SearchFlag

// Match case and whole words; rich-text searches always run from the start downwards.
QTextDocument::FindFlags SearchFlagsToRVOptions(int Flags);

// Reads one block from Stream and searches the document it holds; an empty block is not
// found. throws EReadError (a block longer than the stream)
bool SearchRVFBlock(const QString &Text, QIODevice &Stream, QTextDocument::FindFlags options,
                    const TRVStyle &styles);
// Searches the whole stream (from its start) as one document.
bool SearchRVFStream(const QString &Text, QIODevice &Stream, QTextDocument::FindFlags options,
                     const TRVStyle &styles);
bool SearchRVFStream(const QString &Text, const QByteArray &Stream, QTextDocument::FindFlags options,
                     const TRVStyle &styles);

// The 1-based position of the first occurrence of Text in S (case-sensitive) that stands as a
// whole word: the characters around it are the string's ends or separators (blank . ; , : ( )
// { } " / \). 0 when there is none.
qint32 WholeWordPos(const QString &Text, const QString &S);

// The question's rich text (question, case study, choices, explanation as its kind has them)
// and, for fill in the blank, its accepted answers. throws EReadError
bool Search(const TQuestion &question, const QString &Text, int Flags, const TRVStyle &styles);
// The testlet's tabs (not its title or overview).
bool Search(const TTestlet &testlet, const QString &Text, int Flags, const TRVStyle &styles);
// A tab's content, or its children's in turn.
bool Search(const TCaseStudyTab &tab, const QString &Text, int Flags, const TRVStyle &styles);
