#include <ExamFormUnit.h>
#include <ExamModeLauncher.h>
#include <GuardedApplication.h>
#include <ManagerMainFormUnit.h>
#include <ManagerProgram.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    TOXAManagerMainForm mainForm(app.arguments().mid(1), StandardManagerDialogs());
    TExamForm examForm(&mainForm);
    ExamModeLauncher launcher(mainForm);
    ConnectExamWindow(mainForm, launcher, examForm);
    app.SetExceptionHandler([&mainForm](const QString &message) { mainForm.ApplicationException(message); });
    mainForm.show();
    return app.exec();
}
