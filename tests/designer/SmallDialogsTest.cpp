/*
 * Tests the Designer's small dialogs and the logic behind them: the New Question buttons, the exam
 * and block lists behind Go To and Move To, the File Properties password choice, and the
 * main-window commands that open these dialogs. Pure logic such as ExamTargetLists and
 * PasswordChoice is checked directly against tables of cases. Dialog tests build a form over a
 * file made by one of the fixture helpers, click its buttons, and read the recorded messages and
 * the dialog result. Command tests run a whole main window and answer each modal dialog through
 * the message service's dialog handler. Each handler is set just before its action is triggered
 * and cleared just after, because its lambda captures locals by reference.
 */
#include "DesignerFixture.h"

#include <AddQuestionFormUnit.h>
#include <AnsiTextValidator.h>
#include <ApplicationTitle.h>
#include <ExamTargetLists.h>
#include <FilePropertiesFormUnit.h>
#include <GoToFormUnit.h>
#include <MainFormUnit.h>
#include <MoveToFormUnit.h>

#include <OXAMain.h>
#include <OXAReader.h>
#include <PasswordValidator.h>
#include <Screenshots.h>
#include <TypedInput.h>

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A standard file: exam A of four questions, exam B empty. A case-study file: exam A with a
// question set of two questions and a testlet of one, exam B without blocks.
class SmallDialogsTest : public ::testing::Test
{
protected:
    // Builds exam A with four questions and an empty exam B, through the same file commands the
    // menus use.
    void makeStandardFile()
    {
        file.NewFile(u"Exam1.oxa"_s, 0);
        TExam *a = file.Exams().GetExam(0);
        // Adding until the count reaches four, rather than adding four times, gives four questions
        // however many the new file starts with.
        while (a->Count() < 4)
            file.AddQuestion(a, 0);
        file.AddExam(0);
    }

    // Builds a case-study exam A whose blocks are a question set of two questions at index 0 and a
    // testlet of one question at index 1, then adds exam B with no blocks.
    void makeCaseStudyFile()
    {
        file.NewFile(u"Exam1.oxa"_s, 1);
        auto *a = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
        // The exam's first block is deleted first, so the two blocks added next are the only ones
        // and sit at the indices the Go To and Move To tests use.
        file.DeleteQuestionBlock(a->GetBlock(0));
        TQuestionSet *set = file.AddQuestionBlock(a, 0);
        file.AddQuestionToBlock(set, 0);
        file.AddQuestionToBlock(set, 0);
        TQuestionSet *testlet = file.AddQuestionBlock(a, 1);
        file.AddQuestionToBlock(testlet, 0);
        file.AddExam(1);
    }

    // The fixture owns the file, the recording messages and the host. It is declared before file,
    // so it is constructed before file binds to it.
    DesignerFixture fixture;
    TExamFile &file = fixture.file();
};

} // namespace

// Each row gives a button's caption and the kind byte and case-study flag the form reports while
// that button is checked. Kinds do not follow button order: button 4, Fill in the Blank, gives
// kind 8.
TEST(AddQuestionFormTest, EachButtonGivesItsKindAndCaseStudyFlag)
{
    TAddQuestionForm form(nullptr);
    const struct
    {
        QString caption;
        quint8 kind;
        bool withCaseStudy;
    } expected[] = {
        {u"Multiple Choice (Single Select)"_s, 0, false},
        {u"Multiple Choice (Multiple Select)"_s, 1, false},
        {u"Multiple Choice (Single Select) with Case Study"_s, 0, true},
        {u"Multiple Choice (Multiple Select) with Case Study"_s, 1, true},
        {u"Fill in the Blank"_s, 8, false},
        {u"Select and Place (Drag and Drop)"_s, 2, false},
        {u"Point and Shot"_s, 3, false},
        {u"Hot Area"_s, 9, false},
        {u"Create a Tree"_s, 4, false},
        {u"Build List and Reorder"_s, 5, false},
        {u"Drop and Connect"_s, 7, false},
    };
    EXPECT_EQ(form.windowTitle(), u"New Question"_s);
    // The first button starts checked, so OK on an untouched dialog gives kind 0 without a case
    // study.
    EXPECT_TRUE(form.Button(0)->isChecked());
    // Checks buttons 0 to 10, one row of the table each, and reads the result the form derives
    // from the checked button.
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        form.Button(i)->setChecked(true);
        EXPECT_EQ(form.Button(i)->text(), expected[i].caption);
        EXPECT_EQ(form.GetQuestionKind(), expected[i].kind);
        EXPECT_EQ(form.GetWithCaseStudy(), expected[i].withCaseStudy);
    }
}

// With the case-study flag false, no block captions are listed even for an exam that has blocks.
// An exam index of -1, meaning no exam chosen, also gives an empty list.
TEST_F(SmallDialogsTest, TargetListsNameExamsAndBlocksAndCheckTheMoveChoice)
{
    makeCaseStudyFile();
    const ExamTargetLists lists(file.Exams(), true);
    EXPECT_EQ(lists.ExamCaptions(), (QStringList{u"Exam A"_s, u"Exam B"_s}));
    EXPECT_EQ(lists.BlockCaptions(0), (QStringList{u"Question Set 1"_s, u"Testlet 2"_s}));
    EXPECT_TRUE(lists.BlockCaptions(1).isEmpty());
    EXPECT_TRUE(lists.BlockCaptions(-1).isEmpty());
    EXPECT_TRUE(ExamTargetLists(file.Exams(), false).BlockCaptions(0).isEmpty());

    // MoveProblem returns the message that blocks a move, or an empty string when the move may go
    // ahead. A case-study file that shows blocks needs both an exam and a block. Moving a block,
    // with showBlocks false, needs only the exam, so exam B with no blocks is accepted.
    const struct
    {
        bool caseStudy;
        bool showBlocks;
        int exam;
        int block;
        QString problem;
    } cases[] = {
        {false, true, -1, -1, u"Please select an exam."_s},
        {false, true, 0, -1, QString()},
        {true, true, 0, -1, u"Please select a testlet/questions set."_s},
        {true, true, 0, 1, QString()},
        {true, false, -1, -1, u"Please select an exam."_s},
        {true, false, 1, -1, QString()},
    };
    for (const auto &c : cases) {
        // Packs the three inputs into one trace number. Case study, blocks shown and exam 0 give
        // 110; the same with exam -1 gives 109.
        SCOPED_TRACE(c.caseStudy * 100 + c.showBlocks * 10 + c.exam);
        EXPECT_EQ(ExamTargetLists(file.Exams(), c.caseStudy).MoveProblem(c.exam, c.block, c.showBlocks), c.problem);
    }
}

// Go To in a standard file, where exam A holds four questions and exam B none. The number is
// trimmed and must be a whole number greater than 0, or left blank. A blank number with an exam
// chosen selects the exam itself, with question index -1. " 4" is the fourth question, at
// zero-based index 3. " 5" is past the end of exam A and is not found.
TEST_F(SmallDialogsTest, GoToChecksTheNumberAndTheChoice)
{
    makeStandardFile();
    using Box = ExamTargetLists::GoTo::Box;
    const struct
    {
        QString number;
        int exam;
        Box box;
        QString text;
        bool accepted;
        int question;
    } cases[] = {
        {u"0"_s, 0, Box::Warning, u"A question number must be an integer value greater than 0."_s, false, -1},
        {u"-3"_s, 0, Box::Warning, u"A question number must be an integer value greater than 0."_s, false, -1},
        {u"abc"_s, 0, Box::Warning, u"A question number must be an integer value greater than 0."_s, false, -1},
        {u"  "_s, -1, Box::Information, u"Please select an exam."_s, false, -1},
        {u"2"_s, -1, Box::Information, u"Please select an exam."_s, false, -1},
        {u" 5 "_s, 0, Box::Information, u"The question was not found."_s, false, -1},
        {u"1"_s, 1, Box::Information, u"The question was not found."_s, false, -1},
        {u" 4"_s, 0, Box::None, QString(), true, 3},
        {u""_s, 1, Box::None, QString(), true, -1},
    };
    const ExamTargetLists lists(file.Exams(), false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        const ExamTargetLists::GoTo outcome = lists.GoToOutcome(c.number, c.exam, -1);
        EXPECT_EQ(outcome.box, c.box);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_EQ(outcome.questionIndex, c.question);
        // The number field gets the focus exactly when the number itself is wrong (a Warning), and
        // its text is selected exactly when the question is not found, ready to be typed over.
        EXPECT_EQ(outcome.focusNumber, c.box == Box::Warning);
        EXPECT_EQ(outcome.selectNumber, c.text == u"The question was not found."_s);
    }
}

// In a case-study file a number counts within a block, so Go To needs a block first. "2" is past
// the end of the one-question testlet but is the second question of the set, at index 1. A blank
// number with block 1 chosen selects the block itself.
TEST_F(SmallDialogsTest, GoToInACaseStudyFileNeedsABlockForANumber)
{
    makeCaseStudyFile();
    const ExamTargetLists lists(file.Exams(), true);
    EXPECT_EQ(lists.GoToOutcome(u"1"_s, 0, -1).text, u"Please select a testlet/questions set."_s);
    EXPECT_EQ(lists.GoToOutcome(u"2"_s, 0, 1).text, u"The question was not found."_s);
    const ExamTargetLists::GoTo question = lists.GoToOutcome(u"2"_s, 0, 0);
    EXPECT_TRUE(question.accepted);
    EXPECT_EQ(question.blockIndex, 0);
    EXPECT_EQ(question.questionIndex, 1);
    const ExamTargetLists::GoTo block = lists.GoToOutcome(QString(), 0, 1);
    EXPECT_TRUE(block.accepted);
    EXPECT_EQ(block.blockIndex, 1);
    EXPECT_EQ(block.questionIndex, -1);
}

// Without case studies the block combo and its label are disabled. A missing question shows its
// message and leaves the dialog open, with the trimmed number selected for retyping.
TEST_F(SmallDialogsTest, GoToDialogKeepsOpenOnAMissingQuestionAndTrimsTheNumber)
{
    makeStandardFile();
    TGoToForm form(file.Exams(), false, nullptr);
    EXPECT_FALSE(form.findChild<QComboBox *>(u"cmbSet"_s)->isEnabled());
    EXPECT_FALSE(form.findChild<QLabel *>(u"lblSet"_s)->isEnabled());
    form.SetExamIndex(0);
    form.NumberEdit()->setText(u" 5 "_s);
    form.GoButton()->click();
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"The question was not found."_s});
    EXPECT_EQ(form.NumberEdit()->text(), u"5"_s);
    EXPECT_EQ(form.NumberEdit()->selectedText(), u"5"_s);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    form.NumberEdit()->setText(u"3"_s);
    form.GoButton()->click();
    // Accepting stores the outcome in the public fields: exam 0, no block (-1), and question "3"
    // at index 2.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ExamIndex, 0);
    EXPECT_EQ(form.QuestionSetIndex, -1);
    EXPECT_EQ(form.QuestionIndex, 2);
}

// A question's Move To lists the blocks of the chosen exam. A case-study exam A shows two blocks
// with the first one preselected.
TEST_F(SmallDialogsTest, MoveToListsBlocksOnlyWhenAQuestionMoves)
{
    makeCaseStudyFile();
    TMoveToForm questionForm(file.Exams(), true, nullptr);
    questionForm.SetExamIndex(0);
    auto *blocks = questionForm.findChild<QComboBox *>(u"cmbSet"_s);
    EXPECT_EQ(blocks->count(), 2);
    EXPECT_EQ(blocks->currentIndex(), 0);
    questionForm.show();
    EXPECT_TRUE(blocks->isEnabled());
    // Choosing exam B (no blocks) empties the list: Move then asks for a block.
    auto *exams = questionForm.findChild<QComboBox *>(u"cmbExam"_s);
    exams->setFocus();
    // Moves the exam combo by key, as a user would, so the block list refreshes for exam B, which
    // has no blocks.
    QTest::keyClick(exams, Qt::Key_Down);
    EXPECT_EQ(questionForm.GetExamIndex(), 1);
    EXPECT_EQ(blocks->count(), 0);
    questionForm.MoveButton()->click();
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"Please select a testlet/questions set."_s});
    EXPECT_TRUE(questionForm.isVisible());

    // With ShowBlocks false, a block is being moved, so the block combo and label are disabled. OK
    // calls Accepts exactly once, with the exam index and -1 for the block.
    TMoveToForm blockForm(file.Exams(), true, nullptr);
    blockForm.ShowBlocks = false;
    blockForm.SetExamIndex(1);
    blockForm.show();
    EXPECT_FALSE(blockForm.findChild<QComboBox *>(u"cmbSet"_s)->isEnabled());
    EXPECT_FALSE(blockForm.findChild<QLabel *>(u"lblSet"_s)->isEnabled());
    int asked = 0;
    blockForm.Accepts = [&asked](int exam, int block) {
        ++asked;
        EXPECT_EQ(exam, 1);
        EXPECT_EQ(block, -1);
        return true;
    };
    blockForm.MoveButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(blockForm.result(), QDialog::Accepted);
}

// Exam B is filled to the 999-question limit. The move command leaves its target check in
// host.lastMoveCheck, so the test can call that check directly and then give it to a form.
TEST_F(SmallDialogsTest, MoveIntoAFullTargetIsRefusedByTheMovesOwnCheck)
{
    makeStandardFile();
    TExam *a = file.Exams().GetExam(0);
    TExam *b = file.Exams().GetExam(1);
    while (b->Count() < 999)
        file.AddQuestion(b, 0);
    file.SelectNode(a->GetQuestion(0)->Node());
    fixture.host.moveAnswer = std::nullopt;
    file.MoveToCommand();
    ASSERT_TRUE(fixture.host.lastMoveCheck);
    // Clearing the messages here keeps only the messages the check raises below.
    fixture.messages.clear();
    // The item's own exam is never full; the full one is refused with the New command's warning.
    EXPECT_TRUE(fixture.host.lastMoveCheck(MoveTarget{a, nullptr}));
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
    EXPECT_FALSE(fixture.host.lastMoveCheck(MoveTarget{b, nullptr}));
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"A maximum of 999 questions per exam is permitted."_s});

    // The dialog keeps open on that refusal.
    TMoveToForm form(file.Exams(), false, nullptr);
    // Accepts wraps the command's check, so a refused target leaves the dialog open and Rejected,
    // and picking exam 0 then accepts it.
    form.Accepts = [this](int exam, int) { return fixture.host.lastMoveCheck(MoveTarget{file.Exams().GetExam(exam)}); };
    form.SetExamIndex(1);
    form.show();
    form.MoveButton()->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    form.SetExamIndex(0);
    form.MoveButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Each row gives a checkbox state, whether the boxes were edited, the two typed texts and the
// stored password. Untouched boxes keep the stored password even when their filler texts differ
// ("11" and "22"). An unchecked box forgets the password whatever was typed. The comparison is
// case-sensitive, and an empty result is refused even when nothing was typed.
TEST(FilePropertiesPasswordTest, TheChoiceGivesTheDocumentsPassword)
{
    using Verdict = PasswordChoice::Verdict;
    const struct
    {
        const char *name;
        PasswordChoice choice;
        Verdict verdict;
        QString result;
    } cases[] = {
        {"unchecked forgets", {false, true, u"x"_s, u"y"_s, u"old"_s}, Verdict::Accept, QString()},
        {"untouched keeps", {true, false, u"11"_s, u"22"_s, u"old"_s}, Verdict::Accept, u"old"_s},
        {"typed twice", {true, true, u"Secret"_s, u"Secret"_s, u"old"_s}, Verdict::Accept, u"Secret"_s},
        {"case differs", {true, true, u"Secret"_s, u"secret"_s, QString()}, Verdict::Mismatch, QString()},
        {"typed empty", {true, true, QString(), QString(), u"old"_s}, Verdict::Empty, QString()},
        {"checked, nothing typed", {true, false, QString(), QString(), QString()}, Verdict::Empty, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.choice.Check(), c.verdict);
        // Result is compared only for accepted choices. For refused ones the dialog does not take
        // a password.
        if (c.verdict == Verdict::Accept) {
            EXPECT_EQ(c.choice.Result(), c.result);
        }
    }
}

// SetStoredPassword fills the boxes with twenty 1s and twenty 2s rather than the stored password,
// hides them with password echo, and allows at most 30 typed characters.
TEST(FilePropertiesFormTest, DifferentPasswordsEmptyBothAndKeepThePasswordPage)
{
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    TFilePropertiesForm form(nullptr);
    form.SetStoredPassword(true, u"old"_s);
    EXPECT_EQ(form.txtPassword->text(), QString(20, u'1'));
    EXPECT_EQ(form.txtConfirmPassword->text(), QString(20, u'2'));
    EXPECT_EQ(form.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(AnsiTextValidator::TypingLimitOf(form.txtPassword), 30);
    form.show();
    form.pcMain->setCurrentIndex(0);
    form.txtPassword->clear();
    QTest::keyClicks(form.txtPassword, u"abc"_s);
    form.txtConfirmPassword->clear();
    QTest::keyClicks(form.txtConfirmPassword, u"abd"_s);
    // Different passwords raise the mismatch message and keep the dialog open on page 2, the
    // password page, with both boxes emptied so the user types both again.
    form.accept();
    EXPECT_EQ(messages.texts(),
              QStringList{u"Passwords you typed do not match. Type the new password in both text boxes."_s});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pcMain->currentIndex(), 2);
    EXPECT_TRUE(form.txtPassword->text().isEmpty());
    EXPECT_TRUE(form.txtConfirmPassword->text().isEmpty());

    // Unchecking disables the edits and lets OK through.
    form.chkUsePassword->setChecked(false);
    EXPECT_FALSE(form.txtPassword->isEnabled());
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A long title or path showed only its tail: filled texts left the caret at their end.
TEST(FilePropertiesFormTest, GeneralFieldsShowTheStartOfLongTexts)
{
    // Both fields must show the start of a long text: the caret at position 0, and the field wide
    // enough to draw the first two words.
    TFilePropertiesForm form(nullptr);
    const QString title = u"Networking Basics (sample) for the second year of the course"_s;
    const QString path = u"/home/author/exams/networking/second-year/Networking Basics.oxa"_s;
    form.txtTitle->setText(title);
    form.txtFileName->setText(path);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QLineEdit *field : {form.txtTitle, form.txtFileName}) {
        EXPECT_EQ(field->cursorPosition(), 0) << field->objectName().toStdString();
        // The first word is drawn: the field is at least as wide as it.
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(u"Networking Basics"_s));
    }
}

namespace {

class FilePropertiesCommandTest : public ::testing::Test
{
protected:
    FilePropertiesCommandTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

    // Runs File Properties, letting edit change the dialog before OK.
    void runProperties(TAppMainForm &window, const std::function<void(TFilePropertiesForm &)> &edit)
    {
        messages.setDialogHandler([&edit](QDialog &dialog) {
            auto &form = static_cast<TFilePropertiesForm &>(dialog);
            dialog.show();
            edit(form);
            form.accept();
            return form.result();
        });
        QCoreApplication::processEvents();
        window.action(u"acFileProperties"_s)->trigger();
        messages.setDialogHandler({});
    }

    // Opens the saved file itself and reports only the HasPassword flag in its properties. The
    // reader reads the header first, then the properties.
    static bool storedHasPassword(const QString &path)
    {
        // The Designer holds its file locked: read a copy.
        QFile stored(path);
        EXPECT_TRUE(stored.open(QIODevice::ReadOnly));
        QBuffer copy;
        copy.setData(stored.readAll());
        copy.open(QIODevice::ReadOnly);
        const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromStream(copy);
        reader->ReadHeader();
        return reader->readProperties().HasPassword;
    }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
};

} // namespace

// One saved file goes through the password steps in order: set, kept, asked for on reopening, then
// removed. Each step is saved and checked where that can be seen: in the file or in the open
// document.
TEST_F(FilePropertiesCommandTest, SettingKeepingAndRemovingAPasswordReachTheFile)
{
    TAppMainForm window({});
    window.show();
    TExamFile &file = window.ExamFile();
    window.action(u"acFileNewStandard"_s)->trigger();
    const QString path = home.path() + u"/Protected.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(path));

    // The general page shows the document.
    runProperties(window, [&](TFilePropertiesForm &form) {
        EXPECT_EQ(form.windowTitle(), u"Properties: Protected"_s);
        EXPECT_EQ(form.txtFileName->text(), path);
        EXPECT_EQ(form.txtExamType->text(), u"Standard Exam"_s);
        EXPECT_FALSE(form.txtCreated->text().isEmpty());
        EXPECT_GT(form.lvStatistics->topLevelItemCount(), 0);
        EXPECT_FALSE(form.chkUsePassword->isChecked());
        // Checked without typing: refused, the dialog stays.
        form.chkUsePassword->setChecked(true);
        form.accept();
        EXPECT_TRUE(form.isVisible());
        // The refused OK leaves the dialog open, so typing both boxes here lets the handler's own
        // OK succeed.
        QTest::keyClicks(form.txtPassword, u"Secret"_s);
        QTest::keyClicks(form.txtConfirmPassword, u"Secret"_s);
    });
    EXPECT_EQ(messages.texts(), QStringList{u"You must type password before continuing."_s});
    EXPECT_TRUE(file.HasPassword());
    EXPECT_EQ(file.Password(), u"Secret"_s);
    // Setting a password marks the document changed, so SaveCommand writes it back to the path it
    // was first saved to.
    EXPECT_TRUE(file.Modified());
    ASSERT_TRUE(file.SaveCommand());
    EXPECT_TRUE(storedHasPassword(path));

    // Untouched boxes keep the password.
    runProperties(window, [](TFilePropertiesForm &form) { EXPECT_TRUE(form.chkUsePassword->isChecked()); });
    EXPECT_EQ(file.Password(), u"Secret"_s);
    ASSERT_TRUE(file.SaveCommand());

    // Reopening asks for it.
    file.CloseCommand();
    int prompts = 0;
    // Answers the password prompt with the right password. The count shows that reopening asks
    // exactly once.
    messages.setDialogHandler([&prompts](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"EnterPasswordForm"_s);
        ++prompts;
        dialog.findChild<QLineEdit *>(u"txtPassword"_s)->setText(u"Secret"_s);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    file.OpenFileWithPrompt(path);
    messages.setDialogHandler({});
    EXPECT_EQ(prompts, 1);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Password(), u"Secret"_s);

    // Removing it.
    runProperties(window, [](TFilePropertiesForm &form) { form.chkUsePassword->setChecked(false); });
    EXPECT_FALSE(file.HasPassword());
    ASSERT_TRUE(file.SaveCommand());
    EXPECT_FALSE(storedHasPassword(path));
    file.CloseCommand();
}

// The keys that set a password open the file: both password fields and the prompt refuse, in
// sight, what the file cannot store, so the same keystrokes give the same password. A file
// made elsewhere with every character the code page holds opens with them too.
TEST_F(FilePropertiesCommandTest, TheKeysThatSetAPasswordOpenTheFile)
{
    TAppMainForm window({});
    window.show();
    TExamFile &file = window.ExamFile();
    window.action(u"acFileNewStandard"_s)->trigger();
    const QString path = home.path() + u"/Locked.oxa"_s;
    // Typing "Café Жизнь" drops each of the five Cyrillic keys on its own and keeps "Café " with
    // its space. The notice left after typing names the last refused key, "ь".
    const QString keys = u"Café Жизнь"_s;
    QStringList notices;
    runProperties(window, [&](TFilePropertiesForm &form) {
        form.pcMain->setCurrentIndex(2);
        form.chkUsePassword->setChecked(true);
        // Each box records two notices, one after typing and one after the refused paste, so the
        // list holds the pair of expected notices twice.
        for (QLineEdit *edit : {form.txtPassword, form.txtConfirmPassword}) {
            edit->setFocus();
            typeText(edit, keys);
            const auto *validator = qobject_cast<const PasswordValidator *>(edit->validator());
            ASSERT_NE(validator, nullptr);
            notices.append(validator->Notice());
            pasteText(edit, u"日本"_s);
            notices.append(validator->Notice());
        }
        // Captures the dialog while the refusal notices are shown.
        saveScreenshot(u"password-refused"_s, [&form] { return form.grab(); });
    });
    // A key is refused alone; a paste is refused whole, naming its first character the file cannot store.
    const QStringList fieldNotices{u"A password cannot hold the character \"ь\": it was not added."_s,
                                   u"A password cannot hold the character \"日\": none of the text that holds it was added."_s};
    EXPECT_EQ(notices, fieldNotices + fieldNotices);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(file.Password(), u"Café "_s);
    ASSERT_TRUE(file.SaveToFile(path)) << messages.texts().join(u" | "_s).toStdString();
    file.CloseCommand();

    // Types into the prompt's field key by key and clicks OK, so the prompt's validator drops the
    // same keys the password boxes dropped.
    auto openTyping = [&](const QString &typed) {
        messages.setDialogHandler([&typed](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), u"EnterPasswordForm"_s);
            dialog.show();
            auto *edit = dialog.findChild<QLineEdit *>(u"txtPassword"_s);
            edit->setFocus();
            typeText(edit, typed);
            QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
            return dialog.result();
        });
        file.OpenFileWithPrompt(path);
        messages.setDialogHandler({});
    };
    // Typing the full "Café Жизнь" at the prompt gives "Café " again, which matches the stored
    // password, so the file opens without a message.
    openTyping(keys);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Password(), u"Café "_s);

    // The code page's own characters beyond ASCII, set where the dialog cannot type them.
    const QString wide = u"Ÿ€ß ÿ"_s;
    // SetPassword stores the characters without going through the dialog's boxes. The save and
    // reopen must keep every one of them, and typing them at the prompt must match.
    file.SetPassword(true, wide);
    ASSERT_TRUE(file.SaveToFile(path));
    file.CloseCommand();
    openTyping(wide);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Password(), wide);
    file.CloseCommand();
}

// In a new case-study file, the test adds a set with two questions and expects it at block index
// 1, with the file node selected at the start.
TEST_F(FilePropertiesCommandTest, GoToSelectsTheNodeOfTheResult)
{
    TAppMainForm window({});
    window.show();
    TExamFile &file = window.ExamFile();
    window.action(u"acFileNewCaseStudy"_s)->trigger();
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    TQuestionSet *set = file.AddQuestionBlock(exam, 0);
    file.AddQuestionToBlock(set, 0);
    file.AddQuestionToBlock(set, 0);
    file.SelectNode(file.RootNode());

    // Opens Go To through its action with a handler that fills the form and presses Go. The form's
    // result is returned as the dialog's outcome.
    auto goTo = [&](const std::function<void(TGoToForm &)> &fill) {
        messages.setDialogHandler([&fill](QDialog &dialog) {
            auto &form = static_cast<TGoToForm &>(dialog);
            dialog.show();
            fill(form);
            form.GoButton()->click();
            return form.result();
        });
        QCoreApplication::processEvents();
        window.action(u"acGoToItemNumber"_s)->trigger();
        messages.setDialogHandler({});
    };
    // From the file node the first exam and its first block are preset; an empty number
    // selects the chosen block.
    goTo([](TGoToForm &form) {
        EXPECT_EQ(form.GetExamIndex(), 0);
        EXPECT_EQ(form.GetQuestionSetIndex(), 0);
        form.SetQuestionSetIndex(1);
    });
    // An accepted Go To with no number selects the chosen block's node in the tree.
    EXPECT_EQ(file.GetSelectedNode(), set->Node());
    // From a block node: a number picks its question.
    goTo([](TGoToForm &form) {
        EXPECT_EQ(form.GetQuestionSetIndex(), 1);
        form.NumberEdit()->setText(u"2"_s);
    });
    EXPECT_EQ(file.GetSelectedNode(), set->GetQuestion(1)->Node());
    // The file has unsaved changes, so the queued No answers the message box that CloseCommand
    // raises.
    messages.queueAnswer(IDNO);
    file.CloseCommand();
}

// Opens each dialog on the case-study file and saves a picture of it, then checks the state the
// picture is meant to show.
TEST_F(SmallDialogsTest, Gallery)
{
    // Each picture shows one dialog as it opens; the checks hold what the picture is there to show.
    makeCaseStudyFile();
    TAddQuestionForm add(nullptr);
    add.show();
    saveScreenshot(u"designer-dialog-new-question"_s, [&] { return add.grab(); });
    EXPECT_EQ(add.windowTitle(), u"New Question"_s);
    EXPECT_TRUE(add.Button(0)->isVisible());
    EXPECT_TRUE(add.Button(0)->isChecked());

    TMoveToForm move(file.Exams(), true, nullptr);
    move.SetExamIndex(0);
    move.show();
    saveScreenshot(u"designer-dialog-move-to"_s, [&] { return move.grab(); });
    EXPECT_EQ(move.windowTitle(), u"Move To"_s);
    EXPECT_EQ(move.GetExamIndex(), 0);

    TGoToForm go(file.Exams(), true, nullptr);
    go.SetExamIndex(0);
    go.NumberEdit()->setText(u"2"_s);
    go.show();
    saveScreenshot(u"designer-dialog-go-to"_s, [&] { return go.grab(); });
    EXPECT_EQ(go.windowTitle(), u"Go To"_s);
    EXPECT_TRUE(go.NumberEdit()->isVisible());
    EXPECT_EQ(go.NumberEdit()->text(), u"2"_s);

    TFilePropertiesForm properties(nullptr);
    // Fills the statistics list from the file and stores a password, so the statistics and
    // password pages are not empty when captured.
    file.FillStatistics(*properties.lvStatistics);
    properties.SetStoredPassword(true, u"secret"_s);
    properties.show();
    saveScreenshot(u"designer-dialog-properties-general"_s, [&] { return properties.grab(); });
    EXPECT_TRUE(properties.txtFileName->isVisible());
    properties.pcMain->setCurrentIndex(1);
    saveScreenshot(u"designer-dialog-properties-statistics"_s, [&] { return properties.grab(); });
    EXPECT_TRUE(properties.lvStatistics->isVisible());
    EXPECT_GT(properties.lvStatistics->topLevelItemCount(), 0);
    properties.pcMain->setCurrentIndex(2);
    saveScreenshot(u"designer-dialog-properties-password"_s, [&] { return properties.grab(); });
    EXPECT_TRUE(properties.chkUsePassword->isVisible());
    EXPECT_TRUE(properties.chkUsePassword->isChecked());
    EXPECT_TRUE(properties.txtPassword->isEnabled());
}
