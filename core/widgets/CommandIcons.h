#pragma once

#include <QIcon>
#include <QString>

// Pictures of commands by their standard icon names ("document-print", "edit-cut", ...): the
// icon theme's picture when the theme has one, else a small picture of our own.

// The theme the programs install and use when the desktop's own theme lacks the pictures of the
// common commands.
inline constexpr char16_t ShippedIconTheme[] = u"Tango";

// Makes the installed icon themes reachable and keeps the desktop's theme when it draws the
// common commands, else selects the shipped theme. Run once, by the application.
void InstallIconTheme();

// The theme's picture of the standard name; without one, fallback when it is not null, else our
// own picture of the name (null for a name we draw nothing for).
QIcon CommandIcon(const QString &standardName, const QIcon &fallback = QIcon());

// Our own 16 x 16 picture of a standard name: a printer for "document-print", scissors for
// "edit-cut", a clipboard for "edit-paste", a hooked arrow for "edit-undo" and "edit-redo"...;
// null for a name we draw nothing for.
QIcon DrawnCommandIcon(const QString &standardName);
