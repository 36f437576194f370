/*
 * Presents the items of one exam or question set as a flat three-column table (Item, Type,
 * Section) without storing them: each cell is read from the document when the view asks for it.
 * Show resets the model onto a new source, and m_rows counts the rows the view knows about.
 * RemoveRow and SwapRows only adjust that count and report changed rows after the document has
 * changed, so ItemAt, data and WidestCaptionRows also bound rows by the document's current count.
 * A case-study exam lists its blocks, and anything else lists its questions.
 */
#include "ExamItemListModel.h"

#include "ExplorerNode.h"

#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXASections.h>
#include <OXAUtils.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by columnCount, the header titles and the column range of every dataChanged.
constexpr int columns = 3;

const TCaseStudyExam *caseStudyOf(const TExam *exam)
{
    return dynamic_cast<const TCaseStudyExam *>(exam);
}

} // namespace

ExamItemListModel::ExamItemListModel(Sections sections, QObject *parent)
    : QAbstractTableModel(parent)
    , m_sections(std::move(sections))
{
}

void ExamItemListModel::Show(TExam *exam, TQuestionSet *set)
{
    beginResetModel();
    m_exam = exam;
    // A question set is kept only when no exam is given, so an exam takes precedence.
    m_questionSet = exam == nullptr ? set : nullptr;
    // The row count is fixed here and afterwards changes only through RemoveRow.
    m_rows = itemCount();
    endResetModel();
}

void ExamItemListModel::Clear()
{
    Show(nullptr, nullptr);
}

void ExamItemListModel::RemoveRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // A row is a position, captioned by its number: the last position goes, and every row
    // from the gap on shows the item that moved up into it.
    beginRemoveRows({}, m_rows - 1, m_rows - 1);
    --m_rows;
    endRemoveRows();
    // For example, removing row 1 of 4 drops row 3 and then repaints rows 1 to 2; removing the
    // last row needs no repaint.
    if (row < m_rows)
        Q_EMIT dataChanged(index(row, 0), index(m_rows - 1, columns - 1), {Qt::DisplayRole, Qt::DecorationRole});
}

void ExamItemListModel::SwapRows(int row, int other)
{
    const int first = std::min(row, other);
    const int last = std::max(row, other);
    // Out-of-range rows do nothing; otherwise every row from the lower to the higher is repainted,
    // since the document has already swapped the items.
    if (first < 0 || last >= m_rows)
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, columns - 1), {Qt::DisplayRole, Qt::DecorationRole});
}

bool ExamItemListModel::IsCaseStudy() const
{
    return m_questionSet == nullptr && caseStudyOf(m_exam) != nullptr;
}

int ExamItemListModel::itemCount() const
{
    // A question set is checked first, then case-study blocks, then exam questions, giving 0 when
    // nothing is shown.
    if (m_questionSet != nullptr)
        return m_questionSet->Count();
    if (const TCaseStudyExam *caseStudy = caseStudyOf(m_exam))
        return caseStudy->BlockCount();
    return m_exam != nullptr ? m_exam->Count() : 0;
}

DocumentItem *ExamItemListModel::ItemAt(int row) const
{
    // Bounded by the smaller of the view's count and the document's count, so a row the document
    // has dropped returns null.
    if (row < 0 || row >= std::min(m_rows, itemCount()))
        return nullptr;
    if (m_questionSet != nullptr)
        return m_questionSet->GetQuestion(row);
    if (const TCaseStudyExam *caseStudy = caseStudyOf(m_exam))
        return caseStudy->GetBlock(row);
    return m_exam->GetQuestion(row);
}

QString ExamItemListModel::Text(int row, int column) const
{
    if (IsCaseStudy()) {
        const bool isTestlet = caseStudyOf(m_exam)->GetBlock(row)->Kind() == 1;
        if (column == 0)
            return (isTestlet ? u"Testlet "_s : u"Question Set "_s) + QString::number(row + 1);
        if (column == 1)
            return isTestlet ? u"Testlet"_s : u"Question Set"_s;
        return QString();
    }
    if (column == 0)
        return QuestionCaption(row);
    const TQuestion *question = m_questionSet != nullptr ? m_questionSet->GetQuestion(row) : m_exam->GetQuestion(row);
    if (column == 1)
        return GetQuestionTypeName(question->QuestionType());
    // The section name is looked up through the getter on every call.
    return m_sections().GetSectionName(question->SectionId());
}

int ExamItemListModel::ImageIndex(int row) const
{
    if (!IsCaseStudy())
        return ExplorerImages::Question;
    return caseStudyOf(m_exam)->GetBlock(row)->Kind() == 1 ? ExplorerImages::Testlet : ExplorerImages::QuestionSet;
}

QList<int> ExamItemListModel::WidestCaptionRows() const
{
    const int rows = std::min(m_rows, itemCount());
    if (rows == 0)
        return {};
    // Outside a case study only the last row is measured.
    if (!IsCaseStudy())
        return {rows - 1};
    // The last block of each kind, looked for from the end.
    const TCaseStudyExam *caseStudy = caseStudyOf(m_exam);
    QList<int> found;
    bool kindSeen[2] = {false, false};
    // The two kinds have different caption prefixes, so the last row of each kind is a candidate;
    // for example, kinds 0, 1, 1, 0 in rows 0 to 3 give rows 3 and then 2, and the loop stops once
    // both kinds are found.
    for (int row = rows - 1; row >= 0 && found.size() < 2; --row) {
        const int kind = caseStudy->GetBlock(row)->Kind() == 1 ? 1 : 0;
        if (!kindSeen[kind]) {
            kindSeen[kind] = true;
            found.append(row);
        }
    }
    return found;
}

int ExamItemListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_rows;
}

int ExamItemListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ExamItemListModel::data(const QModelIndex &index, int role) const
{
    // Only display and decoration roles are answered; every other role reads empty.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::DecorationRole))
        return {};
    // A row the document no longer holds reads empty until the list hears of the change.
    if (index.row() >= itemCount())
        return {};
    // Only the cell asked for is worked out: a section name is looked up among the sections.
    if (role == Qt::DecorationRole)
        return index.column() == 0 ? QVariant(DesignerImage(ImageIndex(index.row()))) : QVariant();
    return Text(index.row(), index.column());
}

Qt::ItemFlags ExamItemListModel::flags(const QModelIndex &index) const
{
    // Rows can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant ExamItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles for the three columns; every other request reads empty.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    static const char16_t *const titles[columns] = {u"Item", u"Type", u"Section"};
    return QString::fromUtf16(titles[section]);
}
