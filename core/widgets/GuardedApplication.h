#pragma once

#include <QApplication>

#include <functional>

// The application object of both programs: an error that escapes an event handler ends here
// and is shown by the handler the main window installs, instead of ending the program. It also
// maps the fonts the forms name to installed faces, chooses the icon theme, keeps Qt's own
// settings to a file (KeepToolkitSettingsToAFile) and keeps the active window with the focused
// one when a popup closes (ActiveWindowKeeper).
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    using ExceptionHandler = std::function<void(const QString &message)>;

    GuardedApplication(int &argc, char **argv);

    void SetExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    ExceptionHandler m_handler;
};
