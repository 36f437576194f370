#pragma once

#include "ImportSource.h"

#include <RVDocument.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One parsed question; each part is a rich-text document in the native format, written
// against the built-in styles (empty bytes: an empty part).
struct TRVFImportQuestion
{
    QByteArray QuestionText;
    QList<QByteArray> Choices;  // choice A first; at most 26
    QString Answer;             // the correct letters, upper case, ascending, each once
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
    static bool IsQuestionStart(const QString &line, TImportDelimiterKind kind, int expectedNumber,
                                int &lastNumber);
    static bool IsChoiceStart(const QString &line, int choiceIndex);
    static bool IsAnswerLine(const QString &line);
    // The letters from "A" to the choiceCount-th letter found after the first ":", each once,
    // in alphabetical order (the order a multiple-select answer is stored and scored in).
    static QString ParseAnswerLetters(const QString &line, int choiceCount);

    // Reads the settings' file and parses it.
    // throws EFOpenError, EInOutError, RtfReadError, EWriteError
    void ParseImportSource(const ImportProgress &progress = {});
    // Parses lines already read. throws EWriteError
    void parseLines(const QList<ImportLine> &lines, const ImportProgress &progress = {});

    const TImportArray &Questions() const { return m_questions; }
    // True when lines stood before the first question and the settings import a description.
    bool HasDescription() const { return m_hasDescription; }
    const QByteArray &Description() const { return m_description; }
    void clear();

private:
    enum class LineRole { Question, Choice, Other };
    enum class Stop { None, Choice, Answer, Question };

    Stop classify(int index, int choiceIndex, int expectedNumber);
    bool isQuestionStartAt(int index, int expectedNumber);
    void addLine(RVDocument &part, int index, LineRole role, bool isFirstLine) const;
    void visit(int index) const;
    void label(const QString &text) const;
    int parseQuestion(int index, int &firstNumber, int questionCount);

    ImportSettings m_settings;
    const QList<ImportLine> *m_lines = nullptr;
    QStringList m_plain;
    const ImportProgress *m_progress = nullptr;
    int m_lastNumber = -1;
    TImportArray m_questions;
    bool m_hasDescription = false;
    QByteArray m_description;
};

// A part's paragraphs finished: trailing and then leading paragraphs of blanks only are
// removed (stopping at a picture), and the rest is written in the native format (empty bytes
// when nothing is left). throws EWriteError
QByteArray finishImportPart(RVDocument &part);
