#pragma once

#include "CreateTreeState.h"
#include "TreeScrollPlaces.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>

#include <functional>
#include <memory>

class ItemTreeMirror;
class QLabel;
class QPushButton;
class QWidget;
class TOXASpeedButton;
class TTreeViewEx;
class TVirtualNode;

// The answer panel of the tree and list questions, as the candidate's view frame and the
// author's answer editor both show it: the two titles, Collapse/Expand, the up and down
// buttons, the structure tree (or the built list) and the choices with Move and Remove
// between them. It is arranged per kind and laid out alike in both; its two tree controls
// mirror the item trees of a CreateTreeState. The controls are children of the given panel;
// the connections end with this object, which the frame destroys before its state.
class TreeAnswerPanel : public QObject
{
public:
    // Where the titles and the button row stand, and the titles' font.
    struct Metrics
    {
        int titleTop = 6;
        int titleHeight = 20;
        int buttonTop = 30;
        QFont titleFont;
    };

    TreeAnswerPanel(QWidget *panel, const Metrics &metrics);
    ~TreeAnswerPanel() override;
    TreeAnswerPanel(const TreeAnswerPanel &) = delete;
    TreeAnswerPanel &operator=(const TreeAnswerPanel &) = delete;

    // Shows, hides and sets up the controls for a kind: the tree with its pictures, lines and
    // buttons for kind 4, the answer list for kind 5, the choices alone for reorder only.
    void Arrange(bool isTree, bool reorderOnly, const QList<QPixmap> &nodeImages);
    // Places the lists, titles and buttons in the panel's client area.
    void Layout(bool isTree, bool reorderOnly);
    // The two controls show the state's two trees; the active one may take the focus. Only
    // the nodes a change touched are changed in the controls.
    void Mirror(CreateTreeState &state);
    // While another view shows the question (its answer), the controls hold no node: their
    // scroll places are kept, the controls emptied and the memory they held given back; the
    // state keeps the expansion and the focus. Mirror does nothing meanwhile. Restore fills the
    // controls again from the state, without taking the keyboard focus; their scroll places
    // come back with RestoreScrollPlaces once they are shown.
    void Release();
    void Restore(CreateTreeState &state);
    void RestoreScrollPlaces();
    bool IsReleased() const { return m_isReleased; }
    // A question shown afresh opens at the top of its lists.
    void ForgetScrollPlaces() { m_scrolled.Forget(); }
    // The focus and the expansion of the two controls go into the state; changed runs after.
    void ConnectTrees(CreateTreeState &state, const std::function<void()> &changed);
    TreeItem *ItemOf(const TTreeViewEx *tree, TVirtualNode *node) const;

    QWidget *pnlTreeEdit;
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

private:
    void connectTree(TTreeViewEx *tree, CreateTreeState::FocusedTree which, CreateTreeState &state,
                     const std::function<void()> &changed);

    Metrics m_metrics;
    std::unique_ptr<ItemTreeMirror> m_targetMirror;
    std::unique_ptr<ItemTreeMirror> m_sourceMirror;
    bool m_isReleased = false;
    TreeScrollPlaces m_scrolled;
};
