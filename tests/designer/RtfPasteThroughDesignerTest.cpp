#include "MainFormInputFixture.h"

#include <QuestionTableEditor.h>
#include <RVFCodec.h>

#include <OfficeRtf.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// An office suite's table pasted into a question text, a choice and an explanation, as either
// RTF type of the clipboard, reaches the saved file with every cell's words in order, the lists
// of its cells and a nested list after it as lists.
TEST_F(MainFormInputTest, APastedRtfTableKeepsEveryWordOfItsCellsInTheSavedFile)
{
    QuestionTableEditor *editor = newFileAndClickIntoFirstQuestion();
    ASSERT_NE(editor, nullptr);
    const QByteArray rtf = officeRtf(officeParagraph("{\\loch\nBefore}") + officeTable() + officeBulletItem("outer item")
                                     + officeBulletItem("nested item", 1) + officeParagraph("{\\loch\nAfter}"));
    const struct
    {
        const char *where;
        int table;
        int row;
        int column;
        QString type;
    } places[] = {{"question text", 0, 1, 0, u"text/rtf"_s},
                  {"choice A", 1, 0, 2, u"application/rtf"_s},
                  {"explanation", 2, 1, 0, u"text/rtf"_s}};
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        editor->PutCaretInCell(editor->Table(place.table), place.row, place.column);
        QCoreApplication::processEvents();
        ASSERT_TRUE(editor->hasFocus());
        auto *data = new QMimeData;
        data->setText(u"plain text the RTF stands for"_s);
        data->setData(place.type, rtf);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    const auto saved = savedChoiceQuestion(u"Tables.oxa"_s, 0);
    ASSERT_TRUE(saved.has_value());
    const auto &[data, styles] = *saved;
    ASSERT_FALSE(data.ChoiceTexts.isEmpty());

    QStringList expected{u"Before"_s};
    for (const auto &[text, isItem] : officeTableParagraphs)
        expected.append(QString::fromLatin1(text));
    expected.append({u"outer item"_s, u"nested item"_s, u"After"_s});
    const RVStyleCounts counts = styleCountsOf(styles);
    for (const RichTextBlock *block : {&data.QuestionText, &data.ChoiceTexts[0], &data.Explanation}) {
        const RVDocument document = readRVFDocument(*block, counts);
        EXPECT_EQ(documentPlainText(document), expected.join(u'\n'));
        EXPECT_EQ(std::count_if(document.items.cbegin(), document.items.cend(),
                                [](const RVItem &item) { return item.kind == RVItemKind::ListMarker; }),
                  4);
    }
}

namespace {

// Puts data holding the given RTF, and the text when there is one, on the clipboard and presses
// Ctrl+V in the editor.
void pasteRtf(QWidget *editor, const QByteArray &rtf, const QString &text = {})
{
    auto *data = new QMimeData;
    if (!text.isEmpty())
        data->setText(text);
    data->setData(u"text/rtf"_s, rtf);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

} // namespace

// What an office suite marks hidden never reaches the saved file: not in a question text, not in
// a choice (the answer key an author hid stays hidden), not in table cells.
TEST_F(MainFormInputTest, PastedRtfLeavesHiddenTextOutOfTheSavedFile)
{
    QuestionTableEditor *editor = newFileAndClickIntoFirstQuestion();
    ASSERT_NE(editor, nullptr);
    pasteRtf(editor, officeHiddenText(), u"plain text with the hidden words"_s);
    editor->PutCaretInCell(editor->Table(1), 0, 2);
    QCoreApplication::processEvents();
    pasteRtf(editor, officeRtf(officeParagraph("{\\loch\nNo }" + officeHiddenRun("the answer is B"))));

    const auto saved = savedChoiceQuestion(u"Hidden.oxa"_s, 0);
    ASSERT_TRUE(saved.has_value());
    const auto &[data, styles] = *saved;
    QStringList shown;
    for (const char *text : officeHiddenTextShown)
        shown.append(QString::fromLatin1(text));
    const RVStyleCounts counts = styleCountsOf(styles);
    EXPECT_EQ(documentPlainText(readRVFDocument(data.QuestionText, counts)), shown.join(u'\n'));
    ASSERT_FALSE(data.ChoiceTexts.isEmpty());
    EXPECT_EQ(documentPlainText(readRVFDocument(data.ChoiceTexts[0], counts)), u"No "_s);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// RTF the editor cannot read, alone on the clipboard, pastes nothing and says why; with text
// beside it the text is pasted without a word, as before.
TEST_F(MainFormInputTest, UnreadableRtfAloneOnTheClipboardIsRefusedWithItsReason)
{
    QuestionTableEditor *editor = newFileAndClickIntoFirstQuestion();
    ASSERT_NE(editor, nullptr);
    const QByteArray nested = "{\\rtf1 " + QByteArray(300, '{') + "deep" + QByteArray(300, '}') + "}";
    pasteRtf(editor, nested);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts().last(),
              u"The text cannot be inserted. Its Rich Text Format cannot be read: groups are nested too deeply."_s);
    EXPECT_TRUE(messages.requests().last().flags & MessageBoxFlags::IconWarning);

    editor->PutCaretInCell(editor->Table(1), 0, 2);
    QCoreApplication::processEvents();
    pasteRtf(editor, "{\\rtf1\\ansi{\\b cut} off");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts().last(),
              u"The text cannot be inserted. Its Rich Text Format cannot be read: the file ends inside a group."_s);

    editor->PutCaretInCell(editor->Table(2), 1, 0);
    QCoreApplication::processEvents();
    pasteRtf(editor, nested, u"the plain text"_s);
    EXPECT_EQ(messages.texts().size(), 2);

    const auto saved = savedChoiceQuestion(u"Refused.oxa"_s, 0);
    ASSERT_TRUE(saved.has_value());
    const auto &[data, styles] = *saved;
    const RVStyleCounts counts = styleCountsOf(styles);
    EXPECT_EQ(documentPlainText(readRVFDocument(data.QuestionText, counts)), QString());
    ASSERT_FALSE(data.ChoiceTexts.isEmpty());
    EXPECT_EQ(documentPlainText(readRVFDocument(data.ChoiceTexts[0], counts)), QString());
    EXPECT_EQ(documentPlainText(readRVFDocument(data.Explanation, counts)), u"the plain text"_s);
}
