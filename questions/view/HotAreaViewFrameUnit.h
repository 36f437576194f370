#pragma once

#include "HotAreaState.h"
#include "QuestionViewFrame.h"

#include <QByteArray>

#include <memory>

class ImageView32;
class QSplitter;

// The view frame of hot-area questions (kind 9): the question text in a pane at the top and,
// below a splitter, the picture whose areas the candidate selects and deselects with the
// mouse. In answer mode the picture gives way to a second pane with the picture of the right
// areas and the explanation. The answering state lives in HotAreaState.
class THotAreaViewFrame : public QuestionViewFrame
{
    Q_OBJECT

public:
    explicit THotAreaViewFrame(QWidget *parent);
    ~THotAreaViewFrame() override;
    THotAreaViewFrame(const THotAreaViewFrame &) = delete;
    THotAreaViewFrame &operator=(const THotAreaViewFrame &) = delete;

    // throws EReadError (question text, areas, flags or response), PictureError
    void ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                      bool applyShowAnswer, bool showAnswer) override;
    void SaveResponse(QBuffer &stream) override;
    void ResetResponse() override;
    void ClearItem() override;
    qint32 GetEarnedPoints() override;
    QString GetResponseText() override;
    // "Hot Area" once answered, else empty.
    QString GetResponseSummary() override;
    void FocusQuestion() override;

    // The question pane's height, as the host keeps it from question to question.
    void SetQuestionPaneHeight(int height);
    int QuestionPaneHeight() const { return m_paneHeight; }
    void FitToParent() override;

    const HotAreaState &State() const { return *m_state; }
    QuestionView *rvExplanation;
    ImageView32 *scrQuestion;
    QSplitter *splDrag;

Q_SIGNALS:
    // The candidate moved the splitter: the question pane's new height, for the host.
    void QuestionPaneHeightChanged(int height);

protected:
    void applyShowAnswer(bool value) override;
    QWidget *calculatorParent() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void splDragMoved();
    void syncAnswerViews();
    void buildQuestionPane();
    void buildExplanationPane();
    void layoutPanes();

    std::unique_ptr<HotAreaState> m_state;  // works on scrQuestion's model
    QWidget *m_answerArea;
    QByteArray m_questionText;
    QByteArray m_explanation;
    bool m_hasQuestionText = false;
    int m_paneHeight = 140;
};
