/*
 * End-to-end tests of the Designer's property inspector, driven through the real main window. Each
 * test creates or opens an exam file and picks a tree node by its captions. It then works the
 * inspector with keystrokes and clicks through InspectorInput. Finally it checks the question
 * objects, the modified flag and the status bar, and often the saved file read back or scored in
 * the Manager's exam form. The fixture builds the window with stubbed dialogs and a recording
 * message service that captures warnings and hands out queued answers. InspectorInput looks rows
 * up by display name on each call, so no row index outlives an inspector rebuild.
 */
#include "AuthoredFiles.h"

#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <DesignerPropertyGrid.h>
#include <ExamDocument.h>
#include <ExamFormUnit.h>
#include <ExplorerModel.h>
#include <ExplorerTree.h>
#include <FillInTheBlankFrameUnit.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <ImageEditState.h>
#include <ImageQuestionEditFrameUnit.h>
#include <ImageQuestionFrameUnit.h>
#include <OXATabSet.h>
#include <PropertyGrid.h>
#include <PropertyGridEditors.h>
#include <PropertyGridItems.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <OXASections.h>
#include <OXAStream.h>
#include <Screenshots.h>
#include <TempHome.h>
#include <QuestionTableEditor.h>
#include <TextQuestionFrameUnit.h>
#include <TextQuestionViewFrameUnit.h>

#include <QBuffer>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextTable>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the inspector of the "Properties" panel as the author does: selecting a row, typing
// into its editor and pressing Enter, or choosing from its list.
class InspectorInput
{
public:
    // Holds only a reference, so the inspector must outlive the helper; the fixture's input()
    // makes a fresh helper over the window's inspector on each call.
    explicit InspectorInput(DesignerInspector &inspector)
        : m_inspector(inspector)
    {
    }

    // The visible row of an item (not a category) with that name, -1 when there is none.
    int row(const QString &name) const
    {
        // Linear scan of the visible rows; category headings are skipped so a heading with an
        // item's name never matches, and with duplicate names the first item row wins.
        for (int i = 0; i < m_inspector.VisibleItemCount(); ++i) {
            if (m_inspector.DisplayName(i) == name && !m_inspector.IsCategory(i))
                return i;
        }
        return -1;
    }
    TJvCustomInspectorItem *item(const QString &name) const
    {
        const int index = row(name);
        // Maps the visible index to its item; nullptr when the name is absent, for example after
        // the root node is selected.
        return index >= 0 ? m_inspector.Inspector()->VisibleItems(index) : nullptr;
    }
    QString value(const QString &name) const
    {
        TJvCustomInspectorItem *found = item(name);
        // The "<no row>" text lets a failing expectation print a readable value instead of
        // dereferencing nullptr.
        return found ? found->ValueText() : u"<no row>"_s;
    }
    QStringList rows() const
    {
        // Unlike row(), category headings are included, so the categorized expectations list
        // "Question" and "Choice" among the items.
        QStringList names;
        for (int i = 0; i < m_inspector.VisibleItemCount(); ++i)
            names.append(m_inspector.DisplayName(i));
        return names;
    }
    QLineEdit *editor() const
    {
        // The editor is looked up by object name among the inspector's descendants; only a visible
        // one is returned, nullptr when none is shown.
        for (QLineEdit *edit : m_inspector.Inspector()->findChildren<QLineEdit *>(u"InspectorEdit"_s)) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }
    bool select(const QString &name)
    {
        const int index = row(name);
        if (index < 0)
            return false;
        // processEvents lets the selection change take effect; the result is true only if the
        // inspector really moved to that row.
        m_inspector.SelectItem(index);
        QCoreApplication::processEvents();
        return m_inspector.SelectedIndex() == index;
    }
    // Types text over the row's value and presses Enter.
    void type(const QString &name, const QString &text)
    {
        ASSERT_TRUE(select(name)) << name.toStdString();
        QLineEdit *edit = editor();
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setFocus();
        // Ctrl+A selects the current text so the typed text replaces it instead of being appended;
        // Return then commits it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Steps the row's value through its list with Ctrl+Down until it shows the entry; each
    // step is applied, as in the inspector.
    void choose(const QString &name, const QString &entry)
    {
        ASSERT_TRUE(select(name)) << name.toStdString();
        // Each Ctrl+Down applies the next list value to the object, so values before the target
        // are written too; the 30-step cap ends the loop when the entry never appears, and the
        // assert below reports it.
        for (int step = 0; step < 30 && value(name) != entry; ++step) {
            QTest::keyClick(m_inspector.Inspector(), Qt::Key_Down, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(value(name), entry) << name.toStdString();
    }
    // Presses the edit button of a dialog row.
    void pressButton(const QString &name)
    {
        ASSERT_TRUE(select(name)) << name.toStdString();
        TJvCustomInspectorItem *found = item(name);
        ASSERT_NE(found, nullptr);
        // The repaint comes before Rects is read so the edit-button rectangle reflects the current
        // layout; an empty rectangle fails instead of clicking at the origin.
        m_inspector.Inspector()->repaint();
        const QPoint centre = found->Rects(iprEditButton).center();
        ASSERT_FALSE(found->Rects(iprEditButton).isEmpty());
        // The click goes to the viewport, in whose coordinates the item rectangles are taken.
        QTest::mouseClick(m_inspector.Inspector()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCoreApplication::processEvents();
    }

private:
    DesignerInspector &m_inspector;
};

// Walks the path one caption per level from node, taking the first child whose caption matches;
// any missing step gives nullptr, and an empty path returns node itself.
ExplorerNode *findNode(const ExplorerModel &model, ExplorerNode *node, const QStringList &path)
{
    ExplorerNode *current = node;
    for (const QString &caption : path) {
        ExplorerNode *next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i) {
            if (model.Caption(current->ChildNode(i)) == caption)
                next = current->ChildNode(i);
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current;
}

class InspectorThroughDesignerTest : public ::testing::Test
{
protected:
    InspectorThroughDesignerTest()
    {
        SetApplicationTitle(u"Orvanta Designer"_s);
        TAppMainForm::Dialogs dialogs;
        // Answers every new-question prompt with the same fixed choice and no dialog; the fill-in
        // test expects a fill-in frame after NewQuestionCommand with this answer.
        dialogs.ChooseNewQuestion = [](QWidget *, bool) -> std::optional<NewQuestionChoice> {
            return NewQuestionChoice{8, false};
        };
        // Stands in for the exhibit editor: counts its runs and reports two exhibits and success
        // without touching the data, which the tests check through exhibitEditorRuns and
        // ExhibitCount.
        dialogs.EditExhibits = [this](QWidget *, QByteArray &, qint32 &count) {
            ++exhibitEditorRuns;
            count = 2;
            return true;
        };
        window = std::make_unique<TAppMainForm>(QStringList(), dialogs);
        window->resize(1000, 700);
        window->show();
        // Activation and focus are requested so key events reach the widgets; only exposure is
        // checked, and the activation wait is limited to 1000 ms with its result discarded.
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        (void)QTest::qWaitForWindowActive(window.get(), 1000);
        QCoreApplication::processEvents();
    }
    ~InspectorThroughDesignerTest() override
    {
        // The No answer is queued before closing so a save-changes prompt is answered without
        // blocking and the test's unsaved edits are not written.
        messages.queueAnswer(IDNO);
        window->close();
        window.reset();
    }

    TExamFile &file() { return window->ExamFile(); }
    InspectorInput input() { return InspectorInput(window->PropertyInspector()); }
    void select(const QStringList &path)
    {
        // An empty path selects the root. An ASSERT inside this helper only returns from the
        // helper, so the calling test goes on.
        ExplorerNode *node = path.isEmpty() ? file().RootNode() : findNode(file().Tree().Model(), file().RootNode(), path);
        ASSERT_NE(node, nullptr) << path.join(u'/').toStdString();
        file().SelectNode(node);
        QCoreApplication::processEvents();
    }
    TTextQuestionFrame &choiceFrame()
    {
        // Dereferences the first frame found; the tests call it only while that kind of question
        // is shown.
        return *window->findChild<TTextQuestionFrame *>();
    }
    TFillInTheBlankFrame &blankFrame()
    {
        return *window->findChild<TFillInTheBlankFrame *>();
    }
    TQuestion *questionAt(int exam, int index) { return file().Exams().GetExam(exam)->GetQuestion(index); }
    QString path(const QString &name) const { return home.path() + u"/"_s + name; }
    // Status bar section 2 is where the tests expect the current question's section name.
    QString statusSection() const { return window->StatusText(2); }

    // The members are destroyed in reverse order, so the temporary home and message service stay
    // alive until after the window has been reset in the destructor.
    TempHome home;
    RecordingMessageService messages;
    // Installs the recording service for the fixture's whole lifetime, so prompts never show real
    // dialogs.
    ScopedMessageService scope{messages};
    std::unique_ptr<TAppMainForm> window;
    int exhibitEditorRuns = 0;
};

// Types text into a content cell of a frame's editor as the author would.
void typeInto(QuestionAuthoringFrame &frame, QTextTable *table, int row, int column, const QString &text)
{
    // The caret is put into the cell first so the key clicks land there, as the author's typing
    // would.
    frame.Editor()->PutCaretInCell(table, row, column);
    QTest::keyClicks(frame.Editor(), text);
}

// The shown frame of a kind in a window (the Manager's frame collection header has the same
// name as the Designer's, so the exam window's frames are found among its children).
template<typename Frame>
Frame *visibleChild(QWidget &window)
{
    // Returns the first shown frame of the kind, nullptr if none is visible.
    for (Frame *frame : window.findChildren<Frame *>()) {
        if (frame->isVisible())
            return frame;
    }
    return nullptr;
}

} // namespace

TEST_F(InspectorThroughDesignerTest, ChoiceQuestionItemsAreSetInTheInspectorAndSurviveSwitchSaveAndReopen)
{
    // The new file shows "Exam A" with "Question 1". It is saved once before editing so the later
    // save and reopen use the same path and the modified flag starts clear.
    file().NewFile(u"Capitals.oxa"_s, 0);
    ASSERT_TRUE(file().IsOpen());
    file().SectionList().Add(u"Capitals"_s);
    file().SectionList().Add(u"Rivers"_s);
    const qint32 riversId = file().SectionList().GetSection(1).Id;
    const QString saved = path(u"Capitals.oxa"_s);
    ASSERT_TRUE(file().SaveToFile(saved));

    select({u"Exam A"_s, u"Question 1"_s});
    InspectorInput inspector = input();
    EXPECT_EQ(inspector.rows(),
              (QStringList{u"Question"_s, u"Answer Type"_s, u"Complexity"_s, u"Exhibits"_s, u"Section"_s,
                           u"Choice"_s, u"Allow Shuffle Choices"_s, u"Check Number of Selected"_s,
                           u"Last Choice Letter"_s, u"Number of Choices"_s}))
        << inspector.rows().join(u", "_s).toStdString();
    EXPECT_EQ(inspector.value(u"Section"_s), u"(none)"_s);
    EXPECT_EQ(inspector.value(u"Exhibits"_s), u"(empty)"_s);
    EXPECT_EQ(inspector.value(u"Complexity"_s), u"5"_s);
    // Loading the question marks nothing.
    EXPECT_FALSE(file().Modified());

    // A complexity outside 1..10 is refused with the warning; the typed text stays.
    inspector.type(u"Complexity"_s, u"11"_s);
    // The refusal reaches the author through the message service; the question's value and the
    // modified flag stay untouched.
    EXPECT_EQ(messages.texts(), QStringList{u"Please enter an integer value from 1 to 10."_s});
    EXPECT_EQ(questionAt(0, 0)->Complexity(), 5);
    EXPECT_FALSE(file().Modified());
    inspector.type(u"Complexity"_s, u"7"_s);
    EXPECT_EQ(questionAt(0, 0)->Complexity(), 7);
    EXPECT_EQ(inspector.value(u"Complexity"_s), u"7"_s);
    EXPECT_TRUE(file().Modified());
    EXPECT_TRUE(window->windowTitle().contains(u"*"_s)) << window->windowTitle().toStdString();

    // Stepping goes from "(none)" through "Capitals" to "Rivers", each step being applied; the
    // status bar follows the final value.
    inspector.choose(u"Section"_s, u"Rivers"_s);
    EXPECT_EQ(questionAt(0, 0)->SectionId(), riversId);
    EXPECT_EQ(statusSection(), u"Rivers"_s);
    EXPECT_EQ(inspector.value(u"Section"_s), u"Rivers"_s);

    // Per-kind items: the count and the letter follow each other.
    inspector.type(u"Number of Choices"_s, u"5"_s);
    // Five choices run A to E, so the last letter follows the count.
    EXPECT_EQ(inspector.value(u"Last Choice Letter"_s), u"E"_s);
    inspector.choose(u"Answer Type"_s, u"Multiple Select"_s);
    // After the switch to "Multiple Select" the check row must be enabled.
    EXPECT_TRUE(inspector.item(u"Check Number of Selected"_s)->Enabled());

    // The exhibits row opens the editor through the host.
    inspector.pressButton(u"Exhibits"_s);
    EXPECT_EQ(exhibitEditorRuns, 1);
    // With the stub's count of 2 the row text turns from "(empty)" to "(collection)".
    EXPECT_EQ(inspector.value(u"Exhibits"_s), u"(collection)"_s);
    EXPECT_EQ(questionAt(0, 0)->ExhibitCount(), 2);

    // Away and back: the values come from the question, Complexity stays selected.
    inspector.select(u"Complexity"_s);
    // Selecting the root removes the question's items; reselecting rebuilds them from the question
    // and brings back the previous selection by name.
    select({});
    EXPECT_EQ(inspector.row(u"Complexity"_s), -1);
    select({u"Exam A"_s, u"Question 1"_s});
    EXPECT_EQ(inspector.value(u"Complexity"_s), u"7"_s);
    EXPECT_EQ(inspector.value(u"Section"_s), u"Rivers"_s);
    EXPECT_EQ(inspector.value(u"Number of Choices"_s), u"5"_s);
    EXPECT_EQ(inspector.value(u"Answer Type"_s), u"Multiple Select"_s);
    EXPECT_EQ(window->PropertyInspector().SelectedIndex(), inspector.row(u"Complexity"_s));
    // The label above the inspector names the selected item.
    EXPECT_EQ(window->findChild<QLabel *>(u"lblPropertyName"_s)->text(), u"Complexity"_s);
    saveScreenshot(u"designer-inspector-choice"_s, [&] { return window->grab(); });

    ASSERT_TRUE(file().SaveToFile(saved)) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(file().Modified());
    file().Close();
    // Closing the file leaves the inspector without items.
    EXPECT_FALSE(window->PropertyInspector().HasItems());

    {
        // The file is parsed again apart from the window, so these values come from what was
        // written.
        const std::unique_ptr<ExamDocument> read = readBack(saved);
        const TQuestion *question = read->Exams().GetExam(0)->GetQuestion(0);
        EXPECT_EQ(question->Complexity(), 7);
        EXPECT_EQ(question->SectionId(), riversId);
        EXPECT_EQ(question->QuestionType(), 1);
        EXPECT_EQ(static_cast<const TMultipleChoiceQuestion *>(question)->NumberOfChoices(), 5);
        ASSERT_EQ(read->Sections().Count(), 2);
        EXPECT_EQ(read->Sections().GetSection(1).Name, u"Rivers"_s);
    }

    // Reopening shows the saved values without marking the file modified.
    file().OpenFile(saved);
    ASSERT_TRUE(file().IsOpen());
    select({u"Exam A"_s, u"Question 1"_s});
    EXPECT_EQ(inspector.value(u"Complexity"_s), u"7"_s);
    EXPECT_EQ(inspector.value(u"Section"_s), u"Rivers"_s);
    EXPECT_EQ(statusSection(), u"Rivers"_s);
    EXPECT_FALSE(file().Modified());
}

TEST_F(InspectorThroughDesignerTest, SectionChoiceDropsDownTheFileSectionsInOrderAndAssignsOne)
{
    file().NewFile(u"Sections.oxa"_s, 0);
    // Not in alphabetical order: the list keeps the file's order.
    for (const QString &name : {u"Zoology"_s, u"Botany"_s, u"Mycology"_s})
        file().SectionList().Add(name);
    // Index 1 in the file's order is "Botany", not the alphabetical position.
    const qint32 botanyId = file().SectionList().GetSection(1).Id;

    select({u"Exam A"_s, u"Question 1"_s});
    InspectorInput inspector = input();
    EXPECT_EQ(inspector.value(u"Section"_s), u"(none)"_s);
    ASSERT_TRUE(inspector.select(u"Section"_s));
    QLineEdit *edit = inspector.editor();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QCoreApplication::processEvents();
    // F4 in the row's editor drops the list down.
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(inspector.item(u"Section"_s)->DroppedDown());
    // The popup list lives among the inspector's children; the shown one is taken.
    TJvPopupListBox *list = visibleChild<TJvPopupListBox>(*window->PropertyInspector().Inspector());
    ASSERT_NE(list, nullptr);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->model()->index(i, 0).data().toString());
    // "(none)" comes first, then the sections in the order they were added; the current row 0
    // matches the question's empty section.
    EXPECT_EQ(entries, (QStringList{u"(none)"_s, u"Zoology"_s, u"Botany"_s, u"Mycology"_s}));
    EXPECT_EQ(list->currentRow(), 0);

    // Down twice from "(none)" and Enter: the question is in Botany.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(questionAt(0, 0)->SectionId(), botanyId);
    EXPECT_EQ(inspector.value(u"Section"_s), u"Botany"_s);
    EXPECT_EQ(statusSection(), u"Botany"_s);
    EXPECT_TRUE(file().Modified());

    // Stepping with Ctrl+Down goes on in the file's order, and back to "(none)" after the last.
    inspector.choose(u"Section"_s, u"Mycology"_s);
    EXPECT_EQ(questionAt(0, 0)->SectionId(), file().SectionList().GetSection(2).Id);
    // One more step after the last section wraps to "(none)", which stores a section id of -1.
    QTest::keyClick(window->PropertyInspector().Inspector(), Qt::Key_Down, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(inspector.value(u"Section"_s), u"(none)"_s);
    EXPECT_EQ(questionAt(0, 0)->SectionId(), -1);

    // Away and back: the choice shows the question's section again.
    inspector.choose(u"Section"_s, u"Zoology"_s);
    select({});
    select({u"Exam A"_s, u"Question 1"_s});
    EXPECT_EQ(inspector.value(u"Section"_s), u"Zoology"_s);
}

TEST_F(InspectorThroughDesignerTest, SortingTheInspectorRebuildsTheItemsFlatAndKeepsTheSelection)
{
    file().NewFile(u"Sorted.oxa"_s, 0);
    select({u"Exam A"_s, u"Question 1"_s});
    InspectorInput inspector = input();
    ASSERT_TRUE(inspector.select(u"Number of Choices"_s));
    // false turns categories off: the items are rebuilt flat in alphabetical order, headings are
    // gone, and the selection is found again by name.
    window->acPropertiesSortExecute(false);
    EXPECT_FALSE(window->PropertyInspector().IsCategorized());
    EXPECT_EQ(inspector.rows(),
              (QStringList{u"Allow Shuffle Choices"_s, u"Answer Type"_s, u"Check Number of Selected"_s,
                           u"Complexity"_s, u"Exhibits"_s, u"Last Choice Letter"_s, u"Number of Choices"_s,
                           u"Section"_s}));
    EXPECT_EQ(window->PropertyInspector().SelectedIndex(), inspector.row(u"Number of Choices"_s));
    // The rebuilt items still write into the question.
    inspector.type(u"Complexity"_s, u"4"_s);
    EXPECT_EQ(questionAt(0, 0)->Complexity(), 4);
    // true brings the categories back, so the first row is again the "Question" heading.
    window->acPropertiesSortExecute(true);
    EXPECT_EQ(inspector.rows().first(), u"Question"_s);
    EXPECT_EQ(inspector.value(u"Complexity"_s), u"4"_s);
}

TEST_F(InspectorThroughDesignerTest, FillInItemsSetInTheInspectorAreSavedAndScoredInTheManager)
{
    file().NewFile(u"Blanks.oxa"_s, 0);
    file().SectionList().Add(u"Cities"_s);
    const qint32 citiesId = file().SectionList().GetSection(0).Id;

    // The first question stays multiple choice: answer C, worth 3 points.
    select({u"Exam A"_s, u"Question 1"_s});
    InspectorInput inspector = input();
    inspector.type(u"Complexity"_s, u"3"_s);
    // Index 2 is the third choice, C, which the Manager run below answers.
    choiceFrame().ToggleChoice(2);

    // A fill-in question through the New Question command: 5 points, two answers, case sensitive.
    file().NewQuestionCommand();
    ASSERT_TRUE(blankFrame().isVisible());
    EXPECT_EQ(inspector.value(u"Number of Answers"_s), u"1"_s);
    EXPECT_EQ(inspector.value(u"Case Sensitive"_s), u"False"_s);
    inspector.type(u"Complexity"_s, u"5"_s);
    inspector.choose(u"Section"_s, u"Cities"_s);
    inspector.type(u"Number of Answers"_s, u"2"_s);
    inspector.choose(u"Case Sensitive"_s, u"True"_s);
    EXPECT_EQ(statusSection(), u"Cities"_s);
    // Table 0 row 1 holds the question text; rows 1 and 2 of the answers table hold the two
    // answers, matching "Number of Answers" 2.
    typeInto(blankFrame(), blankFrame().Editor()->Table(0), 1, 0, u"The capital of Italy is"_s);
    typeInto(blankFrame(), blankFrame().AnswersTable(), 1, 0, u"Rome"_s);
    typeInto(blankFrame(), blankFrame().AnswersTable(), 2, 0, u"Roma"_s);

    // Away and back.
    select({u"Exam A"_s, u"Question 1"_s});
    EXPECT_EQ(inspector.value(u"Complexity"_s), u"3"_s);
    select({u"Exam A"_s, u"Question 2"_s});
    EXPECT_EQ(inspector.value(u"Complexity"_s), u"5"_s);
    EXPECT_EQ(inspector.value(u"Section"_s), u"Cities"_s);
    EXPECT_EQ(inspector.value(u"Number of Answers"_s), u"2"_s);
    EXPECT_EQ(inspector.value(u"Case Sensitive"_s), u"True"_s);
    saveScreenshot(u"designer-inspector-blank"_s, [&] { return window->grab(); });

    const QString saved = path(u"Blanks.oxa"_s);
    ASSERT_TRUE(file().SaveToFile(saved)) << messages.texts().join(u'\n').toStdString();
    file().Close();
    {
        const std::unique_ptr<ExamDocument> read = readBack(saved);
        // dynamic_cast with the assert confirms the second question was saved as a fill-in
        // question before its fields are read.
        const auto *blank = dynamic_cast<const TFillInTheBlankQuestion *>(read->Exams().GetExam(0)->GetQuestion(1));
        ASSERT_NE(blank, nullptr);
        EXPECT_EQ(blank->Complexity(), 5);
        EXPECT_EQ(blank->SectionId(), citiesId);
        EXPECT_EQ(blank->NumberOfAnswers(), 2);
        EXPECT_TRUE(blank->CaseSensitive());
        // The answers are read back as consecutive strings in the order they were typed.
        QBuffer answers;
        answers.setData(blank->AnswerData());
        answers.open(QIODevice::ReadOnly);
        EXPECT_EQ(ReadString(answers), u"Rome"_s);
        EXPECT_EQ(ReadString(answers), u"Roma"_s);
    }

    // The Manager takes the exam: C is right; "roma" misses the case-sensitive answers.
    TExamForm form;
    ExamResult result;
    int finished = 0;
    form.SetFinishHandler([&](TExamForm &, const ExamResult &done) {
        ++finished;
        result = done;
    });
    form.resize(800, 600);
    std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(saved);
    // The whole file is indexed before the reader is handed to StartExam.
    reader->indexWholeFile();
    ASSERT_TRUE(form.StartExam(saved, std::move(reader), TStartExamOptions{}));
    form.show();
    // The run must be on screen 3 before answering; when it is on screen 2, cmdPrevious is pressed
    // once.
    if (form.run().Screen() == 2)
        form.cmdPrevious->click();
    ASSERT_EQ(form.run().Screen(), 3);
    visibleChild<TTextQuestionViewFrame>(form)->SetSelectedLetters(u"C"_s);
    form.cmdNext->click();
    ASSERT_NE(visibleChild<TFillInTheBlankViewFrame>(form), nullptr);
    visibleChild<TFillInTheBlankViewFrame>(form)->AnswerEdit()->setText(u"roma"_s);
    // Yes is queued for the prompt raised when ending the exam, so the finish handler runs exactly
    // once.
    messages.queueAnswer(IDYES);
    form.cmdEndExam->click();
    ASSERT_EQ(finished, 1) << messages.texts().join(u'\n').toStdString();
    // 3 of 3 + 5 points.
    EXPECT_EQ(result.Score, 375);
    // A further Yes is queued for the prompt on closing the form.
    messages.queueAnswer(IDYES);
    form.close();
}

TEST_F(InspectorThroughDesignerTest, AnOpenListClosesUnappliedWhenTheApplicationOrThePanelChanges)
{
    file().NewFile(u"Lists.oxa"_s, 0);
    select({u"Exam A"_s, u"Question 1"_s});
    InspectorInput inspector = input();
    ASSERT_TRUE(inspector.select(u"Answer Type"_s));
    TJvCustomInspectorItem *answerType = inspector.item(u"Answer Type"_s);
    auto *properties = window->findChild<QDockWidget *>(u"Properties"_s);

    // Three events that must close an open list without applying the highlighted entry.
    const std::vector<std::pair<const char *, std::function<void()>>> closers{
        {"deactivated", [this] { window->ApplicationDeactivate(); }},
        {"panel resized", [properties] { properties->resize(properties->width() + 10, properties->height()); }},
        {"window moved", [this] { window->move(window->pos() + QPoint(5, 5)); }},
    };
    for (const auto &[what, close] : closers) {
        SCOPED_TRACE(what);
        // Each round repaints and reopens the list before the closing event.
        window->PropertyInspector().Inspector()->repaint();
        answerType->DropDown();
        ASSERT_TRUE(answerType->DroppedDown());
        close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(answerType->DroppedDown());
        // The value stays "Single Select", and after all three rounds the file is still
        // unmodified.
        EXPECT_EQ(inspector.value(u"Answer Type"_s), u"Single Select"_s);
    }
    EXPECT_FALSE(file().Modified());
}

TEST_F(InspectorThroughDesignerTest, SelectedObjectCategoryKeepsItsPlaceWhenTheSelectionComesBack)
{
    const QString copy = path(u"Sample.oxa"_s);
    // The sample is copied into the temporary home; the owner read/write permissions make the copy
    // writable even if the source is not.
    ASSERT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa"), copy));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file().OpenFile(copy);
    ASSERT_TRUE(file().IsOpen());
    select({u"Exam A"_s, u"Question 3"_s});
    // "Selected Object" and "Group Index" appear only while an entry is selected; mid(0, 6) is the
    // same list without them.
    const QStringList withSelection{u"Question"_s,  u"Background Image"_s, u"Complexity"_s, u"Exhibits"_s,
                                    u"Drag Type"_s, u"Section"_s,          u"Selected Object"_s,
                                    u"Group Index"_s};
    ASSERT_EQ(input().rows(), withSelection);
    auto *edit = window->findChild<TImageQuestionEditFrame *>();
    ASSERT_NE(edit, nullptr);
    edit->State().ClearSelection();
    QCoreApplication::processEvents();
    EXPECT_EQ(input().rows(), withSelection.mid(0, 6));
    edit->State().SelectEntry(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(input().rows(), withSelection);

    // The item belongs to the Question page, where the rectangle is selected.
    auto *frame = window->findChild<TImageQuestionFrame *>();
    // On tabs 1 and 2 the two selection items are hidden; back on tab 0, the Question page, they
    // return in their old place.
    for (const auto &[tab, rows] : {std::pair{1, withSelection.mid(0, 6)}, std::pair{2, withSelection.mid(0, 6)},
                                    std::pair{0, withSelection}}) {
        SCOPED_TRACE(tab);
        frame->PageStrip()->SetTabIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(input().rows(), rows);
    }
}

TEST_F(InspectorThroughDesignerTest, F4InTheInspectorsEditorOpensItsListOrDialogInsteadOfThePanel)
{
    file().NewFile(u"Keys.oxa"_s, 0);
    select({u"Exam A"_s, u"Question 1"_s});
    InspectorInput inspector = input();

    // Outside the inspector F4 brings the panel and puts the keyboard there.
    window->ExamTree()->setFocus();
    QCoreApplication::processEvents();
    // Outside the inspector, F4 moves the keyboard focus into the property grid.
    QTest::keyClick(window->ExamTree(), Qt::Key_F4);
    QCoreApplication::processEvents();
    QWidget *grid = window->PropertyInspector().widget();
    EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));

    ASSERT_TRUE(inspector.select(u"Answer Type"_s));
    QLineEdit *edit = inspector.editor();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QCoreApplication::processEvents();
    // Inside the inspector's editor, F4 drops the row's list instead of moving focus.
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_TRUE(inspector.item(u"Answer Type"_s)->DroppedDown());
    // Escape is sent to whichever widget holds focus while the list is open, closing it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    ASSERT_TRUE(inspector.select(u"Exhibits"_s));
    edit = inspector.editor();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QCoreApplication::processEvents();
    // On a dialog row, F4 runs the exhibit editor; the count shows it ran exactly once.
    QTest::keyClick(edit, Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_EQ(exhibitEditorRuns, 1);
}
