#include <RVHelpers.h>

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>

#include <ByteBuilder.h>

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray stored(const QList<RVItem> &items)
{
    RVDocument document;
    document.items = items;
    return writeRVFDocument(document);
}

QByteArray written(const QTextTableCell &cell, TRVStyle &styles)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteCellContent(buffer, cell, styles);
    return buffer.data();
}

// A document with one single-cell table to read into.
struct CellFixture
{
    CellFixture()
    {
        QTextCursor cursor(&document);
        table = cursor.insertTable(1, 1);
    }
    QTextTableCell cell() const { return table->cellAt(0, 0); }

    QTextDocument document;
    QTextTable *table = nullptr;
};

} // namespace

TEST(RVHelpers, EmptyBlockGivesTheClearedCell)
{
    TRVStyle styles = makeBuiltInStyleTable();
    CellFixture fixture;
    for (const qint32 length : {0, -1}) {
        QBuffer stream;
        stream.setData(ByteBuilder().int32(length).data());
        stream.open(QIODevice::ReadOnly);
        ReadCellContent(stream, fixture.cell(), styles);
        const QByteArray cleared = stored({RVItem::makeText(0, 0, QString(), true)});
        EXPECT_EQ(written(fixture.cell(), styles), ByteBuilder().int32(int(cleared.size())).raw(cleared).data());
        EXPECT_EQ(cleared, ByteBuilder::hex("2D 38 20 31 20 32 0D 0A 30 20 31 20 30 20 38 20 30 20 30 0D 0A 29 20"));
    }
}

TEST(RVHelpers, CellWritesBackWhatItRead)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const QByteArray document = stored({RVItem::makeText(0, 0, u"Question "_s, true),
                                        RVItem::makeText(1, 0, u"text"_s, true, RVItemOption::ContinuesParagraph)});
    const QByteArray block = ByteBuilder().block(document).data();
    CellFixture fixture;
    QBuffer stream;
    stream.setData(block + "after");
    stream.open(QIODevice::ReadOnly);
    ReadCellContent(stream, fixture.cell(), styles);
    EXPECT_EQ(stream.pos(), block.size());
    EXPECT_EQ(written(fixture.cell(), styles), block);
}

TEST(RVHelpers, HalfReadCellKeepsItsBytesUntilEdited)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const QByteArray broken = stored({RVItem::makeText(4, 0, u"kept"_s, false)}) + "99 1 0 0 0 0\r\nlost\r\n";
    CellFixture fixture;
    loadCellDocument(fixture.cell(), broken, styles);
    EXPECT_EQ(cellRange(fixture.cell()).selectedText(), u"kept"_s);
    EXPECT_EQ(saveCellDocument(fixture.cell(), styles), broken);

    QTextCursor cursor = fixture.cell().lastCursorPosition();
    cursor.insertText(u"!"_s);
    EXPECT_EQ(saveCellDocument(fixture.cell(), styles), stored({RVItem::makeText(4, 0, u"kept!"_s, false)}));
}

TEST(RVHelpers, BlockTableShapes)
{
    TRVStyle styles = makeBuiltInStyleTable();
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *choice = CreateBlockTable(cursor, QByteArray(), false, clWindowText, styles);
    ASSERT_EQ(choice->rows(), 1);
    ASSERT_EQ(choice->columns(), 3);
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(cellRange(choice->cellAt(0, column)).selectedText().isEmpty());
    EXPECT_EQ(choice->format().columnWidthConstraints()[0].rawValue(), 21);

    const QByteArray text = stored({RVItem::makeText(0, 0, u"single"_s, true)});
    QTextTable *single = CreateBlockTable(cursor, text, true, clWindowText, styles);
    ASSERT_EQ(single->columns(), 1);
    EXPECT_EQ(cellRange(single->cellAt(0, 0)).selectedText(), u"single"_s);
    EXPECT_EQ(saveCellDocument(single->cellAt(0, 0), styles), text);
}

TEST(RVHelpers, RecolouringKeepsTextDropsNumbersAndAddsNoStyle)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const TRVStyle before = styles;
    const QByteArray numbered = stored({RVItem::makeText(0, 0, u"Intro"_s, true),
                                        RVItem::makeListMarker(0, 0, 1, false, 7),
                                        RVItem::makeText(4, 7, u"caf\u00e9"_s, false, RVItemOption::ContinuesParagraph),
                                        RVItem::makeText(0, 0, u"\u65e5\u672c"_s, true)});
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *table = CreateBlockTable(cursor, numbered, true, clRed, styles);
    EXPECT_EQ(styles, before);

    const QTextTableCell cell = table->cellAt(0, 0);
    EXPECT_EQ(cellRange(cell).selectedText(), u"Intro\u2029caf\u00e9\u2029\u65e5\u672c"_s);
    QTextCursor inside = cell.firstCursorPosition();
    inside.movePosition(QTextCursor::Right);
    EXPECT_EQ(inside.charFormat().foreground().color(), QColor(Qt::red));

    TRVStyle saving = styles;
    const RVDocument shown = readRVFDocument(saveCellDocument(cell, saving), styleCountsOf(saving));
    EXPECT_EQ(saving, before);
    // The marker's place is an empty paragraph start, which the text then fills.
    ASSERT_EQ(shown.items.size(), 3);
    EXPECT_EQ(shown.items[1], RVItem::makeText(4, 7, u"caf\u00e9"_s, false));
    EXPECT_EQ(shown.items[2].text, u"\u65e5\u672c"_s);
    const RVDocument kept = recoloredItems(readRVFDocument(numbered, styleCountsOf(styles)));
    ASSERT_EQ(kept.items.size(), 4);
    EXPECT_EQ(kept.items[1], RVItem::makeText(0, 7, QString(), true));
}

TEST(RVHelpers, CellBordersCanBeHidden)
{
    CellFixture fixture;
    SetEditorTableStyle(*fixture.table);
    SetCellBordersVisible(fixture.cell(), false);
    EXPECT_EQ(fixture.cell().format().toTableCellFormat().leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
    SetCellBordersVisible(fixture.cell(), true);
    EXPECT_EQ(fixture.cell().format().toTableCellFormat().bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
}
