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
