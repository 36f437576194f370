/*
 * Shows sections as a two-column table. Column 0 is the name, fetched from the collection through
 * m_sections each time it is read. Column 1 is the question count stored in m_counts, one entry
 * per row. The row count follows m_counts alone, so every section change must be announced through
 * AppendRow, RemoveRow or Clear. Edited names go to the renamed callback, and then the row is
 * redrawn.
 */
#include "SectionListModel.h"

#include <OXASections.h>

using namespace Qt::Literals::StringLiterals;

SectionListModel::SectionListModel(std::function<TSectionCollection &()> sections, Renamed renamed,
                                   QObject *parent)
    : QAbstractTableModel(parent)
    , m_sections(std::move(sections))
    , m_renamed(std::move(renamed))
{
}

void SectionListModel::AppendRow()
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_counts.push_back(0);
    endInsertRows();
}

void SectionListModel::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_counts.erase(m_counts.begin() + row);
    endRemoveRows();
}

void SectionListModel::Clear()
{
    beginResetModel();
    // A reset rather than row removals, since every row goes at once.
    m_counts = {};
    endResetModel();
}

void SectionListModel::SetCounts(const QHash<qint32, qint32> &countsById)
{
    const TSectionCollection &sections = m_sections();
    const int rows = qMin(rowCount(), sections.Count());
    for (int row = 0; row < rows; ++row)
        m_counts[std::size_t(row)] = countsById.value(sections.GetSection(row).Id);
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 1), index(rows - 1, 1), {Qt::DisplayRole});
}

void SectionListModel::RefreshName(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::DisplayRole, Qt::EditRole});
}

int SectionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_counts.size());
}

int SectionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SectionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == 1)
        return QString::number(m_counts[std::size_t(index.row())]);
    // A row is announced just before its section joins the document.
    const TSectionCollection &sections = m_sections();
    return index.row() < sections.Count() ? sections.GetSection(index.row()).Name : QString();
}

bool SectionListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::EditRole)
        return false;
    if (m_renamed)
        m_renamed(index.row(), value.toString());
    // The view rereads the name from the collection, so it shows what the callback stored, not
    // necessarily the typed text; true is returned even without a callback.
    RefreshName(index.row());
    return true;
}

Qt::ItemFlags SectionListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == 0 ? flags | Qt::ItemIsEditable : flags;
}

QVariant SectionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? u"Name"_s : u"Questions"_s;
}
