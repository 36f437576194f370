/*
 * Tests QuestionTextTables, which reads a stored stream of question-text blocks into two tables of
 * a QuestionTableEditor and writes them back. The question is in the first table and the
 * explanation in the second. Any bytes after the two blocks are kept and written back untouched,
 * before and after edits. An empty stream builds two empty tables, and a damaged one throws and
 * builds nothing.
 */
#include "AuthoringFixtures.h"

#include <QuestionTableEditor.h>
#include <QuestionTextTables.h>

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <QuestionLayouts.h>
#include <RVHelpers.h>
#include <RVStyle.h>

#include <QTextTable>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace AuthoringFixtures;

namespace {

class QuestionTextTablesTest : public ::testing::Test
{
protected:
    // Row 1 of each table holds the content; row 0 holds the caption, as the new-question test
    // checks.
    QString cellText(QTextTable *table) const { return cellRange(table->cellAt(1, 0)).selectedText(); }

    // Declared before the editor, which is built from it; members are initialised in declaration
    // order.
    TRVStyle styles = makeBuiltInStyleTable();
    QuestionTableEditor editor{styles};
    QuestionTextTables tables;
};

} // namespace

// Trailing bytes must survive both an unedited write and a write after an edit, whatever they
// hold. This includes bytes that form a complete third block, which are still kept raw rather than
// read as content.
TEST_F(QuestionTextTablesTest, BytesAfterTheTwoBlocksAreWrittenBackAsReadAlsoAfterAnEdit)
{
    const struct
    {
        const char *name;
        QByteArray trailing;
    } cases[] = {
        {"none", QByteArray()},
        {"a few bytes", QByteArray("\x01\x00\xff", 3)},
        {"what looks like a third block", WriteQuestionTextBlocks({richText(u"third"_s), {}, {}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stored = WriteQuestionTextBlocks({richText(u"Where?"_s), richText(u"There."_s), c.trailing});
        // Both are reset for each case: append adds tables to the editor, so without ClearTables
        // the count would grow beyond 2.
        editor.ClearTables();
        tables.clear();
        ASSERT_TRUE(tables.append(editor, stored));
        ASSERT_EQ(editor.TableCount(), 2);
        EXPECT_EQ(cellText(tables.questionTable()), u"Where?"_s);
        EXPECT_EQ(cellText(tables.explanationTable()), u"There."_s);
        // With no edit, the written stream equals the input byte for byte.
        EXPECT_EQ(tables.write(styles), stored);

        // Only the explanation is edited; the question block must come back exactly as it was
        // stored.
        editor.PutCaretInCell(tables.explanationTable(), 1, 0, true);
        editor.textCursor().insertText(u" Always."_s);
        const std::optional<QuestionTextBlocks> written = ReadQuestionTextBlocks(tables.write(styles));
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(plainText(written->Explanation), u"There. Always."_s);
        EXPECT_EQ(written->QuestionText, richText(u"Where?"_s));
        EXPECT_EQ(written->Trailing, c.trailing);
    }
}

TEST_F(QuestionTextTablesTest, NewQuestionGetsTwoEmptyCellsAndNoTrailingBytes)
{
    // An empty stream makes append return false, yet it still builds both tables, with their
    // captions in row 0.
    EXPECT_FALSE(tables.append(editor, QByteArray()));
    ASSERT_TRUE(tables.isBuilt());
    EXPECT_EQ(editor.Table(0)->cellAt(0, 0).firstCursorPosition().block().text(), u"Question"_s);
    EXPECT_EQ(editor.Table(1)->cellAt(0, 0).firstCursorPosition().block().text(), u"Explanation/Reference"_s);
    const std::optional<QuestionTextBlocks> written = ReadQuestionTextBlocks(tables.write(styles));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(plainText(written->QuestionText), QString());
    EXPECT_EQ(plainText(written->Explanation), QString());
    EXPECT_TRUE(written->Trailing.isEmpty());
}

TEST_F(QuestionTextTablesTest, DamagedStreamLeavesTheEditorEmptyAndClearForgetsTheBytes)
{
    // The second block claims more bytes than the stream holds.
    QByteArray damaged = WriteQuestionTextBlocks({richText(u"Where?"_s), richText(u"There."_s), {}});
    // Cutting 3 bytes leaves the second block's length pointing past the end.
    damaged.chop(3);
    // The read error propagates out of append, and no partial tables are left in the editor.
    EXPECT_THROW(tables.append(editor, damaged), EReadError);
    EXPECT_EQ(editor.TableCount(), 0);
    EXPECT_FALSE(tables.isBuilt());

    // After a stream with trailing "kept" is loaded, clear must forget those bytes. Otherwise the
    // next new question would write them back.
    ASSERT_TRUE(tables.append(editor, WriteQuestionTextBlocks({richText(u"A"_s), {}, "kept"})));
    editor.ClearTables();
    tables.clear();
    EXPECT_FALSE(tables.isBuilt());
    EXPECT_TRUE(tables.write(styles).isEmpty());
    ASSERT_FALSE(tables.append(editor, QByteArray()));
    EXPECT_TRUE(ReadQuestionTextBlocks(tables.write(styles))->Trailing.isEmpty());
}
