#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "MessageService.h"

class QWidget;

// The message boxes of both programs. Each returns the result code of the button pressed
// (IDOK, IDCANCEL, IDYES, IDNO). The caption is the program's title (ApplicationTitle) unless the
// routine takes one. The owner is the window that holds the given form or widget; the box is
// centred over it. All boxes go through the message service.

int WarningYesNoCancelBox(QWidget *form, const QString &text);
int WarningYesNoBox(QWidget *form, const QString &text);
int WarningYesNoBoxEx(QWidget *form, const QString &caption, const QString &text);
int ErrorBox(QWidget *form, const QString &text);
int WarningBox(QWidget *form, const QString &text);
int WarningBoxEx(QWidget *form, const QString &caption, const QString &text);
int InformationBox(QWidget *form, const QString &text);
int InformationBoxForWindow(QWidget *window, const QString &text);
int InformationBoxEx(QWidget *form, const QString &caption, const QString &text);
// Manager: Yes and No with No as the default button.
int WarningYesNoBoxDefaultNo(QWidget *form, const QString &text);
// Manager: an error box owned by the given window.
int ErrorBoxForWindow(QWidget *window, const QString &text);

// Shows a box with the given flags (MessageBoxFlags), centred over owner.
int ShowCenteredMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags);

// Where a box of the given size goes: centred over the owner's rectangle (halves truncated
// toward zero), then kept 10 pixels inside the work area of the owner's screen, the left and top
// limits winning over the right and bottom ones. All rectangles in global coordinates.
QPoint CenteredBoxPosition(const QRect &owner, const QSize &box, const QRect &workArea);
