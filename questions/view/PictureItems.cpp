/*
 * Builds the answer section of a question pane's rich-text document. appendAnswerBox adds a
 * one-cell information box that starts with "Answer: " and lets the caller's callback fill the
 * rest of that cell, then adds an explanation box under it. appendPictureAnswer fills that cell
 * with a centred picture through insertPictureItem.
 */
#include "PictureItems.h"

#include "ViewTables.h"

#include <BuiltInStyles.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

void insertPictureItem(QTextCursor &cursor, const QImage &picture, const QString &resourceName)
{
    if (picture.isNull())
        return;
    // The image format refers to the picture only by its resource name, so the picture is
    // registered under that name first; the shown size is the picture's own pixels.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(resourceName), picture);
    QTextImageFormat format;
    format.setName(resourceName);
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    cursor.insertImage(format);
}

void appendAnswerBox(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &explanation, bool hasExplanation,
                     const std::function<void(QTextCursor &cell)> &answerLines)
{
    QTextTable *answer = appendTable(cursor, 1);
    styleInfoBox(answer, 0, false, hasExplanation);
    QTextCursor cell = answer->cellAt(0, 0).firstCursorPosition();
    insertStyledText(cell, styles, RVBuiltIn::MainText, u"Answer: "_s);
    answerLines(cell);
    // The cell cursor wrote inside the table, so the outer cursor is moved to the end to put the
    // explanation box after the answer box.
    cursor.movePosition(QTextCursor::End);
    if (hasExplanation) {
        QTextTable *box = appendBlockTable(cursor, styles, explanation, true, clWindowText);
        styleInfoBox(box, 0, true, false);
    }
    cursor.movePosition(QTextCursor::End);
}

void appendPictureAnswer(QTextCursor &cursor, const TRVStyle *styles, const QImage &picture,
                         const QString &resourceName, const QByteArray &explanation, bool hasExplanation)
{
    appendAnswerBox(cursor, styles, explanation, hasExplanation, [&picture, &resourceName](QTextCursor &cell) {
        if (picture.isNull())
            return;
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cell.insertBlock(centred);
        insertPictureItem(cell, picture, resourceName);
    });
}
