// The layouts of create a tree (kind 4) and build list and reorder (kind 5).

#include "QuestionLayouts.h"

#include "LayoutIO.h"
#include "OXAStream.h"
#include "StoredText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads caption, shape, accepts-choices and parent in the order WriteTreeQuestionStructure writes
// them, then clamps shape and parent.
TreeNode readNode(QIODevice &stream, qint32 index)
{
    TreeNode node;
    node.Caption = ReadString(stream);
    node.Shape = ReadInteger(stream);
    node.AcceptsChoices = ReadBoolean(stream);
    node.Parent = ReadInteger(stream);
    // A shape outside 0 to TreeNodeShapeCount - 1 falls back to shape 0.
    if (node.Shape < 0 || node.Shape >= TreeNodeShapeCount)
        node.Shape = 0;
    // A parent must be -1 or an earlier node, so parents always come before their children and no
    // node can be its own ancestor; node 2 stored with parent 2 or 5 becomes a root with -1.
    if (node.Parent < -1 || node.Parent >= index)
        node.Parent = -1;
    return node;
}

// Reads an Int32 count and that many Int32 indexes, keeping those below limit.
QList<qint32> readIndexList(LayoutReader &reader, qsizetype limit)
{
    // Indexes outside 0 to limit - 1 are skipped, so the list can come out shorter than the stored
    // count; duplicates are kept.
    const qint32 count = reader.readCount(LayoutIntegerBytes);
    QList<qint32> indexes;
    for (qint32 i = 0; i < count; ++i) {
        const qint32 index = ReadInteger(reader.stream());
        if (index >= 0 && index < limit)
            indexes.append(index);
    }
    return indexes;
}

// Writes every index as given, with no range check; the limit applies only when reading back.
void writeIndexList(QIODevice &stream, const QList<qint32> &indexes)
{
    WriteInteger(stream, static_cast<qint32>(indexes.size()));
    for (const qint32 index : indexes)
        WriteInteger(stream, index);
}

// Holds one node index per choice. An index outside the node range becomes -1, entries past the
// choice count are dropped, and missing ones are -1. With 3 choices and 2 nodes, stored 1, 5 gives
// 1, -1, -1.
QList<qint32> readNodePerChoice(LayoutReader &reader, const TreeQuestionCounts &structure)
{
    const qint32 count = reader.readCount(LayoutIntegerBytes);
    const qsizetype choices = structure.Choices;
    QList<qint32> nodeOfChoice;
    for (qint32 i = 0; i < count; ++i) {
        const qint32 node = ReadInteger(reader.stream());
        if (i < choices)
            nodeOfChoice.append(node >= 0 && node < structure.Nodes ? node : -1);
    }
    while (nodeOfChoice.size() < choices)
        nodeOfChoice.append(-1);
    return nodeOfChoice;
}

// Holds one index list per node, each bounded by the choice count. Lists past the node count must
// still be read to move over their bytes, then are dropped, and nodes without a stored list get an
// empty one.
QList<QList<qint32>> readChoicesPerNode(LayoutReader &reader, const TreeQuestionCounts &structure)
{
    const qint32 count = reader.readCount(LayoutIntegerBytes);
    const qsizetype nodes = structure.Nodes;
    QList<QList<qint32>> choicesOfNode;
    for (qint32 i = 0; i < count; ++i) {
        QList<qint32> choices = readIndexList(reader, structure.Choices);
        if (i < nodes)
            choicesOfNode.append(choices);
    }
    while (choicesOfNode.size() < nodes)
        choicesOfNode.append(QList<qint32>());
    return choicesOfNode;
}

// Reads the nodes (tree form) and the choices of a structure, handing each to its keeper in
// turn; answers the bytes after them.
template <typename KeepNode, typename KeepChoice>
QByteArray readStructure(const QByteArray &stream, bool isTreeForm, KeepNode keepNode, KeepChoice keepChoice)
{
    // Shared by the full and the count-only readers, so both walk the stream the same way; nodes
    // exist only in tree form and always come before the choices.
    LayoutReader reader(stream);
    if (isTreeForm) {
        // caption, shape, accepts choices, parent
        const qint32 nodes =
            reader.readCount(LayoutStringBytes + LayoutIntegerBytes + 1 + LayoutIntegerBytes);
        for (qint32 i = 0; i < nodes; ++i)
            keepNode(readNode(reader.stream(), i));
    }
    const qint32 choices = reader.readCount(LayoutStringBytes);
    for (qint32 i = 0; i < choices; ++i)
        keepChoice(ReadString(reader.stream()));
    return reader.takeRest();
}

} // namespace

std::optional<TreeQuestionStructure> ReadTreeQuestionStructure(const QByteArray &stream, bool isTreeForm)
{
    if (stream.isEmpty())
        return std::nullopt;
    TreeQuestionStructure structure;
    structure.IsTreeForm = isTreeForm;
    // The keepers move each node and choice into the structure, and the rest of the stream becomes
    // Trailing.
    structure.Trailing = readStructure(
        stream, isTreeForm, [&structure](TreeNode node) { structure.Nodes.append(std::move(node)); },
        [&structure](QString choice) { structure.Choices.append(std::move(choice)); });
    return structure;
}

std::optional<TreeQuestionCounts> ReadTreeQuestionCounts(const QByteArray &stream, bool isTreeForm)
{
    if (stream.isEmpty())
        return std::nullopt;
    TreeQuestionCounts counts;
    // Only counts are kept and the trailing bytes are discarded; the counts are enough for
    // ReadTreeQuestionAnswer to bound indexes without loading captions.
    readStructure(
        stream, isTreeForm, [&counts](const TreeNode &) { ++counts.Nodes; },
        [&counts](const QString &) { ++counts.Choices; });
    return counts;
}

QByteArray WriteTreeQuestionStructure(const TreeQuestionStructure &structure)
{
    LayoutWriter writer;
    QIODevice &stream = writer.stream();
    // Nodes are written only in tree form, matching readStructure, so a list-form structure stores
    // just the choices.
    if (structure.IsTreeForm) {
        WriteInteger(stream, static_cast<qint32>(structure.Nodes.size()));
        for (qsizetype i = 0; i < structure.Nodes.size(); ++i) {
            const TreeNode &node = structure.Nodes.at(i);
            // Labels count from 1, so the first node's field is text of node 1.
            WriteStringField(u"text of node %1"_s.arg(i + 1), node.Caption, stream);
            WriteInteger(stream, node.Shape);
            WriteBoolean(stream, node.AcceptsChoices);
            WriteInteger(stream, node.Parent);
        }
    }
    WriteInteger(stream, static_cast<qint32>(structure.Choices.size()));
    for (qsizetype i = 0; i < structure.Choices.size(); ++i)
        WriteStringField(u"choice %1"_s.arg(i + 1), structure.Choices.at(i), stream);
    writer.writeRaw(structure.Trailing);
    return writer.bytes();
}

TreeAnswerForm GetTreeAnswerForm(bool isTreeForm, quint8 dragType, bool reorderOnly)
{
    // A dragType above 1 has no answer form. List form picks by reorderOnly alone, while tree form
    // takes NodePerChoice for 0 and ChoicesPerNode for 1.
    if (dragType > 1)
        return TreeAnswerForm::None;
    if (!isTreeForm)
        return reorderOnly ? TreeAnswerForm::CorrectOrder : TreeAnswerForm::CorrectList;
    return dragType == 0 ? TreeAnswerForm::NodePerChoice : TreeAnswerForm::ChoicesPerNode;
}

TreeQuestionAnswer ResetTreeQuestionAnswer(TreeAnswerForm form, const TreeQuestionStructure &structure)
{
    TreeQuestionAnswer answer;
    answer.Form = form;
    switch (form) {
    case TreeAnswerForm::NodePerChoice:
        // Every choice starts unplaced, at -1.
        answer.NodeOfChoice.fill(-1, structure.Choices.size());
        break;
    case TreeAnswerForm::ChoicesPerNode:
        // One empty choice list per node.
        answer.ChoicesOfNode.resize(structure.Nodes.size());
        break;
    case TreeAnswerForm::CorrectOrder:
        // The starting order is the identity; with 3 choices it is 0, 1, 2.
        for (qint32 i = 0; i < structure.Choices.size(); ++i)
            answer.Order.append(i);
        break;
    // A correct list starts empty, and None has no data.
    case TreeAnswerForm::CorrectList:
    case TreeAnswerForm::None:
        break;
    }
    return answer;
}

std::optional<TreeQuestionAnswer> ReadTreeQuestionAnswer(const QByteArray &stream, TreeAnswerForm form,
                                                         const TreeQuestionStructure &structure)
{
    // Delegates with the sizes of the structure, so both overloads apply the same limits.
    return ReadTreeQuestionAnswer(stream, form, TreeQuestionCounts{structure.Nodes.size(), structure.Choices.size()});
}

std::optional<TreeQuestionAnswer> ReadTreeQuestionAnswer(const QByteArray &stream, TreeAnswerForm form,
                                                         const TreeQuestionCounts &structure)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    TreeQuestionAnswer answer;
    answer.Form = form;
    // The form decides how the stream is laid out; with None nothing is parsed and the whole
    // stream becomes Trailing.
    switch (form) {
    case TreeAnswerForm::NodePerChoice:
        answer.NodeOfChoice = readNodePerChoice(reader, structure);
        break;
    case TreeAnswerForm::ChoicesPerNode:
        answer.ChoicesOfNode = readChoicesPerNode(reader, structure);
        break;
    // A correct list and a correct order share one stored shape: an index list bounded by the
    // choice count.
    case TreeAnswerForm::CorrectList:
    case TreeAnswerForm::CorrectOrder:
        answer.Order = readIndexList(reader, structure.Choices);
        break;
    case TreeAnswerForm::None:
        break;
    }
    answer.Trailing = reader.takeRest();
    return answer;
}

QByteArray WriteTreeQuestionAnswer(const TreeQuestionAnswer &answer)
{
    LayoutWriter writer;
    QIODevice &stream = writer.stream();
    switch (answer.Form) {
    case TreeAnswerForm::NodePerChoice:
        // Written as a plain index list; when read back, the -1 entries stay -1.
        writeIndexList(stream, answer.NodeOfChoice);
        break;
    case TreeAnswerForm::ChoicesPerNode:
        // The number of lists comes first, then each node's index list.
        WriteInteger(stream, static_cast<qint32>(answer.ChoicesOfNode.size()));
        for (const QList<qint32> &choices : answer.ChoicesOfNode)
            writeIndexList(stream, choices);
        break;
    case TreeAnswerForm::CorrectList:
    case TreeAnswerForm::CorrectOrder:
        writeIndexList(stream, answer.Order);
        break;
    case TreeAnswerForm::None:
        break;
    }
    writer.writeRaw(answer.Trailing);
    return writer.bytes();
}
