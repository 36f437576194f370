#include "RefusedDrops.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

namespace {

// Sits on the widget the drags reach and lets through only those the field takes.
class DropFilter : public QObject
{
public:
    DropFilter(QWidget *target, DropCheck accepts)
        : QObject(target)
        , m_accepts(std::move(accepts))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() != nullptr && m_accepts(*drop))
            return false;
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }

private:
    DropCheck m_accepts;
};

} // namespace

QObject *refuseDropsUnless(QWidget *target, DropCheck accepts)
{
    return new DropFilter(target, std::move(accepts));
}

void refuseDropsTheEditRefuses(QLineEdit *edit)
{
    // The check asks whichever validator the edit has when the drag comes, so one filter serves
    // an edit whose validator is replaced (a password edit made as a plain one).
    const QString name = QStringLiteral("RefusedDrops");
    if (edit->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    refuseDropsUnless(edit, [edit](const QDropEvent &event) {
        // Text moved inside the edit was taken already; a drop that is not text the edit ignores
        // itself.
        if (event.source() == edit || !event.mimeData()->hasText() || edit->isReadOnly())
            return true;
        QString text = edit->text();
        const QString dropped = event.mimeData()->text();
        const bool fits = text.size() + dropped.size() <= edit->maxLength();
        const int at = edit->cursorPositionAt(event.position().toPoint());
        text.insert(at, dropped);
        int caret = at + int(dropped.size());
        const bool holds = edit->validator() == nullptr || edit->validator()->validate(text, caret) != QValidator::Invalid;
        // A refused drag is told as a refused keystroke is, as it enters (no drop follows one
        // refused there), so a field that shows no text (a password) can say what it will not take.
        if (!(fits && holds) && event.type() == QEvent::DragEnter)
            Q_EMIT edit->inputRejected();
        return fits && holds;
    })->setObjectName(name);
}
