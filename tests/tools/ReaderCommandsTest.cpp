/*
 * Covers the reader commands (dump, index, crc) and, for special inputs, the roundtrip and render
 * commands as well. The fixture writes the test's bytes to a file in a temporary folder and calls
 * the command function with string-backed streams, collecting exit code, standard output and error
 * output into an Outcome. The index is checked against an expectation derived from the same file's
 * dump, so the two readers must agree. The checksum is checked against a bitwise reference.
 * Refusals of endless, truncated, missing and special files are checked by exact message or
 * prefix.
 */
#include <DocumentCommands.h>
#include <ReaderCommands.h>
#include <RenderCommand.h>
#include <HangGuard.h>
#include <NonRegularFiles.h>

#include "CommandOutcome.h"
#include "ExamFileGenerator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using Command = int (*)(const QString &, QTextStream &, QTextStream &);

// Every test gets its own temporary folder, and file() always writes the same name, so a second
// call replaces the first input.
class ReaderCommands : public ::testing::Test
{
protected:
    QString file(const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(u"in.oxa"_s);
        QFile output(path);
        // Truncate matters when a test writes a shorter file over a longer one; without it the old
        // tail would stay and corrupt the input.
        EXPECT_TRUE(output.open(QIODevice::WriteOnly | QIODevice::Truncate));
        output.write(bytes);
        return path;
    }

    // Static so that it can also run a command on a path that file() did not make, such as a
    // missing file or a link.
    static Outcome run(Command command, const QString &path)
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        outcome.exitCode = command(path, out, err);
        return outcome;
    }

    // Writes the bytes to in.oxa first, then runs the command on that path.
    Outcome run(Command command, const QByteArray &bytes) { return run(command, file(bytes)); }

    QTemporaryDir m_folder;
};

// The index the Manager's reader should give for a file, worked out from the Designer's full read:
// a case-study exam keeps its testlets and its question sets that hold questions; only standard
// files count questions in total and per section.
QJsonObject expectedIndex(const QJsonObject &dumped)
{
    // Only a file whose dumped kind is 0 counts a total and per-section figures; a file of any
    // other kind lists its exams only.
    const bool standard = dumped[u"kind"_s].toInt() == 0;
    QJsonArray exams;
    QMap<int, int> perSection;
    int total = 0;
    for (const QJsonValue exam : dumped[u"exams"_s].toArray()) {
        // Kind 1 is a case-study exam. It keeps a block if the block's kind is 1 or it holds
        // questions. Example: blocks (kind 0, 0 questions), (kind 1, 0), (kind 0, 3) give [0, 3].
        if (exam[u"kind"_s].toInt() == 1) {
            QJsonArray blocks;
            for (const QJsonValue block : exam[u"blocks"_s].toArray()) {
                const qsizetype questions = block[u"questions"_s].toArray().size();
                if (block[u"kind"_s].toInt() == 1 || questions > 0)
                    blocks.append(int(questions));
            }
            exams.append(QJsonObject{{u"kind"_s, 1}, {u"blocks"_s, blocks}});
            continue;
        }
        // Other exams record their question count whatever the file kind. Only a standard file
        // adds that count to the total and to the per-section counters.
        const QJsonArray questions = exam[u"questions"_s].toArray();
        exams.append(QJsonObject{{u"kind"_s, 0}, {u"questions"_s, int(questions.size())}});
        if (!standard)
            continue;
        total += int(questions.size());
        for (const QJsonValue question : questions)
            ++perSection[question[u"section"_s].toInt()];
    }
    // Each section the dump lists gets an entry keyed by its id as text. QMap::value gives 0 for a
    // section without questions. Key "-1" is always added for questions that carry section -1.
    QJsonObject sections;
    for (const QJsonValue section : dumped[u"sections"_s].toArray()) {
        const int id = section[u"id"_s].toInt();
        sections.insert(QString::number(id), perSection.value(id));
    }
    sections.insert(u"-1"_s, perSection.value(-1));
    return QJsonObject{{u"exams"_s, exams}, {u"total"_s, total}, {u"sections"_s, sections}};
}

// CRC-32 (reflected, polynomial 0xEDB88320) bit by bit, apart from the program's own code.
quint32 referenceCrc(const QByteArray &bytes)
{
    // Starts from all ones and inverts at the end, as the standard CRC-32 does. Empty input
    // therefore gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

TEST_F(ReaderCommands, IndexAgreesWithTheDumpForBothKinds)
{
    // Runs once for the standard kind (0) and once for the case-study kind (1).
    for (quint8 kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const QByteArray bytes = ExamFileGenerator::makeFile(kind);
        const Outcome dumped = run(RunDumpCommand, bytes);
        ASSERT_EQ(dumped.exitCode, 0) << qPrintable(dumped.err);
        const Outcome indexed = run(RunIndexCommand, bytes);
        ASSERT_EQ(indexed.exitCode, 0) << qPrintable(indexed.err);
        EXPECT_TRUE(indexed.err.isEmpty());
        // The index must be one line of compact JSON, ending in the closing brace and a newline.
        EXPECT_EQ(indexed.out.count(u'\n'), 1);
        EXPECT_TRUE(indexed.out.endsWith(u"}\n"_s));
        const QJsonObject expected = expectedIndex(dumped.json());
        EXPECT_EQ(indexed.json(), expected)
            << qPrintable(QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
    }
    // The standard file's figures written out, so that a shared fault of dump and index shows too.
    const QJsonObject standard = run(RunIndexCommand, ExamFileGenerator::makeFile(0)).json();
    // Fixed figure of the generated standard file: its first exam has 10 questions.
    EXPECT_EQ(standard[u"exams"_s].toArray()[0][u"questions"_s].toInt(), 10);
    // Sections "1", "2" and "-1" must add up to the total, so no question is lost between the
    // per-section counts.
    EXPECT_EQ(standard[u"sections"_s][u"1"_s].toInt() + standard[u"sections"_s][u"2"_s].toInt()
                  + standard[u"sections"_s][u"-1"_s].toInt(),
              standard[u"total"_s].toInt());
}

TEST_F(ReaderCommands, CrcIsTheStandardCrc32OfTheFileBytes)
{
    // "123456789" is the usual CRC-32 check input, whose checksum is cbf43926.
    const Outcome known = run(RunCrcCommand, QByteArray("123456789"));
    EXPECT_EQ(known.exitCode, 0);
    EXPECT_EQ(known.out, u"cbf43926\n"_s);

    // Leading zeros are printed: the eight digits are fixed.
    const Outcome empty = run(RunCrcCommand, QByteArray());
    EXPECT_EQ(empty.out, u"00000000\n"_s);

    for (quint8 kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const QByteArray bytes = ExamFileGenerator::makeFile(kind);
        const Outcome exam = run(RunCrcCommand, bytes);
        ASSERT_EQ(exam.exitCode, 0) << qPrintable(exam.err);
        // Width 8, base 16, filled with '0': a checksum such as 0x1a2b prints as 00001a2b, in
        // lower case like the command's output.
        EXPECT_EQ(exam.out, u"%1\n"_s.arg(referenceCrc(bytes), 8, 16, QChar(u'0')));
    }
}

// An exam file linked to a file of the system that never ends is checked only up to the limit
// for a file that gives no size, then refused by name; the checksum once took minutes.
TEST_F(ReaderCommands, CrcRefusesAFileThatNeverEndsByName)
{
    const QString link = m_folder.filePath(u"exam.oxa"_s);
    // Skipped where no system file that never ends can be linked in the folder.
    if (!linkToEndlessFile(link))
        GTEST_SKIP() << "no endless file of the system can be read here";
    // The guard is held for the whole run, with 60 and a description of the step.
    const HangGuard guard(60, "the checksum of a file that never ends");
    const Outcome endless = run(RunCrcCommand, link);
    EXPECT_EQ(endless.exitCode, 1);
    EXPECT_TRUE(endless.out.isEmpty());
    // Exactly the refusal naming the link and one newline, with nothing before it on standard
    // output.
    EXPECT_EQ(endless.err, endlessFileRefusal(link) + u'\n');
}

TEST_F(ReaderCommands, UnreadableFilesGiveTheDesignersMessage)
{
    const QByteArray good = ExamFileGenerator::makeFile(0);
    const QByteArray newer = ExamFileGenerator::withNewerVersion(good);
    const QByteArray inflated = ExamFileGenerator::withInflatedSectionCount(good);
    // Without an inflated file the case would test only what the "empty" case already tests.
    ASSERT_FALSE(inflated.isEmpty());

    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString message;
    };
    // Messages are compared as prefixes, so details the reader adds after the message do not fail
    // the test.
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2), corrupt},
        {"inflated count", inflated, corrupt},
        {"empty", QByteArray(), corrupt},
        {"not an exam file", QByteArray("123456789"), corrupt},
        {"newer version", newer, u"This file was created with a newer version of Orvanta"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome indexed = run(RunIndexCommand, c.bytes);
        EXPECT_EQ(indexed.exitCode, 1);
        EXPECT_TRUE(indexed.out.isEmpty());
        EXPECT_TRUE(indexed.err.startsWith(c.message)) << qPrintable(indexed.err);
    }

    // For a missing file only a non-empty message is required of index and crc; the exact wording
    // is checked elsewhere.
    const QString absent = m_folder.filePath(u"absent.oxa"_s);
    for (Command command : {Command(RunIndexCommand), Command(RunCrcCommand)}) {
        const Outcome missing = run(command, absent);
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_TRUE(missing.out.isEmpty());
        EXPECT_FALSE(missing.err.isEmpty());
    }
}

// Every command refuses an input that is a pipe, a socket or a device with its name, and
// writes nothing: reading a pipe that nobody writes would wait for ever.
TEST_F(ReaderCommands, EveryCommandRefusesPipesAndDevicesByName)
{
    const QString outPath = m_folder.filePath(u"out"_s);
    // Roundtrip and render write to a file instead of a stream. Lambdas give them the same
    // signature as the readers so that one loop runs all five.
    const struct
    {
        const char *name;
        std::function<int(const QString &, QTextStream &, QTextStream &)> run;
    } commands[] = {
        {"dump", RunDumpCommand},
        {"index", RunIndexCommand},
        {"crc", RunCrcCommand},
        {"roundtrip", [&outPath](const QString &in, QTextStream &, QTextStream &err) {
             return RunRoundtripCommand(in, outPath, err);
         }},
        {"render", [&outPath](const QString &in, QTextStream &, QTextStream &err) {
             return RunRenderCommand(in, outPath, DefaultToolRenderFlags, err);
         }},
    };
    // Each special file is made under the test folder with the name in.oxa and carries its own
    // expected refusal.
    for (const SpecialFile &special : makeSpecialFiles(m_folder.path(), u"in.oxa"_s)) {
        for (const auto &command : commands) {
            SCOPED_TRACE(testing::Message() << special.label << ", " << command.name);
            Outcome outcome;
            QTextStream out(&outcome.out);
            QTextStream err(&outcome.err);
            outcome.exitCode = command.run(special.path, out, err);
            // The streams buffer, so they are flushed before the strings are compared.
            out.flush();
            err.flush();
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_TRUE(outcome.out.isEmpty());
            EXPECT_EQ(outcome.err, special.refusal() + u'\n');
            // Also holds for dump, index and crc, which never write outPath: a special input must
            // create no output file.
            EXPECT_FALSE(QFile::exists(outPath));
        }
    }
}
