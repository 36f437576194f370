/*
 * Exercises the GIF and JPEG decoders on pictures written in memory: GIF files come from
 * writeTestGif and JPEG files from Qt's writer into a QBuffer. Tests compare decoded pixels with
 * their source. They check that broken or mismatched input throws PictureError while the try
 * variants return a null image, and that size limits from headers or PictureLimits are enforced.
 * Decoding within a largest side must give the KeepAspectRatio-scaled size. withJpegSize patches
 * the frame header so an oversize picture can be claimed without encoding one.
 */
#include <PictureDecoder.h>

#include <GifWriter.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Six distinct colours, including pure white and black, so any swapped, shifted or lost pixel
// changes a comparison.
QImage sampleImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(10, 20, 30));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.setPixel(2, 1, qRgb(0, 0, 0));
    return image;
}

// A failed save is recorded as a test failure, but the possibly empty bytes are still returned.
QByteArray jpegOf(const QImage &image, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", quality));
    return bytes;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Overwrites the height and width of the first start-of-frame marker.
QByteArray withJpegSize(QByteArray bytes, int width, int height)
{
    // Looks for 0xFF followed by a baseline (0xC0) or progressive (0xC2) start-of-frame code.
    // After the marker come a two-byte length and a precision byte, then big-endian height and
    // width at offsets 5 to 8. The bound i + 8 < size keeps those writes in range. For example,
    // 60000 is 0xEA60, written as 0xEA, 0x60.
    for (qsizetype i = 0; i + 8 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            return bytes;
        }
    }
    // When no frame header is found, the failure is recorded and the bytes come back unpatched.
    ADD_FAILURE() << "no frame header";
    return bytes;
}

} // namespace

TEST(PictureDecoder, GifKeepsExactPixels)
{
    const QImage source = sampleImage();
    const QImage decoded = DecodeGif(writeTestGif(source));
    ASSERT_EQ(decoded.size(), source.size());
    // The decoder yields RGB32 even though a GIF stores palette indices.
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            EXPECT_EQ(decoded.pixel(x, y), source.pixel(x, y)) << x << "," << y;
}

TEST(PictureDecoder, GifTransparentPixelsBecomeWhite)
{
    QImage source = filled(2, 1, Qt::black);
    source.setPixel(1, 0, qRgb(0, 0, 255));
    // Palette index 0 is the first colour met: black.
    const QImage decoded = DecodeGif(writeTestGif(source, 0));
    // The transparent palette entry is painted as white, since RGB32 has no alpha to keep it in.
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(decoded.pixel(1, 0), qRgb(0, 0, 255));
}

TEST(PictureDecoder, LargeGifDecodes)
{
    const QImage source = filled(300, 200, QColor(12, 34, 56));
    // Goes through DecodePicture, which selects the decoder from PictureCoding.
    const QImage decoded = DecodePicture(writeTestGif(source), PictureCoding::Gif);
    ASSERT_EQ(decoded.size(), QSize(300, 200));
    EXPECT_EQ(decoded.pixel(299, 199), qRgb(12, 34, 56));
}

TEST(PictureDecoder, JpegDecodesColourAndGrey)
{
    const QImage colour = DecodeJpeg(jpegOf(filled(40, 30, QColor(200, 40, 40))));
    ASSERT_EQ(colour.size(), QSize(40, 30));
    EXPECT_EQ(colour.format(), QImage::Format_RGB32);
    const QColor centre = colour.pixelColor(20, 15);
    // JPEG is lossy, so each channel is allowed a small tolerance.
    EXPECT_NEAR(centre.red(), 200, 4);
    EXPECT_NEAR(centre.green(), 40, 4);
    EXPECT_NEAR(centre.blue(), 40, 4);

    const QImage grey = DecodeJpeg(jpegOf(filled(16, 8, QColor(100, 100, 100)).convertToFormat(QImage::Format_Grayscale8)));
    ASSERT_EQ(grey.size(), QSize(16, 8));
    EXPECT_NEAR(grey.pixelColor(3, 3).red(), 100, 3);
    EXPECT_EQ(grey.pixelColor(3, 3).red(), grey.pixelColor(3, 3).blue());
}

TEST(PictureDecoder, TruncatedJpegBodyStillGivesWholePicture)
{
    // The noisy pattern compresses poorly. The size assertion then ensures that chopping off a
    // third cuts into a large compressed body.
    QImage noisy(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y) & 0xFF, (y * 53) & 0xFF));
    QByteArray bytes = jpegOf(noisy);
    ASSERT_GT(bytes.size(), 4000);
    bytes.chop(bytes.size() / 3);
    const QImage decoded = DecodeJpeg(bytes);
    // Truncated scan data still yields a picture of the full header size rather than an error.
    EXPECT_EQ(decoded.size(), QSize(128, 128));
}

TEST(PictureDecoder, BrokenInputRaisesAndTryGivesNull)
{
    const QByteArray gif = writeTestGif(sampleImage());
    const QByteArray jpeg = jpegOf(sampleImage());
    struct Case
    {
        const char *name;
        QByteArray bytes;
        PictureCoding coding;
    };
    // "header only" keeps the first 13 bytes of the GIF, its signature and screen descriptor, and
    // 20 bytes of the JPEG. The crossed cases make sure each decoder rejects the other format's
    // bytes.
    const Case cases[] = {
        {"empty gif", {}, PictureCoding::Gif},
        {"empty jpeg", {}, PictureCoding::Jpeg},
        {"text as gif", "hello world"_ba, PictureCoding::Gif},
        {"text as jpeg", "hello world"_ba, PictureCoding::Jpeg},
        {"gif header only", gif.left(13), PictureCoding::Gif},
        {"jpeg header only", jpeg.left(20), PictureCoding::Jpeg},
        {"gif bytes as jpeg", gif, PictureCoding::Jpeg},
        {"jpeg bytes as gif", jpeg, PictureCoding::Gif},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must throw from DecodePicture and return a null image from tryDecodePicture.
        EXPECT_THROW((void)DecodePicture(c.bytes, c.coding), PictureError);
        EXPECT_TRUE(tryDecodePicture(c.bytes, c.coding).isNull());
    }
}

TEST(PictureDecoder, JpegErrorNamesLibraryCode)
{
    try {
        (void)DecodeJpeg("not a jpeg"_ba);
        FAIL() << "no error";
    } catch (const PictureError &error) {
        // A JPEG library failure is reported with a "JPEG error #" prefix followed by the
        // library's code.
        EXPECT_TRUE(error.Message().startsWith(u"JPEG error #"_s)) << qPrintable(error.Message());
    }
}

TEST(PictureDecoder, OversizeHeadersAreRefusedBeforeDecoding)
{
    QByteArray gif = writeTestGif(sampleImage());
    // Bytes 6 to 9 are the GIF screen width and height, little-endian. Setting them to 0xFF makes
    // each 65535.
    gif[6] = char(0xFF);
    gif[7] = char(0xFF);
    gif[8] = char(0xFF);
    gif[9] = char(0xFF);
    // The image descriptor, after the global palette, claims the same size.
    const qsizetype descriptor = 13 + 3 * (2 << (gif[10] & 7));
    for (int i = 5; i <= 8; ++i)
        gif[descriptor + i] = char(0xFF);
    // Both headers claim a size beyond the limits, so the decode is refused before any pixel data
    // is read.
    EXPECT_THROW((void)DecodeGif(gif), PictureError);

    // A claimed 60000 by 60000 frame is refused with the exact message checked below.
    const QByteArray jpeg = withJpegSize(jpegOf(sampleImage()), 60000, 60000);
    try {
        (void)DecodeJpeg(jpeg);
        FAIL() << "no error";
    } catch (const PictureError &error) {
        EXPECT_EQ(error.Message(), u"The JPEG image is too large."_s);
    }
}

// A width of 11 exceeds maxWidth 10 for both codings. Once width passes, 11 × 4 = 44 pixels exceed
// maxPixels 40 but equal 44, so the pixel limit is inclusive. A zero width is never allowed.
TEST(PictureDecoder, LimitsAreTheCallersChoice)
{
    PictureLimits small;
    small.maxWidth = 10;
    const QImage wide = filled(11, 4, Qt::red);
    EXPECT_THROW((void)DecodeGif(writeTestGif(wide), small), PictureError);
    EXPECT_THROW((void)DecodeJpeg(jpegOf(wide), small), PictureError);
    small.maxWidth = 100;
    small.maxPixels = 40;
    EXPECT_THROW((void)DecodeJpeg(jpegOf(wide), small), PictureError);
    small.maxPixels = 44;
    EXPECT_EQ(DecodeJpeg(jpegOf(wide), small).size(), QSize(11, 4));
    EXPECT_FALSE(pictureSizeAllowed(0, 5, small));
}

// A picture decoded within a largest side comes out at the size scaling the whole bitmap gives,
// its halves still in their colours; a JPEG gets there through a reduced decode.
TEST(PictureDecoder, DecodingWithinALargestSideGivesTheScaledPicture)
{
    // Left half red, right half blue: fill_n starts each row at column 800 and covers the last 800
    // pixels.
    QImage halves(1600, 800, QImage::Format_RGB32);
    halves.fill(QColor(200, 30, 30));
    for (int y = 0; y < halves.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(halves.scanLine(y)) + 800, 800, qRgb(30, 30, 200));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        PictureCoding coding;
    };
    const Case cases[] = {{"jpeg", jpegOf(halves), PictureCoding::Jpeg},
                          {"gif", writeTestGif(halves), PictureCoding::Gif}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each side limits the larger dimension while keeping the ratio, so 300 gives 300×150 and
        // 1000 gives 1000×500.
        for (const int side : {300, 150, 1000, 97}) {
            SCOPED_TRACE(side);
            const QImage image = tryDecodePictureWithin(c.bytes, c.coding, side);
            const QSize expected = QSize(1600, 800).scaled(side, side, Qt::KeepAspectRatio);
            ASSERT_EQ(image.size(), expected);
            // Sampling at a quarter and three quarters of the width, at mid-height, stays clear of
            // the colour boundary that scaling and JPEG blur.
            const QColor left = image.pixelColor(expected.width() / 4, expected.height() / 2);
            const QColor right = image.pixelColor(expected.width() * 3 / 4, expected.height() / 2);
            EXPECT_GT(left.red(), 180);
            EXPECT_LT(left.blue(), 50);
            EXPECT_GT(right.blue(), 180);
            EXPECT_LT(right.red(), 50);
        }
        // A side equal to the width leaves the size unchanged, and a side of 0 applies no limit.
        // Bad bytes give a null image instead of throwing.
        EXPECT_EQ(tryDecodePictureWithin(c.bytes, c.coding, 1600).size(), QSize(1600, 800));
        EXPECT_EQ(tryDecodePictureWithin(c.bytes, c.coding, 0).size(), QSize(1600, 800));
        EXPECT_TRUE(tryDecodePictureWithin("hello world"_ba, c.coding, 300).isNull());
    }
}
