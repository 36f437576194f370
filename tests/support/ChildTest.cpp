/*
 * Runs one test of this same executable as a child process and follows its progress through the
 * marker lines it prints on stdout. Marker counts are cumulative over everything read so far, and
 * a child still running when the object dies is killed.
 */
#include "ChildTest.h"

#include <QCoreApplication>

#include <cstdio>

ChildTest::ChildTest(const QString &testName, const QProcessEnvironment &environment)
{
    QProcessEnvironment childEnvironment = environment;
    childEnvironment.insert(QStringLiteral("TMPDIR"), m_temporary.path());
    m_process.setProcessEnvironment(childEnvironment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // The filter picks the single test, and the extra flag lets a disabled test run.
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + testName});
}

ChildTest::~ChildTest()
{
    if (m_process.state() != QProcess::NotRunning)
        killNow();
}

void ChildTest::markStep()
{
    std::fputs(MarkLine(), stdout);
    // Without the flush, stdout piped to the parent can stay buffered and the parent would not see
    // the step until the child exits.
    std::fflush(stdout);
}

bool ChildTest::waitForSteps(int count)
{
    const QByteArray mark(MarkLine());
    // Output piles up in m_output, so count is a running total of steps, not the steps since the
    // last call; each wait gives up after 60 seconds without new output.
    while (m_output.count(mark) < count) {
        if (!m_process.waitForReadyRead(60000))
            return false;
        m_output += m_process.readAllStandardOutput();
    }
    return true;
}

void ChildTest::killNow()
{
    m_process.kill();
    m_process.waitForFinished(60000);
}
