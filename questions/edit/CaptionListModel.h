#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <functional>

// The rows of a caption list dialog as an item model: each cell's text (and the first column's
// picture) is read from the dialog's data when the row is shown, so a list of a million
// captions costs no row objects. The model keeps only the row count it last announced; the
// dialog tells it of every change (RowAppended after appending, RemoveRow around the removal,
// RowsChanged, Reset). A row can be edited only while the dialog allows it (SetEditableRow).
class CaptionListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using CellText = std::function<QString(int row, int column)>;
    using RowIcon = std::function<QIcon(int row)>;

    CaptionListModel(const QStringList &headers, QObject *parent);

    // Where the rows come from: their number and each cell's text; the rows are counted anew.
    void SetSource(std::function<int()> count, CellText text);
    // The picture of a row's first cell; none when empty.
    void SetIcon(RowIcon icon) { m_icon = std::move(icon); }
    // The rows are counted anew (the view forgets its selection).
    void Reset();
    // A row was added after the last.
    void RowAppended();
    // Runs remove, which takes the row out of the dialog's data, between the model's
    // announcements of the removal.
    void RemoveRow(int row, const std::function<void()> &remove);
    // The texts or pictures of rows first to last changed.
    void RowsChanged(int first, int last);
    // The row whose first cell may be edited; -1 none.
    void SetEditableRow(int row) { m_editableRow = row; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int sourceCount() const;

    QStringList m_headers;
    std::function<int()> m_count;
    CellText m_text;
    RowIcon m_icon;
    int m_rows = 0;
    int m_editableRow = -1;
};
