/*
 * Paints a tree question's answer picture inside a QTextDocument as a custom text object,
 * registered with the document's layout under ObjectType. SetPicture prepares the rows on a
 * TreePicturePainter and fixes the picture's size. Insert places one object character; the layout
 * then asks intrinsicSize for its space and drawObject for the visible part. PaintPart draws that
 * part with the painter translated and clipped. Clear resets the flags and the size and hands the
 * painter an empty tree.
 */
#include "TreeAnswerPictureObject.h"

#include "TreePicturePainter.h"

#include <PictureBudget.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

TreeAnswerPictureObject::TreeAnswerPictureObject(QTextDocument &document, QWidget *host)
    : QObject(&document)
    , m_painter(std::make_unique<TreePicturePainter>(host))
{
    document.documentLayout()->registerHandler(ObjectType, this);
}

TreeAnswerPictureObject::~TreeAnswerPictureObject() = default;

bool TreeAnswerPictureObject::SetPicture(const TTreeQuestion &question, const QByteArray &answer,
                                         const TreeAnswerPictureOptions &options)
{
    // Clear runs before the answer is read, so a throw from reading leaves no stale picture
    // behind.
    Clear();
    return SetPicture(GetTreeAnswerPictureRows(question, answer, options), options);
}

bool TreeAnswerPictureObject::SetPicture(const std::optional<TreeAnswerPictureRows> &rows,
                                         const TreeAnswerPictureOptions &options)
{
    Clear();
    if (!rows)
        return false;
    // An empty row list skips the painter. m_hasTree then stays false and the size is worked out
    // with a tree height of 0, but m_hasPicture is still set.
    const QSize tree = rows->rows.isEmpty() ? QSize() : m_painter->PrepareTree(rows->rows, rows->paint);
    m_hasTree = !tree.isEmpty();
    m_size = TreeAnswerPictureSize(options, m_hasTree ? tree.height() : 0);
    m_hasPicture = true;
    return true;
}

void TreeAnswerPictureObject::Clear()
{
    // Only a prepared tree needs the painter emptied.
    if (m_hasTree)
        m_painter->PrepareTree({}, {});
    m_hasPicture = false;
    m_hasTree = false;
    m_size = QSize();
}

void TreeAnswerPictureObject::Insert(QTextCursor &cursor) const
{
    if (!m_hasPicture)
        return;
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

QImage TreeAnswerPictureObject::WholePicture()
{
    if (!m_hasPicture)
        return {};
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintPart(painter, QPoint(0, 0), image.rect());
    return image;
}

void TreeAnswerPictureObject::PaintPart(QPainter &painter, QPoint target, const QRect &area)
{
    // The requested area is cut to the picture first; e.g. area (-10, -10, 50 x 50) on a 100 x 80
    // picture leaves part (0, 0, 40 x 40).
    const QRect part = area & QRect(QPoint(0, 0), m_size);
    if (!m_hasPicture || part.isEmpty())
        return;
    painter.save();
    // After this translation, picture pixel area.topLeft() lands on target, so the rest is drawn
    // in picture coordinates.
    painter.translate(target - area.topLeft());
    painter.setClipRect(part, Qt::IntersectClip);
    DrawTreeAnswerPicture(painter, m_size, [this, &painter, &part] {
        if (m_hasTree)
            m_painter->PaintTreePart(painter, part.topLeft(), part.translated(-1, -1));
    });
    painter.restore();
}

QSizeF TreeAnswerPictureObject::intrinsicSize(QTextDocument *, int, const QTextFormat &)
{
    // Without a picture the object takes no room in the layout.
    return m_hasPicture ? QSizeF(m_size) : QSizeF();
}

void TreeAnswerPictureObject::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                         const QTextFormat &)
{
    if (!m_hasPicture)
        return;
    // What of the picture's rectangle the painter can paint, its device included.
    const QRect shown = (rect & paintableArea(*painter, true)).toAlignedRect() & rect.toAlignedRect();
    if (shown.isEmpty())
        return;
    // shown is in document coordinates. Subtracting the object's origin turns it into picture
    // pixels, and its top left stays the place to paint at.
    const QPoint origin = rect.topLeft().toPoint();
    PaintPart(*painter, shown.topLeft(), shown.translated(-origin));
}
