/*
 * Checks the paged view of a stored document against the editor's own view of it. Its plain text
 * must be the characters QTextDocument holds, and its steps must fall at paragraph starts and,
 * inside long paragraphs, at word starts. A page built from any step must hold the items from
 * there on, within its paragraph and character bounds. Documents are written to bytes first and
 * read by RVPagedDocument with the built-in style counts, so each test also passes through the
 * codec. Further tests cover find, what counts as long, broken input, documents read in parts, and
 * list numbers that a page must carry on from the text before it.
 */
#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVObjectHandler.h>
#include <RVPagedDocument.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A Unicode text item in normal style unless told otherwise; options decide whether it continues a
// paragraph or follows a line break.
RVItem text(const QString &value, int options = 0, int styleNo = RVBuiltIn::NormalText)
{
    return RVItem::makeText(styleNo, 0, value, true, options);
}

RVItem picture()
{
    // Only six bytes, enough for an item that a page must hand back equal to itself.
    return RVItem::makePicture("TGIFImage", QByteArray("GIF89a", 6), 0, RVItemOption::ContinuesParagraph);
}

constexpr qsizetype kStep = RVPagedDocument::StepCharacters;

// Paragraphs of every kind: a bold run going on, a line break, a picture, an empty paragraph
// and one long enough for three steps.
RVDocument everyParagraphKind()
{
    RVDocument document;
    // Seven items in four paragraphs: First, bold, the line break and the picture form one, then
    // come the empty one, the long one of 2 * kStep + 7 characters, and Last.
    document.items = {text(u"First "_s), text(u"bold"_s, RVItemOption::ContinuesParagraph, RVBuiltIn::MainTextBold),
                      text(u"after a break"_s, RVItemOption::LineBreakBefore), picture(), text(QString()),
                      text(QString(2 * kStep + 7, u'x')), text(u"Last"_s)};
    return document;
}

RVPagedDocument paged(const RVDocument &document)
{
    return RVPagedDocument(writeRVFDocument(document), styleCountsOf(makeBuiltInStyleTable()));
}

QStringList texts(const RVDocument &document)
{
    QStringList result;
    for (const RVItem &item : document.items)
        result.append(item.kind == RVItemKind::Text ? item.text : u"[picture]"_s);
    return result;
}

} // namespace

TEST(RVPagedDocument, PlainTextHasTheCharactersOfTheEditorsDocument)
{
    const TRVStyle styles = makeBuiltInStyleTable();
    QTextDocument editor;
    loadRVDocument(editor, everyParagraphKind(), styles);
    const RVPagedDocument document = paged(everyParagraphKind());
    EXPECT_TRUE(document.isComplete());
    EXPECT_EQ(document.itemCount(), 7);
    // toRawText keeps paragraph separators and object characters, so the comparison is character
    // for character, pictures included.
    EXPECT_EQ(document.plainText(), editor.toRawText());
}

TEST(RVPagedDocument, AWholePageGivesTheItemsBack)
{
    const RVPagedDocument document = paged(everyParagraphKind());
    // A page allowed more paragraphs and characters than the document has hands back every item
    // unchanged, styles and options included.
    const RVDocument page = document.page(0, 100, 100000);
    EXPECT_EQ(page.items, everyParagraphKind().items);
}

TEST(RVPagedDocument, StepsAreParagraphStartsAndSlicesOfLongParagraphs)
{
    const RVPagedDocument document = paged(everyParagraphKind());
    const QString &plain = document.plainText();
    const qsizetype longStart = plain.indexOf(u'x');
    const qsizetype last = plain.indexOf(u"Last"_s);
    // Slices fall at multiples of kStep counted from the start of the whole text, not of the
    // paragraph: were the step 100 and longStart 40, sliceOne would be 100.
    const qsizetype sliceOne = (longStart / kStep + 1) * kStep;
    // From the start, every step in turn and back.
    const qsizetype empty = longStart - 1;
    // The last slice would hold only the end of the long word: the next paragraph follows.
    const QList<qsizetype> steps{0, empty, longStart, sliceOne, last};
    // Walk forward through each step, check that the last one does not move, then walk back to 0.
    qsizetype step = 0;
    for (qsizetype index = 1; index < steps.size(); ++index) {
        step = document.nextStep(step);
        EXPECT_EQ(step, steps[index]) << index;
    }
    // At the last step nextStep returns its own argument, which is how a caller sees the end.
    EXPECT_EQ(document.nextStep(last), last);
    for (qsizetype index = steps.size() - 2; index >= 0; --index) {
        step = document.previousStep(step);
        EXPECT_EQ(step, steps[index]) << index;
    }
    // stepAt goes back to the step at or before a position, and a position at the very end belongs
    // to the last step.
    EXPECT_EQ(document.stepAt(sliceOne + 3), sliceOne);
    EXPECT_EQ(document.stepAt(plain.size()), last);
    EXPECT_EQ(document.stepAt(5), 0);
}

TEST(RVPagedDocument, SlicesOfALongParagraphStartAtAWord)
{
    QString words;
    // Words of 1 to 13 letters, each followed by a space, until the paragraph is six steps long.
    for (int n = 0; words.size() < 6 * kStep; ++n)
        words += QString(1 + n * 7 % 13, QChar(u'a' + n % 26)) + u' ';
    RVDocument source;
    source.items = {text(u"Head"_s), text(words), text(u"Tail"_s)};
    const RVPagedDocument document = paged(source);
    const QString &plain = document.plainText();
    const qsizetype tail = plain.indexOf(u"Tail"_s);
    QList<qsizetype> steps{0};
    // Collect steps until nextStep stops advancing.
    while (document.nextStep(steps.last()) != steps.last())
        steps.append(document.nextStep(steps.last()));
    EXPECT_EQ(steps.last(), tail);
    ASSERT_GE(steps.size(), 8);
    for (qsizetype index = 1; index < steps.size(); ++index) {
        const qsizetype step = steps[index];
        SCOPED_TRACE(step);
        // For the first step after 0, the character before it is the paragraph separator, which
        // also counts as space.
        EXPECT_TRUE(plain[step - 1].isSpace()) << "a slice starts inside a word";
        EXPECT_FALSE(plain[step].isSpace());
        // A slice may move forward to the next word start, but by no more than
        // WordSearchCharacters past a full step.
        EXPECT_LE(step - steps[index - 1], kStep + RVPagedDocument::WordSearchCharacters);
        EXPECT_EQ(document.previousStep(step), steps[index - 1]);
        EXPECT_EQ(document.stepAt(step), step);
        EXPECT_EQ(document.stepAt(step - 1), steps[index - 1]);
    }
}

TEST(RVPagedDocument, PagesStartAParagraphAndStopAtTheirBounds)
{
    const RVPagedDocument document = paged(everyParagraphKind());
    const QString &plain = document.plainText();
    const QString longText(2 * kStep + 7, u'x');
    const qsizetype longStart = plain.indexOf(u'x');
    const qsizetype sliceOne = (longStart / kStep + 1) * kStep;
    struct Case
    {
        qsizetype start, paragraphs, characters;
        QStringList texts;
    };
    // The first case stops after one paragraph. In the second, the limit of 8 characters cuts
    // after First plus bo. A start at the very end yields a single empty text item.
    const Case cases[] = {
        {0, 1, 1000, {u"First "_s, u"bold"_s, u"after a break"_s, u"[picture]"_s}},
        {0, 2, 8, {u"First "_s, u"bo"_s}},
        {longStart - 1, 2, 100000, {QString(), longText}},
        {sliceOne, 1, 10, {longText.mid(sliceOne - longStart, 10)}},
        {sliceOne, 5, 100000, {longText.mid(sliceOne - longStart), u"Last"_s}},
        {plain.size(), 1, 100, {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        const RVDocument page = document.page(c.start, c.paragraphs, c.characters);
        EXPECT_EQ(texts(page), c.texts);
        ASSERT_FALSE(page.items.isEmpty());
        // Even a page that starts inside a paragraph begins with an item that starts one.
        EXPECT_TRUE(page.items.first().startsParagraph());
    }
    // The bold run keeps its style and goes on in its paragraph.
    const RVDocument start = document.page(0, 1, 1000);
    // The run keeps its bold style and its continue option, and the picture comes back equal to
    // the one written.
    EXPECT_EQ(start.items[1].styleNo, RVBuiltIn::MainTextBold);
    EXPECT_EQ(start.items[1].options & RVItemOption::ContinuesParagraph, RVItemOption::ContinuesParagraph);
    EXPECT_EQ(start.items[3], picture());
}

TEST(RVPagedDocument, FindFollowsTheEditorsFlags)
{
    RVDocument source;
    // Alpha beta is 10 characters plus a separator, so alphabet starts at 11 and BETA at 20.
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
    // Matching ignores case unless asked, and whole words skip alphabet. Backward from the end
    // finds BETA at 20, or beta at 6 when case counts, and backward from 9 finds nothing. A space
    // in the needle matches across words, and an empty needle finds nothing.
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
    // 1000 paragraphs of 10 characters are not long; 10001 paragraphs, or one paragraph of 1000001
    // characters, are.
    EXPECT_FALSE(paged(paragraphs(1000, 10)).isLong());
    EXPECT_TRUE(paged(paragraphs(10001, 1)).isLong());
    EXPECT_TRUE(paged(paragraphs(1, 1000001)).isLong());

    const RVPagedDocument empty = paged(RVDocument());
    EXPECT_EQ(empty.itemCount(), 0);
    // An empty document has no items, and any page taken from it is empty.
    EXPECT_TRUE(empty.page(0, 10, 10).isEmpty());
    QByteArray broken = writeRVFDocument(paragraphs(3, 2));
    // Style 99 is beyond the built-in table, so reading stops there, keeps the three paragraphs
    // before it and reports the document incomplete.
    broken += "0 1 99 0 0 0\r\nbad style\r\n";
    const RVPagedDocument read(broken, styleCountsOf(makeBuiltInStyleTable()));
    EXPECT_FALSE(read.isComplete());
    EXPECT_EQ(read.itemCount(), 3);
    // A line separator inside a text item shows as a space, so pages find their lines.
    RVDocument separators;
    separators.items = {text(u"a\u2028b"_s)};
    EXPECT_EQ(paged(separators).plainText(), u"a b"_s);
}

TEST(RVPagedDocument, LineBreakBeforeAWidePictureIsTheEditorsAndStaysOutOfPages)
{
    // Wider than OwnLinePictureWidth and saved as a JPEG, so the editor lays it out at that width.
    QImage wide(OwnLinePictureWidth + 80, 4, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "JPG");
    RVDocument content;
    content.items = {text(u"Picture 1"_s),
                     RVItem::makePicture("TJPEGImage", jpeg, 0, RVItemOption::ContinuesParagraph),
                     text(u"after"_s, RVItemOption::ContinuesParagraph), text(u"Next"_s)};
    const TRVStyle styles = makeBuiltInStyleTable();
    QTextDocument editor;
    loadRVDocument(editor, content, styles);
    const RVPagedDocument document = paged(content);
    // The editor's text, including the line break it puts before the wide picture, is what the
    // paged text must hold.
    EXPECT_EQ(document.plainText(), editor.toRawText());
    // The page still gives back only the stored items, read as the codec reads them, with no break
    // item added.
    EXPECT_EQ(document.page(0, 10, 1000), readRVFDocument(writeRVFDocument(content), styleCountsOf(styles)));
}

// Stored documents read one after another each start a paragraph, as an editor's append puts
// them; only a long whole is read for paging.
TEST(RVPagedDocument, PartsReadOneAfterAnotherEachStartAParagraph)
{
    const RVStyleCounts counts = styleCountsOf(makeBuiltInStyleTable());
    RVDocument heading;
    heading.items = {text(u"Heading"_s)};
    RVDocument broken;
    broken.items = {text(u"after a break"_s, RVItemOption::LineBreakBefore), text(u" goes on"_s, RVItemOption::ContinuesParagraph)};
    RVDocument body;
    for (int i = 0; i < 10001; ++i)
        body.items.append(text(u"w%1"_s.arg(i)));
    const std::vector<QByteArray> parts{writeRVFDocument(heading), writeRVFDocument(broken), writeRVFDocument(body)};

    // The heading and the broken part alone are not long, so no paged document is made.
    EXPECT_EQ(RVPagedDocument::readIfLong(std::vector<QByteArray>(parts.begin(), parts.begin() + 2), counts), nullptr);
    const std::unique_ptr<RVPagedDocument> document = RVPagedDocument::readIfLong(parts, counts);
    ASSERT_NE(document, nullptr);
    // 1 + 2 + 10001 items: the parts are joined, each starting a new paragraph.
    EXPECT_EQ(document->itemCount(), 10004);
    EXPECT_TRUE(document->plainText().startsWith(u"Heading\u2029after a break goes on\u2029w0\u2029w1\u2029"_s));
    EXPECT_TRUE(document->plainText().endsWith(u"\u2029w10000"_s));
    const RVDocument page = document->page(0, 3, 1000);
    ASSERT_EQ(texts(page), (QStringList{u"Heading"_s, u"after a break goes on"_s, u"w0"_s}));
    // The first item of a part starts its paragraph, so its line break or continue option is gone,
    // and the page hands back that part's two runs as one text item.
    EXPECT_EQ(page.items[1].options & (RVItemOption::LineBreakBefore | RVItemOption::ContinuesParagraph), 0);
    EXPECT_EQ(page.items[2].options & RVItemOption::ContinuesParagraph, 0);
    // A single long document reads as before.
    EXPECT_EQ(RVPagedDocument::readIfLong(parts[2], counts)->plainText(), paged(body).plainText());
}

// A page numbers its lists on from the pages before, as the whole text shows them: two levels of
// one list and a second list, paragraphs without a marker, and a restart in the middle, shown
// from every paragraph on.
TEST(RVPagedDocument, PagesNumberTheirListsOnAsTheWholeTextDoes)
{
    TRVStyle styles = makeBuiltInStyleTable();
    // A second level of the numbered list, in letters.
    styles.ListStyles()[RVBuiltIn::Numbering].Levels.push_back(styles.ListStyles()[RVBuiltIn::Choices].Levels[0]);
    RVDocument document;
    // 40 paragraphs: each with i % 6 == 5 has no marker, leaving 34. Those with i % 7 == 3 use the
    // second list, every third Numbering paragraph is level 1, and i == 20 restarts its list.
    for (int i = 0; i < 40; ++i) {
        if (i % 6 != 5) {
            const int list = i % 7 == 3 ? RVBuiltIn::Choices : RVBuiltIn::Numbering;
            const int level = list == RVBuiltIn::Numbering && i % 3 == 1 ? 1 : 0;
            document.items.append(RVItem::makeListMarker(list, level, 5, i == 20, 0));
        }
        document.items.append(text(u"item"_s, i % 6 != 5 ? RVItemOption::ContinuesParagraph : 0));
    }
    const auto markerTexts = [&styles](QTextDocument &shown) {
        // The handler is looked up as a direct child of the document it was registered with.
        auto *handler = shown.findChild<RVObjectHandler *>(QString(), Qt::FindDirectChildrenOnly);
        QStringList texts;
        for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
            if (const std::optional<RVItem> marker = blockListMarker(block))
                texts.append(handler->markerText(shown, block.position(), *marker));
        }
        return texts;
    };
    QTextDocument whole;
    loadRVDocument(whole, document, styles);
    const QStringList wholeTexts = markerTexts(whole);
    ASSERT_EQ(wholeTexts.size(), 34);
    EXPECT_TRUE(wholeTexts.contains(u"B."_s));

    const RVPagedDocument paged(writeRVFDocument(document), styleCountsOf(styles));
    qsizetype markersBefore = 0;
    // Each page is a fresh document: its handler gets the list counts before start, and only then
    // is the page loaded. Its markers must be the whole text's markers from the same place on.
    for (qsizetype start = 0; start < paged.plainText().size(); start = paged.nextStep(start)) {
        SCOPED_TRACE(start);
        QTextDocument page;
        registerRVObjectHandler(page, styles);
        continueListCounts(page, paged.listCountsBefore(start));
        loadRVDocument(page, paged.page(start, 100, 100000), styles);
        EXPECT_EQ(markerTexts(page), wholeTexts.mid(markersBefore));
        // A step that starts with an object character starts with a marker, so the next page's
        // markers begin one further on.
        markersBefore += paged.plainText().at(start) == QChar::ObjectReplacementCharacter ? 1 : 0;
        // Stops the walk if a step does not advance.
        if (paged.nextStep(start) <= start)
            break;
    }
    // Each of the 34 markers began a step.
    EXPECT_EQ(markersBefore, 34);
}
