#pragma once

#include "ImportSource.h"

#include <RVDocument.h>
#include <RVStyle.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ImportPart;

// One parsed question; each part is a rich-text document in the native format, written
// against the parser's style table (empty bytes: an empty part).
struct TRVFImportQuestion
{
    QByteArray QuestionText;
    QList<QByteArray> Choices;  // choice A first; at most 26
    QString Answer;             // the correct letters, upper case, each once, in the order found
    QByteArray Explanation;
};

using TImportArray = std::vector<TRVFImportQuestion>;

// The question delimiter: "1.", "Q1." or "Q1" alone on its line.
enum class TImportDelimiterKind : quint8 { Number = 0, PrefixedNumber = 1, PrefixedNumberAtSeparateLine = 2 };

struct ImportSettings
{
    ImportSourceKind SourceKind = ImportSourceKind::Text;
    QString FileName;
    TImportDelimiterKind DelimiterKind = TImportDelimiterKind::Number;
    bool ImportDescription = true;
};

// Where the parse reports its progress; the wizard steps its bar and label (and lets pending
// events run) from here. Any member may be left empty.
struct ImportProgress
{
    std::function<void(const QString &)> SetLabel;
    std::function<void(int)> SetMaximum;
    std::function<void(int)> SetPosition;
};

// A line that would start the next question were its number not too long for the delimiter.
struct ImportOverflow
{
    qsizetype lineNumber = 0; // from 1
    QString line;             // the start of the line's text
    int questionCount = 0;    // the question its lines went into ("Question n")
};

// Parses the lines of a question file written in the simple convention: numbered questions,
// lettered choices, an answer line and an explanation, optionally preceded by a description.
// The results stay until the next parse; what was parsed before a failure stays too.
class ImportParser
{
public:
    explicit ImportParser(const ImportSettings &settings = {});

    const ImportSettings &Settings() const { return m_settings; }
    void SetSettings(const ImportSettings &settings) { m_settings = settings; }

    // Line tests, on the line with characters up to U+0020 trimmed at both ends; blanks
    // (the space character only) are removed before numbers and letters are read.
    // lastNumber is the last question number seen (-1 before any) and is updated whenever the
    // line carries a number.
    static bool IsQuestionStart(QStringView line, TImportDelimiterKind kind, int expectedNumber,
                                int &lastNumber);
    static bool IsChoiceStart(QStringView line, int choiceIndex);
    static bool IsAnswerLine(QStringView line);
    // The letters from "A" to the choiceCount-th letter found after the first ":", each once,
    // in the order found.
    static QString ParseAnswerLetters(QStringView line, int choiceCount);

    // Reads the settings' file and parses it.
    // throws EFOpenError, EInOutError, RtfReadError, EWriteError
    void ParseImportSource(const ImportProgress &progress = {});
    // Parses lines already read. throws EWriteError
    void parseLines(const ImportLines &lines, const ImportProgress &progress = {});

    const TImportArray &Questions() const { return m_questions; }
    // The style table the parts are written against: the built-in styles and those the
    // source's colours added.
    const TRVStyle &Styles() const { return m_styles; }
    // True when lines stood before the first question and the settings import a description.
    bool HasDescription() const { return m_hasDescription; }
    const QByteArray &Description() const { return m_description; }
    // Where the source goes on past the highest question number the delimiter can hold
    // ("1000." after question 999): those lines stay text of the last question.
    const std::optional<ImportOverflow> &Overflow() const { return m_overflow; }
    void clear();

private:
    enum class LineRole { Question, Choice, Other };
    enum class Stop { None, Choice, Answer, Question };

    QStringView plainLine(qsizetype index);
    Stop classify(qsizetype index, int choiceIndex, int expectedNumber);
    bool isQuestionStartAt(qsizetype index, int expectedNumber);
    void addLine(ImportPart &part, qsizetype index, LineRole role, bool isFirstLine);
    void addText(ImportPart &part, qsizetype index, int expectedNumber);
    void visit(qsizetype index) const;
    void label(const QString &text) const;
    qsizetype parseQuestion(qsizetype index, int &firstNumber, int questionCount);

    ImportSettings m_settings;
    const ImportLines *m_lines = nullptr;
    // The line being read: lines are visited in order, each once.
    qsizetype m_lineIndex = -1;
    qsizetype m_lineStart = 0;
    qsizetype m_lineEnd = -1;
    QStringView m_plainLine;  // trimmed, into the source's text or m_pictureLine
    QString m_pictureLine;    // a line with pictures, without them
    const ImportProgress *m_progress = nullptr;
    int m_lastNumber = -1;
    TImportArray m_questions;
    TRVStyle m_styles;
    bool m_hasDescription = false;
    QByteArray m_description;
    std::optional<ImportOverflow> m_overflow;
};
