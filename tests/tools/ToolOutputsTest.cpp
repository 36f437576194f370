#include "ExamFileGenerator.h"
#include "ToolProcess.h"

#include <FileNameText.h>
#include <SettingsPipe.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

QString quoted(const QString &path)
{
    return u"'"_s + path + u"'"_s;
}

QString writeExam(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(u"exam.oxa"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

// Both commands that write a file refuse the Manager's score history, its copies and its
// index, by name, link or hard link, naming the file (the Manager's next start once lost every
// record into a damaged copy); nothing beside the history changes or is added.
TEST(OxatoolOutputs, OutputOntoTheScoreHistoryIsRefused)
{
    QTemporaryDir dir;
    const QString exam = writeExam(dir, ExamFileGenerator::makeFile(0));
    const std::vector<SettingsTarget> targets = makeHistoryTargets(dir.path());
    const QMap<QString, QByteArray> before = historyContents();
    for (const SettingsTarget &target : targets) {
        for (const QString &command : {u"roundtrip"_s, u"render"_s}) {
            SCOPED_TRACE(std::string(target.label) + ", " + command.toStdString());
            const Outcome outcome = runTool(dir.path(), command + u' ' + quoted(exam) + u' ' + quoted(target.path));
            EXPECT_EQ(outcome.exitCode, 1);
            // render's GUI layer may say something of its own first.
            EXPECT_TRUE(outcome.err.endsWith(target.refusal() + u'\n')) << outcome.err.toStdString();
        }
    }
    EXPECT_EQ(historyContents(), before);
}

// A write past the limit on the size of files (ulimit -f) once killed the tool and left its
// temporary file beside the output: it is reported as a failed write, and only the files that
// were there before remain.
TEST(OxatoolOutputs, WritePastTheFileSizeLimitIsReported)
{
    QTemporaryDir dir;
    const QByteArray bytes = ExamFileGenerator::makeFile(0);
    ASSERT_GT(bytes.size(), 4 * 512);
    const QString exam = writeExam(dir, bytes);
    const QString output = dir.filePath(u"out.oxa"_s);
    const Outcome outcome = runTool(dir.path(), u"roundtrip "_s + quoted(exam) + u' ' + quoted(output), u"ulimit -f 4;"_s);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, u"Cannot write file %1. %2.\n"_s.arg(output, SystemErrorText(EFBIG)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"exam.oxa"_s});
}
