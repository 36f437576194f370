#include "OXAPictures.h"

#include "OXAQuestions.h"
#include "PictureColors.h"
#include "PictureDrawing.h"
#include "QuestionLayouts.h"

#include <QPainter>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace PictureDrawing;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PictureWidth = 600;
constexpr int ChoiceImage = 4;
constexpr int ClosedFolderImage = 6;
constexpr int OpenFolderImage = 7;
// A picture drawn smaller than it is is drawn a band of at most this many of its rows at a time.
constexpr int BandRows = 2048;

bool isTreeKind(const TTreeQuestion &question)
{
    return (question.QuestionType() & 0x7F) == 4;
}

QList<TreePictureNode> choiceRows(const QStringList &choices)
{
    QList<TreePictureNode> rows;
    for (const QString &choice : choices)
        rows.append({choice, -1, -1});
    return rows;
}

// The rows of the structure's nodes, with room for more rows after them.
QList<TreePictureNode> structureRows(const TreeQuestionStructure &structure, qsizetype moreRows = 0)
{
    QList<TreePictureNode> rows;
    rows.reserve(structure.Nodes.size() + moreRows);
    for (const TreeNode &node : structure.Nodes)
        rows.append({node.Caption, node.Parent, node.Shape});
    return rows;
}

TreePictureOptions flatList(int width)
{
    return {width, false, false, 0};
}

TreePictureOptions structureTree(int width)
{
    return {width, true, true, 4};
}

// The question picture's list of a build-list question.
TreePictureOptions choiceList(const TTreeQuestion &question)
{
    return flatList(question.ReorderOnly() ? 559 : 235);
}

// Whether a tree of that many rows is known taller than any picture may be from the least
// height of a row alone, so that its rows are neither made nor measured: its picture is nothing.
bool isKnownPastTheLimits(qint64 rows, ITreePicturePainter &trees, const TreePictureOptions &options)
{
    const int least = trees.LeastRowHeight(options);
    return least > 0 && rows * least > Limits().maxHeight;
}

bool isQuestionPictureKnownPastTheLimits(const TTreeQuestion &question, const TreeQuestionCounts &counts,
                                         ITreePicturePainter &trees)
{
    if (!isTreeKind(question))
        return isKnownPastTheLimits(counts.Choices, trees, choiceList(question));
    return isKnownPastTheLimits(counts.Nodes, trees, structureTree(245)) ||
           isKnownPastTheLimits(counts.Choices, trees, flatList(245));
}

// The trees of one picture, each at its place, painted a part at a time by the host's painter,
// which keeps one tree at a time. Each tree is measured as it is added; where a part of the
// picture crosses several, the one kept is painted first, so a picture drawn a band at a time
// lays each tree out again once a band at most. An empty tree is painted whole when added (it
// is its frame at most).
class PictureTrees
{
public:
    explicit PictureTrees(ITreePicturePainter &painter)
        : m_painter(painter)
    {
    }

    // Answers the tree's index; it stands at the picture's origin until placed. A tree taller
    // than any picture may be is measured no further: the picture is nothing then.
    int Add(QList<TreePictureNode> rows, const TreePictureOptions &options)
    {
        Tree tree{std::move(rows), options, {}, {}};
        tree.options.heightLimit = Limits().maxHeight;
        QSize size;
        if (tree.rows.isEmpty()) {
            tree.whole = m_painter.PaintTree(tree.rows, options);
            size = tree.whole.size();
        } else {
            size = m_painter.PrepareTree(tree.rows, tree.options);
            m_kept = size.height() > Limits().maxHeight ? -1 : int(m_trees.size());
        }
        // A painter that cannot paint answers no tree: nothing is drawn of it.
        tree.place = QRect(QPoint(0, 0), size.expandedTo(QSize(0, 0)));
        m_trees.push_back(std::move(tree));
        return int(m_trees.size()) - 1;
    }
    QSize Size(int tree) const { return m_trees[size_t(tree)].place.size(); }
    void Place(int tree, QPoint at) { m_trees[size_t(tree)].place.moveTopLeft(at); }

    // Paints what of the trees lies in area, in the picture's coordinates.
    void Paint(QPainter &painter, const QRect &area)
    {
        const int count = int(m_trees.size());
        const int first = std::max(m_kept, 0);
        for (int step = 0; step < count; ++step) {
            const int index = (first + step) % count;
            const Tree &tree = m_trees[size_t(index)];
            const QRect part = area & tree.place;
            if (part.isEmpty())
                continue;
            const QRect inTree = part.translated(-tree.place.topLeft());
            if (tree.rows.isEmpty()) {
                painter.drawImage(part.topLeft(), tree.whole, inTree);
                continue;
            }
            if (index != m_kept) {
                m_painter.PrepareTree(tree.rows, tree.options);
                m_kept = index;
            }
            m_painter.PaintTreePart(painter, part.topLeft(), inTree);
        }
    }

private:
    struct Tree
    {
        QList<TreePictureNode> rows;
        TreePictureOptions options;
        QRect place;
        QImage whole;
    };

    ITreePicturePainter &m_painter;
    std::vector<Tree> m_trees;
    int m_kept = -1;
};

// The size a picture is drawn at within largestSide, as a bitmap scaled down to it would be.
QSize boundedSize(QSize size, int largestSide)
{
    if (largestSide <= 0 || (size.width() <= largestSide && size.height() <= largestSide))
        return size;
    return size.scaled(largestSide, largestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Draws a picture of the size on a bitmap of the fill colour: draw paints what of the picture
// lies in its area, in the picture's coordinates. A picture that passes the bitmap limits is
// nothing. Where it passes largestSide, it is drawn a band of at most BandRows rows at a time,
// each band scaled down to the rows of the bitmap it stands for, so that neither the whole
// picture nor its trees are ever held at full size.
ScaledPicture drawPicture(int width, qint64 height, const QColor &fill, int largestSide,
                          const std::function<void(QPainter &, const QRect &)> &draw)
{
    if (height > Limits().maxHeight || !pictureSizeAllowed(width, int(height), Limits()))
        return {};
    const QSize size(width, int(height));
    const QSize shown = boundedSize(size, largestSide);
    if (shown == size) {
        QImage whole = NewBitmap(width, size.height(), fill);
        if (whole.isNull())
            return {};
        QPainter painter(&whole);
        draw(painter, whole.rect());
        painter.end();
        return {whole, size};
    }
    QImage result = NewBitmap(shown.width(), shown.height(), fill);
    if (result.isNull())
        return {};
    QPainter onResult(&result);
    // The picture's row where a row of the bitmap starts, rounded: a band stands for its rows of
    // the bitmap less than half a row of the picture off.
    const auto pictureRow = [&size, &shown](int row) {
        return int((qint64(row) * size.height() + shown.height() / 2) / shown.height());
    };
    const int step = std::max(1, int(qint64(BandRows - 1) * shown.height() / size.height()));
    for (int top = 0; top < shown.height(); top += step) {
        const int bottom = std::min(shown.height(), top + step);
        const int from = pictureRow(top);
        const int to = pictureRow(bottom);
        QImage band = NewBitmap(width, to - from, fill);
        if (band.isNull())
            return {};
        const QRect area(0, from, width, to - from);
        QPainter painter(&band);
        painter.translate(0, -from);
        painter.setClipRect(area);
        draw(painter, area);
        painter.end();
        onResult.drawImage(0, top, band.scaled(QSize(shown.width(), bottom - top), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation));
    }
    onResult.end();
    return {result, size};
}

void drawButton(QPainter &painter, const QRect &rect, const QString &caption)
{
    DrawPushButton(painter, rect, PictureColors::BtnFace());
    painter.save();
    painter.setFont(ArialFont(10));
    painter.setPen(PictureColors::WindowText());
    painter.drawText(QRect(rect.left(), rect.top() + 3, rect.width(), rect.height() - 3),
                     Qt::AlignHCenter | Qt::AlignTop, caption);
    painter.restore();
}

void drawTitle(QPainter &painter, const QRect &band, const QString &title)
{
    painter.save();
    painter.setFont(ArialFont(10, true));
    painter.setPen(PictureColors::WindowText());
    painter.setClipRect(band);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    painter.restore();
}

// The frame one pixel outside a painted area of the given size at the position.
void frameOutside(QPainter &painter, QPoint at, QSize size)
{
    FrameRect(painter, QRect(at.x() - 1, at.y() - 1, size.width() + 2, size.height() + 2), PictureColors::BtnShadow());
}

void drawOrderButtons(QPainter &painter, ITreePicturePainter &trees, int top)
{
    for (int i = 0; i < 2; ++i) {
        const QRect button(9, top + 19 * i, 18, 18);
        DrawPushButton(painter, button, PictureColors::BtnFace());
        const QImage image = trees.OrderButtonImage(i);
        if (!image.isNull())
            painter.drawImage(button.topLeft() + QPoint(4, 6), image);
    }
}

ScaledPicture treeQuestionPicture(const TTreeQuestion &question, const TreeQuestionStructure &structure,
                                  ITreePicturePainter &trees, int largestSide)
{
    PictureTrees parts(trees);
    const int tree = parts.Add(structureRows(structure), structureTree(245));
    const int list = parts.Add(choiceRows(structure.Choices), flatList(245));
    const QSize treeSize = parts.Size(tree);
    const QSize listSize = parts.Size(list);
    const int taller = std::max(treeSize.height(), listSize.height());
    const QPoint treeAt(10, 77);
    const QPoint listAt(590 - listSize.width(), 77);
    parts.Place(tree, treeAt);
    parts.Place(list, listAt);
    const qint64 height = 87 + qint64(taller);
    return drawPicture(PictureWidth, height, PictureColors::BtnFace(), largestSide,
                       [&](QPainter &painter, const QRect &area) {
        if (treeSize.height() < taller)
            painter.fillRect(QRect(treeAt, QSize(treeSize.width(), taller)), PictureColors::Window());
        parts.Paint(painter, area);
        frameOutside(painter, treeAt, QSize(treeSize.width(), taller));
        frameOutside(painter, listAt, QSize(listSize.width(), taller));
        drawTitle(painter, QRect(10, 10, treeSize.width(), 33), question.StructureTitle());
        drawTitle(painter, QRect(listAt.x(), 10, listSize.width(), 33), question.ChoicesTitle());
        const int half = int(height / 2);
        drawButton(painter, QRect(9, 48, 75, 23), u"Collapse"_s);
        drawButton(painter, QRect(PictureWidth / 2 - 38, half - 13, 75, 23), u"<< Move"_s);
        drawButton(painter, QRect(PictureWidth / 2 - 38, half + 13, 75, 23), u"Remove >>"_s);
        FrameRect(painter, QRect(0, 0, PictureWidth, int(height)), PictureColors::BtnShadow());
    });
}

ScaledPicture listQuestionPicture(const TTreeQuestion &question, const TreeQuestionStructure &structure,
                                  ITreePicturePainter &trees, int largestSide)
{
    const bool reorderOnly = question.ReorderOnly();
    PictureTrees parts(trees);
    const int list = parts.Add(choiceRows(structure.Choices), choiceList(question));
    const QSize listSize = parts.Size(list);
    const QPoint listAt = reorderOnly ? QPoint(31, 45) : QPoint(590 - listSize.width(), 45);
    parts.Place(list, listAt);
    const qint64 height = qint64(listSize.height()) + 55;
    return drawPicture(PictureWidth, height, PictureColors::BtnFace(), largestSide,
                       [&](QPainter &painter, const QRect &area) {
        parts.Paint(painter, area);
        frameOutside(painter, listAt, listSize);
        drawTitle(painter, QRect(listAt.x(), 10, listSize.width(), 33), question.ChoicesTitle());
        if (!reorderOnly) {
            const QPoint boxAt(30, 45);
            painter.fillRect(QRect(boxAt, listSize), PictureColors::Window());
            frameOutside(painter, boxAt, listSize);
            drawTitle(painter, QRect(boxAt.x(), 10, listSize.width(), 33), question.StructureTitle());
            const int half = int(height / 2);
            drawButton(painter, QRect(PictureWidth / 2 - 28, half - 13, 75, 23), u"<< Move"_s);
            drawButton(painter, QRect(PictureWidth / 2 - 28, half + 13, 75, 23), u"Remove >>"_s);
        }
        drawOrderButtons(painter, trees, listAt.y());
        FrameRect(painter, QRect(0, 0, PictureWidth, int(height)), PictureColors::BtnShadow());
    });
}

QList<TreePictureNode> answerRows(const TreeQuestionStructure &structure, const TreeQuestionAnswer &answer)
{
    QList<TreePictureNode> rows;
    const qsizetype nodeCount = structure.Nodes.size();
    const qsizetype choiceCount = structure.Choices.size();
    auto validChoice = [choiceCount](qint32 c) { return c >= 0 && c < choiceCount; };
    switch (answer.Form) {
    case TreeAnswerForm::NodePerChoice:
        rows = structureRows(structure, choiceCount);
        for (qsizetype c = 0; c < answer.NodeOfChoice.size() && c < choiceCount; ++c) {
            const qint32 node = answer.NodeOfChoice[c];
            if (node >= 0 && node < nodeCount)
                rows.append({structure.Choices[c], node, ChoiceImage});
        }
        break;
    case TreeAnswerForm::ChoicesPerNode:
        rows = structureRows(structure, choiceCount);
        // The tree holds a choice under a node at most once, so a repeat draws nothing more.
        for (qsizetype n = 0; n < answer.ChoicesOfNode.size() && n < nodeCount; ++n) {
            QList<qint32> drawn;
            for (qint32 c : answer.ChoicesOfNode[n]) {
                if (!validChoice(c) || drawn.contains(c))
                    continue;
                drawn.append(c);
                rows.append({structure.Choices[c], int(n), ChoiceImage});
            }
        }
        break;
    case TreeAnswerForm::CorrectList:
    case TreeAnswerForm::CorrectOrder:
        for (qint32 c : answer.Order)
            if (validChoice(c))
                rows.append({structure.Choices[c], -1, -1});
        break;
    case TreeAnswerForm::None:
        break;
    }
    return rows;
}

// Every row is drawn expanded, so a folder with rows under it is an open one.
void openFolders(QList<TreePictureNode> &rows)
{
    QList<bool> hasChildren(rows.size(), false);
    for (const TreePictureNode &row : std::as_const(rows)) {
        if (row.parent >= 0 && row.parent < rows.size())
            hasChildren[row.parent] = true;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].imageIndex == ClosedFolderImage || rows[i].imageIndex == OpenFolderImage)
            rows[i].imageIndex = hasChildren[i] ? OpenFolderImage : ClosedFolderImage;
    }
}

// The rows the answer picture of a structure shows; std::nullopt when it shows nothing.
std::optional<QList<TreePictureNode>> answerPictureRows(const TTreeQuestion &question,
                                                        const TreeQuestionStructure &structure,
                                                        const QByteArray &answer, bool drawWithoutAnswer)
{
    const bool tree = isTreeKind(question);
    const TreeAnswerForm form = GetTreeAnswerForm(tree, question.DragType(), question.ReorderOnly());
    const std::optional<TreeQuestionAnswer> parsed =
        form == TreeAnswerForm::None ? std::nullopt : ReadTreeQuestionAnswer(answer, form, structure);
    if (parsed)
        return answerRows(structure, *parsed);
    if (!drawWithoutAnswer)
        return std::nullopt;
    return tree ? structureRows(structure) : QList<TreePictureNode>();
}

// The least count of rows the answer picture shows, its texts read as answerPictureRows reads
// them (and refused where it refuses them) but not kept: every node of a tree, every entry of a
// list; 0 when it shows nothing.
qsizetype leastAnswerPictureRows(const TTreeQuestion &question, const QByteArray &answer, bool drawWithoutAnswer)
{
    if (!drawWithoutAnswer && (question.QuestionData().isEmpty() || answer.isEmpty()))
        return 0;
    const bool tree = isTreeKind(question);
    const std::optional<TreeQuestionCounts> counts = ReadTreeQuestionCounts(question.QuestionData(), tree);
    if (!counts)
        return 0;
    const TreeAnswerForm form = GetTreeAnswerForm(tree, question.DragType(), question.ReorderOnly());
    const std::optional<TreeQuestionAnswer> parsed =
        form == TreeAnswerForm::None ? std::nullopt : ReadTreeQuestionAnswer(answer, form, *counts);
    if (!parsed && !drawWithoutAnswer)
        return 0;
    if (tree)
        return counts->Nodes;
    return parsed ? parsed->Order.size() : 0;
}

TreePictureOptions answerTree(const TTreeQuestion &question, int width)
{
    return isTreeKind(question) ? structureTree(width) : flatList(width);
}

// The rows the answer picture shows; std::nullopt when it shows nothing.
std::optional<QList<TreePictureNode>> answerPictureRows(const TTreeQuestion &question, const QByteArray &answer,
                                                        bool drawWithoutAnswer)
{
    if (!drawWithoutAnswer && (question.QuestionData().isEmpty() || answer.isEmpty()))
        return std::nullopt;
    const std::optional<TreeQuestionStructure> structure =
        ReadTreeQuestionStructure(question.QuestionData(), isTreeKind(question));
    if (!structure)
        return drawWithoutAnswer ? std::optional(QList<TreePictureNode>()) : std::nullopt;
    return answerPictureRows(question, *structure, answer, drawWithoutAnswer);
}

std::optional<TreeAnswerPictureRows> pictureRowsFor(const TTreeQuestion &question,
                                                    std::optional<QList<TreePictureNode>> rows,
                                                    const TreeAnswerPictureOptions &options)
{
    Q_ASSERT(options.width > 0);
    if (!rows)
        return std::nullopt;
    if (options.showOpenFolders)
        openFolders(*rows);
    return TreeAnswerPictureRows{std::move(*rows), answerTree(question, options.width)};
}

} // namespace

int ITreePicturePainter::LeastRowHeight(const TreePictureOptions &)
{
    return 0;
}

QSize WholeTreePicturePainter::PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    m_prepared = PaintTree(nodes, options);
    return m_prepared.size();
}

void WholeTreePicturePainter::PaintTreePart(QPainter &painter, QPoint target, const QRect &area)
{
    const QRect part = area & m_prepared.rect();
    if (!part.isEmpty())
        painter.drawImage(target + (part.topLeft() - area.topLeft()), m_prepared, part);
}

ScaledPicture CreateQuestionPicture(const TTreeQuestion &question, ITreePicturePainter &trees, int largestSide)
{
    if (question.QuestionData().isEmpty()) {
        const QImage empty = NewBitmap(PictureWidth, 1, PictureColors::BtnFace());
        return {empty, empty.size()};
    }
    const std::optional<TreeQuestionCounts> counts =
        ReadTreeQuestionCounts(question.QuestionData(), isTreeKind(question));
    if (isQuestionPictureKnownPastTheLimits(question, *counts, trees))
        return {};
    const std::optional<TreeQuestionStructure> structure =
        ReadTreeQuestionStructure(question.QuestionData(), isTreeKind(question));
    return isTreeKind(question) ? treeQuestionPicture(question, *structure, trees, largestSide)
                                : listQuestionPicture(question, *structure, trees, largestSide);
}

QImage CreateQuestionPicture(const TTreeQuestion &question, ITreePicturePainter &trees)
{
    return CreateQuestionPicture(question, trees, 0).image;
}

std::optional<TreeAnswerPictureRows> GetTreeAnswerPictureRows(const TTreeQuestion &question, const QByteArray &answer,
                                                              const TreeAnswerPictureOptions &options)
{
    return pictureRowsFor(question, answerPictureRows(question, answer, options.drawWithoutAnswer), options);
}

std::optional<TreeAnswerPictureRows> GetTreeAnswerPictureRows(const TTreeQuestion &question,
                                                              const TreeQuestionStructure &structure,
                                                              const QByteArray &answer,
                                                              const TreeAnswerPictureOptions &options)
{
    Q_ASSERT(options.drawWithoutAnswer);
    return pictureRowsFor(question, answerPictureRows(question, structure, answer, true), options);
}

QSize TreeAnswerPictureSize(const TreeAnswerPictureOptions &options, int treeHeight)
{
    return {options.width + 1, treeHeight + 3};
}

void DrawTreeAnswerPicture(QPainter &painter, QSize pictureSize, const std::function<void()> &paintTree)
{
    const QRect whole(QPoint(0, 0), pictureSize);
    painter.fillRect(whole, PictureColors::Window());
    paintTree();
    FrameRect(painter, whole, PictureColors::BtnShadow());
}

ScaledPicture CreateAnswerPicture(const TTreeQuestion &question, const QByteArray &answer, ITreePicturePainter &trees,
                                  const TreeAnswerPictureOptions &options, int largestSide)
{
    const qsizetype leastRows = leastAnswerPictureRows(question, answer, options.drawWithoutAnswer);
    if (isKnownPastTheLimits(leastRows, trees, answerTree(question, options.width)))
        return {};
    std::optional<TreeAnswerPictureRows> rows = GetTreeAnswerPictureRows(question, answer, options);
    if (!rows)
        return {};
    // An empty tree is not painted at all: the picture is its frame alone.
    PictureTrees parts(trees);
    int treeHeight = 0;
    if (!rows->rows.isEmpty()) {
        const int tree = parts.Add(std::move(rows->rows), rows->paint);
        parts.Place(tree, QPoint(1, 1));
        treeHeight = parts.Size(tree).height();
    }
    if (treeHeight > Limits().maxHeight)
        return {};
    const QSize size = TreeAnswerPictureSize(options, treeHeight);
    return drawPicture(size.width(), size.height(), PictureColors::Window(), largestSide,
                       [&](QPainter &painter, const QRect &area) {
        DrawTreeAnswerPicture(painter, size, [&] { parts.Paint(painter, area); });
    });
}

QImage CreateAnswerPicture(const TTreeQuestion &question, const QByteArray &answer, ITreePicturePainter &trees,
                           const TreeAnswerPictureOptions &options)
{
    return CreateAnswerPicture(question, answer, trees, options, 0).image;
}
