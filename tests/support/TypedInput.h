#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// Text given to a widget as a person gives it, whatever its alphabet: QTest's own key clicks
// know only Latin-1.

// Types text a character at a time (a surrogate pair as one), as a keyboard of any language.
inline void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// Ctrl+V with text on the clipboard.
inline void pasteText(QWidget *widget, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// Paste from the edit's own context menu, with text on the clipboard.
inline void pasteTextByMenu(QWidget *widget, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    std::unique_ptr<QMenu> menu;
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        menu.reset(line->createStandardContextMenu());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        menu.reset(plain->createStandardContextMenu());
    if (!menu)
        return;
    // A line edit's actions carry no names: its Paste is known by its text.
    for (QAction *action : menu->actions()) {
        const bool isPaste = action->objectName() == QStringLiteral("edit-paste")
                             || action->text().startsWith(QStringLiteral("&Paste"));
        if (isPaste && action->isEnabled())
            action->trigger();
    }
}

// Drags text from another program over the widget's middle and drops it there.
inline void dropText(QWidget *widget, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPointF middle = QRectF(widget->rect()).center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(middle.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(middle.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(middle, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

// Commits text as an input method does: a character composed with dead keys, or what an input
// method of any language gives.
inline void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// One way text comes into a field, for the tables of cases of the field tests.
struct TextWayIn
{
    const char *name;
    void (*give)(QWidget *, const QString &);
};

// The four ways text comes into a field from a person's hands.
inline const TextWayIn byKey{"typed", typeText};
inline const TextWayIn byCommit{"committed by an input method", commitText};
inline const TextWayIn byPaste{"pasted", pasteText};
inline const TextWayIn byDrop{"dropped", dropText};
inline const TextWayIn byContextMenu{"pasted from the context menu", pasteTextByMenu};

// What edit holds once given came in by way, the edit holding start with the caret at its end.
inline QString textAfter(QLineEdit *edit, const QString &start, const TextWayIn &way, const QString &given)
{
    edit->setFocus();
    edit->setText(start);
    edit->end(false);
    way.give(edit, given);
    return edit->text();
}

// The same for a plain-text edit, whose drops reach its viewport.
inline QString textAfter(QPlainTextEdit *edit, const QString &start, const TextWayIn &way, const QString &given)
{
    edit->setFocus();
    edit->setPlainText(start);
    edit->moveCursor(QTextCursor::End);
    way.give(way.give == dropText ? edit->viewport() : static_cast<QWidget *>(edit), given);
    return edit->toPlainText();
}

// Gives edit each of refused by each of ways, from start (textAfter), and answers what came in
// all the same, as "way: given -> text" (empty when the edit refused them all). A text of several
// characters is not typed: typed a key at a time, the characters the edit takes among them come
// in as they should.
template<typename Edit>
QStringList refusedTextsTaken(Edit *edit, const QString &start, std::initializer_list<TextWayIn> ways,
                              std::initializer_list<QString> refused)
{
    QStringList taken;
    for (const TextWayIn &way : ways) {
        for (const QString &given : refused) {
            if (way.give == byKey.give && given.size() > 1)
                continue;
            const QString text = textAfter(edit, start, way, given);
            if (text != start)
                taken.append(QString::fromLatin1(way.name) + QStringLiteral(": ") + given + QStringLiteral(" -> ") + text);
        }
    }
    return taken;
}
