/*
 * Checks ReadRtf, which turns RTF bytes into an RtfDocument of paragraphs. Each paragraph is a
 * list of text or picture runs with a character format, a list format, and its marker text kept
 * apart. The tests cover how control words, code pages and Unicode escapes become text, and which
 * destinations and hidden text are left out. They also cover how table cells and lists become
 * paragraphs, and which pictures are kept: JPEG as it is, PNG turned into JPEG, others dropped.
 * Finally, they check which faults raise RtfReadError and with which reason. Office-suite sample
 * documents come from OfficeRtf.h.
 */
#include <JpegWriter.h>
#include <PictureDecoder.h>
#include <RtfReader.h>

#include <OfficeRtf.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the text of each paragraph, for tests that compare text and not runs or formats.
QStringList paragraphTexts(const RtfDocument &document)
{
    QStringList texts;
    for (const RtfParagraph &paragraph : document.paragraphs)
        texts.append(paragraph.plainText());
    return texts;
}

QImage testImage(int width, int height)
{
    // Red rises across the image and green down it while blue stays at 128, so a pixel can be
    // compared after lossy coding. In a 10 by 8 image, pixel (9, 7) has red 9 * 255 / 10 = 229.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    }
    return image;
}

QByteArray pngOf(const QImage &image)
{
    // PNG bytes of the image, written to memory through a QBuffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray rtfWithPicture(const QByteArray &kind, const QByteArray &bytes)
{
    // The text "before ", a picture in a \*\shppict group with a goal size of 300 by 240 twips,
    // and then "after". The hex digits follow a line break that the reader has to skip.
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

// Line, page and paragraph ends each close a paragraph, and table cells become paragraphs while
// empty cells and row ends make none. List markers, field instructions and hidden destinations
// such as the font table, header or footnote give no text. \binN skips N bytes, so \bin3 drops
// xyz. Empty paragraphs outside cells are kept.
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
        {"table cells as paragraphs",
         "{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl one\\cell two\\par more\\cell\\row"
         "\\pard after\\par}",
         {u"before"_s, u"one"_s, u"two"_s, u"more"_s, u"after"_s}},
        {"empty cells and row ends make no paragraphs",
         "{\\rtf1\\trowd\\cellx1\\cellx2\\cellx3\\pard\\intbl\\cell a\\line\\cell b\\par\\cell{\\trowd\\cellx1\\row}"
         "\\pard c\\par}",
         {u"a"_s, u"b"_s, u"c"_s}},
        {"text between the last cell and the row end",
         "{\\rtf1\\trowd\\cellx1\\pard\\intbl a\\cell b\\row c\\par}", {u"a"_s, u"b"_s, u"c"_s}},
        {"list text beside the text", "{\\rtf1{\\listtext\\pard\\plain 1.\\tab}Question\\par{\\pntext a)\\tab}Choice\\par}",
         {u"Question"_s, u"Choice"_s}},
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

// Hidden text is left out as a word processor with hidden text off shows the document: a
// paragraph of hidden text alone goes, whether its mark is hidden or not; the text before a
// hidden mark runs on into the next paragraph; a hidden line break breaks nothing.
TEST(RtfReader, LeavesOutHiddenText)
{
    // The space after \v only ends the control word, so in the first case the hidden text starts
    // at the second space. A document whose every paragraph is hidden reads as no paragraphs at
    // all.
    const QList<TextCase> cases{
        {"hidden words in a group", "{\\rtf1 No{\\v  the answer is B}\\par}", {u"No"_s}},
        {"hidden from \\v to \\v0", "{\\rtf1 a\\v b\\v0 c\\par}", {u"ac"_s}},
        {"\\plain shows again", "{\\rtf1\\v x\\plain y\\par}", {u"y"_s}},
        {"a group's end shows again", "{\\rtf1{\\v x}y\\par}", {u"y"_s}},
        {"hidden characters of every kind", "{\\rtf1 a{\\v\\u1078?\\'e9\\tab\\~\\emdash\\{}b\\par}", {u"ab"_s}},
        {"hidden paragraph with its mark", "{\\rtf1 before\\par{\\v hidden paragraph\\par}after\\par}",
         {u"before"_s, u"after"_s}},
        {"hidden paragraph with a shown mark", "{\\rtf1 before\\par{\\v hidden}\\par after\\par}",
         {u"before"_s, u"after"_s}},
        {"empty paragraph with a hidden mark", "{\\rtf1 before\\par{\\v\\par}after\\par}", {u"before"_s, u"after"_s}},
        {"shown text before a hidden mark", "{\\rtf1 one{\\v\\par}two\\par}", {u"onetwo"_s}},
        {"hidden line break", "{\\rtf1 a{\\v\\line}b\\par}", {u"ab"_s}},
        {"hidden text in a line of its own", "{\\rtf1 a\\line{\\v b}\\line c\\par}", {u"a"_s, u"c"_s}},
        {"the last paragraph ends hidden", "{\\rtf1 shown\\v hidden}", {u"shown"_s}},
        {"a document hidden whole", "{\\rtf1\\v all\\par of it\\par}", {}},
        {"hidden words in table cells",
         "{\\rtf1\\trowd\\cellx1\\cellx2\\cellx3\\pard\\intbl shown{\\v  secret}\\cell{\\v all hidden}\\cell"
         "{\\v hidden}\\cell\\row\\pard after\\par}",
         {u"shown"_s, u"after"_s}},
        {"hidden field result", "{\\rtf1 see{\\field{\\*\\fldinst X}{\\fldrslt{\\v  hidden}}} here\\par}",
         {u"see here"_s}},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paragraphTexts(ReadRtf(c.rtf)), c.paragraphs);
    }
}

// An office suite's hidden text: hidden words, a hidden paragraph, a hidden list item (whose
// marker goes with it, the next item still a list item) and hidden words in table cells.
TEST(RtfReader, LeavesOutAnOfficeSuitesHiddenText)
{
    // The sample and the text it should show both come from OfficeRtf.h.
    const RtfDocument document = ReadRtf(officeHiddenText());
    QStringList shown;
    for (const char *text : officeHiddenTextShown)
        shown.append(QString::fromLatin1(text));
    EXPECT_EQ(paragraphTexts(document), shown);
    // Of the four paragraphs shown, the second is a bullet item and the third is no list item.
    ASSERT_EQ(document.paragraphs.size(), 4);
    EXPECT_EQ(document.paragraphs[1].list.kind, RtfListFormat::Kind::Bullet);
    EXPECT_EQ(document.paragraphs[2].list.kind, RtfListFormat::Kind::None);
}

// A hidden picture is left out with the text around it; a shown one in the same paragraph stays.
TEST(RtfReader, LeavesOutHiddenPictures)
{
    const QByteArray jpeg = EncodeJpeg(testImage(10, 8));
    // A hex JPEG picture inside \*\shppict, used three times: in a hidden group with text, shown
    // after b, and alone in a hidden paragraph.
    const QByteArray picture = "{\\*\\shppict{\\pict\\jpegblip " + jpeg.toHex() + "}}";
    const RtfDocument document = ReadRtf("{\\rtf1 a{\\v hidden " + picture + "}b" + picture + "\\par{\\v "
                                         + picture + "}\\par c\\par}");
    // Only the shown picture remains, in the first paragraph; a paragraph holding only a hidden
    // picture is left out like one of hidden text.
    EXPECT_EQ(paragraphTexts(document), (QStringList{u"ab"_s, u"c"_s}));
    ASSERT_FALSE(document.paragraphs.isEmpty());
    const QList<RtfRun> &runs = document.paragraphs[0].runs;
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [](const RtfRun &run) { return run.kind == RtfRun::Kind::Picture; }),
              1);
}

TEST(RtfReader, KeepsWeightSlantUnderlinePitchAndSize)
{
    // Arial is font 0 and the default, and \fprq1 marks font 1 as fixed pitch. \fs20 sets the size
    // for all the runs, and \b outside a group lasts until \b0.
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern\\fprq1 Courier New;}}"
                           "\\fs20 plain{\\b bold}{\\i slant}{\\ul under}{\\f1 mono}\\b lasting\\b0 off\\par}";
    const RtfDocument document = ReadRtf(rtf);
    ASSERT_EQ(document.paragraphs.size(), 1);
    const QList<RtfRun> &runs = document.paragraphs[0].runs;
    // Seven runs: plain, bold, slant, under, mono, lasting and off.
    ASSERT_EQ(runs.size(), 7);
    EXPECT_EQ(runs[0].text, u"plain"_s);
    // The fourth flag is true only for the fixed-pitch Courier New run, and the size is the \fs
    // value of 20 as given.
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
    // The picture is a run of its own between the two text runs and adds nothing to plainText.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[1].kind, RtfRun::Kind::Picture);
    // JPEG data is kept byte for byte.
    EXPECT_EQ(runs[1].jpeg, jpeg);
    // The goal size of 300 by 240 twips gives a display size of 20 by 16, one fifteenth of each.
    EXPECT_EQ(runs[1].displaySize, QSize(20, 16));
    EXPECT_EQ(fromJpeg.paragraphs[0].plainText(), u"before after"_s);

    const RtfDocument fromPng = ReadRtf(rtfWithPicture("\\pngblip", pngOf(image)));
    ASSERT_EQ(fromPng.paragraphs[0].runs.size(), 3);
    // PNG data is stored as JPEG; decoding it gives the source size, and colours within 24 levels,
    // the room left for lossy coding.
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
    // Pictures over 100 pixels wide or high, or over 10000 pixels, are refused: 200 by 20 is only
    // 4000 pixels but too wide, and 20 by 200 is too high.
    PictureLimits small;
    small.maxWidth = 100;
    small.maxHeight = 100;
    small.maxPixels = 10000;
    // Metafiles, data that does not decode as its kind, and pictures over the limits are each left
    // out, while the text around them stays.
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
    // Each reason is checked inside the full message. 100000 nested groups exceed the depth
    // allowed, and a 12-digit number has too many digits, while a 10-digit one has few enough but
    // is out of range. A 40-letter control word is too long. \bin999 asks for more bytes than
    // remain, and \bin-5 for a negative count.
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
        // An empty reason marks the case that must be read without error.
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
    // A 4 by 4 JPEG keeps the file short, since every shorter prefix of it is read.
    const QByteArray jpeg = EncodeJpeg(testImage(4, 4));
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b bold}\\u233?{\\pict\\jpegblip\\bin"
                           + QByteArray::number(jpeg.size()) + " " + jpeg + "}\\'e9\\par}";
    ASSERT_NO_THROW((void)ReadRtf(rtf));
    // Every prefix, from zero bytes up to one byte short, must be refused. Each one lacks the
    // closing brace, and the cuts also fall inside the \bin data, the escapes and the font table.
    for (qsizetype length = 0; length < rtf.size(); ++length)
        EXPECT_THROW((void)ReadRtf(rtf.left(length)), RtfReadError) << length;
}

// Colours come from the colour table by index: its first, empty entry is the automatic colour,
// \highlight, \cb and \chcbpat give the background, \plain and a group's end take them back.
TEST(RtfReader, KeepsTextColoursAndBackgrounds)
{
    // The colour table holds an empty entry 0, then red, navy and yellow, so \cf1 is red, \cf2 is
    // navy and index 3 is yellow. \cf9 is past the table and \highlight0 names the empty entry, so
    // both give no colour.
    const QByteArray rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;\\red255\\green255\\blue0;}"
                           "a{\\cf1 red}{\\cf1\\cf0 auto}{\\highlight3 marked}{\\cb3\\cf2 navy}{\\chcbpat3 shaded}"
                           "{\\cf1\\highlight3\\plain reset}{\\cf9 unknown}{\\highlight0 none}\\par}";
    const RtfDocument document = ReadRtf(rtf);
    ASSERT_EQ(document.paragraphs.size(), 1);
    struct Expected
    {
        QString text;
        std::optional<QRgb> color;
        std::optional<QRgb> background;
    };
    const QRgb red = qRgb(255, 0, 0);
    const QRgb yellow = qRgb(255, 255, 0);
    const QList<Expected> expected{{u"a"_s, {}, {}},          {u"red"_s, red, {}},
                                   {u"auto"_s, {}, {}},       {u"marked"_s, {}, yellow},
                                   {u"navy"_s, qRgb(0, 0, 128), yellow}, {u"shaded"_s, {}, yellow},
                                   {u"reset"_s, {}, {}},      {u"unknown"_s, {}, {}},
                                   {u"none"_s, {}, {}}};
    // Runs of the same look are joined.
    QList<Expected> runs;
    for (const RtfRun &run : document.paragraphs[0].runs)
        runs.append({run.text, run.format.color, run.format.background});
    // Reset, unknown and none all have no colour and no background, so they join into the one
    // expected run resetunknownnone; a and red stay apart because their colours differ.
    QList<Expected> joined;
    for (const Expected &e : expected) {
        if (!joined.isEmpty() && joined.back().color == e.color && joined.back().background == e.background)
            joined.back().text += e.text;
        else
            joined.append(e);
    }
    ASSERT_EQ(runs.size(), joined.size());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].text.toStdString());
        EXPECT_EQ(runs[i].text, joined[i].text);
        EXPECT_EQ(runs[i].color, joined[i].color);
        EXPECT_EQ(runs[i].background, joined[i].background);
    }
}

// An office suite's list items: the marker it rendered is kept beside the text, not in it, and
// the list tables tell bullets from numbers.
TEST(RtfReader, ReadsAnOfficeSuitesListsAsListItems)
{
    const RtfDocument document = ReadRtf(officeColoursAndLists());
    using Kind = RtfListFormat::Kind;
    struct Expected
    {
        QString text;
        Kind kind;
        bool startsList;
        QString listText;
    };
    // Each list item keeps its marker, tab included, in listText and not in plainText. Only the
    // first numbered item starts a list, and every paragraph reports a start of 1.
    const QList<Expected> expected{{u"Plain bold red text marked"_s, Kind::None, false, {}},
                                   {u"first item"_s, Kind::Bullet, false, u"\u2022\t"_s},
                                   {u"second item"_s, Kind::Bullet, false, u"\u2022\t"_s},
                                   {u"step one"_s, Kind::Numbered, true, u" 1.\t"_s},
                                   {u"step two"_s, Kind::Numbered, false, u" 2.\t"_s},
                                   {u"After the lists."_s, Kind::None, false, {}}};
    ASSERT_EQ(document.paragraphs.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const RtfParagraph &paragraph = document.paragraphs[i];
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(paragraph.plainText(), expected[i].text);
        EXPECT_EQ(paragraph.list.kind, expected[i].kind);
        EXPECT_EQ(paragraph.list.startsList, expected[i].startsList);
        EXPECT_EQ(paragraph.list.startAt, 1);
        EXPECT_EQ(paragraph.listText, expected[i].listText);
    }
    // The first paragraph's runs split by format: the red run has no background, and the marked
    // run has a yellow background and no colour.
    const QList<RtfRun> &runs = document.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 6);
    EXPECT_EQ(runs[3].text, u"red text"_s);
    EXPECT_EQ(runs[3].format.color, qRgb(255, 0, 0));
    EXPECT_FALSE(runs[3].format.background);
    EXPECT_EQ(runs[5].text, u"marked"_s);
    EXPECT_EQ(runs[5].format.background, qRgb(255, 255, 0));
    EXPECT_FALSE(runs[5].format.color);
}

// An office suite's table keeps every cell's words in order, row by row, with a table nested in a
// cell read where it stands and the lists of cells as list items; a nested list after it stays a
// list.
TEST(RtfReader, ReadsTheCellsOfAnOfficeSuitesTablesAsParagraphs)
{
    const RtfDocument document
        = ReadRtf(officeRtf(officeParagraph("{\\loch\nBefore}") + officeTable() + officeBulletItem("outer item")
                            + officeBulletItem("nested item", 1) + officeBulletItem("outer again")
                            + officeParagraph("{\\loch\nAfter}")));
    QList<std::pair<QString, bool>> expected{{u"Before"_s, false}};
    // The table's paragraphs, and whether each is a bullet item, come from OfficeRtf.h and sit
    // between Before and the three items.
    for (const auto &[text, isItem] : officeTableParagraphs)
        expected.append({QString::fromLatin1(text), isItem});
    expected.append({{u"outer item"_s, true}, {u"nested item"_s, true}, {u"outer again"_s, true}, {u"After"_s, false}});
    QList<std::pair<QString, bool>> read;
    for (const RtfParagraph &paragraph : document.paragraphs)
        read.append({paragraph.plainText(), paragraph.list.kind == RtfListFormat::Kind::Bullet});
    EXPECT_EQ(read, expected);
}

// The other shapes of lists: the older paragraph numbering, a list table entry without numbers,
// markers without any list properties, a second list that numbers anew, and a line break inside
// an item.
TEST(RtfReader, TellsListItemsOfEachShape)
{
    using Kind = RtfListFormat::Kind;
    // \ls1 and \ls2 both point at list 7, and \ls3 at list 8. As the expected results show, list
    // 7's first level numbers from 4 and its second level is a bullet, while list 8 makes no list
    // item.
    const QByteArray tables = "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat4}{\\listlevel\\levelnfc23}"
                              "\\listid7}{\\list{\\listlevel\\levelnfc255}\\listid8}}"
                              "{\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid7\\ls2}"
                              "{\\listoverride\\listid8\\ls3}}";
    struct Case
    {
        const char *name;
        QByteArray body;
        QList<RtfListFormat> lists;
    };
    const RtfListFormat none;
    // Going by the cases, the fields are the kind, the number to start at, and whether the
    // paragraph starts a list; a bullet never starts one here.
    const RtfListFormat bullet{Kind::Bullet, 1, false};
    // In the older form, a \pnlvlcont paragraph is no item, yet the numbering goes on after it; a
    // plain paragraph ends the list, so the next \pn starts at 1. With list tables, \ilvl picks
    // the level, and d under \ls2 starts list 7 anew. Without a table entry or any list, the
    // \listtext marker decides: 3) or 1. numbers, o or - is a bullet. The line after a \line in an
    // item is not an item.
    const QList<Case> cases{
        {"older bullets",
         "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200 a\\par"
         "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}b\\par\\pard c\\par",
         {bullet, bullet, none}},
        {"older numbers, continued, and again after a plain paragraph",
         "{\\*\\pn\\pnlvlbody\\pndec\\pnstart3}a\\par{\\*\\pn\\pnlvlcont}b\\par{\\*\\pn\\pnlvlbody\\pnstart3}c\\par"
         "\\pard d\\par{\\*\\pn\\pnlvlbody}e\\par",
         {{Kind::Numbered, 3, true}, none, {Kind::Numbered, 3, false}, none, {Kind::Numbered, 1, true}}},
        {"list table levels, a second list and one without numbers",
         "\\ls1 a\\par\\ilvl1 b\\par\\ilvl0 c\\par\\pard\\ls2 d\\par\\pard\\ls3 e\\par\\pard f\\par",
         {{Kind::Numbered, 4, true}, bullet, {Kind::Numbered, 4, false}, {Kind::Numbered, 4, true}, none, none}},
        {"an unknown list told by its marker",
         "{\\listtext 3)\\tab}\\ls9 a\\par{\\listtext o\\tab}\\ls9 b\\par",
         {{Kind::Numbered, 1, true}, bullet}},
        {"markers without properties", "{\\listtext 1.\\tab}a\\par{\\listtext 2.\\tab}b\\par{\\listtext -\\tab}c\\par",
         {{Kind::Numbered, 1, true}, {Kind::Numbered, 1, false}, bullet}},
        {"a line break inside an item", "\\ls1 a\\line b\\par c\\par",
         {{Kind::Numbered, 4, true}, none, {Kind::Numbered, 4, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each body follows the same list tables inside one \rtf1 group.
        const RtfDocument document = ReadRtf("{\\rtf1" + tables + c.body + "}");
        QList<RtfListFormat> lists;
        for (const RtfParagraph &paragraph : document.paragraphs)
            lists.append(paragraph.list);
        EXPECT_EQ(lists, c.lists);
    }
}
