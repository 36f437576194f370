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
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVStyle.h>

#include <QTest>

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
        frame = new TDragNConnectFrame(styles, &host);
        frame->resize(host.size());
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
    frame->SetActivePage(1);
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 0);
    EXPECT_EQ(frame->GetActivePage(), 1);
    frame->SetActivePage(2);
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 1);
    frame->PageStrip()->SetTabIndex(0);  // as a click does
    EXPECT_EQ(frame->GetActivePage(), 0);
    frame->SetActivePage(7);
    EXPECT_EQ(frame->GetActivePage(), 0);
}

TEST_F(DragNConnectFrameTest, PreviewShowsTheCurrentEdits)
{
    int modified = 0;
    QObject::connect(frame, &TDragNConnectFrame::OnModified, frame, [&modified] { ++modified; });
    frame->LoadItem(&question);
    frame->EditFrame()->AddObject(u"Second"_s);
    EXPECT_GT(modified, 0);
    frame->PageStrip()->SetTabIndex(1);
    EXPECT_TRUE(frame->Preview()->isVisible());
    EXPECT_FALSE(frame->EditFrame()->isVisible());
    ASSERT_NE(frame->Preview()->GetObject(1), nullptr);
    EXPECT_EQ(frame->Preview()->GetObject(1)->ObjectCaption(), u"Second"_s);
    const ConnectQuestion stored = ReadConnectQuestion(question.QuestionData(), question.AnswerData(), question.Layout());
    EXPECT_EQ(stored.Objects.size(), 2);

    frame->PageStrip()->SetTabIndex(0);
    EXPECT_TRUE(frame->EditFrame()->isVisible());
    EXPECT_FALSE(frame->Preview()->isVisible());
}

TEST_F(DragNConnectFrameTest, LoadingOnThePreviewPageRefreshesIt)
{
    frame->SetActivePage(2);
    frame->LoadItem(&question);
    ASSERT_NE(frame->Preview()->GetObject(0), nullptr);
    EXPECT_EQ(frame->Preview()->GetObject(0)->ObjectCaption(), u"Object 1"_s);
    frame->ClearItem();
    EXPECT_EQ(frame->Preview()->GetObject(0), nullptr);
    EXPECT_EQ(frame->EditFrame()->ObjectCount(), 0);
}

TEST_F(DragNConnectFrameTest, SearchFindsTextInTheQuestionEditor)
{
    frame->LoadItem(&question);
    frame->PageStrip()->SetTabIndex(1);
    frame->MoveCaretToEnd();
    EXPECT_TRUE(frame->SearchText(u"join"_s, 0));  // backwards, any case
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 0);
    EXPECT_EQ(frame->GetSelectedText(), u"Join"_s);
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
    const Case cases[] = {{u"20"_s, true}, {u"200"_s, true}, {u"19"_s, false}, {u"201"_s, false}, {u"wide"_s, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages.clear();
        EXPECT_EQ(frame->ValidateObjectSide(c.text), c.isAccepted);
        EXPECT_EQ(messages.texts().size(), c.isAccepted ? 0 : 1);
        if (!c.isAccepted)
            EXPECT_EQ(messages.texts().first(), u"Please enter an integer value from 20 to 200."_s);
    }
    frame->PageStrip()->SetTabIndex(1);
    frame->ApplyObjectWidth(120);
    EXPECT_EQ(frame->Preview()->GetObject(0)->width(), 120);
    EXPECT_EQ(question.ObjectWidth(), 120);
}

TEST_F(DragNConnectFrameTest, ConnectorsTitleAndCollectionTexts)
{
    frame->LoadItem(&question);
    EXPECT_TRUE(TDragNConnectFrame::AcceptsConnectorsTitle(u"Relations \u20ac"_s));
    EXPECT_FALSE(TDragNConnectFrame::AcceptsConnectorsTitle(u"\u0394 links"_s));
    frame->ApplyConnectorsTitle(u"Relations"_s);
    EXPECT_EQ(question.ConnectorsTitle(), u"Relations"_s);
    EXPECT_EQ(frame->EditFrame()->GetConnectorsTitle(), u"Relations"_s);
    EXPECT_EQ(frame->ObjectsText(), u"(collection)"_s);
    frame->EditFrame()->DeleteConnector(0);
    messages.setDialogHandler([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_EQ(frame->EditConnectors(), u"(empty)"_s);
}

TEST_F(DragNConnectFrameTest, VisitingBothPagesOfTheSampleWritesItsStreamsBackUnchanged)
{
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
            const QByteArray text = sample->QuestionText(), data = sample->QuestionData();
            const QByteArray answer = sample->AnswerData(), layout = sample->Layout();
            const QString title = sample->ConnectorsTitle();
            const QSize size(sample->ObjectWidth(), sample->ObjectHeight());
            frame->LoadItem(sample);
            frame->EditFrame()->SetModified();  // as after any edit: every store writes all blocks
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
    EXPECT_GT(found, 0);
}
