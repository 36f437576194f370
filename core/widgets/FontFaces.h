#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The forms of both programs are laid out for the faces they name ("Tahoma", "MS Sans Serif",
// "Arial", "Courier New") at the sizes they name. Those faces are rarely installed here, and the
// desktop's default face is wider, so every name is mapped to an installed face whose letters are
// as wide as the named one's at the same size: the texts then fit their controls as laid out.

// The installed faces tried, in order, for a face the forms name; empty for a face that is not
// mapped.
QStringList SubstituteFaces(const QString &namedFace);

// Maps the named faces to their substitutes and makes "Tahoma" of 11 pixels (8 points on the
// screens the forms were laid out for) the font of every window that names none. Run once, by
// the application before the first window is made.
void InstallFontFaces();

// The font of the forms that name none: "Tahoma" of 11 pixels.
QFont FormFont();
