#pragma once

#include <QString>
#include <QTextDocument>

#include <functional>

class DocumentItem;
class QByteArray;
class QIODevice;
class TCaseStudyTab;
class TExamCollection;
class TQuestion;
class TRVStyle;
class TTestlet;

// Whether questions, testlets and case-study tabs contain a text, for find and replace: each
// stored rich-text document is loaded into a scratch document against the program's style
// table and searched from its start; a long one is searched in its plain text, as the paged
// views search it, without being laid out. Only what a candidate reads as text is searched.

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

// What FindNext reached: nothing, the file description, or a question or testlet (Item).
struct TFoundItem
{
    enum class Place { Nothing, Description, Question, Testlet };
    Place Where = Place::Nothing;
    DocumentItem *Item = nullptr;
};

// Searches the file description for Text with the search flags (upwards: from its end); the
// host hands it in, since the description lives in the properties frame.
using DescriptionSearch = std::function<bool(const QString &Text, int Flags)>;

// The next item after (SearchFlag::Forwards) or before From, in explorer order, whose text
// holds Text. From is an exam, a question set, a testlet or a question of exams, or null for
// the file node (also the start when nothing is selected). Down: each exam in turn; in a
// case-study exam each block's testlet tabs come before its questions, and a start at a block
// or a question of it does not search that testlet again. Up: the reverse, and when no item
// holds the text, the description (searchDescription; none when it is empty). Nothing comes
// before the file node, nothing wraps around, and down never reaches the description. A
// question whose kind byte has the top bit set has no frame to show it and is passed over.
// An object that is not in exams answers nothing. throws EReadError
TFoundItem FindNext(const TExamCollection &exams, const QString &Text, const DocumentItem *From, int Flags,
                    const TRVStyle &styles, const DescriptionSearch &searchDescription);
