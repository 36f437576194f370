/*
 * Serves a table whose cell texts and first-column icons are fetched through callbacks each time a
 * view asks, so the model itself keeps only the headers, the callbacks, the row count it last
 * announced and the one editable row. SetSource must come first. The owner then reports every
 * change through RowAppended, RemoveRow, RowsChanged or Reset, which keeps m_rows equal to what
 * the callbacks can answer.
 */
#include "CaptionListModel.h"

#include <algorithm>

CaptionListModel::CaptionListModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
{
}

void CaptionListModel::SetSource(std::function<int()> count, CellText text)
{
    beginResetModel();
    m_count = std::move(count);
    m_text = std::move(text);
    // The count is taken inside the reset bracket, so views learn the new number only at
    // endResetModel.
    m_rows = sourceCount();
    // Edit permission is dropped because the row it named may no longer exist after the reset.
    m_editableRow = -1;
    endResetModel();
}

void CaptionListModel::Reset()
{
    beginResetModel();
    m_rows = sourceCount();
    m_editableRow = -1;
    endResetModel();
}

int CaptionListModel::sourceCount() const
{
    // With no count callback there are no rows, and a negative answer counts as none: a callback
    // returning -3 gives 0, so rowCount never goes below zero.
    return m_count ? std::max(m_count(), 0) : 0;
}

void CaptionListModel::RowAppended()
{
    // The new row goes at index m_rows, just past the last, so the owner must already have
    // appended it to its data.
    beginInsertRows({}, m_rows, m_rows);
    ++m_rows;
    endInsertRows();
}

void CaptionListModel::RemoveRow(int row, const std::function<void()> &remove)
{
    // An out-of-range row returns before remove is called, so the data is left untouched.
    if (row < 0 || row >= m_rows)
        return;
    beginRemoveRows({}, row, row);
    // remove runs between the begin and end announcements, so views still hold the old rows while
    // the data shrinks.
    remove();
    --m_rows;
    m_editableRow = -1;
    endRemoveRows();
}

void CaptionListModel::RowsChanged(int first, int last)
{
    first = std::max(first, 0);
    // Clamps to the announced rows: RowsChanged(-2, 10) with 4 rows signals rows 0 to 3, and with
    // no rows last becomes -1 and nothing is signalled.
    last = std::min(last, m_rows - 1);
    if (first <= last)
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int CaptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CaptionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant CaptionListModel::data(const QModelIndex &index, int role) const
{
    // Rows past m_rows answer nothing, even when the source already holds more.
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_text ? m_text(index.row(), index.column()) : QString();
    if (role == Qt::DecorationRole && index.column() == 0 && m_icon)
        return m_icon(index.row());
    return {};
}

Qt::ItemFlags CaptionListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the first column of the single row set by SetEditableRow can be edited; the value -1
    // matches no row.
    if (index.column() == 0 && index.row() == m_editableRow)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant CaptionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return {};
    return m_headers.at(section);
}
