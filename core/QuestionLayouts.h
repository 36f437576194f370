#pragma once

#include "OXAUtils.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The layouts inside a question's inner streams (QuestionData, AnswerData, the class part's
// QuestionText, Picture and Layout streams) and inside the exhibits blocks of questions and
// testlets. Each reader parses the plain (already unscrambled) bytes of one stream into its
// layout; each writer gives the bytes back, so that a stream read and written unchanged is
// byte for byte the stream that was read.
//
// An empty stream means that nothing is stored yet; a reader of a stream that may be empty
// returns std::nullopt for it and the matching writer gives the empty stream again. Bytes
// after the end of a layout are kept in its Trailing member and written back after it.
//
// The layouts come from files, so the readers trust nothing: a count larger than the bytes
// left raises EReadError before anything is allocated, and an index outside its list (a
// parent that is not above its node, a link, a choice, a connector, a letter past the last
// choice) is dropped or reset to its "none" value as each reader says, so that whoever draws
// or scores the layout never follows it.

// ---- counts without bytes --------------------------------------------------------------

// A question may count items of which its file holds nothing: the choices of a multiple-choice
// question that stores no choice texts, the accepted answers of a fill-in-the-blank question
// that stores none. Such items take no room, so their count is not bounded by the file's size;
// it is bounded by this instead. A view refuses a question past it as damaged; the printout
// lists this many and names the rest.
constexpr qint32 MostItemsWithoutData = 1000;

// The count of such items, 0 below 1. throws EIncorrectFileFormat past MostItemsWithoutData
qint32 CheckCountWithoutData(qint32 count);

// ---- rich-text blocks ------------------------------------------------------------------

// A RichTextBlock is a plain block holding one rich-text document, the content of one
// editor cell; the payload is kept as bytes here (empty: an empty cell).
using RichTextBlock = QByteArray;

// Question text, then explanation: the QuestionText stream of the picture, tree and
// drop-and-connect kinds and the QuestionData of fill in the blank.
struct QuestionTextBlocks
{
    RichTextBlock QuestionText;
    RichTextBlock Explanation;
    QByteArray Trailing;
};

// throws EReadError
std::optional<QuestionTextBlocks> ReadQuestionTextBlocks(const QByteArray &stream);
QByteArray WriteQuestionTextBlocks(const QuestionTextBlocks &blocks);

// ---- multiple choice (kinds 0 and 1) ---------------------------------------------------

// Question text, the case-study text when the question has one, one block per choice
// (choice A first) and the explanation.
struct ChoiceQuestionData
{
    RichTextBlock QuestionText;
    bool HasCaseStudy = false;
    RichTextBlock CaseStudyText;
    QList<RichTextBlock> ChoiceTexts;
    RichTextBlock Explanation;
    QByteArray Trailing;
};

// The block counts come from the question: numberOfChoices choice blocks (a count below 1
// reads none) and the case-study block when hasCaseStudy. throws EReadError
std::optional<ChoiceQuestionData> ReadChoiceQuestionData(const QByteArray &stream,
                                                         qint32 numberOfChoices,
                                                         bool hasCaseStudy);
QByteArray WriteChoiceQuestionData(const ChoiceQuestionData &data);

// The correct choices as upper-case letters ('A' the first choice). The reader trims blanks
// and control characters at both ends and drops every letter outside 'A' .. the letter of
// the last choice; a single-select question (kind class 0) keeps only the first letter left.
struct ChoiceAnswerLetters
{
    QByteArray Letters;

    // 0-based choice indexes of the letters.
    QList<qint32> choiceIndexes() const;
};

ChoiceAnswerLetters ReadChoiceAnswerLetters(const QByteArray &stream, quint8 questionType,
                                            qint32 numberOfChoices);
QByteArray WriteChoiceAnswerLetters(const ChoiceAnswerLetters &answer);

// ---- select and place (kind 2) ---------------------------------------------------------

enum class PlaceObjectKind : quint8 { SourceObject = 1, TargetPlace = 2 };

struct PlaceObject
{
    quint8 Kind = 1;  // PlaceObjectKind; other values are kept as read
    qint32 Group = 0;
    PixelRect Bounds;
};

struct PlaceObjectList
{
    QList<PlaceObject> Objects;
    QByteArray Trailing;
};

// throws EReadError
std::optional<PlaceObjectList> ReadPlaceObjectList(const QByteArray &stream);
QByteArray WritePlaceObjectList(const PlaceObjectList &list);

// One link per entry of the object list: a target place holds the index of the source
// object that belongs on it or -1; a source object holds its own index while it stays at
// home, -1 when it belongs on a place.
struct PlaceAnswerLinks
{
    QList<qint32> Links;
    QByteArray Trailing;
};

// The reset answer for a list: every source object its own index, every place -1.
PlaceAnswerLinks ResetPlaceAnswerLinks(const PlaceObjectList &objects);
// Always as many links as objects: missing links take the reset value, extra stored links
// are dropped. A place's link that does not name a source object becomes -1; a source
// object's link outside -1 .. the last index becomes its own index. An empty stream gives
// std::nullopt (use ResetPlaceAnswerLinks). throws EReadError
std::optional<PlaceAnswerLinks> ReadPlaceAnswerLinks(const QByteArray &stream,
                                                     const PlaceObjectList &objects);
QByteArray WritePlaceAnswerLinks(const PlaceAnswerLinks &answer);

// ---- point and shot (kind 3) -----------------------------------------------------------

struct PointAnswerRect
{
    PixelRect Rect;
    QByteArray Trailing;
};

// The correct rectangle of a new question.
inline constexpr PixelRect NewPointAnswerRect{10, 10, 50, 50};

// throws EReadError
std::optional<PointAnswerRect> ReadPointAnswerRect(const QByteArray &stream);
QByteArray WritePointAnswerRect(const PointAnswerRect &answer);

// ---- hot area (kind 9) -----------------------------------------------------------------

struct HotAreaList
{
    QList<PixelRect> Areas;
    QByteArray Trailing;
};

// throws EReadError
std::optional<HotAreaList> ReadHotAreaList(const QByteArray &stream);
QByteArray WriteHotAreaList(const HotAreaList &list);

// One flag per area, true for a correct area.
struct HotAreaAnswerFlags
{
    QList<bool> Correct;
    QByteArray Trailing;
};

// Always as many flags as areas: missing flags read false, extra stored flags are dropped.
// An empty stream gives std::nullopt (all areas not correct). throws EReadError
std::optional<HotAreaAnswerFlags> ReadHotAreaAnswerFlags(const QByteArray &stream,
                                                         qsizetype areaCount);
QByteArray WriteHotAreaAnswerFlags(const HotAreaAnswerFlags &answer);

// ---- create a tree (kind 4) and build list and reorder (kind 5) ------------------------

struct TreeNode
{
    QString Caption;
    qint32 Shape = 0;  // picture 0..6 of the node pictures
    bool AcceptsChoices = false;
    qint32 Parent = -1;  // always below the node's own index; -1 for a top-level node
};

inline constexpr qint32 TreeNodeShapeCount = 7;

// Kind 4 (tree form) stores the target tree and the choices, kind 5 (list form) the
// choices only.
struct TreeQuestionStructure
{
    bool IsTreeForm = true;
    QList<TreeNode> Nodes;
    QStringList Choices;
    QByteArray Trailing;
};

// A parent that is not above its node becomes -1 (top level), a shape outside 0..6 becomes
// 0. throws EReadError
std::optional<TreeQuestionStructure> ReadTreeQuestionStructure(const QByteArray &stream,
                                                               bool isTreeForm);
QByteArray WriteTreeQuestionStructure(const TreeQuestionStructure &structure);

// How many nodes and choices a structure holds.
struct TreeQuestionCounts
{
    qsizetype Nodes = 0;
    qsizetype Choices = 0;
};

// The counts of the structure ReadTreeQuestionStructure reads from the stream, read (and
// refused) as it reads them, but keeping none of the texts. throws EReadError
std::optional<TreeQuestionCounts> ReadTreeQuestionCounts(const QByteArray &stream, bool isTreeForm);

enum class TreeAnswerForm {
    None,               // a drag type that stores nothing: the stream is kept as it is
    NodePerChoice,      // kind 4, drag type 0 (single instance)
    ChoicesPerNode,     // kind 4, drag type 1 (multiple instance)
    CorrectList,        // kind 5 without ReorderOnly
    CorrectOrder,       // kind 5 with ReorderOnly
};

TreeAnswerForm GetTreeAnswerForm(bool isTreeForm, quint8 dragType, bool reorderOnly);

struct TreeQuestionAnswer
{
    TreeAnswerForm Form = TreeAnswerForm::None;
    // NodePerChoice: per choice the node it belongs under, -1 for none.
    QList<qint32> NodeOfChoice;
    // ChoicesPerNode: per node the choices under it, in the order placed.
    QList<QList<qint32>> ChoicesOfNode;
    // CorrectList, CorrectOrder: choice indexes, first to last.
    QList<qint32> Order;
    QByteArray Trailing;
};

// The answer an empty stream stands for: nothing placed; with ReorderOnly the choices in
// their own order; otherwise an empty list.
TreeQuestionAnswer ResetTreeQuestionAnswer(TreeAnswerForm form, const TreeQuestionStructure &structure);
// Node-per-choice and choices-per-node answers always cover every choice, respectively
// every node; a node index outside the nodes reads -1; a choice index outside the choices
// is dropped from its list. An empty stream gives std::nullopt. throws EReadError
std::optional<TreeQuestionAnswer> ReadTreeQuestionAnswer(const QByteArray &stream, TreeAnswerForm form,
                                                         const TreeQuestionStructure &structure);
// The same for a structure known by its counts alone. throws EReadError
std::optional<TreeQuestionAnswer> ReadTreeQuestionAnswer(const QByteArray &stream, TreeAnswerForm form,
                                                         const TreeQuestionCounts &structure);
QByteArray WriteTreeQuestionAnswer(const TreeQuestionAnswer &answer);

// ---- drop and connect (kind 7) ---------------------------------------------------------

enum class ConnectorKind : quint8 {
    Undirected = 0,
    Directed = 1,
    OneToOne = 2,
    OneToMany = 3,
    ManyToMany = 4,
};

inline constexpr quint8 ConnectorKindCount = 5;

struct Connector
{
    QString Name;
    quint8 Kind = 0;  // ConnectorKind; a stored kind past the last reads 0 (Undirected)
};

struct ConnectObject
{
    QString Caption;
    qint32 Left = 0;  // the object's box, from the Layout stream
    qint32 Top = 0;
};

struct Connection
{
    qint32 FirstObject = 0;
    qint32 SecondObject = 0;
    qint32 Connector = 0;
    bool Forward = true;  // runs from the first object to the second
    qint32 LabelLeft = 0;  // the label's box, from the Layout stream
    qint32 LabelTop = 0;
};

// The three streams of a drop-and-connect question together: QuestionData holds the
// connectors and objects, AnswerData the connections, Layout the object and label positions
// in the order of the other two.
struct ConnectQuestion
{
    bool HasItems = false;        // QuestionData was not empty
    bool HasConnections = false;  // AnswerData was not empty
    bool HasLayout = false;       // Layout was not empty
    QList<Connector> Connectors;
    QList<ConnectObject> Objects;
    QList<Connection> Connections;
    QByteArray ItemsTrailing;
    QByteArray ConnectionsTrailing;
    QByteArray LayoutTrailing;
};

// A connection that names an object or connector outside its list is dropped together with
// its label position; positions missing from a short Layout read 0. throws EReadError
ConnectQuestion ReadConnectQuestion(const QByteArray &questionData, const QByteArray &answerData,
                                    const QByteArray &layout);
struct ConnectStreams
{
    QByteArray QuestionData;
    QByteArray AnswerData;
    QByteArray Layout;
};
ConnectStreams WriteConnectQuestion(const ConnectQuestion &question);

// ---- fill in the blank (kind 8) --------------------------------------------------------

struct BlankAnswerList
{
    QStringList Answers;
    QByteArray Trailing;
};

// numberOfAnswers strings (a count below 1 reads none). throws EReadError
std::optional<BlankAnswerList> ReadBlankAnswerList(const QByteArray &stream, qint32 numberOfAnswers);
// Writes the answers as given; the authoring frame trims them before.
QByteArray WriteBlankAnswerList(const BlankAnswerList &answer);

// ---- exhibits and pictures -------------------------------------------------------------

enum class ExhibitFormat : quint8 { Gif = 0, Jpeg = 1 };

struct Exhibit
{
    QString Title;
    quint8 Format = 0;  // ExhibitFormat; any other value shows no picture
    QByteArray Picture;

    bool hasPicture() const;
};

struct ExhibitList
{
    QList<Exhibit> Exhibits;
    QByteArray Trailing;
};

// The count is the question's or testlet's ExhibitCount. throws EReadError
std::optional<ExhibitList> ReadExhibitList(const QByteArray &stream, qint32 exhibitCount);
QByteArray WriteExhibitList(const ExhibitList &list);
// The exhibit's picture, decoded by its format byte: a null image for a format byte other than
// GIF or JPEG. throws PictureError when the bytes are not a picture of that format
[[nodiscard]] QImage DecodeExhibit(const Exhibit &exhibit);

// The background picture of the picture kinds: the picture file's bytes as read from disk
// and the question's PictureFormat (1 GIF, 2 JPEG; other values: no picture).
enum class PictureFormat : quint8 { None = 0, Gif = 1, Jpeg = 2 };

struct BackgroundPicture
{
    quint8 Format = 0;
    QByteArray Bytes;

    bool hasPicture() const;
};

// By the file name's extension in lower case: ".gif" GIF, ".jpg" and ".jpeg" JPEG.
std::optional<PictureFormat> PictureFormatOfFileName(const QString &fileName);
