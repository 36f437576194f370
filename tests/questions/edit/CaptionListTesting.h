#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QStringList>

// Reading and choosing the rows of a caption list dialog's list as a user sees them.
namespace CaptionListTesting {

inline int rowCount(const QAbstractItemView *list)
{
    return list->model()->rowCount();
}

inline QString caption(const QAbstractItemView *list, int row, int column = 0)
{
    return list->model()->index(row, column).data().toString();
}

inline QStringList captions(const QAbstractItemView *list, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < rowCount(list); ++row)
        texts.append(caption(list, row, column));
    return texts;
}

// The current row, -1 when none.
inline int currentRow(const QAbstractItemView *list)
{
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

inline bool isRowSelected(const QAbstractItemView *list, int row)
{
    return list->selectionModel()->isRowSelected(row, {});
}

// Makes the row current and selected, as a click on it would.
inline void chooseRow(QAbstractItemView *list, int row)
{
    list->setCurrentIndex(list->model()->index(row, 0));
}

inline QRect rowRect(const QAbstractItemView *list, int row)
{
    return list->visualRect(list->model()->index(row, 0));
}

} // namespace CaptionListTesting
