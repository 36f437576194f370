#pragma once

#include "UniformRowView.h"

class QHeaderView;

// The report-style list with the flat border whose rows and columns an item model supplies
// (the rows of the model's root, no tree), for lists that may hold millions of rows: nothing is
// kept per row, and a row is measured and drawn only when it is shown (its rows share one
// height). The header above the rows sizes the columns; the user may drag a column's edge to
// widen it, drag a column to another place, and double-click an edge to fit the column to the
// rows in view. Selection goes by whole rows; Left and Right scroll sideways.
class FlatBorderReportView : public UniformRowView
{
    Q_OBJECT

public:
    explicit FlatBorderReportView(QWidget *parent = nullptr);
    ~FlatBorderReportView() override;

    void setModel(QAbstractItemModel *model) override;
    QHeaderView *header() const { return m_header; }
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    void resizeColumnToContents(int column);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    // Measures the rows in view only: measuring every row of a long list would take seconds.
    int sizeHintForColumn(int column) const override;

protected:
    int shownRowCount() const override;
    QModelIndex indexOfRow(int row) const override;
    int rowOfIndex(const QModelIndex &index) const override;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawRow(QPainter &painter, const QStyleOptionViewItem &base, int row) const;

    QHeaderView *m_header;
    bool m_isLayingOut = false;
};
