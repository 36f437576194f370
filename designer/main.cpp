#include <ApplicationTitle.h>
#include <GuardedApplication.h>
#include <MainFormUnit.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    SetApplicationTitle(u"Orvanta Designer"_s);
    TAppMainForm mainForm(app.arguments().mid(1));
    app.SetExceptionHandler([&mainForm](const QString &message) { mainForm.ApplicationException(message); });
    mainForm.show();
    return app.exec();
}
