#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The benchmarks that measure a file in a process of its own, so that the process's high-water
// mark is the file's peak memory: the program starts itself again with "--measure FILE", and
// the measuring process prints one line of figures.

// The processor seconds this process has used so far, user and system (on a busy machine the
// wall clock mostly tells how long it waited).
double processorSeconds();

// A memory figure of this process in MB from /proc/self/status: "VmHWM" its peak resident
// set, "VmRSS" the resident set now; -1 when it cannot be read.
double statusMegabytes(const QByteArray &key);

struct MeasuredLine
{
    // The figures of the line, empty when the process failed.
    QStringList fields;
    // What it printed (or how it ended) when it failed.
    QString failure;
};

// Runs a program (a writer of the files measured) to its end: whether it ended well.
bool runProgram(const QString &program, const QStringList &arguments);

// Runs this program with "--measure path" and answers the fields of its line, which must have
// fieldCount of them.
MeasuredLine runMeasuringProcess(const QString &path, qsizetype fieldCount);
