/*
 * Builds the table of items a run plays from an ExamItemSource, in three ways: one exam, the
 * chosen sections, or a random count over all exams. Items live in m_items, and m_order holds
 * indices into it in play order; itemAt maps a play position through m_order. When randomizing,
 * the builders shuffle only m_order through m_shuffle. After building, every item is checked for a
 * showable kind, and UnshowableQuestionError is thrown otherwise. Any exception clears both lists
 * before it propagates, and RestoreItems replaces both lists wholesale.
 */
#include "ExamTable.h"

#include <ChoiceLabel.h>
#include <OXAUtils.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The kind is passed as an int so it prints as a number, and the question number is shown 1-based.
UnshowableQuestionError::UnshowableQuestionError(int exam, int question, quint8 kind)
    : EOXAFileException(u"Question %1 of exam %2 is of a type that cannot be shown (%3). "
                u"The exam cannot be taken."_s
                    .arg(question + 1)
                    .arg(ExamLabel(exam))
                    .arg(int(kind)))
{
}

bool IsShowableQuestionKind(quint8 kind)
{
    // Kinds 0 to 9 are showable except 6, and anything above 9 is rejected.
    return kind <= 9 && kind != 6;
}

QString BuildFailureText(ExamItemTable::BuildResult result)
{
    switch (result) {
    case ExamItemTable::BuildResult::ExamIsEmpty:
        return u"The selected exam contains no questions."_s;
    case ExamItemTable::BuildResult::NothingMatches:
        return u"No questions match the specified criteria."_s;
    case ExamItemTable::BuildResult::Built:
    // Built and UnknownMode have no failure text and yield an empty string.
    case ExamItemTable::BuildResult::UnknownMode:
        break;
    }
    return {};
}

ExamItemTable::ExamItemTable()
    : m_shuffle([](QList<qint32> &values) { ShuffleIntArray(values); })
{
}

void ExamItemTable::ClearItems()
{
    m_items.clear();
    m_order.clear();
}

TQuestionTableItem &ExamItemTable::itemAt(int position)
{
    // position indexes the play order, not m_items; the order entry then selects the stored item.
    Q_ASSERT(position >= 0 && position < m_order.size());
    return m_items[size_t(m_order.at(position))];
}

const TQuestionTableItem &ExamItemTable::itemAt(int position) const
{
    Q_ASSERT(position >= 0 && position < m_order.size());
    return m_items[size_t(m_order.at(position))];
}

TQuestionTableItem ExamItemTable::readItem(ExamItemSource &source, int exam, int question) const
{
    const QuestionHeader header = source.ReadQuestionHeader(exam, question);
    TQuestionTableItem item;
    item.QuestionType = header.Kind;
    item.ExamIndex = exam;
    item.BlockIndex = 0;
    item.QuestionIndex = question;
    item.SectionId = header.SectionId;
    // The header's complexity becomes the item's maximum points, and earned points start at 0.
    item.MaxPoints = header.Complexity;
    item.EarnedPoints = 0;
    return item;
}

void ExamItemTable::checkShowable() const
{
    for (int p = 0; p < count(); ++p) {
        const TQuestionTableItem &item = itemAt(p);
        // Items are checked in play order, so the error names the first unshowable item reached in
        // that order.
        if (!IsShowableQuestionKind(item.QuestionType))
            throw UnshowableQuestionError(item.ExamIndex, item.QuestionIndex, item.QuestionType);
    }
}

ExamItemTable::BuildResult ExamItemTable::BuildExamItems(ExamItemSource &source, int exam)
{
    ClearItems();
    // An exam index out of range is treated like an exam with no questions.
    const int n = (exam >= 0 && exam < source.ExamCount()) ? source.QuestionCount(exam) : 0;
    if (n <= 0)
        return BuildResult::ExamIsEmpty;
    try {
        m_items.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            m_items.push_back(readItem(source, exam, i));
            // m_order starts as the identity 0..n-1 and is shuffled only when randomizing.
            m_order.append(i);
        }
        if (m_randomize)
            m_shuffle(m_order);
        checkShowable();
    } catch (...) {
        // Any failure, whether a read error or an unshowable item, empties both lists before
        // rethrowing, so the table is not left half built.
        ClearItems();
        throw;
    }
    return BuildResult::Built;
}

ExamItemTable::BuildResult ExamItemTable::BuildSectionItems(ExamItemSource &source,
                                                            const std::vector<ExamSection> &sectionList,
                                                            const QList<bool> &sections,
                                                            bool includeNoSection)
{
    ClearItems();
    QList<qint32> ids;
    for (size_t i = 0; i < sectionList.size(); ++i) {
        // The flags in sections line up with sectionList by index, and a section with no flag
        // counts as unselected. The value -1 added below selects the items that have no section.
        if (qsizetype(i) < sections.size() && sections.at(qsizetype(i)))
            ids.append(sectionList[i].Id);
    }
    if (includeNoSection)
        ids.append(-1);
    // This count is a quick pre-check; the scan below still returns NothingMatches if it finds no
    // item.
    if (source.CountInSections(ids) <= 0)
        return BuildResult::NothingMatches;
    try {
        for (int exam = 0; exam < source.ExamCount(); ++exam) {
            const int n = source.QuestionCount(exam);
            for (int q = 0; q < n; ++q) {
                if (!ids.contains(source.SectionIdOf(exam, q)))
                    continue;
                // The order entry is taken before push_back, so it equals the index the new item
                // gets.
                m_order.append(qint32(m_items.size()));
                m_items.push_back(readItem(source, exam, q));
            }
        }
        if (m_items.empty()) {
            ClearItems();
            return BuildResult::NothingMatches;
        }
        if (m_randomize)
            m_shuffle(m_order);
        checkShowable();
    } catch (...) {
        ClearItems();
        throw;
    }
    return BuildResult::Built;
}

ExamItemTable::BuildResult ExamItemTable::BuildRandomItems(ExamItemSource &source, int count)
{
    ClearItems();
    const int total = source.TotalQuestionCount();
    // Nothing can be picked when the file has no questions or count is not positive. A larger
    // count is cut to the total, so 60 requested of 40 gives 40.
    if (total <= 0 || count <= 0)
        return BuildResult::NothingMatches;
    // The dialog keeps the count within the file's questions; a stored or stray larger value
    // must not leave rows without items.
    count = std::min(count, total);
    try {
        for (int exam = 0; exam < source.ExamCount(); ++exam) {
            const int n = source.QuestionCount(exam);
            for (int q = 0; q < n; ++q) {
                m_order.append(qint32(m_items.size()));
                m_items.push_back(readItem(source, exam, q));
            }
        }
        if (m_randomize && !m_items.empty()) {
            m_shuffle(m_order);
            // The first count shuffled positions pick the items. They are copied out first because
            // writing straight into the front of m_items could overwrite an item a later position
            // still needs; order [1,0] would lose item 0. Example: order [3,0,4,1,2] with count 2
            // picks items 3 and 0, the order is reset to 0..4, and the resize leaves [item3,
            // item0] with order [0,1].
            const int chosen = std::min<int>(count, int(m_order.size()));
            TQuestionTableItemArray picked;
            picked.reserve(size_t(chosen));
            for (int p = 0; p < chosen; ++p)
                picked.push_back(m_items[size_t(m_order.at(p))]);
            for (int p = 0; p < chosen; ++p)
                m_items[size_t(p)] = picked[size_t(p)];
            for (qsizetype p = 0; p < m_order.size(); ++p)
                m_order[p] = qint32(p);
        }
        // Without randomizing, this keeps the first count items in file order.
        if (count < int(m_items.size())) {
            m_items.resize(size_t(count));
            m_order.resize(count);
        }
        if (m_items.empty()) {
            ClearItems();
            return BuildResult::NothingMatches;
        }
        checkShowable();
    } catch (...) {
        ClearItems();
        throw;
    }
    return BuildResult::Built;
}

void ExamItemTable::RestoreItems(TQuestionTableItemArray items, QList<qint32> order)
{
    // Both lists are taken over as given, without the showable check the builders run.
    m_items = std::move(items);
    m_order = std::move(order);
}
