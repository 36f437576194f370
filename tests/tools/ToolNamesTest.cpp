/*
 * Runs the tool on file names whose bytes are not valid UTF-8, and checks that each is refused by
 * name with the bytes shown as \xNN. Neither such a file nor its UTF-8 look-alike may be read or
 * written. Such files are made, checked and removed with POSIX calls on raw bytes, since a QString
 * path cannot hold them. A second test calls each command function on a folder and on a missing
 * file. The message must name the file first, then give the system's reason.
 */
#include <DocumentCommands.h>
#include <ReaderCommands.h>
#include <RenderCommand.h>

#include "CommandOutcome.h"
#include "ExamFileGenerator.h"
#include "ToolProcess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readBytes(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    // "(missing)" is never the content of a file made here, so an absent file fails an equality
    // check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool existsAsBytes(const QByteArray &path)
{
    // Works on the raw bytes, so a name that is not valid text is looked up exactly as given.
    return ::access(path.constData(), F_OK) == 0;
}

QString refusal(const QString &shown)
{
    return u"The file name \"%1\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN).\n"_s
        .arg(shown);
}

} // namespace

// A name whose bytes are not text once reached another file: "\xff.pdf" and "\xfe.pdf" both
// replaced "\xef\xbf\xbd.pdf" (U+FFFD written out), and an input so named was "not found". Each
// is refused naming it, and nothing is read or written.
TEST(OxatoolNames, NameThatIsNotTextIsRefusedAndItsLookAlikeKept)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray exam = ExamFileGenerator::makeFile(0);
    for (const QByteArray &name : {QByteArray("exam.oxa"), QByteArray("\xFF.oxa")}) {
        QFile file(QFile::decodeName(root + '/' + name));
        if (name.startsWith('\xFF')) {
            // The \xFF file is created with open() on raw bytes. QFile::decodeName would not give
            // back the same bytes.
            const int fd = ::open((root + '/' + name).constData(), O_CREAT | O_WRONLY, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, exam.constData(), size_t(exam.size())), exam.size());
            ::close(fd);
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(exam);
        }
    }
    const QByteArray lookAlike = root + "/\xEF\xBF\xBD.pdf";
    {
        QFile file(QFile::decodeName(lookAlike));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier PDF");
    }
    // A folder whose name has a byte that is not valid UTF-8, so an output inside it is refused by
    // its full path.
    ASSERT_EQ(::mkdir((root + "/caf\xE9").constData(), 0700), 0);
    const struct
    {
        QString arguments;
        QString message;
        QByteArray notMade;
    } cases[] = {
        {u"render exam.oxa \"$(printf '\\377.pdf')\""_s, refusal(u"\\xFF.pdf"_s), root + "/\xFF.pdf"},
        {u"render exam.oxa \"$(printf '\\376.pdf')\""_s, refusal(u"\\xFE.pdf"_s), root + "/\xFE.pdf"},
        {u"roundtrip exam.oxa \"$(printf '\\377.pdf')\""_s, refusal(u"\\xFF.pdf"_s), root + "/\xFF.pdf"},
        {u"render exam.oxa \"$(printf 'caf\\351/out.pdf')\""_s, refusal(u"caf\\xE9/out.pdf"_s),
         root + "/caf\xE9/out.pdf"},
        {u"dump \"$(printf '\\377.oxa')\""_s, refusal(u"\\xFF.oxa"_s), QByteArray()},
    };
    // The printf octal escapes make the shell pass raw bytes as arguments. notMade is empty for
    // dump, which writes no file.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        const Outcome outcome = runTool(dir.path(), c.arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_TRUE(outcome.out.isEmpty());
        // After every case the look-alike still holds its earlier content.
        EXPECT_EQ(readBytes(lookAlike), QByteArray("an earlier PDF"));
        if (!c.notMade.isEmpty()) {
            EXPECT_FALSE(existsAsBytes(c.notMade));
        }
    }
    // A name of valid text, U+FFFD among it, is the file it names.
    const Outcome written = runTool(dir.path(), u"roundtrip exam.oxa \"$(printf '\\357\\277\\275.pdf')\""_s);
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(readBytes(lookAlike), exam);
    // Qt's removal of the folder cannot name what is not text.
    for (const QByteArray &name : {QByteArray("/\xFF.oxa"), QByteArray("/\xEF\xBF\xBD.pdf"), QByteArray("/exam.oxa")})
        ::unlink((root + name).constData());
    ::rmdir((root + "/caf\xE9").constData());
}

// A file that cannot be opened is named in the message, before the system's words.
TEST(OxatoolNames, OpenFailuresNameTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"missing.oxa"_s);
    const QString out = dir.filePath(u"out.pdf"_s);
    // The checksum reads the file as the Manager does, whose words are "cannot read".
    const struct
    {
        const char *name;
        QString verb;
        // A lambda binds the output path for the commands that write a file, giving all five the
        // readers' signature.
        std::function<int(const QString &, QTextStream &, QTextStream &)> run;
    } commands[] = {
        {"dump", u"open"_s, RunDumpCommand},
        {"index", u"open"_s, RunIndexCommand},
        {"crc", u"read"_s, RunCrcCommand},
        {"roundtrip", u"open"_s, [&out](const QString &in, QTextStream &, QTextStream &err) {
             return RunRoundtripCommand(in, out, err);
         }},
        {"render", u"open"_s, [&out](const QString &in, QTextStream &, QTextStream &err) {
             return RunRenderCommand(in, out, DefaultToolRenderFlags, err);
         }},
    };
    const struct
    {
        QString path;
        QString reason;
    } inputs[] = {
        {dir.path(), u"Is a directory."_s},
        {missing, u"No such file or directory."_s},
    };
    for (const auto &input : inputs) {
        for (const auto &command : commands) {
            SCOPED_TRACE(testing::Message() << command.name << " " << input.path.toStdString());
            QString output;
            QString errors;
            QTextStream outStream(&output);
            QTextStream errStream(&errors);
            EXPECT_EQ(command.run(input.path, outStream, errStream), 1);
            errStream.flush();
            // The exact message: verb, quoted path, reason and one newline. The crc command says
            // "read", the others "open".
            EXPECT_EQ(errors, u"Cannot %1 file \"%2\". %3\n"_s.arg(command.verb, input.path, input.reason));
            // No command may leave an output file after an open failure.
            EXPECT_FALSE(QFile::exists(out));
        }
    }
}
