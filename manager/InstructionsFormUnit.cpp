/*
 * A tool window holding one read-only rich-text view. ShowInstructions creates the window, fills
 * the view through WriteInstructions and runs it through the message service, while the dialog
 * itself handles Ctrl+Home and Ctrl+End.
 */
#include "InstructionsFormUnit.h"

#include "Instructions.h"

#include <MessageService.h>

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Qt::Tool makes this a tool window over the parent. The pixel-sized font and the 484 by 350 size
// are only its starting look, and the size grip lets the user resize it.
TInstructionsForm::TInstructionsForm(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(u"InstructionsForm"_s);
    setWindowTitle(u"Instructions"_s);
    QFont windowFont(u"MS Sans Serif"_s);
    windowFont.setPixelSize(11);
    setFont(windowFont);
    resize(484, 350);
    setSizeGripEnabled(true);

    RVInstructions = new QTextEdit(this);
    RVInstructions->setObjectName(u"RVInstructions"_s);
    RVInstructions->setReadOnly(true);
    RVInstructions->setFrameShape(QFrame::NoFrame);
    // Read, not edited: the text can be selected with the mouse, and no caret blinks in it. The
    // keys still scroll it.
    RVInstructions->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A layout with no margins lets the view fill the whole dialog as it is resized.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RVInstructions);
}

void TInstructionsForm::keyPressEvent(QKeyEvent *event)
{
    // Only Control on its own counts; Ctrl+Shift+Home, for instance, falls through to the dialog's
    // default handling. The bar actions jump to the first or last scroll position without moving
    // any cursor.
    const bool isControlOnly = event->modifiers() == Qt::ControlModifier;
    if (isControlOnly && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        QScrollBar *bar = RVInstructions->verticalScrollBar();
        bar->triggerAction(event->key() == Qt::Key_Home ? QAbstractSlider::SliderToMinimum
                                                        : QAbstractSlider::SliderToMaximum);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowInstructions(QWidget *owner, const TRVStyle &styles, quint8 kind)
{
    // The dialog lives on the stack and is destroyed when this function returns.
    TInstructionsForm dialog(owner);
    WriteInstructions(*dialog.Instructions(), styles, kind);
    messageService().execDialog(dialog);
}
