/*
 * Measures this process from inside and runs the child processes the benchmarks measure. Processor
 * seconds come from getrusage, and memory figures come from lines of /proc/self/status.
 * runMeasuringProcess restarts this executable with "--measure" and splits its trimmed standard
 * output on spaces into one MeasuredLine. Each child's standard error is forwarded, so only the
 * figures line is read from it.
 */
#include "MeasuringProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // timeval holds whole seconds plus microseconds: 2 s and 500000 µs give 2.5.
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double statusMegabytes(const QByteArray &key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

bool runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // waitForFinished(-1) waits with no time limit.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

MeasuredLine runMeasuringProcess(const QString &path, qsizetype fieldCount)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {u"--measure"_s, path});
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    const QStringList fields = output.split(u' ');
    MeasuredLine line;
    // A line with the wrong number of fields counts as failed, so fields is either complete or
    // empty. The failure keeps what was printed, or names the exit code when nothing was.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || fields.size() != fieldCount)
        line.failure = output.isEmpty() ? u"crashed (exit %1)"_s.arg(process.exitCode()) : output;
    else
        line.fields = fields;
    return line;
}
