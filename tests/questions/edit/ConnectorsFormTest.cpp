/*
 * Tests the connectors dialog against the fixture's question. The tests cover the listing of
 * titles and kinds, opening on the selected connection's connector, kind changes, renaming with
 * trimming and a length limit, confirmed deletion, the disabled kind box on an empty list, a
 * screenshot and help contexts. Each test drives the dialog by clicks and keys and then checks the
 * list, the frame's connection pane, the connection labels and the messages that
 * RecordingMessageService captured.
 */
#include "CaptionListTesting.h"
#include "ConnectDialogsFixture.h"

#include <ConnectorsFormUnit.h>
#include <ObjectsFormUnit.h>

#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <OXAComponents.h>
#include <Screenshots.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace CaptionListTesting;

namespace {

class ConnectorsFormTest : public ConnectDialogsFixture
{
protected:
    ConnectorsFormTest()
    {
        // The dialog is bound to the frame before it is shown, and the list pointer is fetched
        // once for all tests.
        dialog.SetEditFrame(frame);
        dialog.show();
        list = dialog.List();
    }

    QPushButton *button(const char *name) { return dialog.findChild<QPushButton *>(QLatin1StringView(name)); }
    // Collects, in connection order, the label of each connection that uses the given connector;
    // for connector 1 of the fixture this gives two labels.
    QStringList labelsOf(int connector) const
    {
        QStringList texts;
        for (size_t i = 0; i < frame->State().Connections().size(); ++i) {
            if (frame->State().Connections()[i].Connector == connector)
                texts.append(frame->State().Connections()[i].LabelText);
        }
        return texts;
    }

    TConnectorsForm dialog{frame};
    FlatBorderReportView *list = nullptr;
};

} // namespace

TEST_F(ConnectorsFormTest, ListsTitlesAndTypes)
{
    EXPECT_EQ(dialog.windowTitle(), u"Connectors"_s);
    EXPECT_EQ(captions(list), (QStringList{u"calls"_s, u"uses"_s, u"stores"_s}));
    // Column 1 of the list shows each connector's kind.
    EXPECT_EQ(captions(list, 1), (QStringList{u"Directed"_s, u"Undirected"_s, u"Undirected"_s}));
    EXPECT_EQ(currentRow(list), 0);
    EXPECT_TRUE(dialog.ConnectorType()->isEnabled());
    EXPECT_EQ(dialog.ConnectorType()->currentText(), u"Directed"_s);
}

TEST_F(ConnectorsFormTest, OpensOnTheConnectorOfTheSelectedConnection)
{
    // Connection 2 uses connector 1, so a new dialog should open with row 1 ("uses") current.
    frame->SelectConnection(2);
    TConnectorsForm again(frame);
    again.SetEditFrame(frame);
    EXPECT_EQ(currentRow(again.List()), 1);
    EXPECT_EQ(again.ConnectorType()->currentText(), u"Undirected"_s);
}

TEST_F(ConnectorsFormTest, UndirectedToOneToOneRenamesListPaneAndLabelsAndBackKeepsTheName)
{
    clickItem(list, 1);
    QComboBox *kinds = dialog.ConnectorType();
    kinds->setFocus();
    QTest::keyClick(kinds, Qt::Key_Down);  // Directed
    QTest::keyClick(kinds, Qt::Key_Down);  // One to One
    // Choosing the fixed-name kind replaces the caption in column 0, the pane name and every label
    // of connector 1.
    EXPECT_EQ(caption(list, 1, 0), u"One to One"_s);
    EXPECT_EQ(caption(list, 1, 1), u"One to One"_s);
    EXPECT_EQ(paneNames()[1], u"One to One"_s);
    EXPECT_EQ(labelsOf(1), (QStringList{u"One to One"_s, u"One to One"_s}));
    EXPECT_TRUE(frame->IsModified());

    QTest::keyClick(kinds, Qt::Key_Up);
    QTest::keyClick(kinds, Qt::Key_Up);  // Undirected
    // Going back to Undirected (kind 0) changes only the kind column; the fixed name and labels
    // stay as they were.
    EXPECT_EQ(caption(list, 1, 0), u"One to One"_s);
    EXPECT_EQ(caption(list, 1, 1), u"Undirected"_s);
    EXPECT_EQ(frame->GetConnector(1)->Kind(), 0);
    EXPECT_EQ(labelsOf(1), (QStringList{u"One to One"_s, u"One to One"_s}));
}

TEST_F(ConnectorsFormTest, AFixedNameCannotBeRenamed)
{
    clickItem(list, 1);
    dialog.ConnectorType()->setCurrentIndex(3);
    // The change handler is called directly after the index is set in code.
    dialog.cmbConnectorTypeChange();
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_FALSE(dialog.IsEditing());
    // F2 must yield exactly one message, the refusal, and no editor.
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].caption, u"Connectors"_s);
    EXPECT_EQ(messages.requests()[0].text, u"This type of connector has a predefined name. You cannot rename it."_s);
}

TEST_F(ConnectorsFormTest, AddedNamesAreTrimmedAndCutTo100)
{
    // Adding creates "Connector 4" with kind Undirected and opens its caption editor at once.
    QTest::mouseClick(button("cmdAdd"), Qt::LeftButton);
    ASSERT_EQ(frame->ConnectorCount(), 4);
    EXPECT_EQ(paneNames()[3], u"Connector 4"_s);
    EXPECT_EQ(caption(list, 3, 1), u"Undirected"_s);
    ASSERT_TRUE(dialog.IsEditing());
    // One leading space plus 120 letters is trimmed to 120 letters and then cut to 100, and the
    // dialog stays open after Return.
    typeAndEnd(list, u" "_s + QString(120, u'n'));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(frame->GetConnector(3)->Caption(), QString(100, u'n'));
    EXPECT_EQ(caption(list, 3, 0), QString(100, u'n'));

    QTest::keyClick(list, Qt::Key_F2);
    // Two spaces trim to an empty title, which is refused with a message and leaves the caption at
    // the 100 letters.
    typeAndEnd(list, u"  "_s);
    EXPECT_EQ(messages.texts(), QStringList{u"You must type the connector title."_s});
    EXPECT_EQ(frame->GetConnector(3)->Caption(), QString(100, u'n'));
}

TEST_F(ConnectorsFormTest, RenamingUpdatesEveryLabel)
{
    clickItem(list, 1);
    QTest::keyClick(list, Qt::Key_F2);
    typeAndEnd(list, u"talks to"_s);
    EXPECT_EQ(labelsOf(1), (QStringList{u"talks to"_s, u"talks to"_s}));
    EXPECT_EQ(paneNames()[1], u"talks to"_s);
}

TEST_F(ConnectorsFormTest, DeletingAConnectorUsedTwiceRemovesBothConnections)
{
    clickItem(list, 1);
    // The yes answer is queued before the click so the confirmation that Delete raises is
    // answered.
    messages.queueAnswer(IDYES);
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{u"Are you sure you want to delete this connector?"_s});
    EXPECT_EQ(captions(list), (QStringList{u"calls"_s, u"stores"_s}));
    // With row 1 of three deleted, row 1 becomes "stores", the next connector.
    EXPECT_EQ(currentRow(list), 1);
    // Of three connections, the two using connector 1 go, which leaves one.
    EXPECT_EQ(frame->State().Connections().size(), 1u);
    EXPECT_EQ(paneNames(), (QStringList{u"calls"_s, u"stores"_s}));
}

TEST_F(ConnectorsFormTest, TypeIsChosenOnlyWithASelection)
{
    // Each pass queues a yes and deletes the current row until the list is empty.
    while (rowCount(list) > 0) {
        messages.queueAnswer(IDYES);
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    }
    EXPECT_FALSE(dialog.ConnectorType()->isEnabled());
    EXPECT_FALSE(dialog.findChild<QLabel *>(u"stConnectorType"_s)->isEnabled());
    // With nothing selected, the kind box shows no entry and is disabled together with its label.
    EXPECT_EQ(dialog.ConnectorType()->currentIndex(), -1);
    EXPECT_TRUE(frame->State().Connections().empty());
}

TEST_F(ConnectorsFormTest, Gallery)
{
    // The picture shows the second connector chosen, its kind in the box below the list.
    clickItem(list, 1);
    // The grab is passed as a callable, so saveScreenshot takes the picture only when it calls it.
    saveScreenshot(u"connect-connectors-dialog"_s, [this] { return dialog.grab(); });
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_GE(currentRow(list), 0);
    EXPECT_EQ(caption(list, currentRow(list)), u"uses"_s);
    EXPECT_TRUE(isRowSelected(list, currentRow(list)));
    EXPECT_TRUE(dialog.ConnectorType()->isEnabled());
    EXPECT_EQ(dialog.ConnectorType()->currentText(), u"Undirected"_s);
}

TEST_F(ConnectorsFormTest, ControlsCarryTheirHelpContexts)
{
    TObjectsForm objects(frame);
    // Each case names a form, a control's object name and the help context that control must
    // carry, so both forms are checked in one loop.
    const struct
    {
        QWidget *form;
        const char *control;
        int context;
    } cases[] = {
        {&objects, "lvObjects", 457}, {&objects, "cmdAdd", 453},     {&objects, "cmdRename", 454},
        {&objects, "cmdDelete", 455}, {&objects, "cmdClose", 456},   {&dialog, "lvConnectors", 458},
        {&dialog, "cmdAdd", 459},     {&dialog, "cmdRename", 460},   {&dialog, "cmdDelete", 461},
        {&dialog, "cmdClose", 462},   {&dialog, "cmbConnectorType", 463},
    };
    for (const auto &c : cases) {
        // The trace names the control in any failure in this pass; ASSERT_NE stops the test at the
        // first control not found.
        SCOPED_TRACE(c.control);
        auto *control = c.form->findChild<QWidget *>(QLatin1StringView(c.control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(HelpSystem::helpContext(control), c.context);
    }
}
