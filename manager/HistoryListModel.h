#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QLocale>

class ScoreHistory;
struct THistoryItem;

// The rows of the Score History list as an item model: each cell is read from its record when
// the row is shown, so a history of many records costs the list nothing per record beyond what
// its view keeps. Read-only; the model keeps only the row count it last announced, and the
// dialog tells it when the records change (Reset). The Grade column carries one icon for each
// grade, shared by all its rows.
class HistoryListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { DateColumn, TimeColumn, CandidateColumn, ExamColumn, ScoreColumn, PassingScoreColumn, GradeColumn };

    // history is borrowed and outlives the model.
    HistoryListModel(const ScoreHistory &history, QIcon passIcon, QIcon failIcon, QObject *parent);

    // A cell's text as the list shows it.
    static QString CellText(const THistoryItem &item, int column, const QLocale &locale);
    // The exam text: the trimmed number, a blank and the title, or the title alone.
    static QString ExamText(const THistoryItem &item);

    // The records are counted anew (the view forgets its selection).
    void Reset();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ScoreHistory &m_history;
    QIcon m_passIcon;
    QIcon m_failIcon;
    QLocale m_locale = QLocale::system();
    int m_rows = 0;
};
