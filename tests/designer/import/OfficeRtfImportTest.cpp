/*
 * Checks that an RTF file, converted by LibreOffice from an HTML page of questions, imports to the
 * same content as a plain-text twin. It also checks that the RTF keeps what text cannot: a bold
 * run and a picture. Both parses are reduced by summary to whitespace-simplified lines, so words,
 * choices, answers and their order are compared, not layout. The test is skipped where soffice is
 * not on the path.
 */
#include <BuiltInStyles.h>
#include <ImportParser.h>
#include <PictureDecoder.h>
#include <RVFCodec.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The questions as a word processor's page: a numbered list of questions with lettered lists
// of choices, a bold word, a picture and a table.
const char *const officePage = R"(<html><body>
<p>Networking quiz</p>
<ol>
<li><p>Which protocol is <b>connectionless</b>?</p>
<ol type="a"><li><p>TCP</p></li><li><p>UDP</p></li><li><p>ICMP</p></li></ol>
<p>Answer: C, B</p>
<p>UDP and ICMP send datagrams. <img src="picture.png" width="16" height="12"></p>
</li>
<li><p>Which port does HTTP use?</p>
<table border="1"><tr><td>a table cell</td><td>another</td></tr></table>
<ol type="a"><li><p>80</p></li><li><p>25</p></li></ol>
<p>Answer: A</p>
</li>
</ol>
</body></html>
)";

// The same questions as a plain text file, the table's cells a line each.
const char *const plainTwin = "Networking quiz\n"
                              "1. Which protocol is connectionless?\n"
                              "a. TCP\nb. UDP\nc. ICMP\n"
                              "Answer: C, B\n"
                              "UDP and ICMP send datagrams.\n"
                              "2. Which port does HTTP use?\n"
                              "a table cell\nanother\n"
                              "a. 80\nb. 25\n"
                              "Answer: A\n";

// Empty bytes stand for an absent part and become an empty document instead of being handed to the
// RVF reader.
RVDocument readPartOrEmpty(const QByteArray &bytes)
{
    return bytes.isEmpty() ? RVDocument{} : readRVFDocument(bytes, styleCountsOf(makeBuiltInStyleTable()));
}

QString simplifiedPartText(const QByteArray &bytes)
{
    return documentPlainText(readPartOrEmpty(bytes)).simplified();
}

// The description comes first, then for each question its text, each choice after "- ", the answer
// after "= " and the explanation. A lost or extra choice shifts every later line.
QStringList summary(const ImportParser &parser)
{
    QStringList lines{simplifiedPartText(parser.Description())};
    for (const TRVFImportQuestion &question : parser.Questions()) {
        lines.append(simplifiedPartText(question.QuestionText));
        for (const QByteArray &choice : question.Choices)
            lines.append(u"- "_s + simplifiedPartText(choice));
        lines.append(u"= "_s + question.Answer);
        lines.append(simplifiedPartText(question.Explanation));
    }
    return lines;
}

} // namespace

TEST(OfficeRtfImport, ImportsAsItsPlainTextTwin)
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    // The page names picture.png relatively, so the image is saved in the page's own folder.
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    ASSERT_TRUE(picture.save(dir.filePath(u"picture.png"_s), "PNG"));
    QFile page(dir.filePath(u"questions.html"_s));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(officePage);
    page.close();

    // A profile of its own in the temporary folder: the converter never touches the real home.
    const QString profile = QUrl::fromLocalFile(dir.filePath(u"profile"_s)).toString();
    QProcess process;
    // The input filter makes Writer's HTML import read the page; the converted file lands in out
    // as questions.rtf.
    process.start(office, {u"-env:UserInstallation="_s + profile, u"--headless"_s,
                           u"--infilter=HTML (StarWriter)"_s, u"--convert-to"_s, u"rtf"_s, u"--outdir"_s,
                           dir.filePath(u"out"_s), page.fileName()});
    // waitForFinished takes milliseconds, so the converter gets four minutes.
    ASSERT_TRUE(process.waitForFinished(240000));
    const QString rtfName = dir.filePath(u"out/questions.rtf"_s);
    ASSERT_TRUE(QFile::exists(rtfName)) << process.readAllStandardError().toStdString();

    ImportParser fromRtf(ImportSettings{ImportSourceKind::Rtf, rtfName, TImportDelimiterKind::Number, true});
    fromRtf.ParseImportSource();
    ImportParser fromText;
    fromText.parseLines(textSourceLines(plainTwin));
    // The HTML lettered lists must match the twin's "a." lines. The table's two cells must come
    // through as the two lines between question 2 and its choices.
    EXPECT_EQ(summary(fromRtf), summary(fromText));

    ASSERT_EQ(fromRtf.Questions().size(), 2u);
    const RVDocument question = readPartOrEmpty(fromRtf.Questions()[0].QuestionText);
    // The bold word must survive as a separate text item in the built-in bold style.
    EXPECT_TRUE(std::any_of(question.items.begin(), question.items.end(), [](const RVItem &item) {
        return item.kind == RVItemKind::Text && item.styleNo == RVBuiltIn::MainTextBold
            && item.text == u"connectionless"_s;
    }));
    const RVDocument explanation = readPartOrEmpty(fromRtf.Questions()[0].Explanation);
    const auto stored = std::find_if(explanation.items.begin(), explanation.items.end(),
                                      [](const RVItem &item) { return item.kind == RVItemKind::Picture; });
    ASSERT_NE(stored, explanation.items.end());
    // The PNG is stored re-encoded as a JPEG, and decoding it gives back the 16 by 12 size.
    EXPECT_EQ(stored->className, QByteArray("TJPEGImage"));
    const QImage decoded = DecodeJpeg(stored->body);
    EXPECT_EQ(decoded.size(), QSize(16, 12));
}
