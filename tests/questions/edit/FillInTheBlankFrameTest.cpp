#include "AuthoringFakes.h"
#include "AuthoringFixtures.h"

#include <DropInput.h>
#include <TypedInput.h>

#include <FillInTheBlankFrameUnit.h>

#include <MessageService.h>
#include <StoredText.h>
#include <OXAQuestions.h>
#include <OXAdit.h>
#include <QuestionTableEditor.h>
#include <RVHelpers.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace AuthoringFixtures;

namespace {

class FillInTheBlankFrameTest : public ::testing::Test
{
protected:
    FillInTheBlankFrameTest()
        : scopedMessages(messages)
    {
        window.resize(640, 480);
        frame = new TFillInTheBlankFrame(&window);
        host.mainWindow = &window;
        frame->SetHost(&host);
        frame->SetInspector(&inspector);
        frame->SetVisible(true);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void load(TQuestion &question)
    {
        inspector.clear();
        frame->LoadItem(&question);
    }

    // Puts the caret into answer row (1-based) as a click would.
    void enterAnswer(int row)
    {
        frame->Editor()->setFocus();
        frame->Editor()->PutCaretInCell(frame->AnswersTable(), row, 0);
    }

    QuestionTableEditor *editor() const { return frame->Editor(); }

    RecordingMessageService messages;
    ScopedMessageService scopedMessages;
    FakeAuthoringHost host;
    FakeInspector inspector;
    QWidget window;
    TFillInTheBlankFrame *frame;
};

} // namespace

TEST_F(FillInTheBlankFrameTest, NewQuestionStoresTwoBlocksAndOneEmptyString)
{
    TFillInTheBlankQuestion question(8);
    load(question);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(frame->AnswerCount(), 1);
    frame->StoreItem(&question);
    EXPECT_EQ(blocksOf(question.QuestionData()).size(), 2);
    EXPECT_EQ(question.AnswerData(), QByteArray(4, '\0'));
    EXPECT_EQ(question.NumberOfAnswers(), 1);
}

TEST_F(FillInTheBlankFrameTest, AnswersAreTypedOnOneLineAndStoredTrimmed)
{
    const std::unique_ptr<TFillInTheBlankQuestion> question = blankQuestion({u"x"_s, u"y"_s});
    load(*question);
    QSignalSpy entered(frame, &QuestionAuthoringFrame::OnEditorEnter);
    enterAnswer(1);
    ASSERT_GE(entered.count(), 1);
    EXPECT_EQ(entered.last().at(1).toInt(), QuestionTableEditor::PlainTextTag);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor(), u"  cat "_s);
    QTest::keyClick(editor(), Qt::Key_Return);
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(editor(), Qt::Key_Tab);
    QKeyEvent foreign(QEvent::KeyPress, 0, Qt::NoModifier, u"\u4E2D"_s);
    QApplication::sendEvent(editor(), &foreign);   // beyond the code page: refused where typed
    EXPECT_EQ(cellRange(frame->AnswersTable()->cellAt(1, 0)).selectedText(), u"  cat "_s);

    enterAnswer(2);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(u"New\r\nYork\tCity\nNY"_s);
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(frame->AnswersTable()->rows(), 3);

    frame->StoreItem(question.get());
    EXPECT_EQ(stringsOf(question->AnswerData(), 2), (QStringList{u"cat"_s, u"New York City NY"_s}));

    // The question cell is rich text: it takes line breaks and tells the formatter so.
    frame->FocusQuestionText();
    EXPECT_EQ(entered.last().at(1).toInt(), 0);
}

// An answer a file holds with line breaks, tabs or outer blanks shows on one line, and is
// stored as the file held it until the author changes it: an edit elsewhere in the question (a
// flag, the question text, the number of answers) never rewrites it. An answer the author
// changes is stored on one line, trimmed.
TEST_F(FillInTheBlankFrameTest, StoredAnswerWithBreaksComesBackOnOneLine)
{
    const QStringList stored = {u"two\r\nlines"_s, u"tab\there"_s, u" Rome "_s, u"Oslo\n"_s};
    const std::unique_ptr<TFillInTheBlankQuestion> question = blankQuestion(stored);
    load(*question);
    const QString shown[] = {u"two lines"_s, u"tab here"_s, u" Rome "_s, u"Oslo "_s};
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(cellRange(frame->AnswersTable()->cellAt(row, 0)).selectedText(), shown[row - 1]);
    EXPECT_EQ(frame->Answers(), stored);
    ASSERT_TRUE(inspector.type(u"Case Sensitive"_s, u"True"_s));
    frame->StoreItem(question.get());
    EXPECT_EQ(stringsOf(question->AnswerData(), 4), stored);

    frame->FocusQuestionText();
    QTest::keyClicks(editor(), u"Capital"_s);
    enterAnswer(2);
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClicks(editor(), u"s"_s);
    frame->StoreItem(question.get());
    EXPECT_EQ(stringsOf(question->AnswerData(), 4), (QStringList{stored[0], u"tab heres"_s, stored[2], stored[3]}));

    // A row taken away and given back comes empty; the rows kept keep their answers.
    frame->SetAnswerCount(2);
    frame->SetAnswerCount(4);
    frame->StoreItem(question.get());
    EXPECT_EQ(stringsOf(question->AnswerData(), 4), (QStringList{stored[0], u"tab heres"_s, QString(), QString()}));
}

TEST_F(FillInTheBlankFrameTest, FlagsLeaveTheBlocksByteIdentical)
{
    const std::unique_ptr<TFillInTheBlankQuestion> question = blankQuestion({u"Paris"_s, u"paris, France"_s});
    const QByteArray data = question->QuestionData();
    const QByteArray answers = question->AnswerData();
    load(*question);
    ASSERT_TRUE(inspector.type(u"Ignore Multiple Spaces"_s, u"False"_s));
    ASSERT_TRUE(inspector.type(u"Trim User's Response"_s, u"False"_s));
    ASSERT_TRUE(inspector.type(u"Case Sensitive"_s, u"True"_s));
    frame->StoreItem(question.get());
    EXPECT_EQ(question->QuestionData(), data);
    EXPECT_EQ(question->AnswerData(), answers);
    EXPECT_FALSE(question->IgnoreMultipleSpaces());
    EXPECT_FALSE(question->TrimResponse());
    EXPECT_TRUE(question->CaseSensitive());
    EXPECT_EQ(inspector.childrenOf(0), (QStringList{u"Question"_s, u"Answer"_s}));
    EXPECT_EQ(inspector.childrenOf(inspector.find(u"Answer"_s)),
              (QStringList{u"Number of Answers"_s, u"Case Sensitive"_s, u"Ignore Multiple Spaces"_s,
                           u"Trim User's Response"_s}));
}

TEST_F(FillInTheBlankFrameTest, NumberOfAnswersAsksOnceAndChangesTheAnswerDataAlong)
{
    const std::unique_ptr<TFillInTheBlankQuestion> question = blankQuestion({u"one"_s, u"two"_s, u"three"_s});
    load(*question);
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(inspector.type(u"Number of Answers"_s, u"1"_s));
    EXPECT_EQ(messages.texts(), QStringList{u"Do you want to remove the answers?"_s});
    EXPECT_EQ(frame->AnswerCount(), 3);

    messages.queueAnswer(IDYES);
    EXPECT_TRUE(inspector.type(u"Number of Answers"_s, u"1"_s));
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(question->NumberOfAnswers(), 1);
    EXPECT_EQ(stringsOf(question->AnswerData(), 1), QStringList{u"one"_s});
    EXPECT_EQ(question->AnswerData().size(), 4 + 3);

    EXPECT_TRUE(inspector.type(u"Number of Answers"_s, u"3"_s));
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(question->NumberOfAnswers(), 3);
    EXPECT_EQ(stringsOf(question->AnswerData(), 3), (QStringList{u"one"_s, QString(), QString()}));
    EXPECT_EQ(host.detachCount, 2);

    EXPECT_FALSE(inspector.type(u"Number of Answers"_s, u"11"_s));
    EXPECT_FALSE(inspector.type(u"Number of Answers"_s, u"0"_s));
    EXPECT_EQ(messages.texts().mid(2), (QStringList{u"Please enter an integer value from 1 to 10."_s,
                                                   u"Please enter an integer value from 1 to 10."_s}));
}

TEST_F(FillInTheBlankFrameTest, UnreadableQuestionIsRefused)
{
    const QString corrupted = u"Invalid file format or corrupted file."_s;
    const struct
    {
        std::function<void(TFillInTheBlankQuestion &)> damage;
        QString message;
    } cases[] = {
        {[](TFillInTheBlankQuestion &question) { question.SetNumberOfAnswers(0); }, corrupted},
        // More answers than the Designer edits: the message names the question and the limit.
        {[](TFillInTheBlankQuestion &question) { question.SetNumberOfAnswers(11); },
         u"Question 1 has 11 accepted answers. The maximum number of accepted answers is 10."_s},
        {[](TFillInTheBlankQuestion &question) { question.SetNumberOfAnswers(3); }, corrupted},
        {[](TFillInTheBlankQuestion &question) { question.SetQuestionData(question.QuestionData().left(9)); },
         corrupted},
    };
    for (const auto &c : cases) {
        messages.clear();
        const std::unique_ptr<TFillInTheBlankQuestion> question = blankQuestion({u"a"_s, u"b"_s});
        c.damage(*question);
        const QByteArray answers = question->AnswerData();
        load(*question);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(frame->Question(), nullptr);
        EXPECT_EQ(editor()->ChangeLock(), 0);
        EXPECT_TRUE(editor()->FocusTaking());
        frame->StoreItem(question.get());
        EXPECT_EQ(question->AnswerData(), answers);
    }
}

// Text dragged out of the question onto an answer is refused when the code page cannot hold it,
// as it is typed or pasted: the drag ends as ignored and the answer stays empty. What an answer
// can hold comes in. An answer that still holds such text stops the store with the answer named.
TEST_F(FillInTheBlankFrameTest, AnAnswerRefusesDroppedTextTheFileCannotHold)
{
    TFillInTheBlankQuestion question(8);
    load(question);
    frame->FocusQuestionText();
    QTest::keyClicks(editor(), u"Capital"_s);
    QKeyEvent foreign(QEvent::KeyPress, 0, Qt::NoModifier, u"Жизнь Café"_s);
    QApplication::sendEvent(editor(), &foreign);
    const QString questionText = u"CapitalЖизнь Café"_s;
    const QTextTableCell answer = frame->AnswersTable()->cellAt(1, 0);
    ASSERT_EQ(frame->Editor()->ContentCellAt(answer.firstCursorPosition().position()), answer);
    const QPoint answerPlace = editor()->cursorRect(answer.firstCursorPosition()).center();
    const auto dragFromQuestion = [&](const QString &part) {
        const int start = int(editor()->toPlainText().indexOf(part));
        QTextCursor selection(editor()->document());
        selection.setPosition(start);
        selection.setPosition(start + int(part.size()), QTextCursor::KeepAnchor);
        editor()->setTextCursor(selection);
        return dragSelection(*editor(), editor(), answerPlace);
    };
    EXPECT_EQ(dragFromQuestion(u"Жизнь"_s), Qt::IgnoreAction);
    EXPECT_EQ(cellRange(answer).selectedText(), QString());
    EXPECT_TRUE(editor()->toPlainText().contains(questionText));
    EXPECT_EQ(dragFromQuestion(u"Café"_s), Qt::MoveAction);
    EXPECT_EQ(cellRange(frame->AnswersTable()->cellAt(1, 0)).selectedText(), u"Café"_s);

    // Put there behind the editor's back, it is named when the answer is stored.
    QTextCursor behind = frame->AnswersTable()->cellAt(1, 0).lastCursorPosition();
    behind.insertText(u"日本"_s);
    try {
        frame->StoreItem(&question);
        ADD_FAILURE() << "stored";
    } catch (const EUnstorableText &error) {
        EXPECT_EQ(error.Message(),
                  u"The answer 1 holds the character \"日\" (U+65E5), which cannot be stored in the file."_s);
    }
}

// An answer takes text composed by dead keys or an input method as it takes typed text: what
// the code page holds comes in composed, anything else (or a line break) never reaches the cell;
// a paste written decomposed comes in composed.
TEST_F(FillInTheBlankFrameTest, AnAnswerChecksWhatAnInputMethodCommits)
{
    const std::unique_ptr<TFillInTheBlankQuestion> question = blankQuestion({u"x"_s});
    load(*question);
    enterAnswer(1);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor(), u"Dvo"_s);
    const struct
    {
        QString commit;
        QString answer;
    } commits[] = {
        {u"\u0159"_s, u"Dvo"_s},          // ř: the code page has no such letter
        {u"r\u030C"_s, u"Dvo"_s},         // the same, decomposed
        {u"\u00E1"_s, u"Dvo\u00E1"_s},    // á
        {u"k\r\nx"_s, u"Dvo\u00E1"_s},    // a line break in a one-line answer
        {u"k"_s, u"Dvo\u00E1k"_s},
    };
    for (const auto &c : commits) {
        SCOPED_TRACE(c.commit.toStdString());
        QInputMethodEvent preedit(c.commit, {});
        QApplication::sendEvent(editor(), &preedit);
        commitText(editor(), c.commit);
        EXPECT_EQ(cellRange(frame->AnswersTable()->cellAt(1, 0)).selectedText(), c.answer);
    }
    QApplication::clipboard()->setText(u" Caf\u0065\u0301"_s);
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    frame->StoreItem(question.get());
    EXPECT_EQ(stringsOf(question->AnswerData(), 1), QStringList{u"Dvo\u00E1k Caf\u00E9"_s});
}
