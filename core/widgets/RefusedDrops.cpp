#include "RefusedDrops.h"

#include "AnsiTextValidator.h"

#include <QAbstractScrollArea>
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

void refuseDropsUnless(QWidget *target, DropCheck accepts)
{
    new DropFilter(target, std::move(accepts));
}

void refuseDropsTheEditRefuses(QLineEdit *edit)
{
    refuseDropsUnless(edit, [edit](const QDropEvent &event) {
        // Text moved inside the edit was taken already; a drop that is not text the edit ignores
        // itself.
        if (event.source() == edit || !event.mimeData()->hasText() || edit->isReadOnly())
            return true;
        QString text = edit->text();
        const QString dropped = event.mimeData()->text();
        if (text.size() + dropped.size() > edit->maxLength())
            return false;
        text.insert(edit->cursorPositionAt(event.position().toPoint()), dropped);
        int caret = 0;
        return edit->validator() == nullptr || edit->validator()->validate(text, caret) != QValidator::Invalid;
    });
}

void refuseUnstorableDrops(QAbstractScrollArea *edit)
{
    refuseDropsUnless(edit->viewport(), [](const QDropEvent &event) {
        return !event.mimeData()->hasText() || AnsiTextValidator::holds(event.mimeData()->text());
    });
}
