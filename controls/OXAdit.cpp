/*
 * Connects the editor to byte streams and turns caret keys that cannot move the caret into
 * OnCaretGetOut signals. keyPressEvent maps the key to a direction with DirectionOfKey and asks
 * isCaretAtLimit, on a moved copy of the cursor, whether the key would leave the caret where it
 * is; only then does it let the base editor handle the key, and it emits the signal afterwards.
 */
#include "OXAdit.h"

#include <Exceptions.h>

#include <QIODevice>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

TCustomOXAdit::TCustomOXAdit(TRVStyle &styles, QWidget *parent)
    : OXAditBase(styles, parent)
{
}

bool TCustomOXAdit::LoadRVFFromStream(QIODevice &stream)
{
    // An unreadable stream fails before anything is read; a readable one is read to its end and
    // handed whole to loadDocument, whose answer is returned.
    if (!stream.isReadable())
        throw EReadError();
    return loadDocument(stream.readAll());
}

void TCustomOXAdit::SaveRVFToStream(QIODevice &stream)
{
    const QByteArray bytes = saveDocument();
    // A write that takes fewer bytes than the whole document, or fails with -1, throws rather than
    // leaving a partial save unreported.
    if (stream.write(bytes) != bytes.size())
        throw EWriteError();
}

int TCustomOXAdit::DirectionOfKey(int key, bool isRightToLeft)
{
    switch (key) {
    case Qt::Key_Left:
        return isRightToLeft ? rvdRight : rvdLeft;
    case Qt::Key_Up:
        return rvdUp;
    case Qt::Key_Right:
        return isRightToLeft ? rvdLeft : rvdRight;
    case Qt::Key_Down:
        return rvdDown;
    case Qt::Key_Home:
        return rvdTop;
    case Qt::Key_End:
        return rvdBottom;
    default:
        return -1;
    }
}

bool TCustomOXAdit::isCaretAtLimit(int key, Qt::KeyboardModifiers modifiers) const
{
    const bool byWord = modifiers & Qt::ControlModifier;
    QTextCursor::MoveOperation operation = QTextCursor::NoMove;
    switch (key) {
    case Qt::Key_Left:
        operation = byWord ? QTextCursor::WordLeft : QTextCursor::Left;
        break;
    case Qt::Key_Right:
        operation = byWord ? QTextCursor::WordRight : QTextCursor::Right;
        break;
    case Qt::Key_Up:
        operation = QTextCursor::Up;
        break;
    case Qt::Key_Down:
        operation = QTextCursor::Down;
        break;
    case Qt::Key_Home:
        operation = byWord ? QTextCursor::Start : QTextCursor::StartOfLine;
        break;
    case Qt::Key_End:
        operation = byWord ? QTextCursor::End : QTextCursor::EndOfLine;
        break;
    default:
        return false;
    }
    // The caret alone decides, not the selection: move a copy of it and see whether it moved.
    QTextCursor probe = textCursor();
    probe.clearSelection();
    const int before = probe.position();
    probe.movePosition(operation);
    return probe.position() == before;
}

void TCustomOXAdit::keyPressEvent(QKeyEvent *event)
{
    const bool isRightToLeft = textCursor().block().textDirection() == Qt::RightToLeft;
    const int direction = DirectionOfKey(event->key(), isRightToLeft);
    // Tested before the base handler runs: afterwards, a key that had just moved the caret onto
    // the last position would test as at the limit and report one key early.
    const bool isAtLimit = direction >= 0 && isCaretAtLimit(event->key(), event->modifiers());
    OXAditBase::keyPressEvent(event);
    if (isAtLimit)
        Q_EMIT OnCaretGetOut(this, static_cast<TRVGetOutDirection>(direction));
}
