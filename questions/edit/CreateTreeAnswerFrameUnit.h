#pragma once

#include "CreateTreeAnswerState.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class TFlatPanel;
class TOXASpeedButton;
class TTreeViewEx;
class TVirtualNode;
class TreeAnswerPanel;

// The Answer page of tree and list questions: the author's tree (or the answer list) beside
// the choices; the correct answer is built by dragging or with Move and Remove. The state
// lives in CreateTreeAnswerState; the two tree controls mirror it after every operation.
class TCreateTreeAnswerFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TCreateTreeAnswerFrame(QWidget *parent = nullptr);
    ~TCreateTreeAnswerFrame() override;

    // throws EReadError
    void LoadQuestion(quint8 kind, quint8 dragType, bool reorderOnly, const QString &choicesTitle,
                      const QString &structureTitle, const QByteArray &questionData, const QByteArray &answerData);
    // The answer block to store, or nothing when the answer was not changed since the load.
    std::optional<QByteArray> StoreAnswer() const;
    void Clear();
    void SetTitles(const QString &choicesTitle, const QString &structureTitle);
    void FitToParent();

    CreateTreeAnswerState &State() { return m_state; }
    bool IsModified() const { return m_state.IsModified(); }
    TTreeViewEx *TargetTree() const { return tveTarget; }
    TTreeViewEx *SourceTree() const { return tveSource; }

    void cmdMoveClick();
    void cmdRemoveClick();
    void cmdCollapseExpandClick();
    void sbUpClick();
    void sbDownClick();
    // A node of one of the trees dropped on a node (nullptr: empty space) of a tree.
    void DropNode(QObject *sourceTree, TTreeViewEx *targetTree, TVirtualNode *dropNode);

Q_SIGNALS:
    void OnModified(QObject *sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void connectSignals();
    void connectDrops(TTreeViewEx *tree);
    void arrangeForKind();
    void pnlTreeEditResize();
    void syncTrees();
    void updateButtons();
    void afterOperation(bool changed);
    int tagOf(const QObject *tree) const;
    TreeItem *itemOf(const TTreeViewEx *tree, TVirtualNode *node) const;

    CreateTreeAnswerState m_state;
    std::unique_ptr<TreeAnswerPanel> m_panel;
    TFlatPanel *pnlTreeEdit;
    QPushButton *cmdCollapseExpand;
    TTreeViewEx *tveTarget;
    TTreeViewEx *tveSource;
    QPushButton *cmdMove;
    QPushButton *cmdRemove;
    QWidget *pnlUpDownButtonHolder;
    TOXASpeedButton *sbUp;
    TOXASpeedButton *sbDown;
    QLabel *stTarget;
    QLabel *stSource;
};
