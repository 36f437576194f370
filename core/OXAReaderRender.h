#pragma once

#include "OXAReader.h"
#include "OXARender.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ITreePicturePainter;
class TQuestion;
class TRVStyle;

// The Manager's printing of one item of a finished or replayed exam ("Print Item"): the
// question read afresh from the exam file, rendered with its correct answer, the candidate's
// response and its explanation. It differs from the printed file in three ways: the section
// line comes from the exam window's section lookup and is left out when that gives no name,
// nothing separates the question from a next one, and the number shown is the item's
// position in the running exam.

// The render flags of the single-item print: question and choices, exhibits, section,
// answer and explanation (not the case study of a multiple-choice question).
inline constexpr int PrintItemFlags = RenderFlag::Question | RenderFlag::Exhibits | RenderFlag::Section
                                      | RenderFlag::Answer | RenderFlag::Explanation;

// The exam window's section lookup over the sections that kept a question: "(none)" for -1,
// the name of a listed id, and an empty name for an id not listed or when the list is empty
// (a case-study file, or a file without sections).
QString ManagerSectionName(const QList<ReaderSection> &sections, qint32 id);

// The render host of the single-item print: the exam window's style table, its section list
// and the tree painter of its view frames (null leaves tree pictures out).
class ManagerRenderHost : public IRenderHost
{
public:
    // The style table and the painter must outlive the host.
    ManagerRenderHost(const TRVStyle &styles, QList<ReaderSection> sections, ITreePicturePainter *painter);

    const TRVStyle &StyleTable() const override { return *m_styles; }
    QString GetSectionName(qint32 sectionId) const override;
    ITreePicturePainter *TreePainter() const override { return m_painter; }

private:
    const TRVStyle *m_styles;
    QList<ReaderSection> m_sections;
    ITreePicturePainter *m_painter;
};

// What the exam window knows of the item it prints.
struct PrintItemArgs
{
    qint32 DisplayPosition = 0;   // the item's position in the running exam; shown plus 1
    QString ResponseText;         // the shown frame's GetResponseText
    bool IsCorrect = false;       // the item earned its maximum points
    // Multiple choice: the frame's correct letters in the order the choices were shown.
    QString CorrectLetters;
    // The other kinds: the item's stored response stream (none: the item was never saved,
    // and the picture kinds show the question picture in its place).
    std::optional<QByteArray> Response;
};

// The result text under "Candidate Response": for a multiple-choice and a fill-in-the-blank
// question the response text, a blank and "(Correct)" or "(Incorrect)"; for the other kinds
// "(Correct)" or "(Incorrect)" alone.
QString PrintItemResultText(const TQuestion &question, const QString &responseText, bool isCorrect);

// Renders the item into the view (appended at its end). The question's number is set to the
// item's display position. throws EReadError, PictureError
void RenderPrintItem(RenderView &View, TQuestion &question, const PrintItemArgs &args);

// Reads the item afresh from the exam file (block < 0: question of a standard exam; else a
// question of that block of a case-study exam) and renders it; the question is freed after.
// throws EReadError, EIncorrectFileFormat, EUnknownQuestionType, PictureError
void RenderPrintItem(RenderView &View, TOXAReader &reader, int exam, int block, int question,
                     const PrintItemArgs &args);
