#pragma once

#include "QuestionViewFrame.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class QPushButton;
class TSNPForm;

// What the select-and-place and point-and-shot view frames share: the question text, a button
// that opens the answer dialog TSNPForm over the question's picture, and in answer mode the
// picture of the correct answer with the explanation. The frame owns the dialog, which holds
// the answering state; the frame keeps only the answered flag.
class PictureDialogViewFrame : public QuestionViewFrame
{
    Q_OBJECT

public:
    ~PictureDialogViewFrame() override;

    // throws EReadError (question text, question or answer data, response), PictureError
    void ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                      bool applyShowAnswer, bool showAnswer) override;
    // The dialog's response, then the answered flag. throws EWriteError
    void SaveResponse(QBuffer &stream) override;
    void ResetResponse() override;
    void ClearItem() override;
    QString GetResponseText() override;

    // Opens the answer dialog modally: read-only in answer mode; the answered flag follows
    // what the candidate did in it.
    void AnswerButtonClick();

    TSNPForm *SNPForm() const { return m_dialog; }
    QPushButton *AnswerButton() const { return m_answerButton; }
    bool Answered() const { return m_isAnswered; }
    // The picture the answer section shows (null without a picture).
    QImage AnswerPicture() const;

protected:
    // caption: the kind's name on the answer button and in the response texts.
    PictureDialogViewFrame(QWidget *parent, const QString &caption);

    void applyShowAnswer(bool value) override;
    const QString &KindCaption() const { return m_kindCaption; }
    quint8 Kind() const { return m_kind; }

private:
    void buildDisplay();
    void appendAnswer(QTextCursor &cursor);
    void centreDialog();

    QString m_kindCaption;
    TSNPForm *m_dialog;  // child of the frame, reused for every question
    QPointer<QPushButton> m_answerButton;
    QByteArray m_questionText;
    QByteArray m_explanation;
    quint8 m_kind = 0;
    bool m_isAnswered = false;
};
