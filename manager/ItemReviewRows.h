#pragma once

#include <QString>

#include <vector>

// One row of the review grid.
struct ItemForReview
{
    bool Marked = false;
    bool Incomplete = false;
    QString Text; // the response summary
    bool Correct = false;
};

// The rows of the review grid: the marks, incomplete flags, summaries and results of the
// running exam or block. The run owns them; the grid shows them.
class ItemReviewRows
{
public:
    int ItemCount() const { return int(m_rows.size()); }
    // Nothing when n equals the count (false); otherwise resizes, keeps the marks and texts of
    // the remaining rows and makes every row incomplete and not correct (true).
    bool SetItemCount(int n);

    const QString &GetText(int row) const { return at(row).Text; }
    void SetText(int row, const QString &text) { at(row).Text = text; }
    bool GetMarked(int row) const { return at(row).Marked; }
    void SetMarked(int row, bool value) { at(row).Marked = value; }
    bool GetIncomplete(int row) const { return at(row).Incomplete; }
    void SetIncomplete(int row, bool value) { at(row).Incomplete = value; }
    bool GetCorrect(int row) const { return at(row).Correct; }
    void SetCorrect(int row, bool value) { at(row).Correct = value; }
    const ItemForReview &row(int row) const { return at(row); }

    int CountIncomplete() const;
    int CountMarked() const;
    bool IncompleteIsPresent() const { return CountIncomplete() > 0; }
    bool MarkedIsPresent() const { return CountMarked() > 0; }

private:
    ItemForReview &at(int row);
    const ItemForReview &at(int row) const;

    std::vector<ItemForReview> m_rows;
};
