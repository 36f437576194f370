#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <AuthoringFrame.h>
#include <BuiltInStyles.h>
#include <ExplorerNode.h>
#include <GifWriter.h>
#include <LongTextLimits.h>
#include <MessageService.h>
#include <OXAMain.h>
#include <OXAQuestions.h>
#include <OXARVF.h>
#include <OXATabSet.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVHelpers.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <TempHome.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A stored text of count paragraphs "line 1", "line 2", ...
RVDocument longDocument(int count)
{
    RVDocument document;
    document.items.reserve(count);
    for (int n = 1; n <= count; ++n)
        document.items.append(RVItem::makeText(0, 0, u"line %1"_s.arg(n), false));
    return document;
}

// The text of a stored document with a '#' where a picture stands.
QString textWithPictures(const RVDocument &document)
{
    QString text;
    for (const RVItem &item : document.items) {
        if (!(item.options & RVItemOption::ContinuesParagraph) && !text.isEmpty())
            text.append(u'\n');
        text.append(item.kind == RVItemKind::Picture ? u"#"_s : item.text);
    }
    return text;
}

// The Designer's main window on a new standard file whose first question's explanation is a long
// text, shown in the question's frame: the explanation's cell shows it a part at a time.
class MainFormLongCellTest : public ::testing::Test
{
protected:
    MainFormLongCellTest()
    {
        SetApplicationTitle(u"Orvanta Designer"_s);
        window.resize(1000, 700);
        window.show();
        QCoreApplication::processEvents();
        picturePath = home.path() + u"/dot.gif"_s;
        QImage image(4, 3, QImage::Format_Indexed8);
        image.setColorTable({qRgb(200, 40, 40)});
        image.fill(0);
        picture = writeTestGif(image);
        QFile file(picturePath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(picture);
    }
    ~MainFormLongCellTest() override
    {
        window.FormatControl().Detach();
        messages.queueAnswer(IDNO);
        window.close();
    }

    QAction *act(const QString &name) { return window.action(name); }

    // Opens question 1 with an explanation of count paragraphs; false when its cell does not show
    // it a part at a time.
    bool showLongExplanation(int count)
    {
        act(u"acFileNewStandard"_s)->trigger();
        TExamFile &file = window.ExamFile();
        TExam *exam = file.Exams().GetExam(0);
        TQuestion *question = exam->GetQuestion(0);
        auto *choice = dynamic_cast<TMultipleChoiceQuestion *>(question);
        if (choice == nullptr)
            return false;
        std::optional<ChoiceQuestionData> data =
            ReadChoiceQuestionData(question->QuestionData(), choice->NumberOfChoices(), false);
        if (!data)
            return false;
        explanation = longDocument(count);
        data->Explanation = writeRVFDocument(explanation);
        question->SetQuestionData(WriteChoiceQuestionData(*data));
        file.SelectNode(exam->Node());
        file.SelectNode(question->Node());
        QCoreApplication::processEvents();
        frame = dynamic_cast<QuestionAuthoringFrame *>(window.FrameCollection().ActiveFrame());
        if (frame == nullptr)
            return false;
        editor = frame->Editor();
        view = editor->LongCellView(editor->Table(2)->cellAt(1, 0));
        return view != nullptr && view->isVisible();
    }

    // Clicks into the third paragraph of the long explanation after its first letter; the caret's
    // position in the text.
    qsizetype clickIntoThirdLine()
    {
        RichTextView &page = *view->pageView();
        const QTextBlock third = page.document()->findBlockByNumber(2);
        QTest::mouseClick(page.viewport(), Qt::LeftButton, {},
                          page.cursorRect(QTextCursor(third)).center() + QPoint(3, 0));
        QCoreApplication::processEvents();
        return view->caretPosition();
    }

    void clickTab(int index)
    {
        auto *tabs = frame->findChild<TCustomTabSet *>(u"tsQuestion"_s);
        ASSERT_NE(tabs, nullptr);
        const QPair<int, int> extent = tabs->TabExtents().at(index);
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          QPoint(extent.first + extent.second / 2, tabs->TabAreaHeight() / 2));
        QCoreApplication::processEvents();
    }

    // The stored explanation of question 1 as saved in a file written now.
    QByteArray savedExplanationBytes()
    {
        const QString path = home.path() + u"/saved.oxa"_s;
        EXPECT_TRUE(window.ExamFile().SaveToFile(path)) << messages.texts().join(u'\n').toStdString();
        const TQuestion *question = window.ExamFile().Exams().GetExam(0)->GetQuestion(0);
        const auto *choice = dynamic_cast<const TMultipleChoiceQuestion *>(question);
        const std::optional<ChoiceQuestionData> data =
            ReadChoiceQuestionData(question->QuestionData(), choice->NumberOfChoices(), false);
        EXPECT_TRUE(data.has_value());
        return data ? data->Explanation : QByteArray();
    }
    RVDocument savedExplanation()
    {
        return readRVFDocument(savedExplanationBytes(), styleCountsOf(window.Styles()));
    }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    TAppMainForm window{QStringList()};
    const SmallLongTextLimits limits;
    QString picturePath;
    QByteArray picture;
    RVDocument explanation;
    QuestionAuthoringFrame *frame = nullptr;
    QuestionTableEditor *editor = nullptr;
    RichTextPagedView *view = nullptr;
};

} // namespace

TEST_F(MainFormLongCellTest, InsertPictureTakesAPagedTextWholeAndPutsThePictureAtTheCaret)
{
    struct Case
    {
        const char *name;
        int paragraphs;
        // The answer to the question asked before a very long text goes whole into its cell;
        // 0: none is asked.
        int answer;
    };
    const Case cases[] = {{"long", 1500, 0}, {"very long, Yes", 2500, IDYES}, {"very long, No", 2500, IDNO}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ASSERT_TRUE(showLongExplanation(c.paragraphs));
        const qsizetype caret = clickIntoThirdLine();
        ASSERT_EQ(caret, QString(u"line 1\nline 2\nl"_s).size());
        window.refreshActions();
        ASSERT_TRUE(act(u"acEditInsertImage"_s)->isEnabled());
        if (c.answer != 0)
            messages.queueAnswer(c.answer);

        const bool inserted = window.InsertPictureFile(picturePath);

        const QString text = textWithPictures(explanation);
        if (c.answer == IDNO) {
            EXPECT_FALSE(inserted);
            EXPECT_EQ(messages.texts().size(), 1);
            EXPECT_EQ(editor->LongCellView(editor->Table(2)->cellAt(1, 0)), view);
            EXPECT_FALSE(window.ExamFile().Modified());
            EXPECT_EQ(textWithPictures(savedExplanation()), text);
            continue;
        }
        EXPECT_TRUE(inserted);
        EXPECT_EQ(messages.texts().size(), c.answer == 0 ? 0 : 1) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(editor->LongCellView(editor->Table(2)->cellAt(1, 0)), nullptr);
        TOXAdit *longEditor = editor->LongCellEditor(editor->Table(2)->cellAt(1, 0));
        ASSERT_NE(longEditor, nullptr);
        EXPECT_TRUE(longEditor->hasFocus());
        EXPECT_EQ(window.FormatControl().Editor(), longEditor);
        const RVDocument saved = savedExplanation();
        EXPECT_EQ(textWithPictures(saved), QString(text).insert(caret, u'#'));
        const auto isPicture = [](const RVItem &item) { return item.kind == RVItemKind::Picture; };
        const auto found = std::find_if(saved.items.cbegin(), saved.items.cend(), isPicture);
        ASSERT_NE(found, saved.items.cend());
        EXPECT_EQ(found->className, QByteArray("TGIFImage"));
        EXPECT_EQ(found->body, picture);
    }
}

TEST_F(MainFormLongCellTest, FormattingAPagedTextTakesItWholeAndFormatsTheWordAtTheCaret)
{
    ASSERT_TRUE(showLongExplanation(1500));
    clickIntoThirdLine();
    window.refreshActions();
    ASSERT_TRUE(act(u"acFontBold"_s)->isEnabled());
    act(u"acFontBold"_s)->trigger();
    EXPECT_EQ(editor->LongCellView(editor->Table(2)->cellAt(1, 0)), nullptr);
    const RVDocument saved = savedExplanation();
    ASSERT_EQ(textWithPictures(saved), textWithPictures(explanation));
    QStringList bold;
    for (const RVItem &item : saved.items) {
        if (window.Styles().textStyle(item.styleNo).Style & RVFontStyle::fsBold)
            bold.append(item.text);
    }
    EXPECT_EQ(bold, QStringList{u"line"_s});

    // The text went into an editor of its own, which the commands now work on: Undo takes the
    // bold back, and the explanation is saved as the bytes it was read from.
    TOXAdit *longEditor = editor->LongCellEditor(editor->Table(2)->cellAt(1, 0));
    ASSERT_NE(longEditor, nullptr);
    EXPECT_EQ(window.FormatControl().Editor(), longEditor);
    window.refreshActions();
    ASSERT_TRUE(act(u"acEditUndo"_s)->isEnabled());
    act(u"acEditUndo"_s)->trigger();
    EXPECT_EQ(savedExplanation(), explanation);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();

    // A right click in it brings up the editor's menu, not Qt's own.
    QMenu &menu = *window.TextPopupMenu();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10));
    QApplication::sendEvent(longEditor->viewport(), &rightClick);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST_F(MainFormLongCellTest, TheFormattingCommandsFollowTheEditorShownNotTheOneLeftOnAnotherTab)
{
    ASSERT_TRUE(showLongExplanation(1500));
    clickIntoThirdLine();
    window.refreshActions();
    ASSERT_TRUE(act(u"acFontBold"_s)->isEnabled());
    ASSERT_TRUE(act(u"acEditInsertImage"_s)->isEnabled());

    const int previewTab = frame->findChild<TCustomTabSet *>(u"tsQuestion"_s)->Tabs().Count() - 1;
    clickTab(previewTab);
    ASSERT_TRUE(frame->IsPreviewShown());
    EXPECT_FALSE(editor->isVisible());
    window.refreshActions();
    for (const QString &name : {u"acFontBold"_s, u"acParaAlignCenter"_s, u"acParaBullets"_s, u"acEditInsertImage"_s,
                                u"acEditPaste"_s, u"acMergePara"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(act(name)->isEnabled());
    }
    EXPECT_FALSE(window.findChild<QWidget *>(u"tbfFontSize"_s)->isEnabled());
    EXPECT_FALSE(window.InsertPictureFile(picturePath));

    // Back on the editor's tab a click into the text binds it again.
    clickTab(0);
    clickIntoThirdLine();
    window.refreshActions();
    EXPECT_TRUE(act(u"acFontBold"_s)->isEnabled());
    EXPECT_TRUE(act(u"acEditInsertImage"_s)->isEnabled());
    EXPECT_FALSE(window.ExamFile().Modified());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// The Edit menu's Cut, Copy and Select All work on the selection of the view that shows a long
// cell in part, and Cut and Copy are enabled as that selection says.
TEST_F(MainFormLongCellTest, CutCopyAndSelectAllWorkOnThePagedViewsSelection)
{
    ASSERT_TRUE(showLongExplanation(1500));
    const QString text = textWithPictures(explanation);
    const auto refreshed = [this] {
        QCoreApplication::processEvents();
        return act(u"acEditCopy"_s)->isEnabled() && act(u"acEditCut"_s)->isEnabled();
    };
    const auto selectTwoLines = [this] {
        clickIntoThirdLine();
        QTest::keyClick(view->pageView(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view->pageView(), Qt::Key_Down, Qt::ShiftModifier);
        return std::pair(view->selectionStart(), view->selectionEnd());
    };
    clickIntoThirdLine();
    EXPECT_FALSE(refreshed());
    EXPECT_TRUE(act(u"acEditSelectAll"_s)->isEnabled());

    const auto [start, end] = selectTwoLines();
    ASSERT_LT(start, end);
    EXPECT_TRUE(refreshed());
    act(u"acEditCopy"_s)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(start, end - start));
    EXPECT_EQ(editor->LongCellView(editor->Table(2)->cellAt(1, 0)), view);

    act(u"acEditSelectAll"_s)->trigger();
    EXPECT_EQ(view->selectionStart(), 0);
    EXPECT_EQ(view->selectionEnd(), text.size());
    EXPECT_TRUE(refreshed());
    act(u"acEditCopy"_s)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EXPECT_EQ(editor->LongCellView(editor->Table(2)->cellAt(1, 0)), view);
    EXPECT_FALSE(window.ExamFile().Modified());

    // Cut takes the text whole into its cell first, then cuts what the view had selected.
    selectTwoLines();
    EXPECT_TRUE(refreshed());
    act(u"acEditCut"_s)->trigger();
    EXPECT_EQ(editor->LongCellView(editor->Table(2)->cellAt(1, 0)), nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(start, end - start));
    EXPECT_EQ(textWithPictures(savedExplanation()), QString(text).remove(start, end - start));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// Putting back a very long text that was deleted, Qt's layout of it all at once takes ever longer
// as the text grows; the editor puts it back with its layout put off. (The limit is lowered here,
// so the small text goes that way.)
TEST_F(MainFormLongCellTest, UndoAfterDeletingAVeryLongTextPutsItBackByteForByteAndRedoDeletesItAgain)
{
    const RichTextEditor::ScopedLargeChangeForTesting largeChange(1000);
    const auto byKeys = [](QWidget *editor, bool isUndo) {
        QTest::keyClick(editor, isUndo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    };
    const auto byMenu = [this](QWidget *, bool isUndo) {
        window.refreshActions();
        QAction *command = act(isUndo ? u"acEditUndo"_s : u"acEditRedo"_s);
        EXPECT_TRUE(command->isEnabled());
        command->trigger();
    };
    // Deleted by the Delete key, or by the Edit menu's Delete.
    const auto deleteByKey = [this] { QTest::keyClick(view->pageView(), Qt::Key_Delete); };
    const auto deleteByMenu = [this] {
        window.refreshActions();
        act(u"acEditDelete"_s)->trigger();
    };
    struct Way
    {
        const char *name;
        std::function<void()> deleteAll;
        std::function<void(QWidget *, bool)> press;
    };
    const Way ways[] = {{"keys", deleteByKey, byKeys}, {"menu", deleteByMenu, byMenu}};
    for (const auto &[name, deleteAll, press] : ways) {
        SCOPED_TRACE(name);
        messages.clear();
        ASSERT_TRUE(showLongExplanation(2500));
        const QByteArray original = writeRVFDocument(explanation);
        ASSERT_EQ(savedExplanationBytes(), original);
        clickIntoThirdLine();
        // Select All and Delete as the author does, Yes to the question of the very long text.
        QTest::keyClick(view->pageView(), Qt::Key_A, Qt::ControlModifier);
        messages.queueAnswer(IDYES);
        deleteAll();
        ASSERT_EQ(messages.texts().size(), 1);
        TOXAdit *longEditor = editor->LongCellEditor(editor->Table(2)->cellAt(1, 0));
        ASSERT_NE(longEditor, nullptr);
        ASSERT_TRUE(longEditor->toPlainText().isEmpty());
        const QByteArray emptied = savedExplanationBytes();
        EXPECT_TRUE(readRVFDocument(emptied, styleCountsOf(window.Styles())).items.size() <= 1);

        press(longEditor, true);
        EXPECT_EQ(longEditor->document()->blockCount(), 2500);
        EXPECT_EQ(savedExplanationBytes(), original);
        // The caret is where the text ends, laid out and shown.
        EXPECT_TRUE(longEditor->textCursor().atEnd());
        EXPECT_TRUE(longEditor->viewport()->rect().intersects(longEditor->cursorRect()));
        EXPECT_TRUE(longEditor->document()->lastBlock().layout()->lineCount() > 0);

        press(longEditor, false);
        EXPECT_TRUE(longEditor->toPlainText().isEmpty());
        EXPECT_EQ(savedExplanationBytes(), emptied);
        press(longEditor, true);
        EXPECT_EQ(savedExplanationBytes(), original);
        EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join(u'\n').toStdString();
    }
}
