/*
 * Backs the review grid's rows: resizing resets every row's incomplete and correct flags, both
 * counts scan all rows on each call, and indexed access asserts the row is in range.
 */
#include "ItemReviewRows.h"

#include <algorithm>

bool ItemReviewRows::SetItemCount(int n)
{
    // A negative count is taken as zero, so SetItemCount(-3) empties the rows.
    n = std::max(n, 0);
    if (n == ItemCount())
        return false;
    m_rows.resize(size_t(n));
    for (ItemForReview &row : m_rows) {
        row.Incomplete = true;
        row.Correct = false;
    }
    return true;
}

int ItemReviewRows::CountIncomplete() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const ItemForReview &r) { return r.Incomplete; }));
}

int ItemReviewRows::CountMarked() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const ItemForReview &r) { return r.Marked; }));
}

ItemForReview &ItemReviewRows::at(int row)
{
    Q_ASSERT(row >= 0 && row < ItemCount());
    return m_rows[size_t(row)];
}

const ItemForReview &ItemReviewRows::at(int row) const
{
    Q_ASSERT(row >= 0 && row < ItemCount());
    return m_rows[size_t(row)];
}
