#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

class QPainter;
class TDropAndConnectQuestion;
class TImageQuestion;
class TTreeQuestion;
struct TreeQuestionStructure;

// The pictures of the picture-based question kinds, for printing and for the answer sections:
// the picture as the candidate first sees it, the picture of the correct answer, and the picture
// of a candidate's response (a response stream of the kind's view frame). Each returns a new
// 32-bit bitmap, or a null image for "nothing".
//
// Indexes read from the streams are untrusted: an index outside its list counts as none. Object
// sizes and picture sizes are bounded before a bitmap is allocated; a picture that would pass
// the bounds is not drawn (null image).
//
// The select-and-place, point-and-shot and hot-area pictures throw PictureError when the
// background picture cannot be decoded, and EReadError when a stream is shorter than its layout.

// Kind 2, 3 or 9: the background, with the hot areas outlined for kind 9.
[[nodiscard]] QImage CreateQuestionPicture(const TImageQuestion &question);
[[nodiscard]] QImage CreateAnswerPicture(const TImageQuestion &question);
[[nodiscard]] QImage CreateResponsePicture(const TImageQuestion &question, const QByteArray &response);

// Kind 7. throws EReadError
[[nodiscard]] QImage CreateQuestionPicture(const TDropAndConnectQuestion &question);
[[nodiscard]] QImage CreateAnswerPicture(const TDropAndConnectQuestion &question);
[[nodiscard]] QImage CreateResponsePicture(const TDropAndConnectQuestion &question, const QByteArray &response);

// One row of a tree drawn by the host's tree control.
struct TreePictureNode
{
    QString caption;
    int parent = -1;      // index of an earlier row, -1 for a top-level row
    int imageIndex = -1;  // picture of the node picture list, -1 for none
};

struct TreePictureOptions
{
    int width = 245;
    bool showLines = true;    // tree lines, buttons and root lines
    bool showImages = true;
    int margin = 4;
    // A tree kept to paint a part at a time is measured no further than this height: one found
    // taller is answered as taller than it and nothing of it is kept.
    int heightLimit = std::numeric_limits<int>::max();
};

// The hidden word-wrapping tree control that the host keeps for drawing tree questions (the
// document core cannot create controls). The host fills it, every row expanded, and paints it,
// whole or a part at a time.
class ITreePicturePainter
{
public:
    virtual ~ITreePicturePainter() = default;
    // The painted tree: options.width wide and as high as its rows.
    virtual QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) = 0;
    // Keeps the rows of a tree (at least one) to paint a part at a time, in place of any tree
    // kept before; answers the size of the tree PaintTree would paint. Painting a whole tree in
    // between leaves the kept one as it was.
    virtual QSize PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) = 0;
    // Paints the part area of the kept tree, as PaintTree paints it there, with area's top left
    // corner at target.
    virtual void PaintTreePart(QPainter &painter, QPoint target, const QRect &area) = 0;
    // Picture 0 (up) or 1 (down) of the host's order-button image list.
    virtual QImage OrderButtonImage(int index) = 0;
    // The least height a row of a tree painted with the options has, whatever its caption, so
    // that a tree of many rows is known taller than a limit without making its rows; 0 where
    // the painter cannot tell. Asking it in between leaves a kept tree as it was.
    virtual int LeastRowHeight(const TreePictureOptions &options);
};

// A tree painter whose trees are small enough to paint whole (a tool's, a test's): a kept tree
// is painted whole once and its parts are taken from that.
class WholeTreePicturePainter : public ITreePicturePainter
{
public:
    QSize PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override;
    void PaintTreePart(QPainter &painter, QPoint target, const QRect &area) override;

private:
    QImage m_prepared;
};

// A picture drawn no larger than a bound: the bitmap, scaled down with its proportions kept
// where the whole picture passes the bound, and the size of the whole picture, which is the
// size it is shown at.
struct ScaledPicture
{
    QImage image;  // null: nothing to show
    QSize size;
};

// Kind 4 or 5: the answering area with the choices; a 600 x 1 empty bitmap in the button-face
// colour when QuestionData is empty. throws EReadError
[[nodiscard]] QImage CreateQuestionPicture(const TTreeQuestion &question, ITreePicturePainter &painter);
// The same picture drawn no larger than largestSide pixels on either side (0: as large as it
// is), a band at a time: the picture is never held whole where it passes the bound, nor its
// trees. throws EReadError
[[nodiscard]] ScaledPicture CreateQuestionPicture(const TTreeQuestion &question, ITreePicturePainter &painter,
                                                  int largestSide);

// How a tree answer picture is drawn. The defaults give the printed picture; the view frame's
// answer section draws the same picture wider, with open folders, and always has one to show.
struct TreeAnswerPictureOptions
{
    int width = 300;                   // of the painted tree, in pixels; the bitmap is one wider
    bool showOpenFolders = false;      // a folder (picture 6 or 7) with rows under it shows open (7),
                                       // one without shows closed (6): every row is drawn expanded
    bool drawWithoutAnswer = false;    // an empty QuestionData or answer stream, or a drag type that
                                       // stores no answer, draws the structure alone (or an empty
                                       // framed list) instead of nothing
};

// The tree or list an answer stream describes (the correct answer or a response of the same
// layout) in a frame; nothing when QuestionData or the stream is empty, unless the options ask
// for a picture regardless. A choice is drawn once under each node however often the stream
// names it there. throws EReadError
[[nodiscard]] QImage CreateAnswerPicture(const TTreeQuestion &question, const QByteArray &answer,
                                         ITreePicturePainter &painter, const TreeAnswerPictureOptions &options = {});
// The same picture drawn no larger than largestSide pixels on either side, as the question
// picture above. throws EReadError
[[nodiscard]] ScaledPicture CreateAnswerPicture(const TTreeQuestion &question, const QByteArray &answer,
                                                ITreePicturePainter &painter, const TreeAnswerPictureOptions &options,
                                                int largestSide);

// What a tree answer picture shows, for a host that paints it a part at a time instead of
// holding it whole: the rows of its tree and how the tree is painted. The picture is the tree
// at (1, 1) on the window colour in a one-pixel frame, TreeAnswerPictureSize large.
struct TreeAnswerPictureRows
{
    QList<TreePictureNode> rows;  // empty: the picture is its frame alone
    TreePictureOptions paint;
};
// Nothing when the picture shows nothing, as CreateAnswerPicture. throws EReadError
[[nodiscard]] std::optional<TreeAnswerPictureRows> GetTreeAnswerPictureRows(const TTreeQuestion &question,
                                                                          const QByteArray &answer,
                                                                          const TreeAnswerPictureOptions &options = {});
// The same drawn even without an answer (options.drawWithoutAnswer) from the question's structure
// as read already, without reading its data again: the rows share the structure's captions.
// throws EReadError
[[nodiscard]] std::optional<TreeAnswerPictureRows> GetTreeAnswerPictureRows(const TTreeQuestion &question,
                                                                          const TreeQuestionStructure &structure,
                                                                          const QByteArray &answer,
                                                                          const TreeAnswerPictureOptions &options);
// The size of the picture around a painted tree of that height (0: no tree).
QSize TreeAnswerPictureSize(const TreeAnswerPictureOptions &options, int treeHeight);
// Paints a picture of that size at the origin: its background, then the tree through paintTree
// (the tree's top left corner at (1, 1)), then its frame. The painter's clip may hold only a
// part of it.
void DrawTreeAnswerPicture(QPainter &painter, QSize pictureSize, const std::function<void()> &paintTree);
