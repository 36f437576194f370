#pragma once

#include "CreateTreeEditState.h"

#include <QWidget>

#include <memory>

class CreateTreeEditTrees;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class TFlatPanel;
class TOXASpeedButton;
class TTreeViewEx;
class TVirtualNode;

// The Question page of tree and list questions below the question editor: the author's
// target tree with its buttons and the answer choices (with up and down for a list). The
// structure and the correct answer live in CreateTreeEditState; the two tree controls mirror
// it after every operation. Nodes and choices are edited in the Node dialog.
class TCreateTreeEditFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TCreateTreeEditFrame(QWidget *parent = nullptr);
    ~TCreateTreeEditFrame() override;

    // Puts the question editor above the splitter (the frame does not own it otherwise).
    void SetQuestionEditor(QWidget *editor);
    // The height of the question editor above the splitter.
    void SetQuestionPaneHeight(int height);
    int QuestionPaneHeight() const;
    // throws EReadError
    void LoadQuestion(quint8 kind, quint8 dragType, bool reorderOnly, const QString &choicesTitle,
                      const QString &structureTitle, const QByteArray &questionData, const QByteArray &answerData);
    void Clear();
    // While another page shows the question the two tree controls hold no node (the state stays
    // whole; what they showed is kept and the memory given back: the controls are made anew, so
    // TargetTree and SourceTree change); RestoreTrees builds them again as they were, before the
    // frame shows, and their scroll places come back as it shows.
    void ReleaseTrees();
    void RestoreTrees();
    bool AreTreesReleased() const;
    void SetTitles(const QString &choicesTitle, const QString &structureTitle);

    CreateTreeEditState &State() { return m_state; }
    const CreateTreeEditState &State() const { return m_state; }
    bool IsModified() const { return m_state.IsModified(); }
    TTreeViewEx *TargetTree() const { return tveTarget; }
    TTreeViewEx *SourceTree() const { return tveSource; }

    // The author's commands, callable without a mouse.
    void cmdAddClick();
    void cmdAddChildClick();
    void cmdChangeClick();
    void cmdDeleteClick();
    void cmdAddSClick();
    void cmdChangeSClick();
    void cmdDeleteSClick();
    void sbUpClick();
    void sbDownClick();
    // Drag type and reorder-only changes reset the answer; the state is marked modified.
    void ResetAnswerForDragType(quint8 dragType);
    void ResetAnswerForReorderOnly(bool value);

Q_SIGNALS:
    void OnModified(QObject *sender);
    // The author moved the splitter: the host hands the new height to its other frames.
    void QuestionPaneHeightChanged(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void applyPaneHeight();
    TTreeViewEx *createTargetTree();
    TTreeViewEx *createSourceTree();
    void connectSignals();
    void connectTreeSignals();
    // fresh takes the place of tree: its geometry, its place in the tab order, shown or hidden;
    // tree is deleted.
    void replaceTree(TTreeViewEx *&tree, TTreeViewEx *fresh);
    void arrangeForKind();
    void pnlTreeEditResize();
    // The state's selection becomes the trees' focus; the edited tree takes the keyboard.
    void showSelection(TTreeViewEx *edited);
    void updateButtons();
    void changed();
    bool editNode(const QString &caption, bool nodeFieldsVisible, CreateTreeEditState::NodeFields &fields);

    CreateTreeEditState m_state;
    std::unique_ptr<CreateTreeEditTrees> m_trees;
    int m_paneHeight = 140;
    QSplitter *splDrag;
    QWidget *m_editorHolder;
    TFlatPanel *pnlTreeEdit;
    QLabel *stTarget;
    QLabel *stSource;
    TTreeViewEx *tveTarget;
    TTreeViewEx *tveSource;
    QPushButton *cmdAdd;
    QPushButton *cmdAddChild;
    QPushButton *cmdChange;
    QPushButton *cmdDelete;
    QPushButton *cmdAddS;
    QPushButton *cmdChangeS;
    QPushButton *cmdDeleteS;
    QWidget *pnlUpDownButtonHolder;
    TOXASpeedButton *sbUp;
    TOXASpeedButton *sbDown;
    QAction *acTargetAdd;
    QAction *acTargetAddChild;
    QAction *acTargetChange;
    QAction *acTargetRemove;
    QAction *acSourceAdd;
    QAction *acSourceChange;
    QAction *acSourceRemove;
    QMenu *popTarget;
    QMenu *popSource;
};
