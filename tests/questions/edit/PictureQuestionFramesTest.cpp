/*
 * Drives the complete picture question frames through a fixture window with a fake authoring host,
 * a fake inspector and a recording message service: select and place (kind 2), point and shot
 * (kind 3) and hot area (kind 9). Each test loads a TImageQuestion with LoadItem and then acts on
 * it through inspector items, message answers queued in advance, mouse and key input, and page
 * switches with SetActivePage. It then checks what StoreItem, or leaving a page, wrote back into
 * the question's streams. As the visibility checks show, page 0 is the Question page with the text
 * editor and the edit frame, page 1 is the Answer page and page 2 is the Preview. The last tests
 * run every picture question of the sample document through load and store and compare the bytes.
 */
#include "AuthoringFakes.h"
#include "AuthoringFixtures.h"

#include "PictureFixtures.h"

#include <HotAreaAnswerFrameUnit.h>
#include <HotAreaEditFrameUnit.h>
#include <HotAreaFrameUnit.h>
#include <ImageEditState.h>
#include <ImageQuestionAnswerFrameUnit.h>
#include <ImageQuestionEditFrameUnit.h>
#include <ImageQuestionFrameUnit.h>
#include <ImageQuestionViewFrameUnit.h>
#include <PointAndShotEditFrameUnit.h>
#include <PointAndShotFrameUnit.h>

#include <GifWriter.h>
#include <HelpSystem.h>

#include <ExamDocument.h>
#include <OXAExams.h>

#include <ImageView32.h>
#include <ImageViewModel.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <SNPFormUnit.h>
#include <SNPState.h>
#include <Screenshots.h>

#include <QAction>
#include <QBuffer>
#include <QSet>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace AuthoringFixtures;

namespace {

QByteArray squaresGifOf(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    // Squares of 20 pixels, so that pieces of the picture can be told apart on screen.
    image.setColorTable({qRgb(255, 255, 240), qRgb(40, 110, 170), qRgb(220, 150, 40)});
    // For each pixel, an even x / 20 + y / 20 takes entry 0, and an odd sum takes entry 1 above
    // height / 2 and entry 2 below it. Pixel (25, 5) gives 1 + 0 = 1, so entry 1. Pixel (25, 75)
    // in a 200 x 100 picture gives 1 + 3 = 4, so entry 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x / 20 + y / 20) % 2 == 0 ? 0 : (y < height / 2 ? 1 : 2));
    return writeTestGif(image);
}

// A question of the given kind over the squares picture. Its question text has two rich blocks and
// an empty trailing part, and it has no question or answer data.
std::unique_ptr<TImageQuestion> textedPictureQuestion(quint8 kind, int width = 200, int height = 100)
{
    auto question = std::make_unique<TImageQuestion>(kind);
    question->SetPicture(squaresGifOf(width, height));
    question->SetPictureFormat(1);
    question->SetQuestionText(WriteQuestionTextBlocks({richText(u"Where?"_s), richText(u"There."_s), {}}));
    return question;
}

// Three 30 x 30 hot areas side by side along the top of the picture, starting at x 10, 60 and 110.
QByteArray threeAreas()
{
    HotAreaList areas;
    areas.Areas = {{10, 10, 40, 40}, {60, 10, 90, 40}, {110, 10, 140, 40}};
    return WriteHotAreaList(areas);
}

// Hot-area answer bytes with one correct flag per area, in area order.
QByteArray flags(const QList<bool> &correct)
{
    HotAreaAnswerFlags answer;
    answer.Correct = correct;
    return WriteHotAreaAnswerFlags(answer);
}

// The view point over a picture point of a picture view.
QPoint viewPointOf(ImageView32 *view, QPointF picturePoint)
{
    return view->Model().BitmapToControl(picturePoint).toPoint();
}

class PictureQuestionFramesTest : public ::testing::Test
{
protected:
    // The message service is wrapped before any frame exists. The fake host reports the window as
    // the main window, which the confirmation test expects as the owner of its questions.
    PictureQuestionFramesTest()
        : scopedMessages(messages)
    {
        window.resize(760, 560);
        host.mainWindow = &window;
    }

    template<typename Frame>
    Frame *make()
    {
        // Frames are children of the window, which deletes them. Each is bound to the fixture's
        // host and inspector before it is shown.
        auto *frame = new Frame(&window);
        frame->SetHost(&host);
        frame->SetInspector(&inspector);
        frame->SetVisible(true);
        window.show();
        // Waiting for the window to be exposed gives the views real geometry, so mapped points and
        // grabs are meaningful.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return frame;
    }

    void load(PictureQuestionFrame &frame, TQuestion &question)
    {
        // The inspector is cleared first so that its items come only from this load.
        inspector.clear();
        frame.LoadItem(&question);
        // Pending events are run so that work the load posts is done before the test reads the
        // frame.
        QApplication::processEvents();
    }

    QStringList questionItems() const
    {
        // Names of the inspector items under the Question category, in their order.
        return inspector.childrenOf(inspector.find(u"Question"_s));
    }

    QString picturePath(int width, int height)
    {
        // The file name carries the size, so pictures of different sizes never overwrite each
        // other.
        const QString path = dir.filePath(u"picture%1x%2.gif"_s.arg(width).arg(height));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(squaresGifOf(width, height));
        return path;
    }

    // Members are built in declaration order, so messages exists before scopedMessages is
    // constructed from it. They are destroyed in reverse order, so the window and the frames it
    // owns as children go before the inspector, host and message service they point to.
    RecordingMessageService messages;
    ScopedMessageService scopedMessages;
    FakeAuthoringHost host;
    FakeInspector inspector;
    QWidget window;
    QTemporaryDir dir;
};

} // namespace

TEST_F(PictureQuestionFramesTest, NewSelectAndPlaceQuestionStoresEmptyListsAndItsItemsInOrder)
{
    auto *frame = make<TImageQuestionFrame>();
    // A fresh kind-2 question with no picture, no data and no text.
    TImageQuestion question(2);
    load(*frame, question);
    EXPECT_EQ(questionItems(),
              (QStringList{u"Background Image"_s, u"Complexity"_s, u"Exhibits"_s, u"Drag Type"_s, u"Section"_s}));
    EXPECT_EQ(inspector.display(u"Background Image"_s), u"(empty)"_s);
    EXPECT_EQ(inspector.display(u"Drag Type"_s), u"Single Instance"_s);
    EXPECT_FALSE(frame->EditFrame()->tbDefaultCursor()->isEnabled()) << "no picture, no palette";
    // Storing the empty question writes a count of 0 for both the objects and the links, plus two
    // question text blocks.
    frame->StoreItem(&question);
    EXPECT_EQ(question.QuestionData(), integers({0}));
    EXPECT_EQ(question.AnswerData(), integers({0}));
    EXPECT_EQ(blocksOf(question.QuestionText()).size(), 2);
    // The question text sits above the picture editor on the Question page.
    EXPECT_TRUE(frame->Editor()->isVisible());
    EXPECT_TRUE(frame->EditFrame()->isVisible());
    // The editor's bottom edge lies above the edit frame's top, both in the frame's coordinates.
    EXPECT_LT(frame->Editor()->geometry().bottom(), frame->EditFrame()->mapTo(frame, QPoint(0, 0)).y());
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(PictureQuestionFramesTest, BackgroundImageOfANewQuestionIsChosenWithoutAskingAndResetsOnReplace)
{
    auto *frame = make<TPointAndShotFrame>();
    TImageQuestion question(3);
    load(*frame, question);
    EXPECT_EQ(questionItems(), (QStringList{u"Background Image"_s, u"Complexity"_s, u"Exhibits"_s, u"Section"_s}));
    QSignalSpy modified(frame, &QuestionAuthoringFrame::OnModified);
    // The dialog handler answers the file dialog with the 100 x 100 picture.
    messages.setDialogHandler(backgroundImageChooser(picturePath(100, 100)));
    // With no picture yet, the choice is taken without confirmation and stored as GIF, format 1.
    inspector.click(u"Background Image"_s);
    EXPECT_TRUE(messages.requests().isEmpty()) << "no confirmation for a question without a picture";
    EXPECT_EQ(question.PictureFormat(), 1);
    EXPECT_EQ(question.Picture(), squaresGifOf(100, 100));
    EXPECT_EQ(inspector.display(u"Background Image"_s), u"(GIF Image)"_s);
    EXPECT_GE(inspector.item(u"Background Image"_s).refreshCount, 1);
    EXPECT_GE(modified.count(), 1);
    frame->StoreItem(&question);
    EXPECT_EQ(question.AnswerData(), integers({10, 10, 50, 50})) << "the default rectangle, not shifted";

    // Move the rectangle, then replace the picture: the answer goes back to the default.
    ImageEditState &state = frame->EditFrame()->State();
    // The point-and-shot answer rectangle is selected, so a Right key moves it one pixel: (10, 10,
    // 50, 50) becomes (11, 10, 51, 50).
    ASSERT_NE(state.AnswerLayer(), nullptr);
    EXPECT_TRUE(state.AnswerSelected());
    state.KeyDown(Qt::Key_Right, Qt::NoModifier);
    frame->StoreItem(&question);
    EXPECT_EQ(question.AnswerData(), integers({11, 10, 51, 50}));
    // A picture now exists, so replacing it asks first. The No answer leaves the picture
    // unchanged, and the request is recorded with the window as its owner.
    messages.queueAnswer(IDNO);
    inspector.click(u"Background Image"_s);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().at(0).text.startsWith(u"Setting the Background Image property"_s));
    EXPECT_EQ(messages.requests().at(0).owner, &window);
    EXPECT_EQ(question.Picture(), squaresGifOf(100, 100));
    // The Yes answer takes the 150 x 120 picture, and the next store writes the default rectangle
    // again instead of the moved one.
    messages.setDialogHandler(backgroundImageChooser(picturePath(150, 120)));
    messages.queueAnswer(IDYES);
    inspector.click(u"Background Image"_s);
    EXPECT_EQ(question.Picture(), squaresGifOf(150, 120));
    frame->StoreItem(&question);
    EXPECT_EQ(question.AnswerData(), integers({10, 10, 50, 50}));
}

TEST_F(PictureQuestionFramesTest, SelectAndPlaceAnswerPageDropsAnObjectAndLeavingWritesTheLinks)
{
    auto *frame = make<TImageQuestionFrame>();
    auto question = textedPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    // Every object starts at home and both places are empty.
    question->SetAnswerData(integers({4, 0, 1, -1, -1}));
    load(*frame, *question);
    EXPECT_FALSE(frame->IsModified());

    // Page 1 shows the answer frame and hides the Question page's editor and edit frame.
    frame->SetActivePage(1);
    QApplication::processEvents();
    TImageQuestionAnswerFrame *answer = frame->ImageAnswerFrame();
    ASSERT_TRUE(answer->isVisible());
    EXPECT_FALSE(frame->EditFrame()->isVisible());
    EXPECT_FALSE(frame->Editor()->isVisible());
    ImageView32 *view = answer->ScrollView();
    QSignalSpy modified(frame, &QuestionAuthoringFrame::OnModified);
    // Dragging from inside O1 at (50, 20) to inside P2 at (20, 60) drops O1 on P2 and reports one
    // modification.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {50, 20}));
    QTest::mouseMove(view->viewport(), viewPointOf(view, {20, 60}));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {20, 60}));
    EXPECT_EQ(modified.count(), 1);

    // O1 lies on P2: leaving the page writes the links, and the Question page agrees.
    frame->SetActivePage(0);
    // Switching away wrote the links into the answer data and into the edit state. LinkIndexes
    // holds the same values without the count, and a later StoreItem keeps them.
    EXPECT_EQ(question->AnswerData(), integers({4, 0, -1, 1, -1}));
    EXPECT_EQ(frame->EditFrame()->State().LinkIndexes(), (QList<qint32>{0, -1, 1, -1}));
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), integers({4, 0, -1, 1, -1}));
    EXPECT_EQ(question->QuestionData(), fourObjects());
}

TEST_F(PictureQuestionFramesTest, AnswerPageAndPreviewLetGoOfTheirPiecesWhenLeftAndAreBuiltAgainWhenShown)
{
    auto *frame = make<TImageQuestionFrame>();
    auto question = textedPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    load(*frame, *question);
    auto *preview = dynamic_cast<TImageQuestionViewFrame *>(frame->Preview());
    ASSERT_NE(preview, nullptr);
    // The references are taken once; the records behind them are counted as the pages come and go.
    const SNPState &answer = frame->ImageAnswerFrame()->State();
    const SNPState &previewed = preview->SNPForm()->State();

    frame->SetActivePage(1);
    QApplication::processEvents();
    // Entering the Answer page builds one record per entry, four in all.
    ASSERT_EQ(answer.RecordCount(), 4);
    ImageView32 *view = frame->ImageAnswerFrame()->ScrollView();
    // O0 at (20, 20) is dragged onto P3 at (50, 60).
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {20, 20}));
    QTest::mouseMove(view->viewport(), viewPointOf(view, {50, 60}));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {50, 60}));
    // Going to the Preview writes the Answer page's drop before its pieces are released. O0 and O1
    // read -1 as placed, P2 keeps O1 (1) and P3 now holds O0 (0).
    frame->SetActivePage(2);
    QApplication::processEvents();
    EXPECT_EQ(answer.RecordCount(), 0) << "the Answer page let go of its pieces";
    EXPECT_EQ(previewed.RecordCount(), 4);
    EXPECT_EQ(question->AnswerData(), integers({4, -1, -1, 1, 0})) << "O0 dropped on P3 was written first";

    frame->SetActivePage(0);
    QApplication::processEvents();
    EXPECT_EQ(previewed.RecordCount(), 0) << "the Preview let go of its pieces";
    EXPECT_EQ(frame->EditFrame()->State().LinkIndexes(), (QList<qint32>{-1, -1, 1, 0}));
    // Coming back to the Answer page rebuilds its records from the question, and SaveResponse
    // returns the same links.
    frame->SetActivePage(1);
    QApplication::processEvents();
    ASSERT_EQ(answer.RecordCount(), 4) << "built again from the question";
    EXPECT_EQ(answer.SaveResponse(), integers({4, -1, -1, 1, 0}));
    frame->SetActivePage(2);
    QApplication::processEvents();
    EXPECT_EQ(previewed.RecordCount(), 4);
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), integers({4, -1, -1, 1, 0}));
    EXPECT_EQ(question->QuestionData(), fourObjects());
}

TEST_F(PictureQuestionFramesTest, GroupIndexFollowsTheSelectionAndAChangedGroupSendsTheObjectHome)
{
    auto *frame = make<TImageQuestionFrame>();
    auto question = textedPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    load(*frame, *question);
    ImageEditState &state = frame->EditFrame()->State();
    // The first entry is selected after loading.
    ASSERT_GE(inspector.find(u"Group Index"_s), 0);
    EXPECT_EQ(inspector.childrenOf(inspector.find(u"Selected Object"_s)), QStringList{u"Group Index"_s});
    EXPECT_EQ(inspector.display(u"Group Index"_s), u"0"_s);

    // A value above the range, one below it and a non-number are each refused with the same
    // message and leave the group alone. The messages are cleared each round so that only that
    // round's text is compared.
    for (const QString &typed : {u"101"_s, u"-1"_s, u"x"_s}) {
        SCOPED_TRACE(typed.toStdString());
        messages.clear();
        EXPECT_FALSE(inspector.type(u"Group Index"_s, typed));
        EXPECT_EQ(messages.texts(), QStringList{u"Please enter an integer value from 0 to 100."_s});
    }
    // P2 is selected and moved to group 1. O1, of group 0, can no longer lie on it, so O1 returns
    // home and P2 empties.
    state.SelectEntry(2);
    ASSERT_TRUE(inspector.type(u"Group Index"_s, u"1"_s));
    EXPECT_EQ(state.Entry(2).Group, 1);
    EXPECT_EQ(state.LinkIndexes(), (QList<qint32>{0, 1, -1, -1})) << "O1 went home, P2 is empty";

    // Without a selection, the Selected Object category and its Group Index are removed; selecting
    // again shows the group of the newly selected entry.
    state.ClearSelection();
    EXPECT_LT(inspector.find(u"Group Index"_s), 0);
    EXPECT_LT(inspector.find(u"Selected Object"_s), 0);
    state.SelectEntry(1);
    EXPECT_EQ(inspector.display(u"Group Index"_s), u"0"_s);
    state.SelectEntry(2);
    EXPECT_EQ(inspector.display(u"Group Index"_s), u"1"_s);

    // The new group is stored with P2, and the links are stored as the edit state holds them.
    frame->StoreItem(question.get());
    const std::optional<PlaceObjectList> stored = ReadPlaceObjectList(question->QuestionData());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Objects.at(2).Group, 1);
    EXPECT_EQ(question->AnswerData(), integers({4, 0, 1, -1, -1}));
}

TEST_F(PictureQuestionFramesTest, GroupChangedAfterTheAnswerPageSendsTheObjectHome)
{
    // O1 lies on P2; the author looks at the Answer page, goes back and changes P2's group.
    auto *frame = make<TImageQuestionFrame>();
    auto question = textedPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    load(*frame, *question);
    // P2 is selected before the page switch.
    frame->EditFrame()->State().SelectEntry(2);
    ASSERT_GE(inspector.find(u"Group Index"_s), 0);
    frame->SetActivePage(1);
    QApplication::processEvents();
    ASSERT_TRUE(frame->ImageAnswerFrame()->isVisible());
    // The group belongs to the Question page, where the rectangle is selected.
    EXPECT_LT(inspector.find(u"Group Index"_s), 0);

    // The changed group no longer holds O1 on P2, so the link goes.
    frame->SetActivePage(0);
    // Back on the Question page, the item is present again with P2 still selected.
    ASSERT_TRUE(inspector.type(u"Group Index"_s, u"1"_s));
    EXPECT_EQ(frame->EditFrame()->State().LinkIndexes(), (QList<qint32>{0, 1, -1, -1}));
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), integers({4, 0, 1, -1, -1}));

    // A drop made on the Answer page before a group change is kept: P2 back in group 0, O1
    // dropped on it, then O0 moved to group 1.
    frame->EditFrame()->State().SelectEntry(2);
    ASSERT_TRUE(inspector.type(u"Group Index"_s, u"0"_s));
    frame->SetActivePage(1);
    QApplication::processEvents();
    ImageView32 *view = frame->ImageAnswerFrame()->ScrollView();
    // O1 is dragged from (50, 20) onto P2 at (20, 60).
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {50, 20}));
    QTest::mouseMove(view->viewport(), viewPointOf(view, {20, 60}));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {20, 60}));
    frame->SetActivePage(0);
    frame->EditFrame()->State().SelectEntry(0);
    // O0 was home and not on any place, so moving it to group 1 leaves in place the O1-on-P2 link
    // the drop made.
    ASSERT_TRUE(inspector.type(u"Group Index"_s, u"1"_s));
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), integers({4, 0, -1, 1, -1}));
}

TEST_F(PictureQuestionFramesTest, DragTypeChangeAsksAndResetsTheAnswerOnlyOnYes)
{
    auto *frame = make<TImageQuestionFrame>();
    auto question = textedPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    load(*frame, *question);

    // The No answer is queued before the choice, because the choice asks.
    messages.queueAnswer(IDNO);
    inspector.choose(u"Drag Type"_s, u"Multiple Instance"_s);
    // After No, the inspector shows the old drag type again, the question keeps type 0 and its
    // links, and the frame stays unmodified.
    EXPECT_EQ(inspector.display(u"Drag Type"_s), u"Single Instance"_s);
    EXPECT_EQ(question->DragType(), 0);
    EXPECT_EQ(question->AnswerData(), integers({4, 0, -1, 1, -1}));
    EXPECT_FALSE(frame->IsModified());

    // After Yes, the drag type becomes 1 and the answer resets to every object home and both
    // places empty. This is written into the question without a store.
    messages.queueAnswer(IDYES);
    inspector.choose(u"Drag Type"_s, u"Multiple Instance"_s);
    EXPECT_EQ(question->DragType(), 1);
    EXPECT_EQ(question->AnswerData(), integers({4, 0, 1, -1, -1})) << "written at once";
    EXPECT_TRUE(frame->IsModified());
    ASSERT_EQ(messages.requests().size(), 2);
    EXPECT_TRUE(messages.requests().at(1).text.startsWith(u"Setting the Drag Type property"_s));
}

TEST_F(PictureQuestionFramesTest, HotAreaDeleteRenumbersBothBlocksAndTheAnswerPageTogglesFlags)
{
    auto *frame = make<THotAreaFrame>();
    auto question = textedPictureQuestion(9);
    question->SetQuestionData(threeAreas());
    question->SetAnswerData(flags({false, true, false}));
    load(*frame, *question);
    // The hot-area frame lists Section before Exhibits, unlike the other two frames.
    EXPECT_EQ(questionItems(), (QStringList{u"Background Image"_s, u"Complexity"_s, u"Section"_s, u"Exhibits"_s}));

    ImageEditState &state = frame->EditFrame()->State();
    EXPECT_EQ(state.SelectedIndex(), 0);
    // Area 0 is selected after loading, so Delete removes it. The remaining areas move up and
    // their flags follow them: false, true, false becomes true, false.
    frame->EditFrame()->acDelete()->trigger();
    frame->StoreItem(question.get());
    HotAreaList expected;
    expected.Areas = {{60, 10, 90, 40}, {110, 10, 140, 40}};
    EXPECT_EQ(question->QuestionData(), WriteHotAreaList(expected));
    EXPECT_EQ(question->AnswerData(), flags({true, false}));

    // A click on the Answer page makes the second area correct; a second click on the first
    // clears it. Leaving the page writes the flags and the Question page reads them back.
    frame->SetActivePage(1);
    QApplication::processEvents();
    ASSERT_TRUE(frame->AnswerFrame()->isVisible());
    ImageView32 *view = frame->AnswerFrame()->ScrollView();
    // (120, 20) lies in the second remaining area, 110 to 140, and toggles it to correct. (70, 20)
    // lies in the first, 60 to 90, and toggles it from correct back to not correct.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {120, 20}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, {70, 20}));
    EXPECT_EQ(frame->HotAreaAnswerFrame()->CorrectFlags(), (QList<bool>{false, true}));
    // Leaving the Answer page writes the flags into the answer data and into the edit state's
    // entries. Storing afterwards keeps them, and the active page stays 2.
    frame->SetActivePage(2);
    EXPECT_EQ(question->AnswerData(), flags({false, true}));
    EXPECT_FALSE(state.Entry(0).Correct);
    EXPECT_TRUE(state.Entry(1).Correct);
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), flags({false, true}));
    EXPECT_EQ(frame->GetActivePage(), 2);
}

TEST_F(PictureQuestionFramesTest, UndecodablePictureIsToldOnceAndATextEditKeepsTheBlocks)
{
    auto *frame = make<THotAreaFrame>();
    auto question = std::make_unique<TImageQuestion>(9);
    // Bytes that are not a decodable GIF, still marked as format 1.
    question->SetPicture("GIF89a-not-a-picture");
    question->SetPictureFormat(1);
    question->SetQuestionText(WriteQuestionTextBlocks({richText(u"Look"_s), richText(u"Here"_s), {}}));
    question->SetQuestionData(threeAreas());
    question->SetAnswerData(flags({true, false, true}));
    load(*frame, *question);
    // The failure is reported once at load; the frame is not modified and the inspector still
    // names the format.
    EXPECT_EQ(messages.requests().size(), 1);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(inspector.display(u"Background Image"_s), u"(GIF Image)"_s);
    // Switching pages and back adds no further message, as the final count shows.
    frame->SetActivePage(1);
    frame->SetActivePage(0);

    frame->Editor()->setFocus();
    // Typing into cell (1, 0) of the editor's first table changes only the question text; the
    // question data and answer flags are written back as loaded.
    frame->Editor()->PutCaretInCell(frame->Editor()->Table(0), 1, 0);
    QTest::keyClicks(frame->Editor(), u"Where?"_s);
    EXPECT_TRUE(frame->IsModified());
    frame->StoreItem(question.get());
    EXPECT_TRUE(plainText(blocksOf(question->QuestionText()).value(0)).contains(u"Where?"_s));
    EXPECT_EQ(question->QuestionData(), threeAreas());
    EXPECT_EQ(question->AnswerData(), flags({true, false, true}));
    EXPECT_EQ(messages.requests().size(), 1);
}

TEST_F(PictureQuestionFramesTest, QuestionTextKeepsTheBytesAfterItsTwoBlocksThroughAnEdit)
{
    auto *frame = make<TImageQuestionFrame>();
    auto question = textedPictureQuestion(2);
    // Seven bytes including the final zero, given with an explicit length so that QByteArray keeps
    // the zero instead of stopping at it.
    const QByteArray trailing("\x07later\x00", 7);
    question->SetQuestionText(WriteQuestionTextBlocks({richText(u"Where?"_s), richText(u"There."_s), trailing}));
    load(*frame, *question);
    frame->Editor()->setFocus();
    // With the extra argument, the typed text follows the cell's existing text, which gives
    // "Where? Here".
    frame->Editor()->PutCaretInCell(frame->Editor()->Table(0), 1, 0, true);
    QTest::keyClicks(frame->Editor(), u" Here"_s);
    frame->StoreItem(question.get());
    const std::optional<QuestionTextBlocks> stored = ReadQuestionTextBlocks(question->QuestionText());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(plainText(stored->QuestionText), u"Where? Here"_s);
    // The trailing bytes after the two blocks survive the edit unchanged.
    EXPECT_EQ(stored->Trailing, trailing);
}

TEST_F(PictureQuestionFramesTest, EveryPictureFrameCarriesTheAuthoringHelpContext)
{
    // All three frame kinds report the same help context number.
    EXPECT_EQ(HelpSystem::helpContext(make<TImageQuestionFrame>()), 303);
    EXPECT_EQ(HelpSystem::helpContext(make<TPointAndShotFrame>()), 303);
    EXPECT_EQ(HelpSystem::helpContext(make<THotAreaFrame>()), 303);
}

TEST_F(PictureQuestionFramesTest, HotAreaFrameLeavesAQuestionOfAnotherKindAlone)
{
    auto *frame = make<THotAreaFrame>();
    // A kind-3 question offered to the hot-area frame is not loaded, and the frame keeps no
    // question.
    auto question = textedPictureQuestion(3);
    load(*frame, *question);
    EXPECT_FALSE(frame->IsLoaded());
    EXPECT_EQ(frame->Question(), nullptr);
}

namespace {

// Snapshot of the six stored parts of a picture question, compared field by field so that a
// failure names the part that changed.
struct StoredImageQuestion
{
    QByteArray questionText, questionData, answerData, picture;
    quint8 format = 0, dragType = 0;
};

StoredImageQuestion storedOf(const TImageQuestion &question)
{
    return {question.QuestionText(), question.QuestionData(), question.AnswerData(), question.Picture(),
            question.PictureFormat(), question.DragType()};
}

void expectSame(const StoredImageQuestion &after, const StoredImageQuestion &before)
{
    EXPECT_EQ(after.questionText, before.questionText);
    EXPECT_EQ(after.questionData, before.questionData);
    EXPECT_EQ(after.answerData, before.answerData);
    EXPECT_EQ(after.picture, before.picture);
    EXPECT_EQ(after.format, before.format);
    EXPECT_EQ(after.dragType, before.dragType);
}

// Gathers the picture questions of each exam and, for case-study exams, of each of their blocks.
// Questions of other types fail the dynamic_cast and are skipped.
QList<TImageQuestion *> pictureQuestionsOf(const ExamDocument &document)
{
    QList<TImageQuestion *> questions;
    const auto collect = [&questions](const auto &set) {
        for (int i = 0; i < set.Count(); ++i)
            if (auto *question = dynamic_cast<TImageQuestion *>(set.GetQuestion(i)))
                questions.append(question);
    };
    for (int e = 0; e < document.Exams().Count(); ++e) {
        const TExam *exam = document.Exams().GetExam(e);
        collect(*exam);
        if (const auto *caseStudy = dynamic_cast<const TCaseStudyExam *>(exam))
            for (int b = 0; b < caseStudy->BlockCount(); ++b)
                collect(*caseStudy->GetBlock(b));
    }
    return questions;
}

// The rectangle moved one pixel right, or left where the right edge is reached.
PixelRect nudged(PixelRect rect, int pictureWidth, int &key)
{
    // Steps +1 while the moved right edge still fits in the picture width, otherwise -1, and
    // returns the arrow key for that step through key. With width 200, Right 150 moves to 151 with
    // Key_Right, while Right 200 would give 201 > 200 and so moves to 199 with Key_Left.
    const int step = rect.Right + 1 <= pictureWidth ? 1 : -1;
    key = step > 0 ? Qt::Key_Right : Qt::Key_Left;
    rect.Left += step;
    rect.Right += step;
    return rect;
}

} // namespace

// Every picture question of the sample: loaded, every page visited and stored, the streams
// stay byte-identical; one arrow key on the selected rectangle changes exactly its coordinates.
TEST_F(PictureQuestionFramesTest, SamplePictureQuestionsStoreUnchangedAndANudgeChangesOnlyItsRectangle)
{
    QFile sample(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const std::unique_ptr<ExamDocument> document = ExamDocument::Read(sample);
    const QList<TImageQuestion *> questions = pictureQuestionsOf(*document);
    auto *place = make<TImageQuestionFrame>();
    auto *point = make<TPointAndShotFrame>();
    auto *hot = make<THotAreaFrame>();
    // Records the kinds met, so the end can check that the sample covers all three.
    QSet<int> kinds;
    for (TImageQuestion *question : questions) {
        const quint8 kind = question->QuestionKind();
        SCOPED_TRACE(int(kind));
        kinds.insert(kind);
        // Kind 2 goes to the select-and-place frame, kind 3 to point and shot, and any other kind
        // to the hot-area frame.
        PictureQuestionFrame *frame = kind == 2 ? static_cast<PictureQuestionFrame *>(place)
                                      : kind == 3 ? static_cast<PictureQuestionFrame *>(point)
                                                  : static_cast<PictureQuestionFrame *>(hot);
        const StoredImageQuestion before = storedOf(*question);
        // Only the frame in use is shown.
        place->hide();
        point->hide();
        hot->hide();
        frame->SetVisible(true);
        load(*frame, *question);
        ASSERT_TRUE(frame->IsLoaded());
        EXPECT_FALSE(frame->IsModified());
        // Visits the Answer page and the Preview and ends on the Question page, where the arrow
        // key below is handled.
        for (quint8 page : {quint8(1), quint8(2), quint8(0)}) {
            frame->SetActivePage(page);
            QApplication::processEvents();
        }
        // A store after the visits must reproduce every stream byte for byte.
        frame->StoreItem(question);
        expectSame(storedOf(*question), before);

        ImageEditState &state = frame->EditFrame()->State();
        // The nudge expectations are built from the stored bytes: the selected first object or
        // area for kinds 2 and 9, and the answer rectangle for point and shot, each moved by the
        // same step that nudged picks for the key.
        const int width = state.View().BitmapWidth();
        int key = 0;
        StoredImageQuestion expected = before;
        if (kind == 2) {
            PlaceObjectList objects = *ReadPlaceObjectList(before.questionData);
            ASSERT_EQ(state.SelectedIndex(), 0);
            objects.Objects[0].Bounds = nudged(objects.Objects[0].Bounds, width, key);
            expected.questionData = WritePlaceObjectList(objects);
        } else if (kind == 9) {
            HotAreaList areas = *ReadHotAreaList(before.questionData);
            ASSERT_EQ(state.SelectedIndex(), 0);
            areas.Areas[0] = nudged(areas.Areas[0], width, key);
            expected.questionData = WriteHotAreaList(areas);
        } else {
            PointAnswerRect answer = *ReadPointAnswerRect(before.answerData);
            answer.Rect = nudged(answer.Rect, width, key);
            expected.answerData = WritePointAnswerRect(answer);
        }
        frame->EditFrame()->ScrollView()->setFocus();
        QTest::keyClick(frame->EditFrame()->ScrollView(), Qt::Key(key));
        EXPECT_TRUE(frame->IsModified());
        frame->StoreItem(question);
        expectSame(storedOf(*question), expected);
        frame->ClearItem();
    }
    EXPECT_EQ(kinds, (QSet<int>{2, 3, 9})) << "the sample holds every picture kind";
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// Pictures of the three frames for a person to look at (written only when screenshots are
// asked for): select and place at 2x with group numbers and the selection handles, its Answer
// page with a hole, the hot-area Answer page and point and shot.
TEST_F(PictureQuestionFramesTest, Gallery)
{
    window.resize(720, 560);
    auto *place = make<TImageQuestionFrame>();
    auto question = textedPictureQuestion(2, 260, 180);
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    load(*place, *question);
    // P2 is selected so that the 2x shot shows its handles. Typing its own group, 0, succeeds, and
    // the Answer page check below still finds O1 on P2.
    place->EditFrame()->State().SelectEntry(2);
    ASSERT_TRUE(inspector.type(u"Group Index"_s, u"0"_s));
    place->EditFrame()->ZoomAction(2)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(place->EditFrame()->State().View().Scale(), 2);
    saveScreenshot(u"select-and-place-2x"_s, [this] { return window.grab(); });
    place->SetActivePage(1);
    QApplication::processEvents();
    // Record 1, O1, has record 2, P2, as its position, so the loaded link appears on the Answer
    // page.
    EXPECT_EQ(place->ImageAnswerFrame()->State().Record(1).Position, &place->ImageAnswerFrame()->State().Record(2));
    saveScreenshot(u"select-and-place-answer"_s, [this] { return window.grab(); });
    place->SetActivePage(2);
    QApplication::processEvents();
    saveScreenshot(u"select-and-place-preview"_s, [this] { return window.grab(); });
    // Each frame's item is cleared and the frame hidden before the next frame is made, so each
    // grab shows a single frame.
    place->ClearItem();
    place->hide();

    auto *hot = make<THotAreaFrame>();
    auto hotQuestion = textedPictureQuestion(9, 260, 180);
    hotQuestion->SetQuestionData(threeAreas());
    hotQuestion->SetAnswerData(flags({false, true, false}));
    load(*hot, *hotQuestion);
    saveScreenshot(u"hot-area-question"_s, [this] { return window.grab(); });
    hot->SetActivePage(1);
    QApplication::processEvents();
    ImageView32 *view = hot->AnswerFrame()->ScrollView();
    // The mouse is moved over the first area, 10 to 40, before the grab.
    QTest::mouseMove(view->viewport(), viewPointOf(view, {20, 20}));
    QApplication::processEvents();
    saveScreenshot(u"hot-area-answer"_s, [this] { return window.grab(); });
    hot->ClearItem();
    hot->hide();

    auto *point = make<TPointAndShotFrame>();
    auto pointQuestion = textedPictureQuestion(3, 260, 180);
    // For point and shot, the answer data holds the rectangle itself, here (30, 40, 90, 100).
    pointQuestion->SetAnswerData(integers({30, 40, 90, 100}));
    load(*point, *pointQuestion);
    saveScreenshot(u"point-and-shot"_s, [this] { return window.grab(); });
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(u'\n').toStdString();
}
