/*
 * Paints rich-text documents that hold GIF pictures through the registered object handler. It
 * checks that pictures are decoded only when painted, share a pool limited by pixel count, and
 * paint the same pixels after being dropped and decoded again. Each test loads a document of text
 * and picture paragraphs into a QTextDocument whose handler uses a pool of a chosen size, then
 * paints it into an image or a recording. A picture too big for the pool, or unreadable, paints as
 * a grey frame of its layout size. Loading another document or destroying this one empties the
 * pool.
 */
#include <BuiltInStyles.h>
#include <PictureBudget.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVObjectHandler.h>

#include <GifWriter.h>

#include <QPainter>
#include <QPicture>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A picture whose every pixel differs from its neighbours, so a shifted or partly drawn
// picture shows.
QImage patterned(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed) % 256, (y * 53 + seed) % 256, ((x + y) * 11) % 256));
    return image;
}

QByteArray gifOf(const QImage &image)
{
    // Reduced to eight-bit indexed colour; painted pixels are compared with the decoded GIF rather
    // than the source image, so colour lost here does not matter.
    return writeTestGif(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither));
}

// Pictures in paragraphs of their own between lines of text.
RVDocument picturesDocument(const QList<QByteArray> &gifs)
{
    RVDocument document;
    for (qsizetype index = 0; index < gifs.size(); ++index) {
        document.items.append(RVItem::makeText(0, 0, u"Picture %1"_s.arg(index + 1), true));
        document.items.append(RVItem::makePicture("TGIFImage", gifs[index], 0, 0));
    }
    document.items.append(RVItem::makeText(0, 0, u"End"_s, true));
    return document;
}

QImage paint(QTextDocument &document)
{
    // The canvas is exactly the document's laid-out size, so two paints of one document give
    // images that can be compared whole.
    QImage canvas(document.size().toSize(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    document.drawContents(&painter);
    return canvas;
}

// Where the nth picture of the document was painted: an object stands on its line's baseline.
QRect pictureRect(QTextDocument &document, int nth)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // nth counts down past each image fragment, and the fragment met when it reaches 0 is
            // the one measured.
            if (!fragment.charFormat().hasProperty(QTextFormat::ImageName) || nth-- > 0)
                continue;
            const int at = fragment.position() - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(at);
            const QSizeF size(fragment.charFormat().doubleProperty(QTextFormat::ImageWidth),
                              fragment.charFormat().doubleProperty(QTextFormat::ImageHeight));
            // The top is the line's baseline (its y plus ascent) minus the picture height, moved
            // into document coordinates by the layout's position.
            const QPointF topLeft = block.layout()->position()
                                    + QPointF(line.cursorToX(at), line.y() + line.ascent() - size.height());
            return QRectF(topLeft, size).toRect();
        }
    }
    // An empty rect when the document holds fewer than nth + 1 pictures.
    return {};
}

// styles is declared before document, so it is constructed first and destroyed after the document.
struct ShownDocument
{
    TRVStyle styles = makeBuiltInStyleTable();
    QTextDocument document;
    std::shared_ptr<PicturePool> pool;
    RVObjectHandler *handler = nullptr;

    ShownDocument(const RVDocument &content, qint64 poolPixels)
        : pool(std::make_shared<PicturePool>(poolPixels))
    {
        // The handler is registered and given the pool before loading, so every loaded picture
        // goes through it.
        handler = &registerRVObjectHandler(document, styles);
        handler->usePicturePool(pool);
        loadRVDocument(document, content, styles);
    }
};

} // namespace

TEST(RVObjectHandler, PicturesDroppedForRoomPaintTheSamePixelsWhenTheyComeBack)
{
    const QList<QImage> images{patterned(40, 30, 0), patterned(36, 24, 90), patterned(20, 44, 170)};
    QList<QByteArray> gifs;
    for (const QImage &image : images)
        gifs.append(gifOf(image));
    const RVDocument content = picturesDocument(gifs);
    // Room for the largest picture alone: each one painted drops the one before it.
    ShownDocument shown(content, 40 * 30);
    EXPECT_EQ(shown.handler->pictures().decodeCount(), 0) << "nothing is decoded before it is painted";

    const QImage first = paint(shown.document);
    // Three decodes in the first paint: the 1200-pixel pool holds one picture of 1200, 864 or 880
    // pixels at a time, so each picture painted drops the one before.
    EXPECT_EQ(shown.handler->pictures().decodeCount(), 3);
    EXPECT_LE(shown.pool->heldPixels(), 40 * 30);
    const QImage second = paint(shown.document);
    EXPECT_EQ(shown.handler->pictures().decodeCount(), 6) << "each picture was dropped and decoded again";
    EXPECT_EQ(first, second);

    // The pixels painted are the picture's own, at its full size.
    for (int index = 0; index < gifs.size(); ++index) {
        // Each painted rect must have the picture's own size and contain exactly the decoded GIF,
        // so a shifted, scaled or partial draw fails.
        const QRect place = pictureRect(shown.document, index);
        EXPECT_EQ(place.size(), images[index].size());
        EXPECT_EQ(second.copy(place), DecodeGif(gifs[index])) << "picture " << index;
    }

    // Every stored byte comes back as read, after the pictures were shown and text was typed.
    QTextCursor cursor(&shown.document);
    cursor.insertText(u"Typed "_s);
    // Saving after typing must give the stored bytes of every picture, dropped or not, with only
    // the first text changed.
    const RVDocument saved = saveRVDocument(shown.document, shown.styles);
    RVDocument expected = content;
    expected.items[0].text.prepend(u"Typed "_s);
    EXPECT_EQ(writeRVFDocument(saved), writeRVFDocument(expected));
}

TEST(RVObjectHandler, PictureBeyondThePoolOrUnreadableIsAFrameAndTheOthersStillPaint)
{
    const QImage small = patterned(20, 10, 5);
    // The first picture needs 3600 pixels against a pool of 200, the second is not a readable GIF,
    // and the third needs exactly 200.
    const RVDocument content = picturesDocument({gifOf(patterned(60, 60, 1)), "GIF89a broken", gifOf(small)});
    ShownDocument shown(content, 20 * 10);
    const QImage painted = paint(shown.document);
    EXPECT_EQ(shown.handler->pictures().decodeCount(), 1) << "only the small picture is decoded";
    EXPECT_EQ(shown.pool->heldPixels(), 20 * 10);

    // The large picture keeps its size in the layout and shows a grey frame.
    const QRect large = pictureRect(shown.document, 0);
    EXPECT_EQ(large.size(), QSize(60, 60));
    const QRgb grey = QColor(Qt::gray).rgb();
    // The frame's corners are grey, while a point 20 pixels below the centre, still inside the 60
    // rows, stays white.
    EXPECT_EQ(painted.pixel(large.topLeft()), grey);
    EXPECT_EQ(painted.pixel(large.bottomRight()), grey);
    EXPECT_EQ(painted.pixel(large.center() + QPoint(0, 20)), qRgb(255, 255, 255));
    EXPECT_EQ(painted.copy(pictureRect(shown.document, 2)), DecodeGif(content.items[5].body));
}

TEST(RVObjectHandler, ClearingOrDestroyingTheDocumentReleasesItsPictures)
{
    const RVDocument content = picturesDocument({gifOf(patterned(10, 10, 3)), gifOf(patterned(8, 8, 4))});
    auto pool = std::make_shared<PicturePool>(1000);
    TRVStyle styles = makeBuiltInStyleTable();
    {
        QTextDocument document;
        registerRVObjectHandler(document, styles).usePicturePool(pool);
        loadRVDocument(document, content, styles);
        paint(document);
        // 10 × 10 plus 8 × 8 makes 164 pixels once both pictures are painted.
        EXPECT_EQ(pool->heldPixels(), 164);
        // Loading the next document drops the pictures of the one before.
        loadRVDocument(document, picturesDocument({gifOf(patterned(5, 5, 6))}), styles);
        EXPECT_EQ(pool->heldPixels(), 0);
        paint(document);
        EXPECT_EQ(pool->heldPixels(), 25);
    }
    // The test holds its own share of the pool, so the pool outlives the document and shows that
    // destroying the document released everything.
    EXPECT_EQ(pool->heldPixels(), 0);
}

TEST(RVObjectHandler, PicturesRecordedToPlayLaterAreRecordedWhole)
{
    const RVDocument content = picturesDocument({gifOf(patterned(30, 20, 7)), gifOf(patterned(25, 40, 60))});
    ShownDocument shown(content, 10000);
    const QImage direct = paint(shown.document);
    // A print preview records each page first: its recording has no size while it is made.
    QPicture recording;
    {
        QPainter painter(&recording);
        // A QPicture records on a device of no fixed size; played back on a white canvas, it must
        // match the direct paint pixel for pixel.
        shown.document.drawContents(&painter);
    }
    QImage played(direct.size(), QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        painter.drawPicture(0, 0, recording);
    }
    EXPECT_EQ(played, direct);
}
