// A rich-text document with every item kind an exam file carries, laid down byte by byte from
// the record layout: the reader gives each item with all its header fields and data, and the
// writer gives the same bytes back.
#include <RVFCodec.h>

#include "RVFLines.h"

#include <ByteBuilder.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

RVItem item(RVItemKind kind, int paraNo, int options, int saveType, qint32 tag, std::vector<qint32> extra)
{
    RVItem result;
    result.kind = kind;
    result.paraNo = paraNo;
    result.options = options;
    result.saveType = saveType;
    result.tag = tag;
    result.extra = std::move(extra);
    return result;
}

RVItem text(int styleNo, int paraNo, int options, const QString &content)
{
    RVItem result = item(RVItemKind::Text, paraNo, options, 0, 0, {});
    result.styleNo = styleNo;
    result.text = content;
    return result;
}

} // namespace

TEST(RVFBytes, DocumentWithEveryItemKind)
{
    const QByteArray bytes =
        line("-8 1 2")
        // Numbered paragraph: list style 1, level 2, start 5, reset.
        + line("-11 0 2 0 0 0 1 2 5 1")
        // Two Unicode lines in text style 0, both continuing the marker's paragraph.
        + line("0 2 2 9 0 0") + unicodeLine(u"\u0150 first"_s) + unicodeLine(u"second \u20ac"_s)
        // Two single-byte paragraphs in text style 5.
        + line("5 2 0 0 0 0") + "Caf\xe9\r\n" + "\x80 sign\r\n"
        // A red break of style 1 and width 3 with a page break before it.
        + line("-1 0 0 2 0 0 255 1 3")
        // A JPEG picture continuing the paragraph, tag 7, vertical alignment 1, two extra lines.
        + line("-3 5 0 1 2 7 1") + line("logo") + line("TJPEGImage") + line("vshift=-3") + line("width=40")
        + ByteBuilder().int32(3).data() + "\xff\xd8\xff"
        // A table with one extra line and a body of five bytes.
        + line("-60 4 1 0 2 0 0") + line("") + line("unremovable=1") + line("1") + ByteBuilder().int32(5).data()
        + "TPF0x"
        // A checkpoint with its raise-event flag.
        + line("-2 1 1 0 0 0 1") + line("anchor")
        // A single-byte line after a line break, in paragraph style 1.
        + line("4 1 1 4 0 0") + line("end");

    RVDocument expected;
    RVItem marker = item(RVItemKind::ListMarker, 2, 0, 0, 0, {1, 2, 5, 1});
    RVItem rule = item(RVItemKind::Break, 0, 2, 0, 0, {255, 1, 3});
    RVItem picture = item(RVItemKind::Picture, 0, 1, 2, 7, {1});
    picture.name = "logo";
    picture.className = "TJPEGImage";
    picture.properties = {"vshift=-3", "width=40"};
    picture.body = "\xff\xd8\xff";
    RVItem table = item(RVItemKind::Table, 1, 0, 2, 0, {0});
    table.properties = {"unremovable=1"};
    table.tableLine = "1";
    table.body = "TPF0x";
    RVItem checkpoint = item(RVItemKind::Checkpoint, 1, 0, 0, 0, {1});
    checkpoint.text = u"anchor"_s;
    expected.items = {marker,
                      text(0, 2, 9, u"\u0150 first"_s),
                      text(0, 2, 9, u"second \u20ac"_s),
                      text(5, 0, 0, u"Caf\u00e9"_s),
                      text(5, 0, 0, u"\u20ac sign"_s),
                      rule,
                      picture,
                      table,
                      checkpoint,
                      text(4, 1, 4, u"end"_s)};

    const RVDocument read = readRVFDocument(bytes, RVStyleCounts{17, 17, 5});
    ASSERT_EQ(read.items.size(), expected.items.size());
    for (qsizetype index = 0; index < read.items.size(); ++index)
        EXPECT_EQ(read.items[index], expected.items[index]) << "item " << index;
    EXPECT_EQ(read.version, 1);
    EXPECT_EQ(read.subVersion, 2);
    EXPECT_EQ(read.items[5].extraField(0, 0), 255);
    EXPECT_EQ(read.items[0].listNo(), 1);
    EXPECT_EQ(read.items[0].startFrom(), 5);
    EXPECT_TRUE(read.items[0].isReset());
    EXPECT_EQ(read.items[6].property("width", 0), 40);

    EXPECT_EQ(writeRVFDocument(expected).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
}

TEST(RVFBytes, BreakAndPictureWithoutExtraFieldsTakeTheirDefaults)
{
    // Header lines that end before the extra fields leave them at their defaults; writing
    // keeps the short lines.
    const QByteArray bytes = line("-8 1 2") + line("-1 0 0 0 0 0") + line("-3 1 0 0 1 0") + line("unsaved")
                             + line("-3 3 0 0 0 0") + line("") + line("TGIFImage") + line("4749463839");
    const RVDocument read = readRVFDocument(bytes, RVStyleCounts{17, 17, 5});
    ASSERT_EQ(read.items.size(), 3);
    EXPECT_EQ(read.items[0].kind, RVItemKind::Break);
    EXPECT_EQ(read.items[0].extraField(0, 0x1FFFFFFF), 0x1FFFFFFF);
    EXPECT_EQ(read.items[1].kind, RVItemKind::Picture);
    EXPECT_EQ(read.items[1].saveType, 1);
    EXPECT_EQ(read.items[1].name, "unsaved");
    EXPECT_TRUE(read.items[1].body.isEmpty());
    EXPECT_EQ(read.items[2].body, "GIF89");
    EXPECT_EQ(read.items[2].extraField(0, 0), 0);
    EXPECT_EQ(writeRVFDocument(read).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
}
