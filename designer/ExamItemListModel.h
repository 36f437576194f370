#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <functional>

class DocumentItem;
class TExam;
class TQuestionSet;
class TSectionCollection;

// The item list of an exam or a question set as an item model: the questions of a standard
// exam or of a question set, or the question sets and testlets of a case-study exam. A row's
// texts and picture are read from its item when the row is drawn, and the model keeps only the
// number of rows, so an exam of hundreds of thousands of items costs no object per row. The
// document makes every change; the list's owner reports each one here (RemoveRow, SwapRows),
// and a row past the items the document holds reads empty.
class ExamItemListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Sections = std::function<const TSectionCollection &()>;

    ExamItemListModel(Sections sections, QObject *parent);

    // Lists the items of exam, or of set when exam is null; nothing when both are null.
    void Show(TExam *exam, TQuestionSet *set);
    void Clear();
    // The item of row has left the document: the items after it move up a row.
    void RemoveRow(int row);
    // The items of two rows have changed places in the document.
    void SwapRows(int row, int other);

    TExam *Exam() const { return m_exam; }
    TQuestionSet *QuestionSet() const { return m_questionSet; }
    bool IsCaseStudy() const;
    // The item of row, null past the items.
    DocumentItem *ItemAt(int row) const;
    // The text of a cell ("Item", "Type", "Section") and the picture of a row, by its index in
    // the main window's list; row must be one of the items.
    QString Text(int row, int column) const;
    int ImageIndex(int row) const;
    // The rows whose captions are the widest: the last row of each kind listed, whose position
    // has the most digits.
    QList<int> WidestCaptionRows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The number of items the document holds now.
    int itemCount() const;

    Sections m_sections;
    TExam *m_exam = nullptr;
    TQuestionSet *m_questionSet = nullptr;
    int m_rows = 0;
};
