#include <JpegWriter.h>
#include <PictureDecoder.h>
#include <RtfReader.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList paragraphTexts(const RtfDocument &document)
{
    QStringList texts;
    for (const RtfParagraph &paragraph : document.paragraphs)
        texts.append(paragraph.plainText());
    return texts;
}

QImage testImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    }
    return image;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray rtfWithPicture(const QByteArray &kind, const QByteArray &bytes)
{
    return "{\\rtf1\\ansi before {\\*\\shppict{\\pict\\picw10\\pich8\\picwgoal300\\pichgoal240" + kind + "\r\n"
           + bytes.toHex() + "}}after\\par}";
}

struct TextCase
{
    const char *name;
    QByteArray rtf;
    QStringList paragraphs;
};

} // namespace

TEST(RtfReader, ReadsTheRunningTextOfEachCase)
{
    const QList<TextCase> cases{
        {"unicode with one skipped byte", "{\\rtf1\\ansi\\uc1 caf\\u233?\\par}", {u"caf\u00e9"_s}},
        {"unicode with two skipped bytes", "{\\rtf1\\ansi\\uc2\\u8364\\'80\\'80x\\par}", {u"\u20acx"_s}},
        {"unicode with nothing skipped", "{\\rtf1\\ansi\\uc0\\u8364 x\\par}", {u"\u20acx"_s}},
        {"negative unicode", "{\\rtf1\\ansi\\u-4064?\\par}", {QString(QChar(0xF020))}},
        {"hex byte under cp1252", "{\\rtf1\\ansi\\ansicpg1252 \\'e9t\\'e9\\par}", {u"\u00e9t\u00e9"_s}},
        {"hex byte under cp1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\par}", {u"\u041f"_s}},
        {"cyrillic font in a cp1252 file",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset204 Arial "
         "Cyr;}}\\f1\\'cf\\'f0\\'e8\\f0\\'e9\\par}",
         {u"\u041f\u0440\u0438\u00e9"_s}},
        {"double-byte code page", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\par}", {u"\u3042"_s}},
        {"double-byte trail byte written as an escaped backslash",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0\\'95\\\\\\par}", {u"\u8868"_s}},
        {"paragraph, line and page ends", "{\\rtf1 a\\line b\\page c\\par d}", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {"tab and special characters", "{\\rtf1 a\\tab b\\~c\\emdash\\_\\-d\\par}",
         {u"a\tb\u00a0c\u2014\u2011d"_s}},
        {"escaped braces", "{\\rtf1 \\{x\\}\\\\\\par}", {u"{x}\\"_s}},
        {"table rows removed",
         "{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl one\\cell two\\par more\\cell\\row"
         "\\pard after\\par}",
         {u"before"_s, u"after"_s}},
        {"list text kept", "{\\rtf1{\\listtext\\pard\\plain 1.\\tab}Question\\par{\\listtext a)\\tab}Choice\\par}",
         {u"1.\tQuestion"_s, u"a)\tChoice"_s}},
        {"field result without its instruction",
         "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}} here\\par}", {u"see shown here"_s}},
        {"hidden destinations skipped",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
         "{\\info{\\title T}}{\\header head\\par}{\\*\\unknown u}x{\\footnote note}\\par}",
         {u"x"_s}},
        {"last paragraph without a mark", "{\\rtf1 only}", {u"only"_s}},
        {"binary data outside a picture skipped", "{\\rtf1 a\\bin3 xyzb\\par}", {u"ab"_s}},
        {"empty paragraphs kept", "{\\rtf1 a\\par\\par b\\par}", {u"a"_s, u""_s, u"b"_s}},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paragraphTexts(ReadRtf(c.rtf)), c.paragraphs);
    }
}

TEST(RtfReader, KeepsWeightSlantUnderlinePitchAndSize)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern\\fprq1 Courier New;}}"
                           "\\fs20 plain{\\b bold}{\\i slant}{\\ul under}{\\f1 mono}\\b lasting\\b0 off\\par}";
    const RtfDocument document = ReadRtf(rtf);
    ASSERT_EQ(document.paragraphs.size(), 1);
    const QList<RtfRun> &runs = document.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 7);
    EXPECT_EQ(runs[0].text, u"plain"_s);
    EXPECT_EQ(runs[0].format, (RtfCharFormat{false, false, false, false, u"Arial"_s, 20}));
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_TRUE(runs[2].format.italic);
    EXPECT_TRUE(runs[3].format.underline);
    EXPECT_EQ(runs[4].format, (RtfCharFormat{false, false, false, true, u"Courier New"_s, 20}));
    EXPECT_EQ(runs[5].text, u"lasting"_s);
    EXPECT_TRUE(runs[5].format.bold);
    EXPECT_EQ(runs[6].text, u"off"_s);
    EXPECT_FALSE(runs[6].format.bold);
}

TEST(RtfReader, KeepsJpegBytesAndStoresPngAsJpeg)
{
    const QImage image = testImage(10, 8);
    const QByteArray jpeg = EncodeJpeg(image);
    ASSERT_FALSE(jpeg.isEmpty());

    const RtfDocument fromJpeg = ReadRtf(rtfWithPicture("\\jpegblip", jpeg));
    ASSERT_EQ(fromJpeg.paragraphs.size(), 1);
    const QList<RtfRun> &runs = fromJpeg.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[1].kind, RtfRun::Kind::Picture);
    EXPECT_EQ(runs[1].jpeg, jpeg);
    EXPECT_EQ(runs[1].displaySize, QSize(20, 16));
    EXPECT_EQ(fromJpeg.paragraphs[0].plainText(), u"before after"_s);

    const RtfDocument fromPng = ReadRtf(rtfWithPicture("\\pngblip", pngOf(image)));
    ASSERT_EQ(fromPng.paragraphs[0].runs.size(), 3);
    const QImage decoded = DecodeJpeg(fromPng.paragraphs[0].runs[1].jpeg);
    EXPECT_EQ(decoded.size(), image.size());
    const QRgb corner = decoded.pixel(9, 7);
    EXPECT_NEAR(qRed(corner), qRed(image.pixel(9, 7)), 24);
    EXPECT_NEAR(qBlue(corner), 128, 24);

    // Binary picture data instead of hexadecimal digits.
    const QByteArray binary = "{\\rtf1{\\pict\\jpegblip\\bin" + QByteArray::number(jpeg.size()) + " " + jpeg + "}\\par}";
    const RtfDocument fromBinary = ReadRtf(binary);
    ASSERT_EQ(fromBinary.paragraphs.size(), 1);
    EXPECT_EQ(fromBinary.paragraphs[0].runs.value(0).jpeg, jpeg);
}

TEST(RtfReader, LeavesOutMetafilesBrokenAndOversizedPictures)
{
    PictureLimits small;
    small.maxWidth = 100;
    small.maxHeight = 100;
    small.maxPixels = 10000;
    const QList<QByteArray> sources{
        rtfWithPicture("\\wmetafile8", "0100090000"),
        rtfWithPicture("\\emfblip", "01000000"),
        rtfWithPicture("\\jpegblip", "not a jpeg"),
        rtfWithPicture("\\pngblip", "\x89PNG broken"),
        rtfWithPicture("\\pngblip", pngOf(testImage(200, 20))),
        rtfWithPicture("\\jpegblip", EncodeJpeg(testImage(20, 200))),
    };
    for (const QByteArray &rtf : sources) {
        const RtfDocument document = ReadRtf(rtf, RtfReadLimits{256, small});
        ASSERT_EQ(document.paragraphs.size(), 1);
        const QList<RtfRun> &runs = document.paragraphs[0].runs;
        EXPECT_TRUE(std::none_of(runs.begin(), runs.end(),
                                 [](const RtfRun &run) { return run.kind == RtfRun::Kind::Picture; }))
            << rtf.left(80).toStdString();
        EXPECT_EQ(document.paragraphs[0].plainText(), u"before after"_s);
    }
}

TEST(RtfReader, RefusesDamagedFilesWithTheirReason)
{
    const QList<std::pair<QByteArray, QString>> cases{
        {"plain text", u"the file does not begin as an RTF file"_s},
        {"{\\rtf1 " + QByteArray(100000, '{') + QByteArray(100000, '}') + "}", u"groups are nested too deeply"_s},
        {"{\\rtf1\\fs123456789012 x}", u"a number is too long"_s},
        {"{\\rtf1\\fs9999999999 x}", u"a number is out of range"_s},
        {"{\\rtf1\\" + QByteArray(40, 'a') + " x}", u"a control word is too long"_s},
        {"{\\rtf1{\\pict\\jpegblip\\bin999 abc}}", u"binary data runs past the end of the file"_s},
        {"{\\rtf1\\bin-5 x}", u"binary data has a negative length"_s},
        {"{\\rtf1 never closed\\par", u"the file ends inside a group"_s},
        {"{\\rtf1 x}}", QString()},
    };
    for (const auto &[rtf, reason] : cases) {
        SCOPED_TRACE(rtf.left(40).toStdString());
        if (reason.isEmpty()) {
            EXPECT_NO_THROW((void)ReadRtf(rtf)); // bytes after the document's last brace are ignored
            continue;
        }
        try {
            (void)ReadRtf(rtf);
            ADD_FAILURE() << "not refused";
        } catch (const RtfReadError &error) {
            EXPECT_EQ(error.Message(), u"The RTF file cannot be read: %1."_s.arg(reason));
        }
    }
}

TEST(RtfReader, RefusesEveryCutOfAFile)
{
    const QByteArray jpeg = EncodeJpeg(testImage(4, 4));
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b bold}\\u233?{\\pict\\jpegblip\\bin"
                           + QByteArray::number(jpeg.size()) + " " + jpeg + "}\\'e9\\par}";
    ASSERT_NO_THROW((void)ReadRtf(rtf));
    for (qsizetype length = 0; length < rtf.size(); ++length)
        EXPECT_THROW((void)ReadRtf(rtf.left(length)), RtfReadError) << length;
}
