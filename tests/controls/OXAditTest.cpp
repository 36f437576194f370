/*
 * Checks the rich editor's caret-exit reports and how it loads and saves the stored document
 * format. OnCaretGetOut is expected to fire only when an arrow, Home or End key is pressed with
 * the caret already at the limit of the text in that direction, with left and right swapped in
 * right-to-left paragraphs. The stream tests build documents with writeRVFDocument, load them from
 * a given stream position, and parse saved output with readRVFDocument against the same style
 * table.
 */
#include <OXAdit.h>

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <RVFCodec.h>
#include <RVStyle.h>

#include <QBuffer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class OXAditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_editor.resize(300, 200);
        m_editor.setPlainText(u"first line\nsecond line\nlast line"_s);
        m_editor.show();
        // Collects every reported direction and checks that the sender is the editor itself.
        QObject::connect(&m_editor, &TCustomOXAdit::OnCaretGetOut, &m_editor,
                         [this](TCustomOXAdit *sender, TRVGetOutDirection direction) {
                             EXPECT_EQ(sender, &m_editor);
                             m_reports.append(direction);
                         });
    }

    void placeCaret(int position)
    {
        // Reports are cleared after the caret moves, so each check sees only what the next key
        // reports.
        QTextCursor cursor = m_editor.textCursor();
        cursor.setPosition(position);
        m_editor.setTextCursor(cursor);
        m_reports.clear();
    }

    // characterCount includes the final paragraph separator. For the three fixture lines the end
    // is therefore 10 + 1 + 11 + 1 + 9 = 32.
    int endPosition() const { return m_editor.document()->characterCount() - 1; }

    // Declared before m_editor because the editor is built from this style table and members
    // initialize in declaration order.
    TRVStyle m_styles = makeBuiltInStyleTable();
    TOXAdit m_editor{m_styles};
    QList<int> m_reports;
};

} // namespace

TEST_F(OXAditTest, CaretKeysReportOnlyAtTheLimitOfTheText)
{
    struct Case
    {
        const char *name;
        int position; // -1: the end of the text
        Qt::Key key;
        QList<int> expected;
    };
    // Positions refer to the fixture text. 3 and 5 are in the first line, 14 in the second, which
    // starts at 11, and 26 in the last, which starts at 23. Page Up and Page Down never report,
    // even at the ends.
    const Case cases[] = {
        {"Left at the very start", 0, Qt::Key_Left, {rvdLeft}},
        {"Left in the middle", 5, Qt::Key_Left, {}},
        {"Up on the first line", 3, Qt::Key_Up, {rvdUp}},
        {"Up on the second line", 14, Qt::Key_Up, {}},
        {"Down on the last line", 26, Qt::Key_Down, {rvdDown}},
        {"Down on the first line", 3, Qt::Key_Down, {}},
        {"Right at the very end", -1, Qt::Key_Right, {rvdRight}},
        {"Right in the middle", 5, Qt::Key_Right, {}},
        {"Home at the start", 0, Qt::Key_Home, {rvdTop}},
        {"Home in a line", 5, Qt::Key_Home, {}},
        {"End at the end", -1, Qt::Key_End, {rvdBottom}},
        {"Page Up at the start", 0, Qt::Key_PageUp, {}},
        {"Page Down at the end", -1, Qt::Key_PageDown, {}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        placeCaret(testCase.position < 0 ? endPosition() : testCase.position);
        QTest::keyClick(&m_editor, testCase.key);
        EXPECT_EQ(m_reports, testCase.expected);
    }
}

TEST_F(OXAditTest, KeyIsStillHandledAndShiftExtendsTheSelection)
{
    placeCaret(3);
    // Shift does not stop the report on the first line.
    QTest::keyClick(&m_editor, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(m_reports, QList<int>{rvdUp});
    placeCaret(0);
    QTest::keyClick(&m_editor, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(m_reports.isEmpty());
    EXPECT_EQ(m_editor.textCursor().selectedText(), u"f"_s);
    // After the selection the caret sits at 1, so the first Ctrl+End only moves it to the end. The
    // report comes from the second press, made at the end.
    QTest::keyClick(&m_editor, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m_editor.textCursor().position(), endPosition());
    EXPECT_TRUE(m_reports.isEmpty());
    QTest::keyClick(&m_editor, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m_reports, QList<int>{rvdBottom});
}

TEST_F(OXAditTest, RightToLeftTextSwapsLeftAndRight)
{
    m_editor.setPlainText(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"_s);
    QTextCursor cursor(m_editor.document());
    QTextBlockFormat format;
    format.setLayoutDirection(Qt::RightToLeft);
    // The whole block is made right to left, so Right moves towards the logical start at position
    // 0.
    cursor.setBlockFormat(format);
    placeCaret(0);
    QTest::keyClick(&m_editor, Qt::Key_Right); // towards the logical start
    EXPECT_EQ(m_reports, QList<int>{rvdLeft});
    placeCaret(endPosition());
    QTest::keyClick(&m_editor, Qt::Key_Left);
    EXPECT_EQ(m_reports, QList<int>{rvdRight});
    // DirectionOfKey maps a key and the right-to-left flag to a direction, or to -1 for a key that
    // has none.
    EXPECT_EQ(TCustomOXAdit::DirectionOfKey(Qt::Key_Left, true), rvdRight);
    EXPECT_EQ(TCustomOXAdit::DirectionOfKey(Qt::Key_PageDown, false), -1);
}

namespace {

// Two paragraphs: "Which protocol?" in text style 0, "Pick one." in text style 1.
QByteArray storedQuestion()
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, u"Which protocol?"_s, false));
    document.items.append(RVItem::makeText(1, 0, u"Pick one."_s, false));
    return writeRVFDocument(document);
}

QByteArray savedAfter(TOXAdit &editor, const QByteArray &prefix)
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    // The prefix is written first to show that saving adds to the stream at its current position
    // rather than rewinding.
    target.write(prefix);
    editor.SaveRVFToStream(target);
    return target.data();
}

} // namespace

TEST_F(OXAditTest, StoredDocumentLoadsFromTheStreamPositionAndSavesBackUnchanged)
{
    const QByteArray stored = storedQuestion();
    QBuffer source;
    source.setData(QByteArray("head") + stored);
    source.open(QIODevice::ReadOnly);
    // Skips the four-byte head, so loading must begin at the current position and not at the start
    // of the buffer.
    source.seek(4);
    ASSERT_TRUE(m_editor.LoadRVFFromStream(source));
    EXPECT_EQ(m_editor.toPlainText(), u"Which protocol?\nPick one."_s);
    // The loaded document must save back byte for byte the same after the prefix.
    EXPECT_EQ(savedAfter(m_editor, "ab"), QByteArray("ab") + stored);

    // The caret exits work on the loaded document as on any other.
    placeCaret(0);
    QTest::keyClick(&m_editor, Qt::Key_Up);
    EXPECT_EQ(m_reports, QList<int>{rvdUp});
}

TEST_F(OXAditTest, EditedDocumentIsSavedWithItsStyles)
{
    QBuffer source;
    source.setData(storedQuestion());
    source.open(QIODevice::ReadOnly);
    // The return value is not checked here. The parse of the saved output below shows what was
    // kept.
    m_editor.LoadRVFFromStream(source);
    placeCaret(endPosition());
    QTest::keyClicks(&m_editor, u" Or two."_s);
    // After typing, the caret is still at the end, so Right reports rvdRight.
    QTest::keyClick(&m_editor, Qt::Key_Right);
    EXPECT_EQ(m_reports, QList<int>{rvdRight});

    // The typed text must join the second item and keep its text style 1 rather than become a new
    // item.
    const RVDocument saved = readRVFDocument(savedAfter(m_editor, {}), styleCountsOf(m_styles));
    ASSERT_EQ(saved.items.size(), 2);
    EXPECT_EQ(saved.items[0].text, u"Which protocol?"_s);
    EXPECT_EQ(saved.items[0].styleNo, 0);
    EXPECT_EQ(saved.items[1].text, u"Pick one. Or two."_s);
    EXPECT_EQ(saved.items[1].styleNo, 1);
}

TEST_F(OXAditTest, ProtectedParagraphRefusesTypingButReportsCaretExits)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, RVBuiltIn::ProtectedData, u"Fixed"_s, false));
    QBuffer source;
    source.setData(writeRVFDocument(document));
    source.open(QIODevice::ReadOnly);
    m_editor.LoadRVFFromStream(source);
    placeCaret(0);
    // Typing into the protected paragraph must leave the text unchanged, while caret exits still
    // work.
    QTest::keyClicks(&m_editor, u"x"_s);
    EXPECT_EQ(m_editor.toPlainText(), u"Fixed"_s);
    QTest::keyClick(&m_editor, Qt::Key_Left);
    EXPECT_EQ(m_reports, QList<int>{rvdLeft});
}

TEST_F(OXAditTest, StreamsThatCannotBeUsedRaiseStreamErrors)
{
    QBuffer writeOnly;
    writeOnly.open(QIODevice::WriteOnly);
    // A stream opened for the wrong direction must raise the error type of the operation
    // attempted.
    EXPECT_THROW(m_editor.LoadRVFFromStream(writeOnly), EReadError);
    QBuffer readOnly;
    readOnly.setData("x");
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(m_editor.SaveRVFToStream(readOnly), EWriteError);
}
