#pragma once

#include "ExplorerRows.h"

#include <UniformRowView.h>

#include <QElapsedTimer>

class ExplorerModel;
class ExplorerNode;

// The exam explorer's tree: the nodes of its item model in rows, each indented by its level
// with the style's branch lines and expand buttons, under the flat border; enter and exit
// events on every focus change. A file may hold millions of nodes, so the view keeps nothing per
// row (ExplorerRows finds the row's node when it is drawn) and every row is one line high.
// The keys are the tree's: Up, Down, Page Up, Page Down, Home, End; Left folds the node or goes
// to its parent, Right unfolds it or goes to its first child; + unfolds, - folds, * unfolds
// everything below. A click on the button or a double click on a node with children folds or
// unfolds it. Typing goes to the next row whose caption starts with what was typed.
class ExplorerView : public UniformRowView
{
    Q_OBJECT

public:
    explicit ExplorerView(QWidget *parent = nullptr);

    // Takes an ExplorerModel; any other model shows nothing.
    void setModel(QAbstractItemModel *model) override;
    const ExplorerRows &Rows() const { return m_rows; }
    int indentation() const;

    bool IsExpanded(const ExplorerNode *node) const { return m_rows.IsExpanded(node); }
    void SetExpanded(const ExplorerNode *node, bool expanded);
    bool isExpanded(const QModelIndex &index) const;
    void setExpanded(const QModelIndex &index, bool expanded);
    void expandAll();
    // Expands node and every node below it that has children.
    void ExpandBelow(const ExplorerNode *node);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void keyboardSearch(const QString &search) override;

Q_SIGNALS:
    void OnEnter();
    void OnExit();

protected:
    int shownRowCount() const override;
    QModelIndex indexOfRow(int row) const override;
    int rowOfIndex(const QModelIndex &index) const override;
    void rowsChanged() override;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    void updateGeometries() override;

    void reset() override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    ExplorerNode *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const ExplorerNode *node) const;
    // Whether point lies on the expand button of its row's node.
    bool isOnButton(const QPoint &point) const;
    void toggle(const ExplorerNode *node);
    QString captionOfRow(int row) const;
    void drawRow(QPainter &painter, const QStyleOptionViewItem &base, const ExplorerNode *node, int top) const;
    void drawBranches(QPainter &painter, const QStyleOptionViewItem &base, const ExplorerNode *node, int top) const;

    ExplorerModel *m_model = nullptr;
    ExplorerRows m_rows;
    // What was typed for the search by keys, and when last.
    QString m_searchText;
    QElapsedTimer m_searchClock;
};
