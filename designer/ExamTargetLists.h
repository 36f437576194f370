#pragma once

#include <QString>
#include <QStringList>

class TExamCollection;

// The exam and block lists of the Move To and Go To dialogs, and the checks their buttons make,
// over the document's exams. An index of -1 means that nothing is chosen.
class ExamTargetLists
{
public:
    ExamTargetLists(const TExamCollection &exams, bool isCaseStudyFile);

    bool IsCaseStudyFile() const { return m_isCaseStudyFile; }
    // "Exam A", "Exam B", ... in order.
    QStringList ExamCaptions() const;
    // "Question Set 1", "Testlet 2", ... of a case-study exam; empty for a standard file or no exam.
    QStringList BlockCaptions(int examIndex) const;

    // The Move button: the warning to show, or an empty text when the dialog may close.
    QString MoveProblem(int examIndex, int blockIndex, bool showBlocks) const;

    // The Go button's outcome.
    struct GoTo
    {
        enum class Box { None, Warning, Information };
        Box box = Box::None;
        QString text;
        // The number edit takes the focus (a number of 0 or less) or its text is selected (a
        // question that does not exist).
        bool focusNumber = false;
        bool selectNumber = false;
        // When the dialog closes: the results (-1 for none).
        bool accepted = false;
        int examIndex = -1;
        int blockIndex = -1;
        int questionIndex = -1;
    };
    // numberText as typed; the caller puts the trimmed text back into the edit.
    GoTo GoToOutcome(const QString &numberText, int examIndex, int blockIndex) const;

private:
    const TExamCollection &m_exams;
    bool m_isCaseStudyFile;
};
