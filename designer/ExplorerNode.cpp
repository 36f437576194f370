/*
 * Implements the explorer node's packed record and its walks through the tree, and paints the
 * pictures the Designer draws itself. setData splits TExamNodeData into an untyped address plus
 * the index of the variant alternative it came from, and ItemAs and Data turn that back into typed
 * pointers. Under the file node, ChildNode makes an exam's node the first time it is asked for and
 * ties it to the exam, so any walk through ChildNode may add nodes. DesignerImage paints each
 * picture once and shares it.
 */
#include "ExplorerNode.h"

#include <OXAMain.h>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <map>

// Four words: a file of a million records makes a million nodes.
static_assert(sizeof(ExplorerNode) <= 4 * sizeof(void *));

ExplorerNode::ExplorerNode(const TExamNodeData &data)
{
    setData(data);
}

ExplorerNode::~ExplorerNode()
{
    // Children are destroyed one at a time from the last, each taking its own subtree with it.
    while (m_children && !m_children->empty())
        m_children->pop_back();
}

void ExplorerNode::setData(const TExamNodeData &data)
{
    // The alternative's index is stored so ItemAs can tell which pointer type m_item holds.
    m_itemType = quint8(data.Item.index());
    m_item = std::visit(
        [](auto item) -> void * {
            // Alternatives that are not pointers leave m_item null.
            if constexpr (std::is_pointer_v<decltype(item)>)
                return item;
            else
                return nullptr;
        },
        data.Item);
    m_subKind = quint8(data.SubKind);
    m_kind = data.Kind;
    m_storeBack = data.StoreBack;
}

TExamNodeData ExplorerNode::Data() const
{
    TExamNodeData data;
    // Only the four pointer alternatives are restored; any other leaves Item as
    // default-constructed.
    if (auto *const files = ItemAs<TExamCollection>())
        data.Item = files;
    else if (auto *const exam = ItemAs<TExam>())
        data.Item = exam;
    else if (auto *const block = ItemAs<TQuestionSet>())
        data.Item = block;
    else if (auto *const question = ItemAs<TQuestion>())
        data.Item = question;
    data.SubKind = m_subKind;
    data.Kind = m_kind;
    data.StoreBack = m_storeBack;
    return data;
}

DocumentItem *ExplorerNode::Item() const
{
    if (auto *const exam = ItemAs<TExam>())
        return exam;
    if (auto *const block = ItemAs<TQuestionSet>())
        return block;
    if (auto *const question = ItemAs<TQuestion>())
        return question;
    return nullptr;
}

int ExplorerNode::ImageIndex() const
{
    // m_kind 3 splits on m_subKind: 1 gives Testlet, any other value QuestionSet; a kind outside 1
    // to 4 gives -1, for which DesignerImage returns an empty icon.
    switch (m_kind) {
    case 1: return ExplorerImages::File;
    case 2: return ExplorerImages::Exam;
    case 3: return m_subKind == 1 ? ExplorerImages::Testlet : ExplorerImages::QuestionSet;
    case 4: return ExplorerImages::Question;
    default: return -1;
    }
}

bool ExplorerNode::listsExams() const
{
    return ItemAs<TExamCollection>() != nullptr;
}

ExplorerNode *ExplorerNode::ChildNode(int index) const
{
    // Other nodes keep their children in row order, so index is a position in the list.
    if (!listsExams())
        return (*m_children)[std::size_t(index)].get();
    TExam *exam = ItemAs<TExamCollection>()->GetExam(index);
    // The exam remembers its node, so a second request returns it without search.
    if (ExplorerNode *made = exam->NodeIfMade())
        return made;
    TExamNodeData data;
    data.Item = exam;
    data.Kind = 2;
    data.SubKind = exam->Kind();
    auto node = std::make_unique<ExplorerNode>(data);
    node->m_parent = const_cast<ExplorerNode *>(this);
    node->m_row = index;
    // The exam points back at the node; ExplorerModel's TakeNode and Clear set that link back to
    // null.
    exam->SetNode(node.get());
    if (!m_children)
        m_children = std::make_unique<Children>();
    m_children->push_back(std::move(node));
    return m_children->back().get();
}

ExplorerNode *ExplorerNode::MadeChildNode(int index) const
{
    return listsExams() ? ItemAs<TExamCollection>()->GetExam(index)->NodeIfMade() : ChildNode(index);
}

int ExplorerNode::childCount() const
{
    // The file node's m_row holds its exam row count, not a row.
    if (listsExams())
        return m_row;
    return m_children ? int(m_children->size()) : 0;
}

int ExplorerNode::indexOfChild(const ExplorerNode *child) const
{
    // The parent link decides, so a node of another parent gives -1 even if its row is in range.
    return child && child->m_parent == this ? child->Row() : -1;
}

bool ExplorerNode::Contains(const ExplorerNode *node) const
{
    // Walks up from node through its parents, so a node counts as containing itself.
    for (; node; node = node->m_parent) {
        if (node == this)
            return true;
    }
    return false;
}

// A depth-first walk: a node's first child comes next, else the next sibling of the nearest node,
// itself or an ancestor, that has one. For a file with exam A holding questions 1 and 2, then exam
// B without items: after question 2 comes exam B, and after B null.
ExplorerNode *ExplorerNode::NextInTree() const
{
    if (childCount() > 0)
        return ChildNode(0);
    for (const ExplorerNode *node = this; node->m_parent; node = node->m_parent) {
        if (node->Row() + 1 < node->m_parent->childCount())
            return node->m_parent->ChildNode(node->Row() + 1);
    }
    return nullptr;
}

ExplorerNode *ExplorerNode::PreviousInTree() const
{
    if (!m_parent)
        return nullptr;
    if (Row() == 0)
        return m_parent;
    // The node before is the deepest last descendant of the previous sibling, or the parent when
    // this is the first child.
    ExplorerNode *node = m_parent->ChildNode(Row() - 1);
    while (node->childCount() > 0)
        node = node->ChildNode(node->childCount() - 1);
    return node;
}

namespace {

// A page with a folded corner: the file.
void drawFile(QPainter &painter)
{
    QPainterPath page;
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 15);
    page.lineTo(3, 15);
    page.closeSubpath();
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.drawLine(10, 1, 10, 4);
    painter.drawLine(10, 4, 13, 4);
    painter.setPen(QColor(0, 0, 160));
    for (int y = 7; y <= 12; y += 2)
        painter.drawLine(5, y, 11, y);
}

// A sheet with a ruled header: an exam.
void drawExam(QPainter &painter)
{
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(255, 244, 200));
    painter.drawRect(2, 2, 11, 12);
    painter.fillRect(3, 3, 10, 3, QColor(200, 60, 40));
    painter.setPen(QColor(80, 80, 80));
    painter.drawLine(4, 8, 11, 8);
    painter.drawLine(4, 10, 11, 10);
    painter.drawLine(4, 12, 9, 12);
}

// Two stacked sheets: a question set.
void drawQuestionSet(QPainter &painter)
{
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(220, 235, 255));
    painter.drawRect(4, 1, 10, 11);
    painter.setBrush(Qt::white);
    painter.drawRect(1, 4, 10, 11);
    painter.setPen(QColor(0, 90, 170));
    painter.drawLine(3, 8, 9, 8);
    painter.drawLine(3, 11, 9, 11);
}

// A folder with a sheet: a testlet.
void drawTestlet(QPainter &painter)
{
    painter.setPen(QColor(120, 90, 20));
    painter.setBrush(QColor(240, 200, 90));
    painter.drawRect(1, 4, 14, 10);
    painter.drawRect(1, 2, 5, 2);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(5, 6, 7, 6);
}

// A speech bubble with a question mark: a question.
void drawQuestion(QPainter &painter)
{
    painter.setPen(QColor(0, 70, 140));
    painter.setBrush(QColor(90, 160, 230));
    painter.drawEllipse(1, 1, 13, 13);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

// A tag: a section.
void drawSection(QPainter &painter)
{
    painter.setPen(QColor(60, 110, 40));
    painter.setBrush(QColor(140, 200, 100));
    QPolygon tag({QPoint(1, 4), QPoint(10, 4), QPoint(14, 8), QPoint(10, 12), QPoint(1, 12)});
    painter.drawPolygon(tag);
}

QIcon paintIcon(void (*draw)(QPainter &))
{
    QPixmap pixmap(16, 16);
    // A transparent fill leaves the area round each drawing see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    return QIcon(pixmap);
}

} // namespace

QIcon DesignerImage(int index)
{
    static const std::map<int, void (*)(QPainter &)> drawings{
        {ExplorerImages::File, &drawFile},         {ExplorerImages::Question, &drawQuestion},
        {ExplorerImages::Testlet, &drawTestlet},   {ExplorerImages::Exam, &drawExam},
        {ExplorerImages::QuestionSet, &drawQuestionSet}, {ExplorerImages::Section, &drawSection},
    };
    static const std::map<int, QStyle::StandardPixmap> stockPictures{
        {ExplorerImages::Properties, QStyle::SP_FileDialogDetailedView},
        {ExplorerImages::MoveUp, QStyle::SP_ArrowUp},
        {ExplorerImages::MoveDown, QStyle::SP_ArrowDown},
    };
    // The new-question command shares the question picture.
    if (index == ExplorerImages::NewQuestion)
        index = ExplorerImages::Question;
    if (const auto stock = stockPictures.find(index); stock != stockPictures.end())
        return QApplication::style()->standardIcon(stock->second);
    const auto found = drawings.find(index);
    if (found == drawings.end())
        return QIcon();
    // Every node of a kind shares one picture: a file may hold hundreds of thousands of nodes.
    // The pictures go with the application, before the statics that would outlive it.
    static std::map<int, QIcon> painted;
    // The map is only empty before its first picture, so the routine that empties it is added
    // once.
    if (painted.empty())
        qAddPostRoutine([] { painted.clear(); });
    // try_emplace inserts an empty icon only for an index not yet cached, which is then painted
    // once.
    auto [cached, isNew] = painted.try_emplace(index);
    if (isNew)
        cached->second = paintIcon(found->second);
    return cached->second;
}
