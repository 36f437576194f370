#pragma once

#include <OXAPictures.h>

#include <QObject>
#include <QSize>
#include <QTextObjectInterface>

#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;
class QWidget;
class TTreeQuestion;
class TreePicturePainter;

// The answer picture of a tree question in a rich-text document, painted a part at a time: the
// document holds an object of the picture's size, and what of it is in view is drawn through a
// hidden tree that holds the rows in view. So the picture costs the pixels and the rows on
// screen, not those of the whole tree, however many nodes it has. One belongs to a document, as its child,
// and shows one picture at a time.
class TreeAnswerPictureObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int ObjectType = QTextFormat::UserObject + 49;

    // Registers itself with the document's layout; the hidden tree dies with host.
    TreeAnswerPictureObject(QTextDocument &document, QWidget *host);
    ~TreeAnswerPictureObject() override;

    // Takes the picture of the question's answer; answers whether there is one to show.
    // throws EReadError
    bool SetPicture(const TTreeQuestion &question, const QByteArray &answer, const TreeAnswerPictureOptions &options);
    // The same from the rows of a picture (GetTreeAnswerPictureRows); nothing: no picture.
    bool SetPicture(const std::optional<TreeAnswerPictureRows> &rows, const TreeAnswerPictureOptions &options);
    void Clear();
    bool HasPicture() const { return m_hasPicture; }
    QSize Size() const { return m_size; }
    // Inserts the picture at the cursor; nothing when there is none.
    void Insert(QTextCursor &cursor) const;
    // The whole picture as one bitmap (as CreateAnswerPicture draws it); null when there is none.
    QImage WholePicture();
    // Paints the part area of the picture (in its pixels) with area's top left at target.
    void PaintPart(QPainter &painter, QPoint target, const QRect &area);

    QSizeF intrinsicSize(QTextDocument *document, int positionInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int positionInDocument,
                    const QTextFormat &format) override;

private:
    std::unique_ptr<TreePicturePainter> m_painter;
    QSize m_size;
    bool m_hasPicture = false;
    bool m_hasTree = false;
};
