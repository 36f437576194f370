#include "OXAPictures.h"

#include "OXAQuestions.h"
#include "PictureColors.h"
#include "PictureDrawing.h"
#include "QuestionLayouts.h"

#include <QPainter>

#include <functional>
#include <optional>

using namespace PictureDrawing;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PictureWidth = 600;
constexpr int ChoiceImage = 4;
constexpr int ClosedFolderImage = 6;
constexpr int OpenFolderImage = 7;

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

TreePictureOptions flatList(int width)
{
    return {width, false, false, 0};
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

QImage treeQuestionPicture(const TTreeQuestion &question, const TreeQuestionStructure &structure,
                           ITreePicturePainter &trees)
{
    QList<TreePictureNode> nodes;
    for (const TreeNode &node : structure.Nodes)
        nodes.append({node.Caption, node.Parent, node.Shape});
    const QImage tree = trees.PaintTree(nodes, {245, true, true, 4});
    const QImage list = trees.PaintTree(choiceRows(structure.Choices), flatList(245));
    const int taller = std::max(tree.height(), list.height());
    QImage result = NewBitmap(PictureWidth, 87 + taller, PictureColors::BtnFace());
    if (result.isNull())
        return {};
    QPainter painter(&result);
    const QPoint treeAt(10, 77);
    const QPoint listAt(590 - list.width(), 77);
    if (tree.height() < taller)
        painter.fillRect(QRect(treeAt, QSize(tree.width(), taller)), PictureColors::Window());
    painter.drawImage(treeAt, tree);
    painter.drawImage(listAt, list);
    frameOutside(painter, treeAt, QSize(tree.width(), taller));
    frameOutside(painter, listAt, QSize(list.width(), taller));
    drawTitle(painter, QRect(10, 10, tree.width(), 33), question.StructureTitle());
    drawTitle(painter, QRect(listAt.x(), 10, list.width(), 33), question.ChoicesTitle());
    const int half = result.height() / 2;
    drawButton(painter, QRect(9, 48, 75, 23), u"Collapse"_s);
    drawButton(painter, QRect(PictureWidth / 2 - 38, half - 13, 75, 23), u"<< Move"_s);
    drawButton(painter, QRect(PictureWidth / 2 - 38, half + 13, 75, 23), u"Remove >>"_s);
    FrameRect(painter, result.rect(), PictureColors::BtnShadow());
    return result;
}

QImage listQuestionPicture(const TTreeQuestion &question, const TreeQuestionStructure &structure,
                           ITreePicturePainter &trees)
{
    const bool reorderOnly = question.ReorderOnly();
    const QImage list = trees.PaintTree(choiceRows(structure.Choices), flatList(reorderOnly ? 559 : 235));
    QImage result = NewBitmap(PictureWidth, list.height() + 55, PictureColors::BtnFace());
    if (result.isNull())
        return {};
    QPainter painter(&result);
    const QPoint listAt = reorderOnly ? QPoint(31, 45) : QPoint(590 - list.width(), 45);
    painter.drawImage(listAt, list);
    frameOutside(painter, listAt, list.size());
    drawTitle(painter, QRect(listAt.x(), 10, list.width(), 33), question.ChoicesTitle());
    if (!reorderOnly) {
        const QPoint boxAt(30, 45);
        painter.fillRect(QRect(boxAt, list.size()), PictureColors::Window());
        frameOutside(painter, boxAt, list.size());
        drawTitle(painter, QRect(boxAt.x(), 10, list.width(), 33), question.StructureTitle());
        const int half = result.height() / 2;
        drawButton(painter, QRect(PictureWidth / 2 - 28, half - 13, 75, 23), u"<< Move"_s);
        drawButton(painter, QRect(PictureWidth / 2 - 28, half + 13, 75, 23), u"Remove >>"_s);
    }
    drawOrderButtons(painter, trees, listAt.y());
    FrameRect(painter, result.rect(), PictureColors::BtnShadow());
    return result;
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
    const TreePictureOptions paint =
        isTreeKind(question) ? TreePictureOptions{options.width, true, true, 4} : flatList(options.width);
    return TreeAnswerPictureRows{std::move(*rows), paint};
}

} // namespace

QImage CreateQuestionPicture(const TTreeQuestion &question, ITreePicturePainter &trees)
{
    const std::optional<TreeQuestionStructure> structure =
        ReadTreeQuestionStructure(question.QuestionData(), isTreeKind(question));
    if (!structure)
        return NewBitmap(PictureWidth, 1, PictureColors::BtnFace());
    return isTreeKind(question) ? treeQuestionPicture(question, *structure, trees)
                                : listQuestionPicture(question, *structure, trees);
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

QImage CreateAnswerPicture(const TTreeQuestion &question, const QByteArray &answer, ITreePicturePainter &trees,
                           const TreeAnswerPictureOptions &options)
{
    const std::optional<TreeAnswerPictureRows> rows = GetTreeAnswerPictureRows(question, answer, options);
    if (!rows)
        return {};
    // An empty tree is not painted at all: the picture is its frame alone.
    const QImage painted = rows->rows.isEmpty() ? QImage() : trees.PaintTree(rows->rows, rows->paint);
    const QSize size = TreeAnswerPictureSize(options, painted.height());
    QImage result = NewBitmap(size.width(), size.height(), PictureColors::Window());
    if (result.isNull())
        return {};
    QPainter painter(&result);
    DrawTreeAnswerPicture(painter, size, [&painter, &painted] {
        if (!painted.isNull())
            painter.drawImage(1, 1, painted);
    });
    return result;
}
