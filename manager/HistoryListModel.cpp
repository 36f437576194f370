/*
 * A flat table model over the score history that keeps only a row count and reads each record from
 * the history when a cell is asked for. The count is taken at construction and again at Reset, so
 * the view learns of added or removed records only through Reset. CellText formats the text of
 * each cell, and the grade column also shows one of two shared icons.
 */
#include "HistoryListModel.h"

#include "HistoryFile.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The headers in column order; their count is the column count and also bounds headerData.
const std::array<QString, 7> headers = {u"Date"_s,  u"Time"_s,          u"Candidate Name"_s, u"Exam"_s,
                                        u"Score"_s, u"Passing Score"_s, u"Grade"_s};

} // namespace

HistoryListModel::HistoryListModel(const ScoreHistory &history, QIcon passIcon, QIcon failIcon, QObject *parent)
    : QAbstractTableModel(parent)
    , m_history(history)
    , m_passIcon(std::move(passIcon))
    , m_failIcon(std::move(failIcon))
    , m_rows(history.Count())
{
}

// Any column outside the seven gives empty text.
QString HistoryListModel::CellText(const THistoryItem &item, int column, const QLocale &locale)
{
    switch (column) {
    case DateColumn:
        return locale.toString(DateFromDelphi(item.Date), QLocale::ShortFormat);
    case TimeColumn:
        return locale.toString(TimeFromDelphi(item.Time), QLocale::ShortFormat);
    case CandidateColumn:
        return item.Candidate;
    case ExamColumn:
        return ExamText(item);
    case ScoreColumn:
        return QString::number(item.Score);
    case PassingScoreColumn:
        return QString::number(item.PassingScore);
    case GradeColumn:
        return item.Passed ? u"Pass"_s : u"Fail"_s;
    default:
        return {};
    }
}

// A number of " 70-1 " with title "T" gives "70-1 T"; a blank number gives the title alone.
QString HistoryListModel::ExamText(const THistoryItem &item)
{
    const QString number = item.ExamNumber.trimmed();
    return number.isEmpty() ? item.ExamTitle : number + u' ' + item.ExamTitle;
}

void HistoryListModel::Reset()
{
    beginResetModel();
    m_rows = m_history.Count();
    endResetModel();
}

// The table is flat: a valid parent has no rows.
int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int HistoryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(headers.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    // The records may have gone before the dialog announced it: such a row shows nothing.
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_history.Count())
        return {};
    const THistoryItem &item = m_history.Items()[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return CellText(item, index.column(), m_locale);
    // Only the grade column gets an icon: the pass icon for a passed record and the fail icon
    // otherwise.
    if (role == Qt::DecorationRole && index.column() == GradeColumn)
        return item.Passed ? m_passIcon : m_failIcon;
    return {};
}

Qt::ItemFlags HistoryListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(headers.size()))
        return {};
    return headers[std::size_t(section)];
}
