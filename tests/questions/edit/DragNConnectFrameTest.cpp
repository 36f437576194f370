/*
 * Tests TDragNConnectFrame, which pairs the question editor and edit canvas on one tab with a
 * preview on another, working against a fake authoring host and a fake inspector. The fixture
 * sizes a host window, gives the frame the style table, host and inspector, and prepares a
 * question with the text "Join them." and the connectors title "Connectors". Tests cover how page
 * codes map to tabs, how the preview picks up edits, text search, the range checks on box size,
 * the connectors title, inspector items and their edits, a byte-exact round trip of the sample
 * file, and refusal of a damaged block.
 */
#include "AuthoringFakes.h"

#include <DragNConnectEditFrameUnit.h>
#include <DragNConnectFrameUnit.h>
#include <DragNConnectViewFrameUnit.h>

#include <BuiltInStyles.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <OXAdit.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVStyle.h>

#include <HelpSystem.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class DragNConnectFrameTest : public ::testing::Test
{
protected:
    DragNConnectFrameTest()
    {
        host.resize(760, 600);
        frame = new TDragNConnectFrame(&host);
        frame->SetRVStyle(&styles);
        authoringHost.mainWindow = &host;
        frame->SetHost(&authoringHost);
        frame->SetInspector(&inspector);
        frame->SetVisible(true);
        RVDocument text;
        text.items.append(RVItem::makeText(0, 0, u"Join them."_s, true));
        QuestionTextBlocks blocks;
        blocks.QuestionText = writeRVFDocument(text);
        question.SetQuestionText(WriteQuestionTextBlocks(blocks));
        question.SetConnectorsTitle(u"Connectors"_s);
        host.show();
    }

    RecordingMessageService messages;
    ScopedMessageService scopedMessages{messages};
    TRVStyle styles = makeBuiltInStyleTable();
    FakeAuthoringHost authoringHost;
    FakeInspector inspector;
    QWidget host;
    TDragNConnectFrame *frame = nullptr;
    TDropAndConnectQuestion question{7};
};

} // namespace

TEST_F(DragNConnectFrameTest, PageCodeIsRememberedUntilTheAuthorPicksATab)
{
    const QStringList tabs = {u"Question and Answer"_s, u"Preview"_s};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(frame->PageStrip()->Tabs().Get(i), tabs[i]);
    // Code 1 selects tab 0, code 2 selects tab 1, and GetActivePage reports the code it was given
    // until a tab is picked.
    frame->SetActivePage(1);
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 0);
    EXPECT_EQ(frame->GetActivePage(), 1);
    frame->SetActivePage(2);
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 1);
    frame->PageStrip()->SetTabIndex(0);  // as a click does
    // Picking a tab replaces the remembered code with the tab's index.
    EXPECT_EQ(frame->GetActivePage(), 0);
    // A code with no page leaves the reported page unchanged.
    frame->SetActivePage(7);
    EXPECT_EQ(frame->GetActivePage(), 0);
}

TEST_F(DragNConnectFrameTest, PreviewShowsTheCurrentEdits)
{
    int modified = 0;
    QObject::connect(frame, &TDragNConnectFrame::OnModified, frame, [&modified](QObject *) { ++modified; });
    frame->LoadItem(&question);
    frame->EditFrame()->AddObject(u"Second"_s);
    EXPECT_GT(modified, 0);
    // Switching to the preview stores the canvas into the question and reloads the preview from
    // it, which is why the question's own data shows the second object.
    frame->PageStrip()->SetTabIndex(1);
    EXPECT_TRUE(frame->Preview()->isVisible());
    EXPECT_FALSE(frame->EditFrame()->isVisible());
    ASSERT_EQ(frame->Preview()->State().Objects().size(), 2);
    EXPECT_EQ(frame->Preview()->State().Objects()[1].Caption, u"Second"_s);
    const ConnectQuestion stored = ReadConnectQuestion(question.QuestionData(), question.AnswerData(), question.Layout());
    EXPECT_EQ(stored.Objects.size(), 2);

    frame->PageStrip()->SetTabIndex(0);
    EXPECT_TRUE(frame->EditFrame()->isVisible());
    EXPECT_FALSE(frame->Preview()->isVisible());
}

TEST_F(DragNConnectFrameTest, LoadingOnThePreviewPageRefreshesIt)
{
    // The preview page is chosen before loading, so loading must refresh the preview directly.
    frame->SetActivePage(2);
    frame->LoadItem(&question);
    ASSERT_EQ(frame->Preview()->State().Objects().size(), 1);
    EXPECT_EQ(frame->Preview()->State().Objects()[0].Caption, u"Object 1"_s);
    // ClearItem empties both the preview and the canvas.
    frame->ClearItem();
    EXPECT_TRUE(frame->Preview()->State().Objects().isEmpty());
    EXPECT_EQ(frame->EditFrame()->ObjectCount(), 0);
}

TEST_F(DragNConnectFrameTest, SearchFindsTextInTheQuestionEditor)
{
    frame->LoadItem(&question);
    frame->PageStrip()->SetTabIndex(1);
    frame->MoveCaretToEnd();
    // From the caret at the end, the search runs backwards and ignores case. A hit on the preview
    // page switches back to tab 0 and selects the match.
    EXPECT_TRUE(frame->SearchText(u"join"_s, 0));  // backwards, any case
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 0);
    EXPECT_EQ(frame->GetSelectedText(), u"Join"_s);
    // With flags 1 | 2 the same search finds nothing.
    EXPECT_FALSE(frame->SearchText(u"join"_s, 1 | 2));
}

TEST_F(DragNConnectFrameTest, ObjectSidesFrom20To200)
{
    frame->LoadItem(&question);
    struct Case
    {
        QString text;
        bool isAccepted;
    };
    // Sides from 20 to 200 are accepted, both ends included. Out-of-range or non-numeric text is
    // refused with a single warning.
    const Case cases[] = {{u"20"_s, true}, {u"200"_s, true}, {u"19"_s, false}, {u"201"_s, false}, {u"wide"_s, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages.clear();
        EXPECT_EQ(frame->ValidateObjectSide(c.text), c.isAccepted);
        EXPECT_EQ(messages.texts().size(), c.isAccepted ? 0 : 1);
        if (!c.isAccepted) {
            EXPECT_EQ(messages.texts().first(), u"Please enter an integer value from 20 to 200."_s);
        }
    }
    frame->PageStrip()->SetTabIndex(1);
    // Applying the width on the preview tab updates both the preview's boxes and the question.
    frame->ApplyObjectWidth(120);
    EXPECT_EQ(frame->Preview()->State().ObjectRect(0).width(), 120);
    EXPECT_EQ(question.ObjectWidth(), 120);
}

TEST_F(DragNConnectFrameTest, ConnectorsTitleAndCollectionTexts)
{
    frame->LoadItem(&question);
    // The euro sign is accepted in the title, while a Greek letter is refused.
    EXPECT_TRUE(TDragNConnectFrame::AcceptsConnectorsTitle(u"Relations \u20ac"_s));
    EXPECT_FALSE(TDragNConnectFrame::AcceptsConnectorsTitle(u"\u0394 links"_s));
    frame->ApplyConnectorsTitle(u"Relations"_s);
    EXPECT_EQ(question.ConnectorsTitle(), u"Relations"_s);
    EXPECT_EQ(frame->EditFrame()->GetConnectorsTitle(), u"Relations"_s);
    EXPECT_EQ(frame->ObjectsText(), u"(collection)"_s);
    frame->EditFrame()->DeleteConnector(0);
    // The dialog handler accepts every dialog, so EditConnectors returns the collection's text,
    // which is empty after the delete.
    messages.setDialogHandler([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_EQ(frame->EditConnectors(), u"(empty)"_s);
}

TEST_F(DragNConnectFrameTest, VisitingBothPagesOfTheSampleWritesItsStreamsBackUnchanged)
{
    // The reader calls follow the order in which the file is laid out, and the raw block is
    // skipped.
    auto reader = TOXAReader::CreateFromFile(QStringLiteral(OXA_SAMPLES_DIR) + u"/Sample.oxa"_s);
    reader->ReadHeader();
    reader->readProperties();
    reader->SkipRawBlock();
    reader->ReadStyles(styles);
    reader->ReadDescription();
    reader->readSections();
    reader->BuildIndex();
    int found = 0;
    for (int exam = 0; exam < reader->ExamCount(); ++exam) {
        for (int index = 0; index < reader->QuestionCount(exam, -1); ++index) {
            std::unique_ptr<TQuestion> loaded = reader->LoadQuestion(exam, index);
            auto *sample = dynamic_cast<TDropAndConnectQuestion *>(loaded.get());
            if (sample == nullptr)
                continue;
            ++found;
            // The original streams, title and size are saved before loading, so they can be
            // compared after the round trip.
            const QByteArray text = sample->QuestionText(), data = sample->QuestionData();
            const QByteArray answer = sample->AnswerData(), layout = sample->Layout();
            const QString title = sample->ConnectorsTitle();
            const QSize size(sample->ObjectWidth(), sample->ObjectHeight());
            inspector.clear();
            frame->LoadItem(sample);
            EXPECT_FALSE(frame->IsModified());
            frame->EditFrame()->SetModified();  // as after any edit: every store writes all blocks
            // Visiting the preview and coming back must not change a single byte of any stream.
            frame->PageStrip()->SetTabIndex(1);
            frame->PageStrip()->SetTabIndex(0);
            frame->StoreItem(sample);
            EXPECT_EQ(sample->QuestionText(), text);
            EXPECT_EQ(sample->QuestionData(), data);
            EXPECT_EQ(sample->AnswerData(), answer);
            EXPECT_EQ(sample->Layout(), layout);
            EXPECT_EQ(sample->ConnectorsTitle(), title);
            EXPECT_EQ(QSize(sample->ObjectWidth(), sample->ObjectHeight()), size);
            frame->ClearItem();
        }
    }
    // The sample must contain at least one Drop and Connect question, or the loop would check
    // nothing.
    EXPECT_GT(found, 0);
}

TEST_F(DragNConnectFrameTest, InspectorShowsQuestionAndObjectItems)
{
    frame->LoadItem(&question);
    const InspectorItemId questionCategory = inspector.find(u"Question"_s);
    const InspectorItemId objectCategory = inspector.find(u"Object"_s);
    ASSERT_GE(questionCategory, 0);
    ASSERT_GE(objectCategory, 0);
    QStringList questionItems = inspector.childrenOf(questionCategory);
    questionItems.sort();
    EXPECT_EQ(questionItems, (QStringList{u"Complexity"_s, u"Connectors"_s, u"Connectors Title"_s, u"Exhibits"_s,
                                          u"Objects"_s, u"Section"_s}));
    // The Object category holds only Height and Width, showing the default box size of 70 by 90.
    EXPECT_EQ(inspector.childrenOf(objectCategory), (QStringList{u"Height"_s, u"Width"_s}));
    EXPECT_EQ(inspector.display(u"Objects"_s), u"(collection)"_s);
    EXPECT_EQ(inspector.display(u"Connectors Title"_s), u"Connectors"_s);
    EXPECT_EQ(inspector.display(u"Height"_s), u"70"_s);
    EXPECT_EQ(inspector.display(u"Width"_s), u"90"_s);

    // Selecting an inspector item sends its name and description to the host.
    inspector.onItemSelected(inspector.find(u"Width"_s));
    EXPECT_EQ(authoringHost.propertyName, u"Width"_s);
    EXPECT_EQ(authoringHost.propertyDescription, u"Defines an object width in pixels."_s);

    // Flat mode puts every item under the sorted root.
    inspector.clear();
    // In Alpha mode there are no categories, and all 6 question items plus 2 object items, 8 in
    // all, sit directly under the sorted root.
    inspector.categoryType = IInspectorBinding::CategoryType::Alpha;
    frame->RebuildInspector();
    EXPECT_EQ(inspector.find(u"Object"_s), -1);
    EXPECT_EQ(inspector.childrenOf(inspector.Root()).size(), 8);
    EXPECT_TRUE(inspector.items[0].isSorted);
}

TEST_F(DragNConnectFrameTest, InspectorItemsEditTheQuestion)
{
    frame->LoadItem(&question);
    int modified = 0;
    QObject::connect(frame, &TDragNConnectFrame::OnModified, frame, [&modified](QObject *) { ++modified; });

    // Height and width: 20..200, refused with the range warning.
    EXPECT_FALSE(inspector.type(u"Height"_s, u"201"_s));
    EXPECT_EQ(messages.texts(), QStringList{u"Please enter an integer value from 20 to 200."_s});
    EXPECT_EQ(frame->EditFrame()->State().ObjectSize(), QSize(90, 70));
    ASSERT_TRUE(inspector.type(u"Height"_s, u"40"_s));
    ASSERT_TRUE(inspector.type(u"Width"_s, u"120"_s));
    EXPECT_EQ(frame->EditFrame()->State().ObjectRect(0).size(), QSize(120, 40));
    EXPECT_GT(modified, 0);

    // The title is the question's at once; text the code page cannot hold is refused.
    EXPECT_FALSE(inspector.type(u"Connectors Title"_s, u"\u0394 links"_s));
    ASSERT_TRUE(inspector.type(u"Connectors Title"_s, u"Relations"_s));
    EXPECT_EQ(question.ConnectorsTitle(), u"Relations"_s);
    EXPECT_EQ(frame->EditFrame()->GetConnectorsTitle(), u"Relations"_s);

    // The Connectors dialog: deleting the only connector empties the collection.
    messages.setDialogHandler([this](QDialog &) {
        frame->EditFrame()->DeleteConnector(0);
        return int(QDialog::Accepted);
    });
    inspector.click(u"Connectors"_s);
    EXPECT_EQ(inspector.display(u"Connectors"_s), u"(empty)"_s);
    // The Connectors item is refreshed after the dialog, so it reads "(empty)".
    EXPECT_GT(inspector.item(u"Connectors"_s).refreshCount, 0);

    frame->StoreItem(&question);
    EXPECT_EQ(question.ObjectHeight(), 40);
    EXPECT_EQ(question.ObjectWidth(), 120);
    EXPECT_EQ(question.ConnectorsTitle(), u"Relations"_s);
    const ConnectQuestion stored = ReadConnectQuestion(question.QuestionData(), question.AnswerData(), question.Layout());
    EXPECT_TRUE(stored.Connectors.isEmpty());
    EXPECT_TRUE(frame->IsModified());  // stays set: the next store writes everything again
}

TEST_F(DragNConnectFrameTest, TypedTextIsStoredWithTheCanvas)
{
    TDropAndConnectQuestion fresh(7);
    fresh.SetConnectorsTitle(u"Connectors"_s);
    int modified = 0;
    QObject::connect(frame, &TDragNConnectFrame::OnModified, frame, [&modified](QObject *) { ++modified; });
    frame->SetVisible(true);
    frame->LoadItem(&fresh);
    EXPECT_TRUE(frame->IsModified());  // a new question writes its default content
    EXPECT_EQ(modified, 0);
    // The help context number of 303 is taken as given, without interpretation.
    EXPECT_EQ(HelpSystem::helpContext(frame), 303);
    // The border's colour stays the frame's: labels on the canvas and the preview keep the
    // ordinary text colour.
    const QColor textColour = QApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(frame->EditFrame()->palette().color(QPalette::WindowText), textColour);
    EXPECT_EQ(frame->Preview()->palette().color(QPalette::WindowText), textColour);
    // The editor holds two tables, and both lie inside the edit frame. Text typed into row 1 of
    // table 0 is stored as the question text.
    ASSERT_EQ(frame->Editor()->TableCount(), 2);
    EXPECT_TRUE(frame->EditFrame()->isAncestorOf(frame->Editor()));
    frame->Editor()->PutCaretInCell(frame->Editor()->Table(0), 1, 0);
    QTest::keyClicks(frame->Editor(), u"Link them"_s);
    EXPECT_GT(modified, 0);
    frame->StoreItem(&fresh);
    const std::optional<QuestionTextBlocks> text = ReadQuestionTextBlocks(fresh.QuestionText());
    ASSERT_TRUE(text.has_value());
    QString typed;
    // Joins the text of every item in the stored document, so only the typed words count, whatever
    // the item split.
    for (const RVItem &item : readRVFDocument(text->QuestionText, RVStyleCounts{}).items)
        typed += item.text;
    EXPECT_EQ(typed, u"Link them"_s);
    const ConnectQuestion stored = ReadConnectQuestion(fresh.QuestionData(), fresh.AnswerData(), fresh.Layout());
    ASSERT_EQ(stored.Objects.size(), 1);
    EXPECT_EQ(stored.Objects[0].Caption, u"Object 1"_s);
    EXPECT_EQ(QPoint(stored.Objects[0].Left, stored.Objects[0].Top), QPoint(5, 5));
    ASSERT_EQ(stored.Connectors.size(), 1);
    EXPECT_EQ(stored.Connectors[0].Name, u"Connector 1"_s);
    EXPECT_EQ(stored.Connectors[0].Kind, 0);

    // A damaged block is refused on load and never stored over.
    TDropAndConnectQuestion damaged(7);
    damaged.SetQuestionData(QByteArray("\x05\x00\x00\x00", 4));
    messages.clear();
    // Loading the damaged question shows the format warning and leaves no question loaded.
    frame->LoadItem(&damaged);
    EXPECT_EQ(messages.texts(), QStringList{u"Invalid file format or corrupted file."_s});
    EXPECT_EQ(frame->Question(), nullptr);
}

TEST_F(DragNConnectFrameTest, PropertiesRunsTheHandlerItIsGiven)
{
    int shown = 0;
    // The handler given to the frame must reach the edit frame's canvas menu, where the TBXItem1
    // action calls it once.
    frame->SetShowPropertiesWindow([&shown] { ++shown; });
    for (QAction *action : frame->EditFrame()->CanvasMenu()->actions()) {
        if (action->objectName() == u"TBXItem1"_s)
            action->trigger();
    }
    EXPECT_EQ(shown, 1);
}
