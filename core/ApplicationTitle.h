#pragma once

#include <QString>

// The program's own name, "Orvanta Designer" or "Orvanta Manager", set once by the program's
// entry. Message boxes and the About box take their caption from here, never from a window
// title. Empty until the entry sets it. Setting it also makes it the application's name, which Qt
// shows where it names the program; captions stay exactly as each window sets them.
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();
