#pragma once

#include <RVColors.h>

#include <QImage>
#include <QString>

#include <functional>

class QTextCursor;
class TRVStyle;

// The answer section of the picture-based view frames in a question pane: an information box
// holding "Answer: " and, centred below it, the answer picture; then the explanation in a box
// of its own directly under it. The picture is kept as a resource of the pane's document under
// the given name.
void appendPictureAnswer(QTextCursor &cursor, const TRVStyle *styles, const QImage &picture,
                         const QString &resourceName, const QByteArray &explanation, bool hasExplanation);

// The answer section of a view frame: an information box holding "Answer: " and the lines
// answerLines adds at the cursor in the box; then the explanation in a box of its own directly
// under it (none when hasExplanation is false).
void appendAnswerBox(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &explanation, bool hasExplanation,
                     const std::function<void(QTextCursor &cell)> &answerLines);

// Inserts a picture at the cursor as an image of the cursor's document.
void insertPictureItem(QTextCursor &cursor, const QImage &picture, const QString &resourceName);
