#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// One disabled test of the running test program, started as a child process, for tests that
// kill a process in the middle of its work. The child reads its parameters from the
// environment and prints MarkLine() after each step it has finished. Its temporary files (its
// test home among them) go into a folder of the parent's, removed however the child ended.
class ChildTest
{
public:
    ChildTest(const QString &testName, const QProcessEnvironment &environment);
    ~ChildTest();
    ChildTest(const ChildTest &) = delete;
    ChildTest &operator=(const ChildTest &) = delete;

    static const char *MarkLine() { return "child-step-done\n"; }
    // In the child: tells the parent one more step is done.
    static void markStep();

    // Waits until the child has reported count steps in all; false when it ended or failed first.
    bool waitForSteps(int count);
    // Kills the child at once (SIGKILL) and waits until it has gone.
    void killNow();

private:
    // The child's temporary folder (TMPDIR): what a killed child leaves goes with it.
    QTemporaryDir m_temporary;
    QProcess m_process;
    QByteArray m_output;
};
