/*
 * Thin wrappers that pick the caption, icon, button set and default button of a box and pass them
 * as one flags word to the message service, after going up from the given widget to its window.
 * CenteredBoxPosition is the arithmetic the shown box uses to place itself over that window.
 */
#include "OXAMessageDialog.h"

#include <ApplicationTitle.h>

#include <QWidget>

#include <algorithm>

namespace {

QWidget *ownerOf(QWidget *form)
{
    // A null form gives a null owner, which the box takes as no owner and centres on the primary
    // screen's work area.
    return form ? form->window() : nullptr;
}

int showBox(QWidget *owner, const QString &caption, const QString &text, unsigned flags)
{
    // showBox takes the caption before the text while ShowCenteredMessageBox takes the text first;
    // the swap here keeps them apart.
    return ShowCenteredMessageBox(owner, text, caption, flags);
}

} // namespace

int WarningYesNoCancelBox(QWidget *form, const QString &text)
{
    return showBox(ownerOf(form), ApplicationTitle(), text,
                   MessageBoxFlags::IconWarning | MessageBoxFlags::YesNoCancel);
}

int WarningYesNoBox(QWidget *form, const QString &text)
{
    return WarningYesNoBoxEx(form, ApplicationTitle(), text);
}

int WarningYesNoBoxEx(QWidget *form, const QString &caption, const QString &text)
{
    return showBox(ownerOf(form), caption, text, MessageBoxFlags::IconWarning | MessageBoxFlags::YesNo);
}

int ErrorBox(QWidget *form, const QString &text)
{
    return showBox(ownerOf(form), ApplicationTitle(), text, MessageBoxFlags::IconError | MessageBoxFlags::Ok);
}

int WarningBox(QWidget *form, const QString &text)
{
    return WarningBoxEx(form, ApplicationTitle(), text);
}

int WarningBoxEx(QWidget *form, const QString &caption, const QString &text)
{
    return showBox(ownerOf(form), caption, text, MessageBoxFlags::IconWarning | MessageBoxFlags::Ok);
}

int InformationBox(QWidget *form, const QString &text)
{
    return InformationBoxEx(form, ApplicationTitle(), text);
}

int InformationBoxForWindow(QWidget *window, const QString &text)
{
    return showBox(window, ApplicationTitle(), text, MessageBoxFlags::IconInformation | MessageBoxFlags::Ok);
}

int InformationBoxEx(QWidget *form, const QString &caption, const QString &text)
{
    return showBox(ownerOf(form), caption, text, MessageBoxFlags::IconInformation | MessageBoxFlags::Ok);
}

int WarningYesNoBoxDefaultNo(QWidget *form, const QString &text)
{
    // DefaultButton2 is 0x100, which shifts down to index 1 of Yes and No: No.
    return showBox(ownerOf(form), ApplicationTitle(), text,
                   MessageBoxFlags::IconWarning | MessageBoxFlags::YesNo | MessageBoxFlags::DefaultButton2);
}

int ErrorBoxForWindow(QWidget *window, const QString &text)
{
    return showBox(window, ApplicationTitle(), text, MessageBoxFlags::IconError | MessageBoxFlags::Ok);
}

int ShowCenteredMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags)
{
    return messageService().showMessageBox(owner, text, caption, flags);
}

QPoint CenteredBoxPosition(const QRect &owner, const QSize &box, const QRect &workArea)
{
    // Right and bottom edges are exclusive here, as the halves of the centring expect.
    const int ownerRight = owner.x() + owner.width();
    const int ownerBottom = owner.y() + owner.height();
    // Owner at (100, 100) sized 400 by 300 and a box of 200 by 100: x is 500 - 200 - 100 = 200 and
    // y is 400 - 150 - 50 = 200.
    int x = ownerRight - owner.width() / 2 - box.width() / 2;
    int y = ownerBottom - owner.height() / 2 - box.height() / 2;
    const int areaRight = workArea.x() + workArea.width();
    const int areaBottom = workArea.y() + workArea.height();
    x = std::min(x, areaRight - box.width() - 10);
    y = std::min(y, areaBottom - box.height() - 10);
    // The left and top limits come last, so they win when the box is too big for the work area; an
    // owner at x -300 and 400 wide gives x -200, raised to 10.
    x = std::max(x, workArea.x() + 10);
    y = std::max(y, workArea.y() + 10);
    return {x, y};
}
