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
        // Carried as the program carries names, every name comes back as its bytes.
        const QString carried = FileNameFromSystem(c.bytes);
        EXPECT_EQ(SystemFileName(carried), c.bytes);
        EXPECT_EQ(HoldsNonTextBytes(carried), !c.isFaithful);
        if (c.isFaithful) {
            EXPECT_EQ(carried, QFile::decodeName(c.bytes));
        }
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

// A path chosen from a list of names as text: a step that reads U+FFFD stands for the entry of
// its folder that reads so, a folder whose name is not text or one that really is named U+FFFD.
// Where two entries read the same, the path is refused naming the one that is not text.
TEST(FileNameText, AChosenPathStandsForTheNamesItReadsAsUnlessTwoReadTheSame)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir((root + "/caf\xE9").constData(), 0700), 0);          // Latin-1 folder
    ASSERT_EQ(::mkdir((root + "/real\xEF\xBF\xBD").constData(), 0700), 0); // really U+FFFD
    QFile((QFile::decodeName(root + "/real\xEF\xBF\xBD") + u"/out.pdf"_s)).open(QIODevice::WriteOnly);
    const QString base = dir.path();
    const QString latin = FileNameFromSystem(root + "/caf\xE9");
    const struct
    {
        QString path;
        QString named;
    } cases[] = {
        {base + u"/caf\uFFFD/report.pdf"_s, latin + u"/report.pdf"_s},
        {base + u"/caf\uFFFD"_s, latin},
        {base + u"/real\uFFFD/out.pdf"_s, base + u"/real\uFFFD/out.pdf"_s},
        {base + u"/real\uFFFD/new\uFFFD.pdf"_s, base + u"/real\uFFFD/new\uFFFD.pdf"_s},
        {base + u"/plain/report.pdf"_s, base + u"/plain/report.pdf"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ChosenFileName chosen = ResolveChosenFileName(c.path);
        EXPECT_EQ(chosen.Path, c.named);
        EXPECT_EQ(chosen.Refusal, std::nullopt);
    }
    EXPECT_EQ(SystemFileName(ResolveChosenFileName(base + u"/caf\uFFFD/report.pdf"_s).Path),
              root + "/caf\xE9/report.pdf");
    // Two names that read the same, in an absolute and in a relative path.
    const int fd = ::open((root + "/real\xEF\xBF\xBD/\xFF.pdf").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    QFile((QFile::decodeName(root + "/real\xEF\xBF\xBD") + u"/\uFFFD.pdf"_s)).open(QIODevice::WriteOnly);
    const QString fileRefusal =
        u"The file name \"\\xFF.pdf\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN)."_s;
    EXPECT_EQ(ResolveChosenFileName(base + u"/real\uFFFD/\uFFFD.pdf"_s).Refusal, fileRefusal);
    ASSERT_TRUE(QDir::setCurrent(base));
    EXPECT_EQ(ResolveChosenFileName(u"real\uFFFD/\uFFFD.pdf"_s).Refusal, fileRefusal);
    EXPECT_EQ(ResolveChosenFileName(u"caf\uFFFD/x.pdf"_s).Path, FileNameFromSystem("caf\xE9/x.pdf"));
    QDir::setCurrent(QDir::rootPath());
    // Qt's removal of the folder cannot name what is not text.
    ::unlink((root + "/real\xEF\xBF\xBD/\xFF.pdf").constData());
    ::rmdir((root + "/caf\xE9").constData());
}
