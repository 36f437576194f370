#pragma once

#include "FillInTheBlankState.h"
#include "QuestionViewFrame.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextTable>

class QLabel;


// The view frame of fill-in-the-blank questions (kind 8): the question text, the "Your
// Response:" label with a one-line edit box floating beside it, and in answer mode the
// accepted answers with the explanation. The answering state lives in FillInTheBlankState.
class TFillInTheBlankViewFrame : public QuestionViewFrame
{
    Q_OBJECT

public:
    explicit TFillInTheBlankViewFrame(QWidget *parent);
    TFillInTheBlankViewFrame(const TFillInTheBlankViewFrame &) = delete;
    TFillInTheBlankViewFrame &operator=(const TFillInTheBlankViewFrame &) = delete;

    // throws EReadError (question data, answer data or response)
    void ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                      bool applyShowAnswer, bool showAnswer) override;
    // throws EWriteError
    void SaveResponse(QBuffer &stream) override;
    void ResetResponse() override;
    void ClearItem() override;
    qint32 GetEarnedPoints() override;
    QString GetResponseText() override;
    QString GetResponseSummary() override;

    // Keeps the edit box beside its label; run on every resize and scroll of the view.
    void AdjustFillField();

    const FillInTheBlankState &State() const { return m_state; }
    QLineEdit *AnswerEdit() const { return m_answerEdit; }
    // The label table's rectangle in the view's viewport, null when there is none.
    QRect LabelRect() const;

protected:
    void applyShowAnswer(bool value) override;

private:
    void buildDisplay();
    void appendAnswer(QTextCursor &cursor);

    FillInTheBlankState m_state;
    QByteArray m_questionText;
    QByteArray m_explanation;
    QPointer<QLineEdit> m_answerEdit;
    QPointer<QTextTable> m_labelTable;  // the document frees it when cleared
    QLabel *lblTextWidth;
};
