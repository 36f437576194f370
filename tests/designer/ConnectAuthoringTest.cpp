/*
 * Runs the designer's main window end to end for one connect question, from authoring through
 * saving to scoring. It creates a file and adds a question through a stubbed new-question choice.
 * It names boxes and connectors through the Objects and Connectors dialogs, which the recording
 * message service's dialog handler fills in. It then places and joins the boxes with the mouse and
 * saves. It reads the saved file back with the OXA reader and scores candidate answers in a fresh
 * view frame. The fixture owns the temporary home, the message service and its scope, and the
 * window.
 */
#include "DesignerFixture.h"

#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <BuiltInStyles.h>
#include <ConnectFormUnit.h>
#include <ConnectorsFormUnit.h>
#include <DragNConnectEditFrameUnit.h>
#include <DragNConnectFrameUnit.h>
#include <DragNConnectViewFrameUnit.h>
#include <ExplorerNode.h>
#include <FlatBorderReportView.h>
#include <FrameCollection.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <ObjectsFormUnit.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <MouseInput.h>
#include <Screenshots.h>
#include <TempHome.h>
#include <TreeViewEx.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Replaces the text of the caption edit the dialog has open and ends it with Enter.
void typeCaption(QAbstractItemView *list, const QString &text)
{
    // An editor that an edit ended is only deleted later.
    QLineEdit *editor = nullptr;
    // The last visible match wins; hidden leftovers from earlier edits are skipped.
    for (QLineEdit *candidate : list->findChildren<QLineEdit *>(u"CaptionEditor"_s)) {
        if (candidate->isVisible())
            editor = candidate;
    }
    // A failed ASSERT returns only from this helper; the calling test carries on.
    ASSERT_NE(editor, nullptr);
    // Selecting all and deleting first makes the typed text replace the old caption rather than
    // add to it; Return then ends the edit.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // Runs pending deferred deletes now, so the ended editor is gone before the next call searches
    // the list's children.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test gets a shown main window whose new-question choice never opens a dialog; messages
// records every message and dialog request.
class ConnectAuthoringTest : public ::testing::Test
{
protected:
    ConnectAuthoringTest()
    {
        // The title is set before the window is built.
        SetApplicationTitle(u"Orvanta Designer"_s);
        TAppMainForm::Dialogs dialogs;
        // Every new-question request is answered with type 7 and no dialog; the loader later
        // searches the saved file for that same type number.
        dialogs.ChooseNewQuestion = [](QWidget *, bool) { return std::optional(NewQuestionChoice{7, false}); };
        window = std::make_unique<TAppMainForm>(QStringList(), dialogs);
        window->resize(1100, 760);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~ConnectAuthoringTest() override
    {
        // Queues a No for any prompt the close raises, so closing the window does not wait on a
        // dialog.
        messages.queueAnswer(IDNO);
        window->close();
    }

    TDragNConnectFrame &frame()
    {
        // An unchecked cast: it relies on the DragNConnect slot holding a TDragNConnectFrame.
        return *static_cast<TDragNConnectFrame *>(window->FrameCollection().FrameWidget(FrameSlot::DragNConnect));
    }
    TDragNConnectEditFrame &edit() { return *frame().EditFrame(); }
    // Presses a box as the author would; with Shift it becomes the second selection.
    void press(int object, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The click lands 10 pixels right of and below the box's top-left corner, in DragContent
        // coordinates, so it hits the box rather than its edge.
        QTest::mouseClick(edit().DragContent(), Qt::LeftButton, modifiers, edit().State().ObjectRect(object).topLeft() + QPoint(10, 10));
    }
    // Releases the mouse over the pane's node of a connector: joins the two selected boxes.
    void chooseConnector(int row)
    {
        TTreeViewEx *tree = edit().ConnectForm()->Connections();
        // Calls the pane's mouse-up handler directly with the centre of the connector row's
        // rectangle, in place of a real release.
        edit().ConnectForm()->tveConnectionsMouseUp(tree->visualRect(tree->model()->index(row, 0)).center());
    }

    TempHome home;
    RecordingMessageService messages;
    // Declared after messages, so the scope binds to a service that is already built and is torn
    // down before it; window is destroyed first of all.
    ScopedMessageService scope{messages};
    std::unique_ptr<TAppMainForm> window;
};

} // namespace

// Authors a three-box question, saves it, and checks that the right answer scores its full
// complexity.
TEST_F(ConnectAuthoringTest, AuthoredInTheDesignerAnsweredForFullPoints)
{
    TExamFile &file = window->ExamFile();
    file.NewFile(u"Network.oxa"_s, 0);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_GT(file.RootNode()->childCount(), 0);
    file.SelectNode(file.RootNode()->ChildNode(0));
    file.NewQuestionCommand();
    ASSERT_TRUE(frame().isVisible());
    // A new question starts with one box and one connector.
    ASSERT_EQ(edit().ObjectCount(), 1);
    ASSERT_EQ(edit().ConnectorCount(), 1);

    QuestionTableEditor *editor = frame().Editor();
    // Puts the caret in cell (1, 0) of the editor's first table before typing the question text.
    editor->PutCaretInCell(editor->Table(0), 1, 0);
    QTest::keyClicks(editor, u"Connect the parts of the network."_s);
    EXPECT_TRUE(file.Modified());

    // Objects: the first renamed, two more added and named as they are added.
    int dialogs = 0;
    // The casts are unchecked; show() is needed because typeCaption only uses visible editors.
    messages.setDialogHandler([&dialogs](QDialog &dialog) {
        ++dialogs;
        auto &objects = static_cast<TObjectsForm &>(dialog);
        objects.show();
        objects.acRenameObjectExecute();
        typeCaption(objects.List(), u"Client"_s);
        for (const QString &name : {u"Server"_s, u"Database"_s}) {
            objects.acAddObjectExecute();
            typeCaption(objects.List(), name);
        }
        return int(QDialog::Accepted);
    });
    edit().mnuObjectsClick();
    EXPECT_EQ(dialogs, 1);
    // The streamed message texts show any error dialogs when the count is wrong.
    ASSERT_EQ(edit().ObjectCount(), 3) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(edit().State().Objects()[2].Caption, u"Database"_s);

    // Connectors: "calls" (Directed) and "stores" (Undirected).
    messages.setDialogHandler([](QDialog &dialog) {
        auto &connectors = static_cast<TConnectorsForm &>(dialog);
        connectors.show();
        connectors.acRenameExecute();
        typeCaption(connectors.List(), u"calls"_s);
        // Index 1 is set while "calls" is still the current connector; the saved file later shows
        // it as Kind 1. The change handler is then called directly after the index is set.
        connectors.ConnectorType()->setCurrentIndex(1);
        connectors.cmbConnectorTypeChange();
        connectors.acAddExecute();
        typeCaption(connectors.List(), u"stores"_s);
        return int(QDialog::Accepted);
    });
    edit().mnuConnectorsClick();
    ASSERT_EQ(edit().ConnectorCount(), 2);

    // The boxes arranged apart, then the correct answer drawn: Client calls Server, Server
    // stores to Database.
    dragControl(edit().DragContent(), edit().State().ObjectRect(1).topLeft() + QPoint(10, 10), edit().DragArea()->viewport(), QPoint(260, 25));
    // Drop point (260, 210) gives (250, 200), which the saved file is checked against further
    // down.
    dragControl(edit().DragContent(), edit().State().ObjectRect(2).topLeft() + QPoint(10, 10), edit().DragArea()->viewport(), QPoint(260, 210));
    ASSERT_EQ(edit().State().Objects()[1].Position, QPoint(250, 15));
    // Box 0 is selected, then box 1 with Shift; releasing over connector row 0 ("calls") joins
    // them. The same steps join 1 and 2 with row 1 ("stores").
    press(0);
    press(1, Qt::ShiftModifier);
    chooseConnector(0);
    press(1);
    press(2, Qt::ShiftModifier);
    chooseConnector(1);
    ASSERT_EQ(edit().State().Connections().size(), 2u);
    // Reselects a pair and a connection only so the screenshot shows a selection.
    press(0);
    press(1, Qt::ShiftModifier);
    edit().SelectConnection(1);
    saveScreenshot(u"designer-connect-authoring"_s, [this] { return window->grab(); });
    // An empty request list means no message or dialog was raised during authoring.
    ASSERT_TRUE(messages.requests().isEmpty()) << messages.texts().join(u'\n').toStdString();

    // "Properties" on the canvas menu brings back the main window's properties panel.
    auto *properties = window->findChild<QDockWidget *>(u"Properties"_s);
    ASSERT_NE(properties, nullptr);
    properties->hide();
    // Triggers every canvas menu action whose object name is TBXItem1.
    for (QAction *item : edit().CanvasMenu()->actions()) {
        if (item->objectName() == u"TBXItem1"_s)
            item->trigger();
    }
    EXPECT_TRUE(properties->isVisible());

    const QString path = home.path() + u"/Network.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(path)) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(file.Modified());
    file.Close();  // the Designer holds its file locked while it is open

    // The Manager reads the saved file and the candidate draws the same connections.
    auto reader = TOXAReader::CreateFromFile(path);
    // The reader is stepped through the file's parts in this order; ReadStyles fills the built-in
    // table that the view frame uses later.
    reader->ReadHeader();
    reader->readProperties();
    reader->SkipRawBlock();
    TRVStyle styles = makeBuiltInStyleTable();
    reader->ReadStyles(styles);
    reader->ReadDescription();
    reader->readSections();
    reader->BuildIndex();
    std::unique_ptr<TQuestion> loaded;
    // Walks section 0's questions and stops at the first with type 7, the type the new-question
    // stub chose.
    for (int index = 0; index < reader->QuestionCount(0, -1) && !loaded; ++index) {
        std::unique_ptr<TQuestion> question = reader->LoadQuestion(0, index);
        if (question->QuestionType() == 7)
            loaded = std::move(question);
    }
    ASSERT_NE(loaded, nullptr);
    // This cast is backed by the type check in the loop above.
    auto *connect = static_cast<TDropAndConnectQuestion *>(loaded.get());
    const std::optional<QuestionTextBlocks> text = ReadQuestionTextBlocks(connect->QuestionText());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(plainTextOf(text->QuestionText), u"Connect the parts of the network."_s);
    const ConnectQuestion stored = ReadConnectQuestion(connect->QuestionData(), connect->AnswerData(), connect->Layout());
    ASSERT_EQ(stored.Objects.size(), 3);
    EXPECT_EQ(stored.Objects[1].Caption, u"Server"_s);
    EXPECT_EQ(QPoint(stored.Objects[2].Left, stored.Objects[2].Top), QPoint(250, 200));
    ASSERT_EQ(stored.Connectors.size(), 2);
    EXPECT_EQ(stored.Connectors[0].Name, u"calls"_s);
    EXPECT_EQ(stored.Connectors[0].Kind, 1);
    EXPECT_EQ(stored.Connections.size(), 2);

    // A positive complexity keeps the full-points check from passing trivially on zero.
    ASSERT_GT(loaded->Complexity(), 0);
    // The points a candidate earns with the given connections (first, second, connector).
    const auto answer = [&](const QList<std::array<int, 3>> &connections) {
        TDragNConnectViewFrame view(nullptr);
        view.SetRVStyle(&styles);
        view.resize(800, 600);
        view.show();
        view.ShowQuestion(loaded.get(), nullptr, QString(), false, false);
        for (const auto &[first, second, connector] : connections)
            EXPECT_TRUE(view.AddConnection(first, second, true, QPoint(), 1, connector));
        return view.GetEarnedPoints();
    };
    // {0, 1, 0} joins Client to Server with "calls"; {1, 2, 1} joins Server to Database with
    // "stores", which is exactly what was authored.
    EXPECT_EQ(answer({{0, 1, 0}, {1, 2, 1}}), loaded->Complexity());
    // The directed connection drawn the wrong way earns less.
    EXPECT_LT(answer({{1, 0, 0}, {1, 2, 1}}), loaded->Complexity());
}
