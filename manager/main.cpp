/*
 * Creates the manager's main window with the accepted command-line file names and attaches the
 * exam window through the launcher. Exception messages go to the main window, and refused names
 * are reported once it shows; then the event loop runs.
 */
#include <ExamFormUnit.h>
#include <ExamModeLauncher.h>
#include <FileNameText.h>
#include <GuardedApplication.h>
#include <ManagerMainFormUnit.h>
#include <ManagerProgram.h>
#include <ProgramStart.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    const CommandLineNames names = CheckCommandLineNames(argc, argv);
    TOXAManagerMainForm mainForm(names.Accepted, StandardManagerDialogs());
    TExamForm examForm(&mainForm);
    ExamModeLauncher launcher(mainForm);
    ConnectExamWindow(mainForm, launcher, examForm);
    app.SetExceptionHandler([&mainForm](const QString &message) { mainForm.ApplicationException(message); });
    mainForm.show();
    ReportStartProblems(&mainForm, names.Refusals, {RegistryHive::LocalMachine});
    return app.exec();
}
