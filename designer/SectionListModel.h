#pragma once

#include <QAbstractTableModel>
#include <QHash>

#include <functional>
#include <vector>

class TSectionCollection;

// The section list of the file's properties as an item model: per section its name, read from
// the document's sections when a row is drawn, and its number of questions as last counted.
// It keeps four bytes per section, so a file of many sections costs no row objects. The rows
// follow the sections through AppendRow, RemoveRow and Clear; a typed name goes to renamed,
// which decides what the section is called.
class SectionListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Renamed = std::function<void(int row, const QString &typed)>;

    SectionListModel(std::function<TSectionCollection &()> sections, Renamed renamed, QObject *parent);

    // A section is being appended to the document's sections.
    void AppendRow();
    void RemoveRow(int row);
    void Clear();
    // The number of questions of every section, by section id.
    void SetCounts(const QHash<qint32, qint32> &countsById);
    // The name of row changed in the document.
    void RefreshName(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::function<TSectionCollection &()> m_sections;
    Renamed m_renamed;
    std::vector<qint32> m_counts;
};
