/*
 * Starts the Designer: the guarded application, the main form opened on the accepted command-line
 * names, then any start problems shown over that form.
 */
#include <ApplicationTitle.h>
#include <FileNameText.h>
#include <GuardedApplication.h>
#include <MainFormUnit.h>
#include <ProgramStart.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    SetApplicationTitle(u"Orvanta Designer"_s);
    const CommandLineNames names = CheckCommandLineNames(argc, argv);
    TAppMainForm mainForm(names.Accepted);
    // The handler captures mainForm by reference, which holds because mainForm lives until
    // app.exec() returns.
    app.SetExceptionHandler([&mainForm](const QString &message) { mainForm.ApplicationException(message); });
    mainForm.show();
    ReportStartProblems(&mainForm, names.Refusals, {RegistryHive::CurrentUser});
    return app.exec();
}
