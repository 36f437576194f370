#pragma once

#include "MultipleChoiceState.h"
#include "QuestionViewFrame.h"

#include <QuestionLayouts.h>
#include <RVHelpers.h>

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class ChoiceMarks;

// The view frame of multiple-choice questions (kinds 0 and 1): the question text, the choice
// table with a radio button or check box drawn per choice (ChoiceMarks), the optional Case Study button, the
// correct answer in colour with the explanation, and the response stream of display order
// and selected letters. The answering state lives in MultipleChoiceState.
class TTextQuestionViewFrame : public QuestionViewFrame
{
    Q_OBJECT

public:
    // Shows the case study of a question modally, owned by the frame: its title, its rich
    // text and the question's exhibits (empty when it has none).
    using CaseStudyPresenter = std::function<void(QWidget *owner, const QString &title,
                                                  const QByteArray &caseStudy,
                                                  const QList<ShownExhibit> &exhibits)>;

    explicit TTextQuestionViewFrame(QWidget *parent);
    TTextQuestionViewFrame(const TTextQuestionViewFrame &) = delete;
    TTextQuestionViewFrame &operator=(const TTextQuestionViewFrame &) = delete;

    // throws EReadError (question data or response)
    void ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                      bool applyShowAnswer, bool showAnswer) override;
    // throws EWriteError
    void SaveResponse(QBuffer &stream) override;
    void ResetResponse() override;
    void ClearItem() override;
    qint32 GetEarnedPoints() override;
    QString GetResponseText() override;
    QString GetResponseSummary() override;

    void SetSelectedLetters(const QString &letters);
    // Host switch: the choices of a question that allows it are shown in random order.
    void SetShuffleChoices(bool value) { m_shuffleChoices = value; }
    bool ShuffleChoices() const { return m_shuffleChoices; }
    // The correct letters in display letters.
    QString GetCorrectLetters() const { return m_state.CorrectLetters(); }
    void SetCaseStudyPresenter(CaseStudyPresenter presenter);
    // The Case Study button. throws EReadError, PictureError (the exhibits)
    void ShowCaseStudy();

    const MultipleChoiceState &State() const { return m_state; }
    // The drawn answering marks of the choices, by display position (0-based).
    ChoiceMarks &Marks() const;
    // A mouse press on the text of a choice (display position 0-based), as the view reports it.
    void PressChoiceText(int position);
    // A key pressed while the frame or its host's work area has the focus: a plain letter (Shift
    // allowed) is the press on the text of the choice with that display letter. Answers whether
    // the key was a shown choice's letter.
    bool PressChoiceKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    void applyShowAnswer(bool value) override;
    // Keys the pane or a choice's button leave unused arrive here.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildDisplay();
    // The choice of a display position at the cursor (see PagedChoiceList::BuildChoice).
    QTextTable *buildChoice(QTextCursor &cursor, int position);
    qreal labelColumnWidth() const;
    void appendAnswer(QTextCursor &cursor);
    void syncControls();
    void choiceClicked(int position);
    void showLimitWarning();

    MultipleChoiceState m_state;
    bool m_shuffleChoices = false;
    bool m_hasCaseStudy = false;
    QString m_caseStudyTitle;
    ChoiceQuestionData m_data;
    // The label column's width of the choices shown, in pixels (wider past Z).
    qreal m_labelColumnWidth = ChoiceColumnWidth;
    QPointer<QPushButton> m_caseStudyButton;
    CaseStudyPresenter m_presentCaseStudy;
};
