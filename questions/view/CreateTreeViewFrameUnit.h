#pragma once

#include "CreateTreeState.h"
#include "QuestionViewFrame.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QSplitter;
class QStackedLayout;
class QuestionView;
class TFlatPanel;
class TOXASpeedButton;
class TTreeQuestion;
class TTreeViewEx;
class TVirtualNode;
class TreeAnswerPanel;
class TreeAnswerPictureObject;

// The view frame of create-a-tree (kind 4) and build-list-and-reorder (kind 5) questions:
// the question text above a splitter, below it the structure tree or built list and the
// choices, or in answer mode the picture of the correct tree or list with the explanation.
// The answering state lives in CreateTreeState; the two trees mirror it.
class TCreateTreeViewFrame : public QuestionViewFrame
{
    Q_OBJECT

public:
    // Gives the structure of a question shown where its host already holds it as the question's
    // data stores it; nothing where it does not.
    using StructureSource = std::function<std::optional<TreeQuestionStructure>(const TTreeQuestion &)>;

    explicit TCreateTreeViewFrame(QWidget *parent);
    TCreateTreeViewFrame(const TCreateTreeViewFrame &) = delete;
    TCreateTreeViewFrame &operator=(const TCreateTreeViewFrame &) = delete;
    ~TCreateTreeViewFrame() override;

    // throws EReadError (question data, answer data or response)
    void ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                      bool applyShowAnswer, bool showAnswer) override;
    void SaveResponse(QBuffer &stream) override;
    void ResetResponse() override;
    void ClearItem() override;
    qint32 GetEarnedPoints() override;
    QString GetResponseText() override;
    QString GetResponseSummary() override;

    // The questions shown take their structure from source where it has it, instead of reading
    // their data again.
    void SetStructureSource(StructureSource source);

    void FitToParent() override;
    void SetQuestionPaneHeight(int height);
    int QuestionPaneHeight() const;

    // The user's commands, callable without a mouse.
    void cmdMoveClick();
    void cmdRemoveClick();
    void cmdCollapseExpandClick();
    void sbUpClick();
    void sbDownClick();
    // A node of one of the trees dragged onto a node (nullptr: empty space) of a tree.
    void DropNode(TTreeViewEx *sourceTree, TTreeViewEx *targetTree, TVirtualNode *dropNode);

    const CreateTreeState &State() const { return m_state; }
    TTreeViewEx *TargetTree() const { return tveTarget; }
    TTreeViewEx *SourceTree() const { return tveSource; }
    QuestionView *ExplanationPane() const { return rvExplanation; }
    QWidget *AnswerArea() const;
    // The picture of the correct tree or list shown in answer mode: the question's answer
    // picture, 500 pixels wide, drawn through the frame's own hidden tree. The answer section
    // paints it a part at a time; this draws it whole (preparing it, as Show Answer does, when
    // the answer has not been shown yet).
    QImage AnswerPicture();

Q_SIGNALS:
    // The splitter moved: the host hands the new question-pane height to its other frames.
    void QuestionPaneHeightChanged(int height);

protected:
    void applyShowAnswer(bool value) override;
    QWidget *calculatorParent() const override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectSignals();
    void setLayoutForKind();
    void pnlTreeEditResize();
    void showAnswerArea(bool showAnswer);
    void applyPaneHeight();
    void buildQuestionPane(const QByteArray &questionText);
    void buildExplanation(const QByteArray &explanation);
    // Builds the explanation and the answer picture of the shown question, once, when its answer
    // is first needed.
    void buildPendingExplanation();
    // Lets go of the explanation and the answer picture built; they are built again when the
    // answer is next shown.
    void releaseExplanation();
    void syncTrees();
    void updateButtons();
    void afterOperation(bool changed);
    TreeItem *itemOf(const TTreeViewEx *tree, TVirtualNode *node) const;

    CreateTreeState m_state;
    StructureSource m_structureSource;
    std::unique_ptr<TreeAnswerPanel> m_panel;
    int m_paneHeight = 140;
    TreeAnswerPictureObject *m_answerPicture;
    // The explanation of the shown question while it waits to be built, and once built.
    std::optional<QByteArray> m_pendingExplanation;
    std::optional<QByteArray> m_builtExplanation;
    quint8 m_pendingQuestionType = 4;

    QSplitter *splDrag;
    QWidget *m_answerArea;
    QStackedLayout *m_answerStack;
    TFlatPanel *pnlTreeEdit;
    QLabel *stTarget;
    QLabel *stSource;
    QPushButton *cmdCollapseExpand;
    QWidget *pnlUpDownButtonHolder;
    TOXASpeedButton *sbUp;
    TOXASpeedButton *sbDown;
    TTreeViewEx *tveTarget;
    TTreeViewEx *tveSource;
    QPushButton *cmdMove;
    QPushButton *cmdRemove;
    QuestionView *rvExplanation;
    QAction *acRemove;
};
