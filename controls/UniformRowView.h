#pragma once

#include "OXAComponents.h"

#include <QAbstractItemView>

#include <utility>

// An item view of rows that share one height, under the flat border, for lists and trees that
// may show millions of rows: it keeps nothing per row. The subclass says how many rows are shown
// and which index each row shows; this class scrolls row by row, finds the rows under a point or
// a rectangle, moves the current row by the keys Up, Down, Page Up, Page Down, Home and End, and
// selects whole rows.
class UniformRowView : public FlatBorderControl<QAbstractItemView>
{
    Q_OBJECT

public:
    explicit UniformRowView(QWidget *parent = nullptr);

    // The height every row shares: the tallest cell of the first row, at least a line of text
    // and an icon (pixels).
    int RowHeight() const;

    void setModel(QAbstractItemModel *model) override;

protected:
    // The number of rows shown.
    virtual int shownRowCount() const = 0;
    // The index (of the first column) that row shows; invalid outside the rows.
    virtual QModelIndex indexOfRow(int row) const = 0;
    // The row that shows index; -1 when it is not shown.
    virtual int rowOfIndex(const QModelIndex &index) const = 0;

    // The first row in view, and the rows of the view's height (at least one).
    int firstShownRow() const;
    int pageRows() const;
    // The row at y in the viewport; -1 outside the rows.
    int rowAt(int y) const;
    // The rows from first to last that cross the viewport's rectangle area; empty when first > last.
    std::pair<int, int> rowsIn(const QRect &area) const;
    // The top of row in the viewport (pixels).
    int rowTop(int row) const;
    // The row the keys that move up and down take the current row to from row; -1 for the
    // other moves.
    int movedRow(CursorAction cursorAction, int row) const;
    // Scrolls row into view as hint says.
    void scrollToRow(int row, ScrollHint hint);
    // The drawing option every row starts from.
    QStyleOptionViewItem rowOption() const;
    // Whether the current index is drawn with the focus.
    bool showsFocus() const;
    // The rows changed: counted again, laid out soon.
    virtual void rowsChanged();

    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void reset() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void changeEvent(QEvent *event) override;

private:
    QMetaObject::Connection m_rowsRemoved;
    mutable int m_rowHeight = 0; // 0: measured again when next asked
};
