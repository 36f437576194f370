/*
 * Makes the application object, installing fonts, icon theme, settings file, file-size reporting
 * and the active-window filter before any window exists. notify wraps every event delivery: an
 * Exception or std::exception that escapes goes to the handler, or to stderr when none is set.
 */
#include "GuardedApplication.h"

#include "ActiveWindowKeeper.h"
#include "CommandIcons.h"
#include "FontFaces.h"

#include <Exceptions.h>
#include <Registry.h>
#include <SafeSave.h>

#include <cstdio>

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    InstallFontFaces();
    InstallIconTheme();
    KeepToolkitSettingsToAFile();
    SafeSave::ReportFileSizeLimitAsError();
    installEventFilter(new ActiveWindowKeeper(this));
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception &error) {
        if (m_handler)
            m_handler(error.Message());
        else
            std::fprintf(stderr, "%s\n", error.what());
    } catch (const std::exception &error) {
        if (m_handler)
            m_handler(QString::fromUtf8(error.what()));
        else
            std::fprintf(stderr, "%s\n", error.what());
    }
    // A delivery that threw counts as not handled.
    return false;
}
