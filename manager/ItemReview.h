#pragma once

#include "ItemReviewRows.h"

#include <QAbstractScrollArea>
#include <QRect>

class QPainter;

// The review grid of the exam window: one cell per item, numbered from 1, in columns from top to
// bottom and left to right, with the "M" and "I" marks and the start of the response summary.
// It scrolls horizontally. Enter or a double click on a cell emits OnItemActivate. The rows are
// the run's; without rows handed in, the grid keeps its own.
class TItemReview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class BorderStyle { None, Single };

    explicit TItemReview(QWidget *parent = nullptr);
    ~TItemReview() override;

    // The rows shown; they must outlive the grid or be replaced first. nullptr: the grid's own.
    void setRows(ItemReviewRows *rows);
    ItemReviewRows &rows() { return *m_rows; }
    const ItemReviewRows &rows() const { return *m_rows; }

    int LeftMargin() const { return m_leftMargin; }
    void SetLeftMargin(int value);
    int TopMargin() const { return m_topMargin; }
    void SetTopMargin(int value);
    int RightMargin() const { return m_rightMargin; }
    void SetRightMargin(int value);
    int BottomMargin() const { return m_bottomMargin; }
    void SetBottomMargin(int value);
    BorderStyle GetBorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(BorderStyle value);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);
    int ItemWidth() const { return m_itemWidth; }
    void SetItemWidth(int value);

    int ItemCount() const { return m_rows->ItemCount(); }
    // Resizes the rows (see ItemReviewRows::SetItemCount) and lays the grid out again.
    void SetItemCount(int n);
    bool IncompleteIsPresent() const { return m_rows->IncompleteIsPresent(); }
    bool MarkedIsPresent() const { return m_rows->MarkedIsPresent(); }
    int CountIncomplete() const { return m_rows->CountIncomplete(); }
    int CountMarked() const { return m_rows->CountMarked(); }

    QString GetText(int row) const { return m_rows->GetText(row); }
    void SetText(int row, const QString &text) { m_rows->SetText(row, text); }
    bool GetMarked(int row) const { return m_rows->GetMarked(row); }
    void SetMarked(int row, bool value) { m_rows->SetMarked(row, value); }
    bool GetIncomplete(int row) const { return m_rows->GetIncomplete(row); }
    void SetIncomplete(int row, bool value) { m_rows->SetIncomplete(row, value); }
    bool GetCorrect(int row) const { return m_rows->GetCorrect(row); }
    void SetCorrect(int row, bool value) { m_rows->SetCorrect(row, value); }

    bool ShowResults() const { return m_showResults; }
    void SetShowResults(bool value);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int row);

    int RowsPerColumn() const { return m_rowsPerColumn; }
    int ColumnCount() const { return m_columnCount; }
    // Cell of a row in content coordinates (not shifted by the scroll position).
    QRect cellRect(int row) const;
    // The row under a point of the client area, or -1.
    int rowAt(const QPoint &point) const;
    int scrollPosition() const;
    // The summary as a cell shows it: cut to 20 characters and "..." beside the "I" mark, to 23
    // otherwise.
    static QString CellText(const ItemForReview &row);

Q_SIGNALS:
    void OnItemActivate(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layoutItems();
    void selectFromMouse(const QPoint &point, bool activate);
    void paintCell(QPainter &painter, QImage &cell, int row, const QRect &target);
    void updateFrame();

    ItemReviewRows m_ownRows;
    ItemReviewRows *m_rows = &m_ownRows;
    int m_leftMargin = 5;
    int m_topMargin = 5;
    int m_rightMargin = 5;
    int m_bottomMargin = 5;
    BorderStyle m_borderStyle = BorderStyle::None;
    int m_itemHeight = 18;
    int m_itemWidth = 180;
    int m_rowsPerColumn = 0;
    int m_columnCount = 0;
    int m_itemIndex = -1;
    bool m_showResults = false;
};
