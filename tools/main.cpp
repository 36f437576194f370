#include "DocumentCommands.h"
#include "ReaderCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

int usage(QTextStream &err)
{
    err << "usage: oxatool dump FILE | roundtrip IN OUT | index FILE | crc FILE\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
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
