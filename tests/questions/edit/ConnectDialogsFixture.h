#pragma once

#include "ConnectFrameWiring.h"

#include <DragNConnectEditFrameUnit.h>

#include <BuiltInStyles.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVStyle.h>

#include <QApplication>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// An edit frame on a question with objects Server, Client, Database and connectors "calls"
// (Directed), "uses" (Undirected, used twice) and "stores"; the dialogs work on it.
class ConnectDialogsFixture : public ::testing::Test
{
protected:
    ConnectDialogsFixture();

    // The in-place editor of the list, when an edit runs.
    static QLineEdit *captionEditor(QAbstractItemView *list);
    // Replaces the editor's text by typing and ends the edit with the key.
    static void typeAndEnd(QAbstractItemView *list, const QString &text, int key = Qt::Key_Return);
    static void clickItem(QAbstractItemView *list, int row);
    QStringList paneNames() const;

    RecordingMessageService messages;
    ScopedMessageService scopedMessages{messages};
    TRVStyle styles = makeBuiltInStyleTable();
    QWidget host;
    ConnectFrameWiring wiring{host, styles};
    TDragNConnectEditFrame *frame = wiring.edit();
    std::unique_ptr<TDropAndConnectQuestion> question;
};
