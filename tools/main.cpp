#include "DocumentCommands.h"
#include "ReaderCommands.h"
#include "RenderCommand.h"

#include <FileNameText.h>
#include <HeapPolicy.h>
#include <SafeSave.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

int usage(QTextStream &err)
{
    err << "usage: oxatool dump FILE | roundtrip IN OUT | index FILE | crc FILE"
           " | render FILE OUT.pdf [--flags N]\n";
    return 2;
}

// "render" lays out text and pictures: it needs a GUI application, headless unless the
// caller chose a platform.
int runRender(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    const QStringList args = app.arguments().mid(1);
    int flags = DefaultToolRenderFlags;
    if (args.size() == 5 && args[3] == u"--flags"_s)
        flags = ParseRenderFlags(args[4]);
    else if (args.size() != 3)
        flags = -1;
    if (flags < 0)
        return usage(err);
    return RunRenderCommand(args[1], args[2], flags, err);
}

// A name that the tool's text cannot carry exactly would reach another file: refused with
// the name, its bytes that are not text escaped, before anything is read or written.
bool refuseNamesNotText(int argc, char **argv)
{
    const CommandLineNames names = CheckCommandLineNames(argc, argv);
    for (const QString &refusal : names.Refusals)
        std::fprintf(stderr, "%s\n", refusal.toUtf8().constData());
    return !names.Refusals.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    configureHeapForDocuments();
    SafeSave::ReportFileSizeLimitAsError();
    if (refuseNamesNotText(argc, argv))
        return 1;
    if (argc > 1 && qstrcmp(argv[1], "render") == 0)
        return runRender(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == u"dump"_s && args.size() == 2)
        return RunDumpCommand(args[1], out, err);
    if (command == u"roundtrip"_s && args.size() == 3)
        return RunRoundtripCommand(args[1], args[2], err);
    if (command == u"index"_s && args.size() == 2)
        return RunIndexCommand(args[1], out, err);
    if (command == u"crc"_s && args.size() == 2)
        return RunCrcCommand(args[1], out, err);
    return usage(err);
}
