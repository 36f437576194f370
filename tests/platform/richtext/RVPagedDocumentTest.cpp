#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVPagedDocument.h>

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

RVItem text(const QString &value, int options = 0, int styleNo = RVBuiltIn::NormalText)
{
    return RVItem::makeText(styleNo, 0, value, true, options);
}

RVItem picture()
{
    return RVItem::makePicture("TGIFImage", QByteArray("GIF89a", 6), 0, RVItemOption::ContinuesParagraph);
}

// Paragraphs of every kind: a bold run going on, a line break, a picture, an empty paragraph
// and one long enough for three pieces.
RVDocument mixedDocument()
{
    RVDocument document;
    document.items = {text(u"First "_s), text(u"bold"_s, RVItemOption::ContinuesParagraph, RVBuiltIn::MainTextBold),
                      text(u"after a break"_s, RVItemOption::LineBreakBefore), picture(), text(QString()),
                      text(QString(2 * RVPagedDocument::PieceCharacters + 7, u'x')), text(u"Last"_s)};
    return document;
}

RVPagedDocument paged(const RVDocument &document)
{
    return RVPagedDocument(writeRVFDocument(document), styleCountsOf(makeBuiltInStyleTable()));
}

} // namespace

TEST(RVPagedDocument, PlainTextHasTheCharactersOfTheEditorsDocument)
{
    const TRVStyle styles = makeBuiltInStyleTable();
    QTextDocument editor;
    loadRVDocument(editor, mixedDocument(), styles);
    const RVPagedDocument document = paged(mixedDocument());
    EXPECT_TRUE(document.isComplete());
    EXPECT_EQ(document.itemCount(), 7);
    EXPECT_EQ(document.plainText(), editor.toRawText());
    // Seven items, the long one in three pieces.
    EXPECT_EQ(document.pieceCount(), 9);
}

TEST(RVPagedDocument, PagesCutLongParagraphsIntoPiecesAndStartAParagraph)
{
    const RVPagedDocument document = paged(mixedDocument());
    const QString longText(2 * RVPagedDocument::PieceCharacters + 7, u'x');
    struct Case
    {
        qsizetype first, pieces, characters;
        QStringList texts;
    };
    const Case cases[] = {
        {0, 3, 1000, {u"First "_s, u"bold"_s, u"after a break"_s}},
        {1, 1, 1000, {u"bold"_s}},
        {5, 2, 100000, {longText.left(2 * RVPagedDocument::PieceCharacters)}},
        {6, 1, 100000, {longText.mid(RVPagedDocument::PieceCharacters, RVPagedDocument::PieceCharacters)}},
        {7, 5, 100000, {longText.right(7), u"Last"_s}},
        {5, 100, 10, {longText.left(10)}},
        {9, 1, 100, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const RVDocument page = document.page(c.first, c.pieces, c.characters);
        QStringList texts;
        for (const RVItem &item : page.items)
            if (item.kind == RVItemKind::Text)
                texts.append(item.text);
        EXPECT_EQ(texts, c.texts);
        if (!page.items.isEmpty())
            EXPECT_TRUE(page.items.first().startsParagraph());
    }
    // The picture comes back with its bytes; the bold run keeps its style.
    const RVDocument start = document.page(0, 100, 100000);
    ASSERT_EQ(start.items.size(), 7);
    EXPECT_EQ(start.items[3], picture());
    EXPECT_EQ(start.items[1].styleNo, RVBuiltIn::MainTextBold);
}

TEST(RVPagedDocument, PositionsAndPiecesMapBothWays)
{
    const RVPagedDocument document = paged(mixedDocument());
    for (qsizetype piece = 0; piece < document.pieceCount(); ++piece)
        EXPECT_EQ(document.pieceAt(document.pieceStart(piece)), piece) << piece;
    const qsizetype last = document.plainText().lastIndexOf(u"Last"_s);
    EXPECT_EQ(document.pieceAt(last + 2), document.pieceCount() - 1);
    EXPECT_EQ(document.pieceAt(document.plainText().size()), document.pieceCount() - 1);
}

TEST(RVPagedDocument, FindFollowsTheEditorsFlags)
{
    RVDocument source;
    source.items = {text(u"Alpha beta"_s), text(u"alphabet BETA"_s), text(u"end"_s)};
    const RVPagedDocument document = paged(source);
    const qsizetype size = document.plainText().size();
    using F = QTextDocument::FindFlag;
    struct Case
    {
        const char16_t *text;
        qsizetype from;
        QTextDocument::FindFlags flags;
        qsizetype found;
    };
    const Case cases[] = {
        {u"alpha", 0, {}, 0},
        {u"alpha", 1, {}, 11},
        {u"alpha", 0, F::FindCaseSensitively, 11},
        {u"alpha", 0, F::FindWholeWords, 0},
        {u"alpha", 1, F::FindWholeWords, -1},
        {u"beta", size, F::FindBackward, 20},
        {u"beta", size, F::FindBackward | F::FindCaseSensitively, 6},
        {u"beta", 9, F::FindBackward, -1},
        {u"a b", 0, {}, 4},
        {u"", 0, {}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(document.find(QString::fromUtf16(c.text), c.from, c.flags), c.found) << QString::fromUtf16(c.text).toStdString() << ' ' << c.from;
}

TEST(RVPagedDocument, LongByItemsOrByCharactersAndKeepsWhatCouldBeRead)
{
    const auto paragraphs = [](int count, qsizetype length) {
        RVDocument document;
        for (int i = 0; i < count; ++i)
            document.items.append(text(QString(length, u'w')));
        return document;
    };
    EXPECT_FALSE(paged(paragraphs(1000, 10)).isLong());
    EXPECT_TRUE(paged(paragraphs(10001, 1)).isLong());
    EXPECT_TRUE(paged(paragraphs(1, 1000001)).isLong());
    EXPECT_EQ(paged(paragraphs(1, 1000001)).pieceCount(), 1000001 / RVPagedDocument::PieceCharacters + 1);

    QByteArray broken = writeRVFDocument(paragraphs(3, 2));
    broken += "0 1 99 0 0 0\r\nbad style\r\n";
    const RVPagedDocument partial = paged(RVDocument()); // empty
    EXPECT_EQ(partial.itemCount(), 0);
    EXPECT_TRUE(partial.page(0, 10, 10).isEmpty());
    const RVPagedDocument read(broken, styleCountsOf(makeBuiltInStyleTable()));
    EXPECT_FALSE(read.isComplete());
    EXPECT_EQ(read.itemCount(), 3);
}
