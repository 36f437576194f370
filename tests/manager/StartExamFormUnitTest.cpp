/*
 * Drives a TStartExamForm as a user would, through typed keys, clicks, focus moves and OK, and
 * checks what the dialog shows, which messages it raises and the options it returns. A fixture
 * builds the dialog from a manager options object and installs a recording message service for the
 * test's lifetime. Each test fills the dialog with exams, sections, a time limit and a question
 * count, then shows and activates it and reads back Options() after accept(). Widgets are reached
 * by object name, and focus is read through hasFocus and QApplication::focusWidget. The last tests
 * feed text into the name and number boxes by several ways in, and fill the form from a reader
 * over an in-memory file.
 */
#include <NumberBox.h>
#include <StartExamFormUnit.h>
#include <UpDown.h>

#include "../core/ReaderFixtures.h"

#include <AnsiTextValidator.h>
#include <MessageService.h>
#include <TypedInput.h>
#include <OXAReader.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ReaderFixtures;

namespace {

// A shown, active Exam Mode dialog of a standard file whose boxes are answered by a recorder.
class StartExamFormTest : public ::testing::Test
{
protected:
    // Every dialog built later starts from this stored name. Tests that need another name or flag
    // change options before calling standardForm, which hands options to the dialog's constructor.
    void SetUp() override { options.LastCandidateName = u"Jo Last"_s; }

    // Builds a standard-kind dialog (kind 0) with two exams, indices 0 and 2, and three section
    // rows, the last, "(none)", marked as the no-section row. total is the count box's starting
    // value and its maximum: with 40 the range message reads 1 to 40.
    TStartExamForm &standardForm(int total = 40, int timeLimit = 120)
    {
        // Any earlier dialog is destroyed here, which lets NameIsRememberedOnlyInTheExamMode build
        // a fresh dialog for each mode in its loop.
        form = std::make_unique<TStartExamForm>(options, nullptr);
        form->SetExamKind(0);
        form->SetTimeLimit(timeLimit);
        form->SetQuestionCount(total);
        form->AddExam(0, timeLimit);
        form->AddExam(2, timeLimit);
        form->AddSection(u"Routing"_s);
        form->AddSection(u"Switching"_s);
        form->AddSection(u"(none)"_s);
        form->SetHasNoneRow(true);
        return *form;
    }

    void show()
    {
        form->show();
        // Keyboard focus is given only within the active window, so without this the focus checks
        // would fail.
        QApplication::setActiveWindow(form.get());
    }

    template <typename T>
    T *child(const QString &name) const
    {
        // A missing or mistyped name is reported as a non-fatal failure carrying the name. The
        // null pointer is still returned, so that failure message is the one to read.
        T *widget = form->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Types into the edit as the user does, then moves the focus to the candidate name.
    void typeAndLeave(const QString &editName, const QString &text)
    {
        auto *edit = child<QLineEdit>(editName);
        edit->setFocus();
        // Selecting all first makes the typed text replace the box's number rather than being
        // inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Moving focus away is what runs the box's exit check: on a bad value it shows the range
        // message and hands focus back. processEvents lets any posted events run before the test
        // looks.
        child<QLineEdit>(u"txtCandidateName"_s)->setFocus();
        QCoreApplication::processEvents();
    }

    TManagerOptions options;
    // Collects every message and question the dialog raises, as texts and requests, in place of
    // showing a box.
    RecordingMessageService service;
    // Declared after service, so it is built after service and destroyed before it.
    ScopedMessageService scope{service};
    // Declared last, so the dialog is destroyed first, while the scope and service it may call
    // into still exist.
    std::unique_ptr<TStartExamForm> form;
};

} // namespace

TEST_F(StartExamFormTest, TimeLimitBelowRangeIsRefusedOnExitAndOnOk)
{
    standardForm();
    show();
    // 3 is below the range of 5 to 1200. The up-down keeps its starting 120 because an
    // out-of-range text does not move it.
    typeAndLeave(u"txtTimeLimit"_s, u"3"_s);
    EXPECT_EQ(service.texts(), QStringList{u"Please enter an integer value from 5 to 1200."_s});
    EXPECT_TRUE(child<QLineEdit>(u"txtTimeLimit"_s)->hasFocus());
    EXPECT_EQ(child<UpDown>(u"udTimeLimit"_s)->Position(), 120);

    // OK with the bad text still in the box refuses to close and leaves the text as typed, not
    // reset to the up-down's position.
    form->accept();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLineEdit>(u"txtTimeLimit"_s)->text(), u"3"_s);

    // Leading zeros go when the box is left: "0090" is read as 90 and shown as "90".
    typeAndLeave(u"txtTimeLimit"_s, u"0090"_s);
    EXPECT_EQ(child<QLineEdit>(u"txtTimeLimit"_s)->text(), u"90"_s);
    // Drops the earlier message so that the next check sees only what OK raises.
    service.clear();
    form->accept();
    EXPECT_TRUE(service.texts().isEmpty());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Options().TimeLimit, 90);
    EXPECT_TRUE(form->Options().TimerOn);
}

TEST_F(StartExamFormTest, TabAndShiftTabLeaveTheNumberBoxes)
{
    standardForm();
    show();
    auto *timeLimit = child<QLineEdit>(u"txtTimeLimit"_s);
    // The same refusal applies whichever way Tab would move focus: the box keeps focus and its
    // text "3".
    for (const auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        service.clear();
        timeLimit->setFocus();
        timeLimit->selectAll();
        QTest::keyClicks(timeLimit, u"3"_s);
        QTest::keyClick(timeLimit, Qt::Key_Tab, modifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(service.texts(), QStringList{u"Please enter an integer value from 5 to 1200."_s}) << int(modifier);
        EXPECT_TRUE(timeLimit->hasFocus());
        EXPECT_EQ(timeLimit->text(), u"3"_s);
    }

    // With a valid value the Tab goes through, and the up-down takes the typed 45.
    service.clear();
    timeLimit->selectAll();
    QTest::keyClicks(timeLimit, u"45"_s);
    QTest::keyClick(timeLimit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(service.texts().isEmpty());
    EXPECT_FALSE(timeLimit->hasFocus());
    EXPECT_EQ(child<UpDown>(u"udTimeLimit"_s)->Position(), 45);
}

TEST_F(StartExamFormTest, UpDownsStandAtTheHeightOfTheirEdits)
{
    standardForm();
    show();
    // Each number box pairs an edit with an UpDown. Each pair must share height and top, compared
    // in form coordinates through mapTo.
    for (const auto &[edit, upDown] : {std::pair{u"txtTimeLimit"_s, u"udTimeLimit"_s},
                                       std::pair{u"txtQuestionCount"_s, u"udQuestionCount"_s}}) {
        const QWidget *box = child<QLineEdit>(edit);
        const QWidget *arrows = child<UpDown>(upDown);
        EXPECT_EQ(arrows->height(), box->height()) << upDown.toStdString();
        EXPECT_EQ(arrows->mapTo(form.get(), QPoint()).y(), box->mapTo(form.get(), QPoint()).y());
    }
}

TEST_F(StartExamFormTest, TabWalksTheDialogFromTopToBottom)
{
    standardForm();
    show();
    auto *name = child<QLineEdit>(u"txtCandidateName"_s);
    name->setFocus();
    // From the name box, the next stop is the first mode radio button.
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QRadioButton>(u"optSelectedExam"_s));
    auto *timeLimit = child<QLineEdit>(u"txtTimeLimit"_s);
    // Starting again from the time limit box skips the widgets in between. This Tab passes through
    // the box's exit check, so processEvents runs before focus is read.
    timeLimit->setFocus();
    QTest::keyClick(timeLimit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(u"cmdOK"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(u"cmdCancel"_s));
    // The order wraps: Tab from Cancel returns to the candidate name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), name);
}

TEST_F(StartExamFormTest, OkInTheExamModeChecksBothBoxesBeforeRefusing)
{
    standardForm(40);
    show();
    // A count typed in the count mode and left invalid, then the exam mode chosen.
    child<QRadioButton>(u"optQuestionsCount"_s)->click();
    auto *count = child<QLineEdit>(u"txtQuestionCount"_s);
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, u"999"_s);
    // Choosing the exam mode disables the count box while it still holds the out-of-range 999.
    child<QRadioButton>(u"optSelectedExam"_s)->click();
    ASSERT_FALSE(count->isEnabled());
    child<QLineEdit>(u"txtTimeLimit"_s)->setText(u"3"_s);
    service.clear();

    // OK finds the bad time limit and also checks the disabled count box. The recorder holds a
    // single entry, the time limit's message.
    form->accept();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(service.texts(), QStringList{u"Please enter an integer value from 5 to 1200."_s});
    // The disabled count box was corrected in the same check, not only at the next OK.
    EXPECT_EQ(count->text(), QString::number(child<UpDown>(u"udQuestionCount"_s)->Position()));
}

TEST_F(StartExamFormTest, QuestionCountStartsAtTheTotalAndRefusesMore)
{
    standardForm(40);
    show();
    EXPECT_EQ(child<QLineEdit>(u"txtQuestionCount"_s)->text(), u"40"_s);
    EXPECT_FALSE(child<QLineEdit>(u"txtQuestionCount"_s)->isEnabled());
    child<QRadioButton>(u"optQuestionsCount"_s)->click();
    ASSERT_TRUE(child<QLineEdit>(u"txtQuestionCount"_s)->isEnabled());

    // With a total of 40, 41 is one past the top of the count range.
    typeAndLeave(u"txtQuestionCount"_s, u"41"_s);
    EXPECT_EQ(service.texts(), QStringList{u"Please enter an integer value from 1 to 40."_s});
    // OK after a refused exit still refuses while the box holds 41.
    form->accept();
    EXPECT_TRUE(form->isVisible());

    // Escape shows the count's own position again: typing "999" moved it only while the text
    // was the valid "9".
    auto *count = child<QLineEdit>(u"txtQuestionCount"_s);
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, u"999"_s);
    EXPECT_EQ(child<UpDown>(u"udQuestionCount"_s)->Position(), 9);
    QTest::keyClick(count, Qt::Key_Escape);
    EXPECT_EQ(count->text(), u"9"_s);
    EXPECT_EQ(count->selectedText(), u"9"_s);
    EXPECT_TRUE(form->isVisible());

    // Only digits reach the edit.
    count->selectAll();
    // The validator drops the letter and the sign, so "1x2-" leaves "12", a valid count that also
    // moves the up-down.
    QTest::keyClicks(count, u"1x2-"_s);
    EXPECT_EQ(count->text(), u"12"_s);
    EXPECT_EQ(child<UpDown>(u"udQuestionCount"_s)->Position(), 12);
    service.clear();
    form->accept();
    EXPECT_TRUE(service.texts().isEmpty());
    // Mode 2 goes with optQuestionsCount, mode 1 with the sections choice and mode 0 with the exam
    // choice.
    EXPECT_EQ(form->Options().Mode, 2);
    EXPECT_EQ(form->Options().QuestionCount, 12);
}

TEST_F(StartExamFormTest, UpDownStaysInsideTheValidRange)
{
    // A limit of 5 sits at the bottom of the valid range, so a step down tests the lower edge.
    standardForm(40, 5);
    show();
    auto *limit = child<UpDown>(u"udTimeLimit"_s);
    limit->Step(-1);   // 4 is the up-down's minimum, not a valid value
    EXPECT_EQ(limit->Position(), 5);
    EXPECT_EQ(child<QLineEdit>(u"txtTimeLimit"_s)->text(), u"5"_s);
    limit->Step(1);
    EXPECT_EQ(limit->Position(), 6);
    EXPECT_EQ(child<QLineEdit>(u"txtTimeLimit"_s)->text(), u"6"_s);
    // Stepping keeps focus in the edit and raises no message, unlike leaving it with a bad value.
    EXPECT_TRUE(child<QLineEdit>(u"txtTimeLimit"_s)->hasFocus());
    EXPECT_TRUE(service.texts().isEmpty());
}

TEST_F(StartExamFormTest, SectionsModeChecksRowsAndAsksTheExamWindow)
{
    standardForm();
    QList<bool> asked;
    bool askedNone = false;
    bool answer = true;
    // Records the section flags and the no-section flag the dialog passes, and returns answer,
    // which the test flips to reach both outcomes.
    form->SetSelectedSectionsHaveQuestions([&](const QList<bool> &sections, bool includeNoSection) {
        asked = sections;
        askedNone = includeNoSection;
        return answer;
    });
    show();
    child<QRadioButton>(u"optSelectedSections"_s)->click();
    EXPECT_FALSE(child<QComboBox>(u"cmbSelectedExam"_s)->isEnabled());
    EXPECT_TRUE(child<QListWidget>(u"lvSectionList"_s)->isEnabled());

    // With no row checked, OK refuses with a plain message and stays open.
    form->accept();
    EXPECT_EQ(service.texts(), QStringList{u"Please select at least one section."_s});
    EXPECT_TRUE(form->isVisible());

    auto *list = child<QListWidget>(u"lvSectionList"_s);
    // Row 2 is the row marked by SetHasNoneRow. It goes to includeNoSection, and the flag list
    // holds only the two named sections, both false here.
    list->item(2)->setCheckState(Qt::Checked);   // only "(none)"
    answer = false;
    service.clear();
    form->accept();
    // A false answer is raised as a request with its own caption, not as a plain text, and the
    // dialog stays open.
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests().first().text, u"The selected sections contain no questions."_s);
    EXPECT_EQ(service.requests().first().caption, u"Exam Mode"_s);
    EXPECT_EQ(asked, (QList<bool>{false, false}));
    EXPECT_TRUE(askedNone);

    answer = true;
    // Same rows, with answer true: OK closes, and the options carry what the callback was given.
    form->accept();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Options().Mode, 1);
    EXPECT_EQ(form->Options().Sections, (QList<bool>{false, false}));
    EXPECT_TRUE(form->Options().IncludeNoSection);
}

TEST_F(StartExamFormTest, SelectAllChecksEveryRowAndSelectionComesBack)
{
    standardForm();
    show();
    auto *list = child<QListWidget>(u"lvSectionList"_s);
    child<QRadioButton>(u"optSelectedSections"_s)->click();
    // Row 1 is made current so the test can see the current row cleared while the list is disabled
    // and restored when the sections mode returns.
    list->setCurrentRow(1);
    child<QPushButton>(u"cmdSelectAll"_s)->click();
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->checkState(), Qt::Checked);
    child<QRadioButton>(u"optSelectedExam"_s)->click();
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_FALSE(list->isEnabled());
    child<QRadioButton>(u"optSelectedSections"_s)->click();
    EXPECT_EQ(list->currentRow(), 1);
    child<QPushButton>(u"cmdDeselectAll"_s)->click();
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->checkState(), Qt::Unchecked);
}

TEST_F(StartExamFormTest, NameIsRememberedOnlyInTheExamMode)
{
    QStringList stored;
    // One fresh dialog for each of modes 0, 1 and 2. The name is trimmed in every mode, but the
    // store receives it only once in all, from mode 0.
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        standardForm();
        form->SetLastCandidateNameStore([&stored](const QString &name) { stored.append(name); });
        // The sections mode needs a checked row and a true answer before OK accepts.
        form->SetSelectedSectionsHaveQuestions([](const QList<bool> &, bool) { return true; });
        show();
        EXPECT_EQ(child<QLineEdit>(u"txtCandidateName"_s)->text(), u"Jo Last"_s);
        // Spaces on both sides are trimmed from the returned CandidateName.
        child<QLineEdit>(u"txtCandidateName"_s)->setText(u"  Ann  "_s);
        if (mode == 1) {
            child<QRadioButton>(u"optSelectedSections"_s)->click();
            child<QListWidget>(u"lvSectionList"_s)->item(0)->setCheckState(Qt::Checked);
        } else if (mode == 2) {
            child<QRadioButton>(u"optQuestionsCount"_s)->click();
        }
        form->accept();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->Options().CandidateName, u"Ann"_s);
    }
    EXPECT_EQ(stored, QStringList{u"Ann"_s});

    // With ResetCandidateName set, the box starts from DefaultCandidateName. Accepting that
    // default in the exam mode adds nothing to the store, so its size stays 1.
    options.ResetCandidateName = true;
    options.DefaultCandidateName = u"Please enter your name here"_s;
    standardForm();
    form->SetLastCandidateNameStore([&stored](const QString &name) { stored.append(name); });
    show();
    EXPECT_EQ(child<QLineEdit>(u"txtCandidateName"_s)->text(), u"Please enter your name here"_s);
    form->accept();
    EXPECT_EQ(stored.size(), 1);
}

TEST_F(StartExamFormTest, DisabledTimerChangeKeepsTheFilledValues)
{
    options.DisableTimerChange = true;
    standardForm(40, 90);
    show();
    EXPECT_FALSE(child<QCheckBox>(u"chkTimerOn"_s)->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(u"txtTimeLimit"_s)->isEnabled());
    // Clicking the disabled check box does nothing, so TimerOn and the 90 minutes given stay as
    // filled.
    child<QCheckBox>(u"chkTimerOn"_s)->click();
    form->accept();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->Options().TimerOn);
    EXPECT_EQ(form->Options().TimeLimit, 90);
    EXPECT_TRUE(service.texts().isEmpty());
}

TEST_F(StartExamFormTest, TimerSwitchEnablesTheLimit)
{
    standardForm();
    show();
    // Turning the timer off disables both the time limit box and its label. Turning it back on
    // enables the box again.
    child<QCheckBox>(u"chkTimerOn"_s)->click();
    EXPECT_FALSE(child<QLineEdit>(u"txtTimeLimit"_s)->isEnabled());
    EXPECT_FALSE(child<QLabel>(u"stTimeLimit"_s)->isEnabled());
    child<QCheckBox>(u"chkTimerOn"_s)->click();
    EXPECT_TRUE(child<QLineEdit>(u"txtTimeLimit"_s)->isEnabled());
}

TEST_F(StartExamFormTest, TheExamListNamesExamsPastZByTheirNumber)
{
    form = std::make_unique<TStartExamForm>(options, nullptr);
    // With exam indices 0, 25, 26, 27 and 99: 0 to 25 are shown as the letters A to Z, and later
    // ones as the index plus one, so 26 shows "Exam 27".
    form->SetExamKind(1);
    form->SetTimeLimit(120);
    for (const int exam : {0, 25, 26, 27, 99})
        form->AddExam(exam, 30);
    show();
    auto *exams = child<QComboBox>(u"cmbSelectedExam"_s);
    QStringList shown;
    for (int row = 0; row < exams->count(); ++row)
        shown.append(exams->itemText(row));
    EXPECT_EQ(shown, QStringList({u"Exam A"_s, u"Exam Z"_s, u"Exam 27"_s, u"Exam 28"_s, u"Exam 100"_s}));
    exams->setCurrentIndex(2);
    // The handler is called directly after the index change. ExamIndex then gives the exam index
    // of row 2, which is 26, not the row number.
    form->cmbSelectedExamChange();
    form->accept();
    EXPECT_EQ(form->Options().ExamIndex, 26);
}

TEST_F(StartExamFormTest, CaseStudyFileOffersOnlyTheExamChoice)
{
    form = std::make_unique<TStartExamForm>(options, nullptr);
    // Kind 1 offers only the exam choice. The time limit edit is hidden, and the label shows the
    // chosen exam's own limit, 50 and then 30, not the 120 given to SetTimeLimit.
    form->SetExamKind(1);
    form->SetTimeLimit(120);
    form->AddExam(0, 50);
    form->AddExam(1, 30);
    show();
    EXPECT_EQ(form->windowTitle(), u"Exam Mode for Case Study Based Exam"_s);
    EXPECT_FALSE(child<QRadioButton>(u"optSelectedSections"_s)->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(u"optQuestionsCount"_s)->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(u"txtTimeLimit"_s)->isVisible());
    // No question count was set, so the count box is empty.
    EXPECT_EQ(child<QLineEdit>(u"txtQuestionCount"_s)->text(), QString());
    EXPECT_EQ(child<QLabel>(u"stTimeLimit"_s)->text(), u"Time &limit (minutes): 50"_s);
    auto *exams = child<QComboBox>(u"cmbSelectedExam"_s);
    exams->setCurrentIndex(1);
    form->cmbSelectedExamChange();
    EXPECT_EQ(child<QLabel>(u"stTimeLimit"_s)->text(), u"Time &limit (minutes): 30"_s);
    form->accept();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Options().ExamIndex, 1);
    EXPECT_EQ(form->Options().Mode, 0);
}

TEST_F(StartExamFormTest, FileWithoutSectionsShowsTheGroupRow)
{
    form = std::make_unique<TStartExamForm>(options, nullptr);
    // There are no AddSection calls. The list shows one uncheckable explanatory row, the sections
    // mode is disabled, and Options().Sections comes back empty.
    form->SetExamKind(0);
    form->SetTimeLimit(60);
    form->SetQuestionCount(3);
    form->AddExam(0, 60);
    show();
    EXPECT_EQ(form->windowTitle(), u"Exam Mode for Standard Exam"_s);
    auto *list = child<QListWidget>(u"lvSectionList"_s);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), u"There are no sections in the exam."_s);
    EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(child<QRadioButton>(u"optSelectedSections"_s)->isEnabled());
    form->accept();
    EXPECT_TRUE(form->Options().Sections.isEmpty());
}

TEST_F(StartExamFormTest, FilledFromTheFileSkipsEmptyExamsAndSections)
{
    FileOptions file;
    // Section 3 and the second exam are expected to drop out of the form, leaving two exams and
    // two named sections.
    file.sections = {{1, "Routing"}, {2, "Switching"}, {3, "Unused"}};
    TExamCollection exams;
    auto a = std::make_unique<TExam>(0);
    a->AddQuestion(question(0, 1));
    a->AddQuestion(question(1, 2));
    a->AddQuestion(question(8, -1));
    exams.Add(std::move(a));
    exams.Add(std::make_unique<TExam>(0));
    auto c = std::make_unique<TExam>(0);
    for (int i = 0; i < 5; ++i)
        c->AddQuestion(question(0, 2));
    exams.Add(std::move(c));
    QByteArray bytes = withExams(file, exams);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromStream(buffer);
    const QList<ReaderSection> fileSections = reader->indexWholeFile().Sections;
    const std::vector<ExamSection> sections = SectionsWithQuestions(*reader, fileSections);

    form = std::make_unique<TStartExamForm>(options, nullptr);
    // FillStartExamForm gives the combo only the exams that hold questions, A and C, named after
    // their place in the file. The count box holds their total of 8, the 3 questions in A plus the
    // 5 in C.
    ASSERT_TRUE(FillStartExamForm(*form, *reader, sections, 90));
    show();
    auto *list = child<QComboBox>(u"cmbSelectedExam"_s);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), u"Exam A"_s);
    EXPECT_EQ(list->itemText(1), u"Exam C"_s);
    auto *rows = child<QListWidget>(u"lvSectionList"_s);
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(rows->item(0)->text(), u"Routing"_s);
    EXPECT_EQ(rows->item(1)->text(), u"Switching"_s);
    EXPECT_EQ(rows->item(2)->text(), u"(none)"_s);
    EXPECT_EQ(child<QLineEdit>(u"txtQuestionCount"_s)->text(), u"8"_s);
    EXPECT_EQ(child<QLineEdit>(u"txtTimeLimit"_s)->text(), u"90"_s);

    list->setCurrentIndex(1);
    form->accept();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Combo row 1 is exam C, whose file index is 2. Sections holds one flag for each named
    // section, and the no-section row is carried apart.
    EXPECT_EQ(form->Options().ExamIndex, 2);
    EXPECT_EQ(form->Options().Sections.size(), 2);
}

// The history holds a candidate name of at most 60 characters. A longer name pasted is refused
// whole with a word, as a key typed past the limit is, rather than cut to its first 60
// characters, and so is a line break; a name from settings made elsewhere comes in cut to what
// the history holds.
TEST_F(StartExamFormTest, ANamePastedPastTheLimitIsRefusedWithANotice)
{
    options.LastCandidateName = QString(70, u'L');
    standardForm();
    show();
    auto *name = child<QLineEdit>(u"txtCandidateName"_s);
    EXPECT_EQ(name->text(), QString(60, u'L'));
    const auto *validator = qobject_cast<const AnsiTextValidator *>(name->validator());
    ASSERT_NE(validator, nullptr);

    name->setFocus();
    name->clear();
    typeText(name, u"Ann "_s);
    // "Ann " is 4 characters, so 57 more would make 61 and the paste is refused whole. 56 makes
    // exactly 60 and goes in.
    pasteText(name, QString(57, u'B'));
    EXPECT_EQ(name->text(), u"Ann "_s);
    EXPECT_EQ(validator->Notice(), u"A candidate name holds at most 60 characters: none of the text was added."_s);
    pasteText(name, QString(56, u'B'));
    EXPECT_EQ(name->text(), u"Ann "_s + QString(56, u'B'));
    // A key typed at the limit is dropped with a notice of its own, different from the one for a
    // refused paste.
    typeText(name, u"C"_s);
    EXPECT_EQ(name->text().size(), 60);
    EXPECT_EQ(validator->Notice(), u"A candidate name holds at most 60 characters: the rest was not added."_s);
    name->clear();
    // A paste that holds a character the name refuses is refused whole. The letters before that
    // character, pasted alone, go in, with the base letter and combining mark composed into one
    // code point.
    pasteText(name, u"Zo\u0065\u0308 \u0416"_s);
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(validator->Notice(),
              u"A candidate name cannot hold the character \"\u0416\": none of the text that holds it was added."_s);
    pasteText(name, u"Zo\u0065\u0308"_s);
    EXPECT_EQ(name->text(), u"Zo\u00EB"_s);
    // A line break anywhere in the paste refuses all of it, so the text after the break cannot
    // come in.
    pasteText(name, u"\r\n03/05/2004 Mallory 1000"_s);
    EXPECT_EQ(name->text(), u"Zo\u00EB"_s);
    EXPECT_EQ(validator->Notice(),
              u"A candidate name cannot hold a line break: none of the text that holds it was added."_s);
}

// A name from settings made elsewhere that holds a line break comes in as its first line (a
// name spread over lines would stand as lines of their own in the history's export), without
// the characters the history cannot hold (the record would be refused as the exam ends), cut to
// what the history holds.
TEST_F(StartExamFormTest, ANameFromSettingsComesInAsItsFirstLine)
{
    // Each pair is a stored name and what the box starts with. Text from the first carriage return
    // or line feed on is dropped, refused characters are taken out, and the rest is cut to 60. A
    // name made only of refused characters comes in empty.
    const std::pair<QString, QString> cases[] = {{u"Ann\r\n03/05/2004 Mallory 1000"_s, u"Ann"_s},
                                                 {u"Ann\nB"_s, u"Ann"_s},
                                                 {u"Ann\r"_s, u"Ann"_s},
                                                 {QString(70, u'L') + u"\nB"_s, QString(60, u'L')},
                                                 {u"\u0416\u0430\u043D\u043D\u0430 Zo\u00EB Lee"_s, u"Zo\u00EB Lee"_s},
                                                 {u"Zo\u00EB \u65E5\u672C Lee\nB"_s, u"Zo\u00EB Lee"_s},
                                                 {u"\U0001F600"_s, QString()}};
    for (const auto &[stored, shown] : cases) {
        SCOPED_TRACE(stored.toStdString());
        options.LastCandidateName = stored;
        standardForm();
        EXPECT_EQ(child<QLineEdit>(u"txtCandidateName"_s)->text(), shown);
    }
}

// The two number boxes take only the digits 0 to 9 however the text comes: typed, committed by
// an input method, pasted or dropped; other scripts' digits, signs, letters and line breaks are
// refused whole and the box keeps its number. Digits given any way come in.
TEST_F(StartExamFormTest, TheNumberBoxesTakeOnlyDigitsByEveryWayIn)
{
    standardForm(40);
    show();
    // The count box is enabled only in the count mode, so that mode is chosen first to let both
    // boxes take input.
    child<QRadioButton>(u"optQuestionsCount"_s)->click();
    // Ctrl+V is a character the boxes' keys refuse: text is pasted through the edit's menu.
    for (const QString &name : {u"txtTimeLimit"_s, u"txtQuestionCount"_s}) {
        SCOPED_TRACE(name.toStdString());
        auto *edit = child<QLineEdit>(name);
        // Starting from "1", each text is given by every way in. The empty list expected means
        // that none of them changed the box.
        EXPECT_EQ(refusedTextsTaken(edit, u"1"_s, {byKey, byCommit, byContextMenu, byDrop},
                                    {u"x"_s, u"1a"_s, u"\u0663"_s, u"\uFF11"_s, u"-"_s, u"\n5"_s, u"2 "_s}),
                  QStringList());
        // A digit given by any of the four ways is added after the 1, giving "11".
        for (const TextWayIn &way : {byKey, byCommit, byContextMenu, byDrop})
            EXPECT_EQ(textAfter(edit, u"1"_s, way, u"1"_s), u"11"_s) << way.name;
    }
    // Four digits at the most, as typed.
    auto *limit = child<QLineEdit>(u"txtTimeLimit"_s);
    // With "12" in the box, a three-digit paste would make five digits and is refused whole. Two
    // digits make four, and a further typed 5 is dropped.
    limit->setText(u"12"_s);
    limit->end(false);
    byContextMenu.give(limit, u"345"_s);
    EXPECT_EQ(limit->text(), u"12"_s);
    byContextMenu.give(limit, u"34"_s);
    typeText(limit, u"5"_s);
    EXPECT_EQ(limit->text(), u"1234"_s);
}

// The numbers a file gives the dialog are shown whole, however long: a count of 12,345
// questions cut to its first four digits would start an exam of 1,234; a time limit past the
// range is shown as the file holds it and refused on OK. Typing never makes them longer.
TEST_F(StartExamFormTest, NumbersFromTheFileAreShownWhole)
{
    // Both numbers exceed four digits, and 99999 is also past the time range.
    standardForm(12345, 99999);
    show();
    auto *count = child<QLineEdit>(u"txtQuestionCount"_s);
    auto *limit = child<QLineEdit>(u"txtTimeLimit"_s);
    EXPECT_EQ(count->text(), u"12345"_s);
    EXPECT_EQ(limit->text(), u"99999"_s);
    form->accept();
    EXPECT_EQ(service.texts(), QStringList{u"Please enter an integer value from 5 to 1200."_s});
    EXPECT_EQ(limit->text(), u"99999"_s);
    service.clear();

    // SetTimeLimit shows even a negative value as given. 60 then makes the limit valid for the OK
    // below.
    form->SetTimeLimit(-1);
    EXPECT_EQ(limit->text(), u"-1"_s);
    form->SetTimeLimit(60);
    child<QRadioButton>(u"optQuestionsCount"_s)->click();
    count->setFocus();
    count->end(false);
    // Typing at the end of a five-digit count adds nothing, and OK accepts the count as filled.
    typeText(count, u"6"_s);
    EXPECT_EQ(count->text(), u"12345"_s);
    form->accept();
    EXPECT_TRUE(service.texts().isEmpty());
    EXPECT_EQ(form->Options().Mode, 2);
    EXPECT_EQ(form->Options().QuestionCount, 12345);
}
