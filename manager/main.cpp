#include <ExamModeLauncher.h>
#include <ManagerApplication.h>
#include <ManagerMainFormUnit.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    ManagerApplication app(argc, argv);
    app.setApplicationName(u"Orvanta Manager"_s);
    TOXAManagerMainForm mainForm(app.arguments().mid(1));
    ExamModeLauncher examWindow(mainForm);
    mainForm.SetExamWindow(&examWindow);
    app.SetExceptionHandler([&mainForm](const QString &message) { mainForm.ApplicationException(message); });
    mainForm.show();
    return app.exec();
}
