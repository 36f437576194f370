#include <EditRun.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A piece of a paragraph in one format, as the document holds it.
struct FormatRun
{
    int paragraph;
    QString text;
    QTextCharFormat format;
    bool operator==(const FormatRun &other) const = default;
};

std::vector<FormatRun> runsOf(const QTextDocument &document)
{
    std::vector<FormatRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Qt may split one run in pieces of one format; they read as one.
            if (!runs.empty() && runs.back().paragraph == block.blockNumber()
                && runs.back().format == fragment.charFormat())
                runs.back().text += fragment.text();
            else
                runs.push_back({block.blockNumber(), fragment.text(), fragment.charFormat()});
        }
    }
    return runs;
}

// Paragraphs in which "cat" stands in three formats and two cases, some hits across two runs.
void fill(QTextEdit &editor, int paragraphs)
{
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCursor cursor(editor.document());
    for (int at = 0; at < paragraphs; ++at) {
        if (at > 0)
            cursor.insertBlock();
        cursor.insertText(u"The "_s, plain);
        cursor.insertText(u"ca"_s, at % 3 == 0 ? bold : plain);
        cursor.insertText(u"t and the CAT"_s, at % 2 == 0 ? italic : plain);
        cursor.insertText(u" sat."_s, plain);
    }
    editor.document()->clearUndoRedoStacks();
    editor.document()->setModified(false);
}

// Replaces the hits of "cat" from the start as Replace All does, searching on after each
// replacement; the replacement of the hit counted from one is what replacementOf gives.
int replaceAll(EditRun &run, QTextEdit &editor, const std::function<QString(int)> &replacementOf)
{
    run.start();
    int count = 0;
    QTextCursor hit = editor.document()->find(u"cat"_s, 0);
    while (!hit.isNull()) {
        run.select(editor, hit);
        run.replaceSelection(editor, replacementOf(++count));
        hit = editor.document()->find(u"cat"_s, run.selection(editor).selectionEnd());
    }
    run.finish();
    return count;
}

} // namespace

// Replace All through a text with nothing to undo yet keeps its replacements compactly: the text
// and its formats come out as Qt's own record of each replacement makes them, one undo puts back
// exactly the text and formats it was run on and leaves the text unmodified, redo makes the
// replacements again, and Find finds again what each step left. With something to undo already,
// the edits are Qt's own and both steps stay undoable.
TEST(EditRun, ReplacementsKeptCompactlyUndoAndRedoExactly)
{
    const auto dog = [](int) { return u"dog"_s; };
    QTextEdit compact;
    fill(compact, 30);
    const std::vector<FormatRun> before = runsOf(*compact.document());
    EditRun compactRun;
    EXPECT_EQ(replaceAll(compactRun, compact, dog), 60);

    QTextEdit recorded;
    fill(recorded, 30);
    QTextCursor(recorded.document()).insertText(u"A "_s);
    EditRun recordedRun;
    EXPECT_EQ(replaceAll(recordedRun, recorded, dog), 60);
    recorded.undo();
    EXPECT_TRUE(recorded.toPlainText().startsWith(u"A The cat"_s));
    recorded.undo();
    EXPECT_EQ(runsOf(*recorded.document()), before);
    recorded.redo();
    recorded.redo();

    std::vector<FormatRun> after = runsOf(*recorded.document());
    after.front().text.remove(0, 2);
    const std::vector<FormatRun> replaced = runsOf(*compact.document());
    EXPECT_EQ(replaced, after);
    EXPECT_EQ(compact.document()->availableUndoSteps(), 1);
    EXPECT_TRUE(compact.document()->isModified());
    EXPECT_TRUE(compact.document()->find(u"cat"_s).isNull());

    compact.undo();
    EXPECT_EQ(runsOf(*compact.document()), before);
    EXPECT_FALSE(compact.document()->isModified());
    EXPECT_EQ(compact.document()->find(u"CAT"_s, 0, QTextDocument::FindCaseSensitively).selectionStart(), 16);
    compact.redo();
    EXPECT_EQ(runsOf(*compact.document()), replaced);
    EXPECT_TRUE(compact.document()->find(u"cat"_s).isNull());
    compact.undo();
    EXPECT_EQ(runsOf(*compact.document()), before);
}

// A replacement holding a paragraph break goes on in Qt's own record from there, in the same
// edit, and a replacement by nothing removes the hit: either way one undo takes back every
// replacement of the run, those kept compactly too, and redo makes them again.
TEST(EditRun, ReplacementsByBreaksOrByNothingAreUndoneAndRedoneWhole)
{
    const std::vector<std::pair<const char *, std::function<QString(int)>>> cases{
        {"a break from the fifth hit on", [](int hit) { return hit < 5 ? u"dog"_s : u"do\ng"_s; }},
        {"nothing for every other hit", [](int hit) { return hit % 2 == 0 ? QString() : u"dog"_s; }},
    };
    for (const auto &[name, replacementOf] : cases) {
        SCOPED_TRACE(name);
        QTextEdit editor;
        fill(editor, 8);
        const std::vector<FormatRun> before = runsOf(*editor.document());
        EditRun run;
        EXPECT_EQ(replaceAll(run, editor, replacementOf), 16);
        const std::vector<FormatRun> replaced = runsOf(*editor.document());
        EXPECT_NE(replaced, before);
        editor.undo();
        EXPECT_EQ(runsOf(*editor.document()), before);
        editor.redo();
        EXPECT_EQ(runsOf(*editor.document()), replaced);
    }
}
