/*
 * Tests the help text for each question kind. GetCommentLine gives the one-line hint for a
 * question, and InstructionsDocument builds the rich-text instructions for a kind.
 * WriteInstructions puts that document into a view, and ShowInstructions opens it in a dialog. The
 * paragraphs helper flattens a document into strings, so bold runs and list markers can be
 * compared as plain text. The window tests check that long texts open at their first line, read
 * only and without a caret, and that Ctrl+End and Ctrl+Home reach the ends of the text.
 */
#include <Instructions.h>
#include <InstructionsFormUnit.h>

#include <BuiltInStyles.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <RichTextView.h>
#include <Screenshots.h>

#include <QCoreApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<TQuestion> makeQuestion(quint8 kind, const QByteArray &answer = "AC", bool checkCount = false)
{
    // The question is made from its kind's class. Only a multiple-choice question takes the count
    // setting; for other kinds the cast gives null and the flag is ignored.
    std::unique_ptr<TQuestion> question = GetQuestionClass(kind).Create(kind);
    question->SetAnswerData(answer);
    if (auto *choice = dynamic_cast<TMultipleChoiceQuestion *>(question.get()))
        choice->SetCheckNumberOfSelected(checkCount);
    return question;
}

// The paragraphs of a document: each paragraph's runs joined, bold runs in asterisks, with the
// list marker's list and level in front.
QStringList paragraphs(const RVDocument &document)
{
    QStringList result;
    for (const RVItem &item : document.items) {
        // A paragraph-starting item opens a new entry, and every item up to the next one is added
        // to that entry.
        if (item.startsParagraph())
            result.append(QString());
        QString &line = result.last();
        if (item.kind == RVItemKind::ListMarker)
            line += u"[%1.%2]"_s.arg(item.listNo()).arg(item.level());
        else if (item.styleNo == RVBuiltIn::MainTextBold)
            line += u'*' + item.text + u'*';
        else
            line += item.text;
    }
    return result;
}

} // namespace

TEST(Instructions, CommentLinePerKind)
{
    // With the count check on, a kind 1 question names the number of letters in its answer: "AC"
    // gives 2 and "ABCD" gives 4. Without the check, it asks for all that apply. Kinds 4, 5, 7 and
    // 9 have no line.
    const struct
    {
        quint8 kind;
        QByteArray answer;
        bool checkCount;
        QString expected;
    } cases[] = {
        {0, "B", false, u"Select the best choice."_s},
        {1, "AC", true, u"Select 2 choices."_s},
        {1, "ABCD", true, u"Select 4 choices."_s},
        {1, "AC", false, u"Select all that apply."_s},
        {2, "", false, u"To answer, click the Select and Place button."_s},
        {3, "", false, u"To answer, click the Point and Shot button."_s},
        {8, "", false, u"Type your response in the text box."_s},
        {4, "", false, QString()},
        {5, "", false, QString()},
        {7, "", false, QString()},
        {9, "", false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetCommentLine(*makeQuestion(c.kind, c.answer, c.checkCount)), c.expected);
    }
}

TEST(Instructions, HeadingsPerKindAndSharedMultipleChoiceText)
{
    const QList<QPair<quint8, QString>> headings = {
        {0, u"*Multiple Choice*"_s}, {2, u"*Select and Place*"_s}, {3, u"*Point and Shot*"_s},
        {4, u"*Create a Tree*"_s}, {5, u"*Build List and Reorder*"_s}, {7, u"*Drop and Connect*"_s},
        {8, u"*Fill in the Blank*"_s}, {9, u"*Hot Area*"_s}};
    for (const auto &heading : headings) {
        SCOPED_TRACE(heading.first);
        // Every kind with instructions starts with its bold heading and an empty paragraph, and
        // every one mentions the Reset button.
        const QStringList lines = paragraphs(InstructionsDocument(heading.first));
        ASSERT_FALSE(lines.isEmpty());
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(0), heading.second);
        EXPECT_EQ(lines.at(1), QString()) << "an empty paragraph follows the heading";
        EXPECT_TRUE(lines.join(u'\n').contains(u"click the *Reset* button."_s));
    }
    // Kinds 0 and 1 share one document; the kinds in the next loop have none.
    EXPECT_EQ(InstructionsDocument(0), InstructionsDocument(1));
    for (const quint8 kind : {quint8(6), quint8(10), quint8(0x80), quint8(0x81)})
        EXPECT_TRUE(InstructionsDocument(kind).isEmpty()) << int(kind);
}

TEST(Instructions, ListsAndButtonSentences)
{
    const QStringList choice = paragraphs(InstructionsDocument(0));
    // The last paragraph is the scroll-bar note, whose bold part includes the space after "Note:".
    EXPECT_TRUE(choice.contains(u"To clear all answers, click the *Reset* button."_s));
    EXPECT_EQ(choice.last(), u"*Note: *You might need to use the scroll bar to view the entire text of the question."_s);
    const qsizetype select = choice.indexOf(u"You can use three methods to select an answer choice:"_s);
    ASSERT_GE(select, 0);
    // The three methods are level-0 items of list 1, and an empty paragraph ends the list.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(choice.at(select + i).startsWith(u"[1.0]"_s)) << choice.at(select + i).toStdString();
    EXPECT_EQ(choice.at(select + 4), QString());

    const QStringList place = paragraphs(InstructionsDocument(2));
    EXPECT_TRUE(place.contains(u"[1.0]Click the *Select and Place* button."_s));
    EXPECT_TRUE(place.contains(u"Additional notes:"_s));

    // Drop and connect: three numbered steps, the second with three sub-steps; the numbering
    // starts at the first step.
    const RVDocument connect = InstructionsDocument(7);
    QList<int> levels;
    bool firstStepResets = false;
    for (const RVItem &item : connect.items) {
        if (item.kind == RVItemKind::ListMarker && item.listNo() == RVBuiltIn::Instructions) {
            if (levels.isEmpty())
                firstStepResets = item.isReset() && item.startFrom() == 1;
            levels.append(item.level());
        }
    }
    // Steps are level 0 and sub-steps level 1: step one, step two with its three sub-steps, then
    // step three.
    EXPECT_EQ(levels, (QList<int>{0, 0, 1, 1, 1, 0}));
    EXPECT_TRUE(firstStepResets);
    // This paragraph is a marker of list 4, separate from the numbered steps.
    EXPECT_TRUE(paragraphs(connect).contains(u"[4.0]Select the objects."_s));
}

TEST(Instructions, FormShowsTheKindsTextInItsView)
{
    const TRVStyle styles = makeBuiltInStyleTable();
    TInstructionsForm form;
    EXPECT_EQ(form.windowTitle(), u"Instructions"_s);
    EXPECT_EQ(form.size(), QSize(484, 350));
    auto *view = form.findChild<QTextEdit *>(u"RVInstructions"_s);
    ASSERT_NE(view, nullptr);
    // Writing kind 4 fills the view with its text, and writing kind 6 leaves the view empty, so a
    // write replaces what was shown before.
    WriteInstructions(*view, styles, 4);
    EXPECT_TRUE(view->toPlainText().startsWith(u"Create a Tree\n"_s));
    WriteInstructions(*view, styles, 6);
    EXPECT_TRUE(view->toPlainText().isEmpty());

    RecordingMessageService service;
    ScopedMessageService scope(service);
    QString shown;
    // The handler stands in for the user: it reads the dialog's view and accepts, so
    // ShowInstructions returns without a real modal loop.
    service.setDialogHandler([&shown](QDialog &dialog) {
        shown = dialog.findChild<QTextEdit *>(u"RVInstructions"_s)->toPlainText();
        return int(QDialog::Accepted);
    });
    ShowInstructions(nullptr, styles, 8);
    EXPECT_TRUE(shown.startsWith(u"Fill in the Blank\n"_s));
}

TEST(Instructions, WindowOpensAtTheFirstLineWithoutACaret)
{
    // The long texts of the tree and list kinds are taller than the window: it must still open
    // on their heading, read-only and without a caret.
    const TRVStyle styles = makeBuiltInStyleTable();
    for (const quint8 kind : {quint8(4), quint8(5)}) {
        SCOPED_TRACE(kind);
        RecordingMessageService service;
        ScopedMessageService scope(service);
        bool wasShown = false;
        // The dialog is shown and focused before the checks, because scroll range and caret only
        // exist once it is laid out and exposed.
        service.setDialogHandler([&wasShown, kind](QDialog &dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            auto *view = dialog.findChild<QTextEdit *>(u"RVInstructions"_s);
            view->setFocus();
            QCoreApplication::processEvents();
            EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << "the text should need scrolling";
            EXPECT_EQ(view->verticalScrollBar()->value(), 0);
            EXPECT_EQ(view->textCursor().position(), 0);
            EXPECT_TRUE(view->isReadOnly());
            // Keyboard selection or editing would give the view a caret, so neither flag may be
            // set.
            EXPECT_FALSE(view->textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable))
                << "a caret would show";
            // One screenshot is saved per kind.
            saveScreenshot(u"instructions-kind%1"_s.arg(kind), [&dialog] { return dialog.grab(); });
            wasShown = true;
            return int(QDialog::Accepted);
        });
        ShowInstructions(nullptr, styles, kind);
        EXPECT_TRUE(wasShown);
    }
}

TEST(Instructions, ControlEndAndHomeReachTheEndsOfTheText)
{
    const TRVStyle styles = makeBuiltInStyleTable();
    TInstructionsForm form;
    WriteInstructions(*form.Instructions(), styles, 5);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTextEdit *view = form.Instructions();
    view->setFocus();
    QCoreApplication::processEvents();
    QScrollBar *bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the text should need scrolling";

    // Ctrl+End must scroll to the bottom, and Ctrl+Home back to the top.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    // The plain keys keep scrolling as before.
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(Instructions, IntroViewShowsTheTextFromItsTop)
{
    TRVStyle styles = makeBuiltInStyleTable();
    QWidget window;
    window.resize(480, 200);
    RichTextView view(styles, &window);
    view.resize(480, 200);
    window.show();
    view.verticalScrollBar()->setValue(0);
    WriteInstructions(view, styles, 7);
    // The view is scrolled to the bottom before kind 5 is written; the test shows that writing
    // puts both the scroll position and the cursor back at the start.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    WriteInstructions(view, styles, 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.textCursor().position(), 0);
}
