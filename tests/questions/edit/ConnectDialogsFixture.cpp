/*
 * Builds a three-object drop-and-connect question in memory, loads it into the wired edit frame
 * and shows the host window. It also gives the dialog tests helpers to drive in-place caption
 * edits, click list rows and read the connection pane. The constructor turns a ConnectQuestion
 * into streams and hands them to the question, together with the connectors title and an RVF
 * question text, before the frame loads it. typeAndEnd depends on captionEditor to find the live
 * editor. It then flushes deferred deletes, so a later lookup cannot find the editor that has just
 * ended.
 */
#include "ConnectDialogsFixture.h"

#include "CaptionListTesting.h"

#include <ConnectFormUnit.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <TreeViewEx.h>

#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

ConnectDialogsFixture::ConnectDialogsFixture() : question(std::make_unique<TDropAndConnectQuestion>(7))
{
    ConnectQuestion items;
    items.HasItems = items.HasConnections = items.HasLayout = true;
    // The second field is the connector's kind. The tests read 0 as Undirected (for "uses" and
    // "stores") and 1 as Directed (for "calls").
    items.Connectors = {{u"calls"_s, 1}, {u"uses"_s, 0}, {u"stores"_s, 0}};
    items.Objects = {{u"Server"_s, 250, 20}, {u"Client"_s, 20, 20}, {u"Database"_s, 250, 200}};
    // The third field is the connector index, so connector 1 ("uses") is used by connections 1 and
    // 2, which is the "used twice" case the tests rely on.
    items.Connections = {{1, 0, 0, true, 130, 40}, {0, 2, 1, true, 260, 140}, {1, 2, 1, true, 100, 200}};
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetConnectorsTitle(u"Relations"_s);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    question->SetLayout(streams.Layout);
    RVDocument text;
    text.items.append(RVItem::makeText(0, 0, u"Connect the parts."_s, true));
    QuestionTextBlocks blocks;
    blocks.QuestionText = writeRVFDocument(text);
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    // The frame loads the question only after every stream, the title and the text are set, so it
    // reads the complete question.
    frame->LoadQuestion(*question);
    host.show();
}

QLineEdit *ConnectDialogsFixture::captionEditor(QAbstractItemView *list)
{
    // An editor that an edit ended is only deleted later.
    const QList<QLineEdit *> editors = list->findChildren<QLineEdit *>(u"CaptionEditor"_s);
    // Returns the first visible editor, or nullptr when no edit is running.
    for (QLineEdit *editor : editors) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

void ConnectDialogsFixture::typeAndEnd(QAbstractItemView *list, const QString &text, int key)
{
    QLineEdit *editor = captionEditor(list);
    // In this void helper, a failing ASSERT returns only from typeAndEnd and records the failure;
    // it does not stop the calling test.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    // One key event per character, so text beyond ASCII is typed too.
    for (const QChar character : text) {
        // Each event carries only text with Key_unknown, so the line edit inserts the character
        // whatever the key layout.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(editor, &press);
    }
    QTest::keyClick(editor, Qt::Key(key));
    QApplication::processEvents();
    // processEvents does not run the pending deferred deletions here, so they are sent explicitly;
    // this destroys the ended editor rather than leaving it hidden.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ConnectDialogsFixture::clickItem(QAbstractItemView *list, int row)
{
    // rowRect is in viewport coordinates, so the click goes to the viewport at the row's centre.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CaptionListTesting::rowRect(list, row).center());
}

QStringList ConnectDialogsFixture::paneNames() const
{
    QStringList names;
    // Column 0 of each row in the connections view's model holds the name the pane shows for that
    // row.
    const QAbstractItemModel *model = frame->ConnectForm()->Connections()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}
