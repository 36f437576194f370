/*
 * Tests the designer's properties frame inside a shown host window. Each test first starts a file
 * with NewFile or OpenFile, or builds one in memory, then drives the frame by calling its setters
 * or by sending QTest key and mouse events to its controls. It then checks the frame's getters,
 * the file's Modified flag and the message texts the fixture records. The later tests keep a
 * SmallLongTextLimits object alive so that a description of 1500 lines is shown a page at a time.
 * Once typing starts, such a description is handed to the full editor, and the tests compare the
 * saved paragraphs with the expected text.
 */
#include "DesignerFixture.h"

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <LongTextLimits.h>
#include <FlatBorderReportView.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXASections.h>
#include <PropertiesFrameUnit.h>
#include <RVFCodec.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <TypedInput.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

class PropertiesFrameTest : public ::testing::Test
{
protected:
    // The window is shown and exposed before any test body runs, because the isVisible checks and
    // the typed key events below need a window on screen.
    PropertiesFrameTest()
    {
        fixture.host.window.resize(800, 600);
        fixture.host.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fixture.host.window));
    }

    TPropertiesFrame &frame()
    {
        // The widget in the Properties slot is cast without a check, so that slot must hold a
        // TPropertiesFrame.
        return *static_cast<TPropertiesFrame *>(fixture.frames().FrameWidget(FrameSlot::Properties));
    }
    QStringList rows() const
    {
        QStringList texts;
        // The const_cast is needed only because frame() is not const; the model is only read.
        const QAbstractItemModel &list = *const_cast<PropertiesFrameTest *>(this)->frame().SectionView()->model();
        for (int i = 0; i < list.rowCount(); ++i)
            texts.append(list.index(i, 0).data().toString() + u'|' + list.index(i, 1).data().toString());
        return texts;
    }
    // Types into an integer edit and presses Enter.
    void typeAndEnter(IntegerField &field, const QString &text)
    {
        field.Edit()->setFocus();
        // Selecting everything first makes the typed text replace the current value instead of
        // adding to it.
        field.Edit()->selectAll();
        QTest::keyClicks(field.Edit(), text);
        QTest::keyClick(field.Edit(), Qt::Key_Return);
    }

    DesignerFixture fixture{false};
    // Initialised after fixture, because members are built in the order they are declared.
    TExamFile &file = fixture.file();
};

} // namespace

TEST_F(PropertiesFrameTest, TheDocumentsPropertiesLiveInTheFramesControls)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    // The file reaches its properties through the frame itself, so the frame's setters and getters
    // are the document's properties.
    EXPECT_EQ(&file.Properties(), static_cast<IPropertiesAccess *>(&frame()));
    EXPECT_EQ(frame().TitleEdit()->text(), u"Untitled Exam"_s);
    EXPECT_TRUE(frame().isVisible());
    EXPECT_FALSE(file.Modified());
    // Setters trim and clamp to the up-downs' ranges.
    frame().SetExamTitle(u"  Geography \t"_s);
    EXPECT_EQ(frame().GetExamTitle(), u"Geography"_s);
    // Worked clamps: 2000 is stored as a score of 1000 and a limit of 1200. An entry of -5 or 0 is
    // stored as a score of 0 and a limit of 4. An entry of 250 lies inside both ranges and is
    // kept.
    const struct
    {
        qint32 given, score, limit;
    } cases[] = {{2000, 1000, 1200}, {-5, 0, 4}, {0, 0, 4}, {250, 250, 250}};
    for (const auto &c : cases) {
        frame().SetPassingScore(c.given);
        frame().SetTimeLimit(c.given);
        EXPECT_EQ(frame().GetPassingScore(), c.score) << c.given;
        EXPECT_EQ(frame().GetTimeLimit(), c.limit) << c.given;
        // The edit follows the setter, so what the frame shows matches what it stores.
        EXPECT_EQ(frame().PassingScoreField().Edit()->text(), QString::number(c.score));
    }
    // Setting values from code leaves the file unmodified; only the keystroke below marks it
    // modified.
    EXPECT_FALSE(file.Modified());
    QTest::keyClicks(frame().TitleEdit(), u"!"_s);
    EXPECT_TRUE(file.Modified());
}

TEST_F(PropertiesFrameTest, IntegerFieldsWarnOutsideTheirRangeAndKeepTheValue)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    // Typing 0 falls below the score's minimum of 1, so the score keeps 800. Typing 4 falls below
    // the limit's minimum of 5, so the limit keeps 120. The bounds 1000 and 5 are taken without
    // any message.
    const struct
    {
        bool isScore;
        QString typed;
        QString warning;
        qint32 stored;
    } cases[] = {
        {true, u"0"_s, u"Please enter an integer value from 1 to 1000."_s, 800},
        {false, u"4"_s, u"Please enter an integer value from 5 to 1200."_s, 120},
        {true, u"1000"_s, QString(), 1000},
        {false, u"5"_s, QString(), 5},
    };
    for (const auto &c : cases) {
        // Cleared on each pass, so each case sees only its own warning.
        fixture.messages.clear();
        IntegerField &field = c.isScore ? frame().PassingScoreField() : frame().TimeLimitField();
        typeAndEnter(field, c.typed);
        EXPECT_EQ(fixture.messages.texts().join(u'\n'), c.warning) << c.typed.toStdString();
        EXPECT_EQ(c.isScore ? frame().GetPassingScore() : frame().GetTimeLimit(), c.stored) << c.typed.toStdString();
        // Escape shows the stored value again, so leaving the edit warns no more.
        QTest::keyClick(field.Edit(), Qt::Key_Escape);
        EXPECT_EQ(field.Edit()->text(), QString::number(c.stored));
    }
    // Letters never reach the edit.
    QTest::keyClicks(frame().PassingScoreField().Edit(), u"x"_s);
    EXPECT_FALSE(frame().PassingScoreField().Edit()->text().contains(u'x'));
}

// The passing score and the time limit take only the digits 0 to 9, however they come: other
// scripts' digits (which no number is read from), signs, letters and line breaks are refused
// whole and the stored value stays.
TEST_F(PropertiesFrameTest, IntegerFieldsTakeOnlyDigitsByEveryWayIn)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    for (IntegerField *field : {&frame().PassingScoreField(), &frame().TimeLimitField()}) {
        QLineEdit *edit = field->Edit();
        SCOPED_TRACE(edit->objectName().toStdString());
        // The edit starts each attempt holding "11". An empty result means that no way of entry
        // let any of these texts in.
        EXPECT_EQ(refusedTextsTaken(edit, u"11"_s, {byKey, byCommit, byPaste, byDrop},
                                    {u"x"_s, u"1a"_s, u"\u0663"_s, u"\uFF11"_s, u"-"_s, u"\n5"_s}),
                  QStringList());
        for (const TextWayIn &way : {byKey, byCommit, byPaste, byDrop})
            EXPECT_EQ(textAfter(edit, u"11"_s, way, u"1"_s), u"111"_s) << way.name;
        // Enter commits 111. That value lies in both ranges, so no warning is raised, as checked
        // below.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(frame().GetPassingScore(), 111);
    EXPECT_EQ(frame().GetTimeLimit(), 111);
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
}

TEST_F(PropertiesFrameTest, ACaseStudyFileShowsItsBlocksTimeTotalDisabled)
{
    // Kind 1 gives a case-study exam, as the cast on the next line assumes.
    file.NewFile(u"Exam1.oxa"_s, 1);
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    exam->GetBlock(0)->SetTimeLimit(25);
    // Two blocks of 25 and 30 minutes, so the file node should show a total of 55.
    file.AddQuestionBlock(exam, 0)->SetTimeLimit(30);
    // Saved so the test can show that displaying the total does not change the modified state.
    const bool modified = file.Modified();
    // Going to the exam node and back makes the file node be shown again with the new block
    // limits.
    file.SelectNode(file.RootNode());
    file.SelectNode(fixture.node({u"Exam A"_s}));
    file.SelectNode(file.RootNode());
    EXPECT_EQ(frame().TimeLimitField().Edit()->text(), u"55"_s);
    EXPECT_EQ(frame().GetTimeLimit(), 55);
    // The total comes from the blocks, so the edit cannot be typed into.
    EXPECT_FALSE(frame().TimeLimitField().Edit()->isEnabled());
    EXPECT_TRUE(frame().CommentPanel()->isVisible());
    EXPECT_EQ(file.Modified(), modified);
    file.Close();
    // A standard file turns the edit back on and hides the comment panel.
    file.NewFile(u"Exam2.oxa"_s, 0);
    EXPECT_TRUE(frame().TimeLimitField().Edit()->isEnabled());
    EXPECT_FALSE(frame().CommentPanel()->isVisible());
}

// A block's limit changed while another node is shown reaches the stored file limit at the
// next save, as it would had the file node been visited.
TEST_F(PropertiesFrameTest, ACaseStudyFileIsSavedWithItsBlocksTimeTotal)
{
    const struct
    {
        const char *text;
        QList<qint32> limits;
        // -1: the limit shown when the file was made stays (a total out of range).
        qint32 stored;
    } cases[] = {
        {"the testlet's limit lowered", {20}, 20},
        {"a question set added", {20, 30}, 50},
        {"a total past the largest limit", {1000, 1000}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        file.NewFile(u"Case.oxa"_s, 1);
        // The limit shown by the new file. The out-of-range case expects it to survive the save.
        const qint32 made = frame().GetTimeLimit();
        auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
        exam->GetBlock(0)->SetTimeLimit(c.limits.first());
        // Selecting the block keeps the file node out of view, so only the save can bring the
        // total to the stored limit.
        file.SelectNode(exam->GetBlock(0)->Node());
        for (qsizetype i = 1; i < c.limits.size(); ++i)
            file.AddQuestionBlock(exam, 0)->SetTimeLimit(c.limits[i]);
        // Marked so the save runs and afterwards clears the modified state.
        file.MarkModified();
        // For example, 1000 + 1000 = 2000 is past the largest limit of 1200, so the value in made
        // is expected.
        const qint32 expected = c.stored < 0 ? made : c.stored;
        const QString path = fixture.temporaryPath(u"Case.oxa"_s);
        ASSERT_TRUE(file.SaveToFile(path)) << fixture.messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(frame().GetTimeLimit(), expected);
        EXPECT_FALSE(file.Modified());
        file.Close();
        QFile stored(path);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        // Reading the saved file back proves the limit reached the disk and not just the frame.
        const std::unique_ptr<ExamDocument> read = ExamDocument::Read(stored);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Properties().TimeLimit, expected);
    }
}

TEST_F(PropertiesFrameTest, ACaseStudyTimeTotalIsShownWholeAndTypingStaysAtFourDigits)
{
    // Block limits come from the file as they are: a total past four digits is shown whole
    // (not its first four digits), and one past the integer's range stops at its top.
    constexpr qint32 top = std::numeric_limits<qint32>::max();
    const struct
    {
        QList<qint32> limits;
        QString shown;
    } cases[] = {
        {{25, 30}, u"55"_s},
        {{25000, 33254}, u"58254"_s},
        {{top, top, 25}, QString::number(top)},
    };
    for (const auto &c : cases) {
        file.NewFile(u"Exam1.oxa"_s, 1);
        auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
        exam->GetBlock(0)->SetTimeLimit(c.limits.first());
        for (qsizetype i = 1; i < c.limits.size(); ++i)
            file.AddQuestionBlock(exam, 0)->SetTimeLimit(c.limits[i]);
        file.SelectNode(fixture.node({u"Exam A"_s}));
        file.SelectNode(file.RootNode());
        // The file's own total equals the shown text read as an integer, including the case of
        // top.
        EXPECT_EQ(file.GetTotalBlockTimeLimit(), c.shown.toInt()) << c.shown.toStdString();
        EXPECT_EQ(frame().TimeLimitField().Edit()->text(), c.shown);
        file.Close();
    }
    // A standard file's time limit takes four typed digits again.
    file.NewFile(u"Exam2.oxa"_s, 0);
    typeAndEnter(frame().TimeLimitField(), u"12345"_s);
    // Of the five typed digits, only the first four are taken.
    EXPECT_EQ(frame().TimeLimitField().Edit()->text(), u"1234"_s);
}

TEST_F(PropertiesFrameTest, SectionsAreAddedRenamedAndDeletedThroughTheCollection)
{
    QAbstractItemModel &list = *frame().SectionView()->model();
    // Built before NewFile, so the model's resets and its row inserts and removals are all
    // checked; any failure ends the test.
    const QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    file.NewFile(u"Exam1.oxa"_s, 0);
    file.SectionList().Add(u"New Section"_s);
    file.SectionList().Add(u"New Section (2)"_s);
    // Question 0 is put into the second section, which is why that row counts 1.
    file.Exams().GetExam(0)->GetQuestion(0)->SetSectionId(file.SectionList().GetSection(1).Id);
    file.SelectNode(fixture.node({u"Exam A"_s}));
    // Showing the file node again refreshes the list with the new sections.
    file.SelectNode(file.RootNode());
    EXPECT_EQ(rows(), (QStringList{u"New Section|0"_s, u"New Section (2)|1"_s}));

    frame().AddSection();
    ASSERT_EQ(file.SectionList().Count(), 3);
    // Both "New Section" and "New Section (2)" are taken, so the added section is numbered 3.
    EXPECT_EQ(file.SectionList().GetSection(2).Name, u"New Section (3)"_s);

    fixture.messages.clear();
    // A name already in use is refused with a captioned error, and the old name stays.
    frame().EndSectionEdit(2, u"New Section"_s);
    EXPECT_EQ(fixture.messages.requests().value(0).caption, u"Error Renaming Section"_s);
    EXPECT_EQ(file.SectionList().GetSection(2).Name, u"New Section (3)"_s);
    frame().EndSectionEdit(2, u"  "_s);
    // Index 1, because the duplicate-name error is text 0.
    EXPECT_EQ(fixture.messages.texts().value(1), u"You must type the section name."_s);
    // A name typed into the list is checked as any other.
    list.setData(list.index(2, 0), u" Rivers "_s);
    EXPECT_EQ(file.SectionList().GetSection(2).Name, u"Rivers"_s);
    EXPECT_EQ(rows().value(2), u"Rivers|0"_s);

    // Deleting the last row selects the one above; the question loses its section.
    fixture.messages.clear();
    // The answer is queued before the delete, because the delete asks for confirmation.
    fixture.messages.queueAnswer(IDYES);
    frame().SectionView()->setCurrentIndex(frame().SectionView()->model()->index(2, 0));
    frame().DeleteSection();
    EXPECT_EQ(rows(), (QStringList{u"New Section|0"_s, u"New Section (2)|1"_s}));
    EXPECT_EQ(frame().SectionView()->currentIndex().row(), 1);
    fixture.messages.queueAnswer(IDYES);
    // This deletes "New Section (2)", which holds one question. The first delete asked too, so
    // this confirmation is text 1.
    frame().DeleteSection();
    EXPECT_EQ(fixture.messages.texts().value(1),
              u"The selected section contains 1 question(s). Are you sure you want to delete this section?"_s);
    // The question's section id becomes -1.
    EXPECT_EQ(file.Exams().GetExam(0)->GetQuestion(0)->SectionId(), -1);
    EXPECT_EQ(rows(), QStringList{u"New Section|0"_s});
}

TEST_F(PropertiesFrameTest, NewShowsTheAddedRowCurrentAndInViewUntilTheLimitWarns)
{
    // A file of 48 sections: more rows than the list shows at once.
    const QString path = fixture.temporaryPath(u"Sections.oxa"_s);
    {
        // The 48 sections are written straight to disk through ExamDocument, without the frame.
        ExamDocument document;
        document.Properties().ExamTitle = u"Sections"_s;
        document.Exams().Add(std::make_unique<TExam>());
        for (int i = 1; i <= 48; ++i)
            document.Sections().Add(u"Topic %1"_s.arg(i));
        document.SaveToFile(path);
    }
    // A work area of the height of a small window, as the program's.
    fixture.host.panel->setMinimumHeight(400);
    fixture.host.window.layout()->activate();
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
    file.SelectNode(file.RootNode());
    // Tab 1 is the page that holds the section list.
    frame().PageStrip()->SetTabIndex(1);
    QAbstractItemView &list = *frame().SectionView();
    ASSERT_TRUE(list.isVisible());
    QPushButton *add = nullptr;
    for (QPushButton *button : frame().findChildren<QPushButton *>())
        add = button->text() == u"&New"_s ? button : add;
    ASSERT_NE(add, nullptr);

    // Two new rows, each named by typing into the list's editor.
    for (const QString &name : {u"Rivers"_s, u"Lakes"_s}) {
        SCOPED_TRACE(name.toStdString());
        // Taken before the click, so it is the index of the row about to be added.
        const int row = file.SectionList().Count();
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_EQ(list.model()->rowCount(), row + 1);
        const QModelIndex added = list.model()->index(row, 0);
        EXPECT_EQ(list.currentIndex(), added);
        EXPECT_TRUE(list.selectionModel()->isRowSelected(row));
        // The new row must be scrolled into the visible part of the list.
        EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(added)));
        // The add leaves a line editor open and focused on the new row.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The list commits the typed name once the key press is handled.
        QCoreApplication::processEvents();
        EXPECT_EQ(file.SectionList().GetSection(row).Name, name);
    }
    EXPECT_TRUE(file.Modified());

    // The fiftieth section is the last one.
    fixture.messages.clear();
    // 48 sections plus the two added make 50. A further click only warns, and neither the file nor
    // the list grows.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(fixture.messages.texts(),
              QStringList{u"A maximum of 50 sections is permitted. Delete a section before you add another one."_s});
    EXPECT_EQ(file.SectionList().Count(), 50);
    EXPECT_EQ(list.model()->rowCount(), 50);
}

TEST_F(PropertiesFrameTest, AnUntouchedDescriptionWritesBackItsBytesAndAnEditMarksTheFile)
{
    const QString path = fixture.temporaryPath(u"Sample.oxa"_s);
    // A copy in the temporary folder is opened, so the shared sample file is never written to.
    writeAll(path, readAll(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa")));
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen());
    const QByteArray stored = file.Properties().GetDescription();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(file.Modified());
    frame().DescriptionEditor()->setFocus();
    // Puts the caret at the end, so the typed words are added after the stored text.
    frame().MoveCaretToEnd();
    QTest::keyClicks(frame().DescriptionEditor(), u" More."_s);
    EXPECT_TRUE(file.Modified());
    EXPECT_NE(file.Properties().GetDescription(), stored);
}

TEST_F(PropertiesFrameTest, ALongDescriptionIsShownAPageAtATimeUntilTheAuthorTypes)
{
    // Kept alive for the whole test. With it in scope, 1500 lines are long enough for the
    // description to be paged, as the assertion below requires.
    const SmallLongTextLimits limits;
    file.NewFile(u"Exam1.oxa"_s, 0);
    RVDocument description;
    for (int n = 1; n <= 1500; ++n)
        description.items.append(RVItem::makeText(0, 0, u"line %1"_s.arg(n), false));
    const QByteArray bytes = writeRVFDocument(description);
    frame().SetDescription(bytes);
    RichTextPagedView &paged = *frame().PagedDescription();
    QTextDocument &page = *paged.pageView()->document();
    ASSERT_TRUE(frame().IsDescriptionPaged());
    EXPECT_TRUE(paged.isVisible());
    EXPECT_FALSE(frame().DescriptionEditor()->isVisible());
    EXPECT_EQ(page.blockCount(), RichTextPagedView::PageParagraphs);
    EXPECT_EQ(page.firstBlock().text(), u"line 1"_s);
    // While paged, the description hands back exactly the bytes it was given, and the file stays
    // unmodified.
    EXPECT_EQ(frame().GetDescription(), bytes);
    EXPECT_FALSE(file.Modified());

    // Scrolling and finding move the page; a find far down selects on the page that holds it.
    paged.pageView()->setFocus();
    // Positions in the whole description's plain text, which the page and caret positions are
    // compared against.
    const QString &plain = paged.document()->plainText();
    QTest::keyClick(paged.pageView(), Qt::Key_PageDown);
    EXPECT_GT(paged.topPosition(), 0);
    QTest::keyClick(paged.pageView(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(paged.caretPosition(), plain.size());
    EXPECT_GT(paged.topPosition(), plain.indexOf(u"line 1450"_s));
    EXPECT_LT(paged.topPosition(), plain.indexOf(u"line 1500"_s));
    EXPECT_FALSE(frame().SearchText(u"line 1200"_s, 2 | 4));
    EXPECT_TRUE(frame().SearchText(u"line 1200"_s, 4));
    // The find moves the page so that the matching paragraph is first on it.
    EXPECT_EQ(page.firstBlock().text(), u"line 1200"_s);
    EXPECT_EQ(frame().GetSelectedText(), u"line 1200"_s);
    EXPECT_FALSE(file.Modified());

    // Typing hands the whole description to the editor, where the key replaces the selection.
    QTest::keyClick(paged.pageView(), Qt::Key_X);
    EXPECT_FALSE(frame().IsDescriptionPaged());
    EXPECT_FALSE(paged.isVisible());
    RichTextEditor &editor = *frame().DescriptionEditor();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.document()->blockCount(), 1500);
    EXPECT_EQ(editor.textCursor().block().text(), u"x"_s);
    EXPECT_EQ(editor.textCursor().blockNumber(), 1199);
    EXPECT_TRUE(file.Modified());
    // Read back with the editor's style counts, the saved description still has 1500 paragraphs.
    const RVDocument saved = readRVFDocument(frame().GetDescription(), styleCountsOf(editor.styles()));
    ASSERT_EQ(saved.items.size(), 1500);
    EXPECT_EQ(saved.items[1199].text, u"x"_s);

    // A short description goes back to the editor as before.
    frame().SetDescription(writeRVFDocument(RVDocument{{RVItem::makeText(0, 0, u"short"_s, false)}}));
    EXPECT_FALSE(frame().IsDescriptionPaged());
    EXPECT_EQ(editor.toPlainText(), u"short"_s);
}

namespace {

// The description's paragraphs as saved, one a line.
QString savedLines(const QByteArray &bytes)
{
    // Read with the built-in style table. The paragraphs are joined with newlines, so character
    // positions here line up with the paged caret positions compared in the test below.
    QStringList lines;
    for (const RVItem &item : readRVFDocument(bytes, styleCountsOf(makeBuiltInStyleTable())).items)
        lines.append(item.text);
    return lines.join(u'\n');
}

// Empty when actual is expected, else where they first differ.
QString firstDifference(const QString &actual, const QString &expected)
{
    qsizetype at = 0;
    // Counts the shared prefix; for "abcX" and "abcY" the loop stops at 3.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Both strings were used up together, so they are equal.
    if (at == actual.size() && at == expected.size())
        return QString();
    // Shows up to 40 characters starting 20 before the first difference, taken from each string.
    return u"at %1: \"%2\" instead of \"%3\""_s.arg(at).arg(actual.mid(at - 20, 40), expected.mid(at - 20, 40));
}

// Answers every box Yes after another window has taken the activation, as a real box does.
class ActivatingMessageService : public MessageService
{
public:
    int showMessageBox(QWidget *, const QString &text, const QString &, unsigned) override
    {
        // Each shown text is recorded so the test can count the boxes.
        texts.append(text);
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        other.hide();
        return IDYES;
    }
    // Dialogs are not shown and return 0.
    int execDialog(QDialog &) override { return 0; }

    // Has no parent, so it is a top-level window that can take the activation away from the main
    // window.
    QWidget other;
    QStringList texts;
};

} // namespace

// Typing after any caret key on the paged description lands at the caret the page shows, word
// for word in the saved text.
TEST_F(PropertiesFrameTest, TypingAfterCaretKeysOnAPagedDescriptionLandsAtTheCaret)
{
    const SmallLongTextLimits limits;
    file.NewFile(u"Exam1.oxa"_s, 0);
    RVDocument description;
    for (int n = 1; n <= 1500; ++n)
        description.items.append(RVItem::makeText(0, 0, u"line %1"_s.arg(n), false));
    const QByteArray bytes = writeRVFDocument(description);
    // The expected saved text before any typing. Each case inserts its typed words into it.
    const QString original = savedLines(bytes);
    struct Case
    {
        const char *name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    };
    const Case cases[] = {
        {"Ctrl+Home", {{Qt::Key_Home, Qt::ControlModifier}}},
        {"Ctrl+End", {{Qt::Key_End, Qt::ControlModifier}}},
        {"Page Down", {{Qt::Key_PageDown, {}}, {Qt::Key_PageDown, {}}, {Qt::Key_Down, {}}, {Qt::Key_End, {}}}},
        {"Ctrl+End, Page Up", {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_PageUp, {}}, {Qt::Key_Home, {}}}},
        {"Left at the start", {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Left, {}}, {Qt::Key_Right, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame().SetDescription(bytes);
        ASSERT_TRUE(frame().IsDescriptionPaged());
        RichTextPagedView &paged = *frame().PagedDescription();
        RichTextView &page = *paged.pageView();
        // A click leaves the caret on the third line first.
        const QTextBlock third = page.document()->findBlockByNumber(2);
        QTest::mouseClick(page.viewport(), Qt::LeftButton, {},
                          page.cursorRect(QTextCursor(third)).center() + QPoint(3, 0));
        ASSERT_EQ(paged.caretPosition(), third.position() + 1);
        for (const auto &[key, modifiers] : c.keys)
            QTest::keyClick(&page, key, modifiers);
        const qsizetype caret = paged.caretPosition();
        // The caret in the whole description is the page's cursor position plus where the page
        // starts.
        EXPECT_EQ(page.textCursor().position() + paged.pageStart(), caret);
        // The caret must be on screen after the keys.
        EXPECT_TRUE(page.viewport()->rect().contains(page.cursorRect().center()));
        // The first typed key hands the description to the editor, and the rest go there.
        QTest::keyClicks(&page, u"HELLO"_s);
        ASSERT_FALSE(frame().IsDescriptionPaged());
        QTest::keyClicks(frame().DescriptionEditor(), u" world"_s);
        // Expects "HELLO world" inserted at exactly the caret position found on the page.
        EXPECT_EQ(firstDifference(savedLines(frame().GetDescription()),
                                  QString(original).insert(caret, u"HELLO world"_s)),
                  QString());
    }
}

TEST_F(PropertiesFrameTest, TheEditButtonAndAReplaceTakeAPagedDescriptionIntoTheEditor)
{
    const SmallLongTextLimits limits;
    file.NewFile(u"Exam1.oxa"_s, 0);
    // One paragraph of 4000 × 27 = 108000 characters, so the page has to cut inside a paragraph.
    const QString longLine = QString(u"lorem ipsum dolor sit amet "_s).repeated(4000);
    const QByteArray bytes = writeRVFDocument(RVDocument{{RVItem::makeText(0, 0, longLine, false)}});
    frame().SetDescription(bytes);
    ASSERT_TRUE(frame().IsDescriptionPaged());
    RichTextPagedView &paged = *frame().PagedDescription();
    // characterCount also counts the final paragraph separator, hence the + 1.
    EXPECT_LE(paged.pageView()->document()->characterCount(), RichTextPagedView::PageCharacters + 1);
    EXPECT_TRUE(frame().SearchText(u"amet"_s, 2));
    // Replacing the found "amet" with "AMET" leaves the editor holding the new text selected. The
    // length is the same, so the total size is unchanged.
    frame().InsertText(u"AMET"_s);
    EXPECT_FALSE(frame().IsDescriptionPaged());
    EXPECT_EQ(frame().GetSelectedText(), u"AMET"_s);
    EXPECT_EQ(frame().DescriptionEditor()->toPlainText().size(), longLine.size());
    EXPECT_TRUE(file.Modified());

    frame().SetDescription(bytes);
    ASSERT_TRUE(frame().IsDescriptionPaged());
    // The page's edit button moves the description into the editor without changing its bytes.
    QTest::mouseClick(paged.findChild<QPushButton *>(u"btnPagedEdit"_s), Qt::LeftButton);
    EXPECT_FALSE(frame().IsDescriptionPaged());
    EXPECT_EQ(frame().GetDescription(), bytes);
}

TEST_F(PropertiesFrameTest, AVeryLongDescriptionGoesIntoTheEditorOnlyWhenTheAuthorSaysSo)
{
    const SmallLongTextLimits limits;
    file.NewFile(u"Exam1.oxa"_s, 0);
    RVDocument description;
    // The loop runs from 0 to SlowEditItems inclusive, so it makes one paragraph more than
    // SlowEditItems.
    for (int n = 0; n <= SmallLongTextLimits::SlowEditItems; ++n)
        description.items.append(RVItem::makeText(0, 0, u"w"_s, false));
    const QByteArray bytes = writeRVFDocument(description);
    frame().SetDescription(bytes);
    ASSERT_TRUE(frame().IsDescriptionPaged());
    // No keeps the description paged and unchanged, as the following checks show.
    fixture.messages.queueAnswer(IDNO);
    QTest::keyClick(frame().PagedDescription()->pageView(), Qt::Key_X);
    EXPECT_EQ(fixture.messages.texts().value(0), u"This description is very long. Changing it here may take minutes and "
                                                 "much memory. Do you want to change it anyway?"_s);
    EXPECT_TRUE(frame().IsDescriptionPaged());
    EXPECT_EQ(frame().GetDescription(), bytes);
    EXPECT_FALSE(file.Modified());

    // Yes takes it into the editor, where the key that asked lands at the caret.
    ActivatingMessageService yes;
    // While scope lives, the boxes go to yes, as the count of its texts below shows.
    const ScopedMessageService scope(yes);
    // The caret goes to the end, so the X is added to the last "w", making "wx", while the
    // paragraph before it stays "w".
    QTest::keyClick(frame().PagedDescription()->pageView(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(frame().PagedDescription()->pageView(), Qt::Key_X);
    EXPECT_EQ(yes.texts.size(), 1);
    ASSERT_FALSE(frame().IsDescriptionPaged());
    const RVDocument saved = readRVFDocument(frame().GetDescription(), styleCountsOf(makeBuiltInStyleTable()));
    ASSERT_EQ(saved.items.size(), description.items.size());
    EXPECT_EQ(saved.items.last().text, u"wx"_s);
    EXPECT_EQ(saved.items[saved.items.size() - 2].text, u"w"_s);
}
