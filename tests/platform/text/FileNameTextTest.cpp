#include <FileNameText.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A name whose bytes are not valid UTF-8 cannot make the round trip through text; one that is
// valid text (also U+FFFD written out, "ef bf bd") can. Each byte that is not text is shown
// escaped, the rest as it reads.
TEST(FileNameText, TellsAndEscapesNamesThatAreNotText)
{
    const struct
    {
        QByteArray bytes;
        bool isFaithful;
        QString shown;
    } cases[] = {
        {"exam.oxa", true, u"exam.oxa"_s},
        {"caf\xC3\xA9.oxa", true, u"caf\u00E9.oxa"_s},
        {"\xEF\xBF\xBD.pdf", true, u"\uFFFD.pdf"_s},
        {"\xFF.pdf", false, u"\\xFF.pdf"_s},
        {"\xFE.pdf", false, u"\\xFE.pdf"_s},
        {"caf\xE9/x", false, u"caf\\xE9/x"_s},          // Latin-1
        {"end\xC3", false, u"end\\xC3"_s},              // cut short
        {"\xC0\xAF", false, u"\\xC0\\xAF"_s},           // overlong '/'
        {"\xED\xA0\x80", false, u"\\xED\\xA0\\x80"_s},  // a surrogate
        {"\xF0\x9F\x98\x80!", true, u"\U0001F600!"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(IsFaithfulFileName(c.bytes), c.isFaithful);
        EXPECT_EQ(EscapedFileName(c.bytes), c.shown);
    }
}

// Every argument that is not text is refused with its name; the others pass in order.
TEST(FileNameText, CommandLineRefusesEachNameThatIsNotText)
{
    const char *argv[] = {"oxatool", "render", "exam.oxa", "\xFF.pdf", "--flags", "a\xE9"};
    const CommandLineNames names = CheckCommandLineNames(6, argv);
    EXPECT_EQ(names.Accepted, (QStringList{u"render"_s, u"exam.oxa"_s, u"--flags"_s}));
    EXPECT_EQ(names.Refusals,
              (QStringList{
                  u"The file name \"\\xFF.pdf\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN)."_s,
                  u"The file name \"a\\xE9\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN)."_s}));
}

// A path chosen from a list of names as text: a step that reads U+FFFD may stand for a folder
// whose name is not text, or for one that really is named U+FFFD. Where the folder holds a name
// that reads the same but is other bytes, the path is refused naming that one.
TEST(FileNameText, LookAlikeNamesInAChosenPathAreRefused)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir((root + "/caf\xE9").constData(), 0700), 0);          // Latin-1 folder
    ASSERT_EQ(::mkdir((root + "/real\xEF\xBF\xBD").constData(), 0700), 0); // really U+FFFD
    QFile((QFile::decodeName(root + "/real\xEF\xBF\xBD") + u"/out.pdf"_s)).open(QIODevice::WriteOnly);
    const QString base = dir.path();
    const QString refusal =
        u"The file name \"caf\\xE9\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN)."_s;
    const struct
    {
        QString path;
        std::optional<QString> message;
    } cases[] = {
        {base + u"/caf\uFFFD/report.pdf"_s, refusal},
        {base + u"/real\uFFFD/out.pdf"_s, std::nullopt},
        {base + u"/real\uFFFD/new\uFFFD.pdf"_s, std::nullopt},
        {base + u"/plain/report.pdf"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(LookAlikeNameMessage(c.path), c.message);
    }
    // The same for a file beside one whose name is not text, in a relative path too.
    const int fd = ::open((root + "/real\xEF\xBF\xBD/\xFF.pdf").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString fileRefusal =
        u"The file name \"\\xFF.pdf\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN)."_s;
    EXPECT_EQ(LookAlikeNameMessage(base + u"/real\uFFFD/\uFFFD.pdf"_s), fileRefusal);
    ASSERT_TRUE(QDir::setCurrent(base));
    EXPECT_EQ(LookAlikeNameMessage(u"real\uFFFD/\uFFFD.pdf"_s), fileRefusal);
    QDir::setCurrent(QDir::rootPath());
}
