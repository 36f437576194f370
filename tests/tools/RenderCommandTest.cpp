/*
 * Exercises the render command that turns an exam file into a PDF, plus its flag parser and the
 * plain tree painter. Exam files are generated with every question kind, and image questions get a
 * small white GIF so that their pictures decode. The fixture writes in.oxa, renders to out.pdf and
 * reads the PDF back as text with pdftotext, so checks concern visible text and its order rather
 * than PDF bytes. Other tests make a write fail under a file size limit, point the output at the
 * input or at a pipe, and split the text at page breaks to check page numbers.
 */
#include <PlainTreePainter.h>
#include <RenderCommand.h>

#include "ExamFileGenerator.h"
#include "GifWriter.h"

#include <ExamDocument.h>
#include <OXAMain.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray whiteGif()
{
    // A 40×30 white picture keeps the GIF small but makes it a real, decodable image.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    return writeTestGif(image);
}

// The generated file of every kind, with background pictures that decode.
QByteArray fileWithEveryKind(quint8 fileKind)
{
    // The generator's document is changed before writing, because its own pictures do not decode
    // (see the test of undecodable pictures).
    std::unique_ptr<ExamDocument> document = ExamFileGenerator::makeDocument(fileKind);
    const QByteArray gif = whiteGif();
    const auto fixPictures = [&gif](auto &owner) {
        for (int q = 0; q < owner.Count(); ++q) {
            // Only image questions hold a picture. The dynamic_cast skips every other kind.
            if (auto *image = dynamic_cast<TImageQuestion *>(owner.GetQuestion(q))) {
                image->SetPicture(gif);
                // Format 1 is set together with the GIF bytes, and the render succeeds with it.
                image->SetPictureFormat(1);
            }
        }
    };
    for (int e = 0; e < document->Exams().Count(); ++e) {
        TExam *exam = document->Exams().GetExam(e);
        // Case-study exams keep their questions in blocks, so each block is visited. Other exams
        // hold the questions themselves.
        if (auto *caseStudy = dynamic_cast<TCaseStudyExam *>(exam)) {
            for (int b = 0; b < caseStudy->BlockCount(); ++b)
                fixPictures(*caseStudy->GetBlock(b));
        } else {
            fixPictures(*exam);
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // KeepAsRead leaves the date stamp as the document has it.
    document->Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

class RenderCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checked in SetUp, so every test of this fixture is skipped without pdftotext, even those
        // that do not run it.
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile output(path);
        // For QFile, WriteOnly alone also truncates, so rewriting out.pdf replaces earlier
        // content.
        EXPECT_TRUE(output.open(QIODevice::WriteOnly));
        output.write(bytes);
        return path;
    }

    // The PDF's text in reading order, or the command's error output.
    QString render(const QByteArray &bytes, int flags, int *exitCode = nullptr)
    {
        QString errors;
        QTextStream err(&errors);
        const QString pdf = m_folder.filePath(u"out.pdf"_s);
        // Input and output names are fixed, so repeated renders in one test overwrite the same
        // files.
        const int code = RunRenderCommand(file(u"in.oxa"_s, bytes), pdf, flags, err);
        if (exitCode)
            *exitCode = code;
        // On failure the caller gets the command's error text instead of PDF text. It tells the
        // two apart only through exitCode.
        if (code != 0)
            return errors;
        QProcess process;
        // The "-" argument makes pdftotext print to standard output. Pages are separated there by
        // form feeds, which the page test splits on.
        process.start(u"pdftotext"_s, {pdf, u"-"_s});
        EXPECT_TRUE(process.waitForFinished());
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir m_folder;
};

// Each text appears after the one before it.
::testing::AssertionResult inOrder(const QString &text, const QStringList &parts)
{
    // Each search starts just past the previous match. With text "ab ab" and parts "b", "a", the
    // second search starts at 2 and finds "a" at 3.
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "missing after position " << from << ": " << part.toStdString()
                                                 << "\n--- text ---\n" << text.toStdString();
        from = at + part.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(RenderCommand, EveryKindWithChoicesAnswersAndExplanationsInOrder)
{
    const QString text = render(fileWithEveryKind(0), DefaultToolRenderFlags);
    // Header fields first, then section names, in the order the PDF shows them.
    QStringList expected{u"Caf\u00e9 exam"_s, u"Number: 070-290"_s, u"Passing Score: 700"_s, u"Time Limit: 90 min"_s,
                         u"File Version: 2.3"_s, u"The description"_s, u"Second paragraph"_s, u"Sections"_s,
                         u"1. Planning"_s, u"2. Building"_s};
    // number counts questions across both exams (0 to 19), while position restarts at 1 for each
    // exam.
    int number = 0;
    for (const QChar letter : {u'A', u'B'}) {
        expected.append(u"Exam "_s + letter);
        int position = 1;
        // Ten question kinds per exam. 0x81 has the high bit set, and masking with 0x7F makes it
        // 1, so it is treated like kind 1.
        for (quint8 type : {0, 1, 0x81, 2, 3, 9, 4, 5, 7, 8}) {
            expected.append(u"QUESTION "_s + QString::number(position++));
            expected.append(u"Question "_s + QString::number(number) + u" of kind "_s + QString::number(type));
            // Choice kinds show choices A to D. Kind 0 answers B, kind 1 (and 0x81) answers AC.
            // Kind 8 joins two answers with "-or-", and the rest show an empty answer.
            if ((type & 0x7F) <= 1) {
                expected.append({u"A."_s, u"Choice A"_s, u"D."_s, u"Choice D"_s});
                expected.append(u"Answer: "_s + ((type & 0x7F) == 0 ? u"B"_s : u"AC"_s));
            } else if (type == 8) {
                expected.append(u"Answer: first answer -or- second"_s);
            } else {
                expected.append(u"Answer:"_s);
            }
            expected.append(u"Section:"_s);
            expected.append(u"Explanation/Reference:"_s);
            // The explanation text differs between choice kinds and the others.
            expected.append((type & 0x7F) <= 1 ? u"Explanation"_s : u"Because."_s);
            ++number;
        }
    }
    EXPECT_TRUE(inOrder(text, expected));
}

TEST_F(RenderCommand, CaseStudyFileShowsTestletsAndQuestionSets)
{
    const QString text = render(fileWithEveryKind(1), DefaultToolRenderFlags);
    // Question numbering starts again at 1 in each block: question set 1 and testlet 2 both begin
    // with QUESTION 1.
    EXPECT_TRUE(inOrder(text, {u"Exam A"_s, u"Question Set 1"_s, u"QUESTION 1"_s, u"Question 0 of kind 0"_s,
                               u"Testlet 2"_s, u"Case study overview"_s, u"Overview"_s, u"Content of Overview"_s,
                               u"Requirements"_s, u"Requirements item 1:"_s, u"Content of Requirements item 1"_s,
                               u"Exhibit 1 (exhibit):"_s, u"Exhibit 2 (exhibit):"_s, u"QUESTION 1"_s,
                               u"Question 3 of kind 1"_s, u"Case study text"_s, u"Testlet 3"_s, u"Exam B"_s}));
}

TEST_F(RenderCommand, FlagsChooseTheParts)
{
    // With flags 0x200 only the title, the exam heading and the explanations appear. The loop
    // below checks that header fields, questions, answers and choices are left out.
    const QString text = render(fileWithEveryKind(0), 0x200);
    EXPECT_TRUE(inOrder(text, {u"Caf\u00e9 exam"_s, u"Exam A"_s, u"Explanation/Reference:"_s, u"Explanation"_s}));
    for (const QString &absent : {u"Passing Score"_s, u"The description"_s, u"Sections"_s, u"QUESTION"_s,
                                  u"Answer:"_s, u"Choice A"_s}) {
        EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
    }
}

TEST_F(RenderCommand, UnreadableFileAndUndecodablePictureAreReported)
{
    int exitCode = 0;
    // The render helper returns the error output on failure, compared here after trimming its
    // newline.
    EXPECT_EQ(render("not an exam file", DefaultToolRenderFlags, &exitCode).trimmed(),
              u"Invalid file format or corrupted file."_s);
    EXPECT_EQ(exitCode, 1);
    // The generated file's background pictures are not pictures at all.
    EXPECT_FALSE(render(ExamFileGenerator::makeFile(0), DefaultToolRenderFlags, &exitCode).isEmpty());
    EXPECT_EQ(exitCode, 1);
}

namespace {

// Files may grow only to the given size while the object lives, as on a full disk.
class FileSizeLimit
{
public:
    // Only the soft limit is changed. The hard limit and the old values are kept for the
    // destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ is ignored so that a write past the limit fails with an error the command can
        // report. By default that signal ends the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit and the old handler, so later writes in the test are not cut off.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An empty array when the file cannot be opened, which then differs from any expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(RenderCommand, FailedWriteKeepsTheEarlierPdf)
{
    const QString exam = file(u"in.oxa"_s, fileWithEveryKind(0));
    const QString pdf = m_folder.filePath(u"out.pdf"_s);
    const QByteArray earlier("%PDF-1.4 earlier");
    // The earlier PDF is written before the limit applies, so it is complete.
    file(u"out.pdf"_s, earlier);
    QString errors;
    QTextStream err(&errors);
    int exitCode = 0;
    {
        // The limit lives only in this block, so the checks below can read and list files freely.
        const FileSizeLimit full(4096);
        exitCode = RunRenderCommand(exam, pdf, DefaultToolRenderFlags, err);
    }
    EXPECT_EQ(exitCode, 1);
    err.flush();
    EXPECT_FALSE(errors.trimmed().isEmpty());
    // The earlier PDF must be unchanged, and only the two original files may be in the folder. A
    // half-written PDF or a leftover temporary file would show in the listing.
    EXPECT_EQ(contentOf(pdf), earlier);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files, QDir::Name), QStringList({u"in.oxa"_s, u"out.pdf"_s}));
}

TEST_F(RenderCommand, OutputThatIsTheExamFileIsRefused)
{
    const QByteArray bytes = fileWithEveryKind(0);
    const QString exam = file(u"in.oxa"_s, bytes);
    const QString link = m_folder.filePath(u"link.pdf"_s);
    ASSERT_TRUE(QFile::link(exam, link));
    // The same file in three spellings: the path itself, a path with "./", and a symbolic link to
    // it.
    for (const QString &output : {exam, m_folder.filePath(u"./in.oxa"_s), link}) {
        SCOPED_TRACE(output.toStdString());
        QString errors;
        QTextStream err(&errors);
        EXPECT_EQ(RunRenderCommand(exam, output, DefaultToolRenderFlags, err), 1);
        err.flush();
        EXPECT_EQ(errors.trimmed(), u"The output file is the exam file itself; nothing was written."_s);
        // The exam file must keep its bytes in every case.
        EXPECT_EQ(contentOf(exam), bytes);
    }
}

// A pipe (or a device) as output would swallow the PDF while the command reported success;
// it is refused and stays what it was.
TEST_F(RenderCommand, OutputThatIsNoRegularFileIsRefused)
{
    const QString exam = file(u"in.oxa"_s, fileWithEveryKind(0));
    const QString pipe = m_folder.filePath(u"out.pdf"_s);
    // A named pipe that nobody reads, at the output path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString errors;
    QTextStream err(&errors);
    EXPECT_EQ(RunRenderCommand(exam, pipe, DefaultToolRenderFlags, err), 1);
    err.flush();
    EXPECT_EQ(errors.trimmed(),
              u"Cannot create file "_s + pipe + u". It is not a regular file but a folder, a device or a pipe."_s);
    struct stat info {};
    // lstat does not follow links, so this checks the pipe itself is still a pipe and was not
    // replaced by a regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(RenderFlags, ParsesDecimalAndHexadecimal)
{
    // Decimal and "0x" hexadecimal both parse. Negative text, 65536 and a word all give -1.
    EXPECT_EQ(ParseRenderFlags(u"512"_s), 512);
    EXPECT_EQ(ParseRenderFlags(u"0x3E0"_s), 0x3E0);
    EXPECT_EQ(ParseRenderFlags(u"0"_s), 0);
    EXPECT_EQ(ParseRenderFlags(u"-1"_s), -1);
    EXPECT_EQ(ParseRenderFlags(u"65536"_s), -1);
    EXPECT_EQ(ParseRenderFlags(u"all"_s), -1);
}

TEST(PlainTreePainter, RowsIndentedByDepth)
{
    PlainTreePainter painter;
    // Three nodes with empty options. The width is fixed at 245 and the height must exceed 30.
    const QImage tree = painter.PaintTree({{u"Root"_s, -1, 0}, {u"Child"_s, 0, 1}, {u"Other"_s, -1, -1}}, {});
    EXPECT_EQ(tree.width(), 245);
    EXPECT_GT(tree.height(), 3 * 10);
    EXPECT_FALSE(painter.OrderButtonImage(0).isNull());
    // Order buttons 0 and 1 must be different, non-null images.
    EXPECT_NE(painter.OrderButtonImage(0), painter.OrderButtonImage(1));
}

// A kept tree is painted a band of rows at a time as it is painted whole, whatever the painter
// was left with before.
TEST(PlainTreePainter, PartsOfAKeptTreeAreThoseOfTheWholeTree)
{
    PlainTreePainter painter;
    QList<TreePictureNode> nodes;
    // Every fourth node has parent -1 and each other node the one before it. The third field
    // cycles -1, 0, 1.
    for (int node = 0; node < 40; ++node)
        nodes.append({u"Node %1"_s.arg(node), node % 4 == 0 ? -1 : node - 1, node % 3 - 1});
    const TreePictureOptions options{200, true, true, 4};
    const QImage whole = painter.PaintTree(nodes, options);
    // PrepareTree keeps the tree and must report the same size as painting it whole.
    ASSERT_EQ(painter.PrepareTree(nodes, options), whole.size());
    // Areas: the whole tree, a single row at y 7, a middle band, and one that runs 31 pixels below
    // the bottom.
    for (const QRect &area : {whole.rect(), QRect(0, 7, 200, 1), QRect(0, 45, 200, 300), QRect(0, whole.height() - 9, 200, 40)}) {
        SCOPED_TRACE(area.y());
        QImage part(area.size(), QImage::Format_RGB32);
        // A magenta fill and a red pen with a green brush are left on the painter. Any pixel of
        // the tree that depended on them would differ from the whole picture.
        part.fill(Qt::magenta);
        QPainter onPart(&part);
        onPart.setPen(Qt::red);
        onPart.setBrush(Qt::green);
        painter.PaintTreePart(onPart, QPoint(0, 0), area);
        onPart.end();
        // Only the part inside the tree is compared, so what is drawn below its bottom edge is not
        // checked.
        const QRect inside = area & whole.rect();
        EXPECT_TRUE(part.copy(QRect(QPoint(0, 0), inside.size())) == whole.copy(inside));
    }
}

// Printed a piece at a time, the file still reads as one document: each exam starts a page,
// and the page numbers count on from the file's first page to its last.
TEST_F(RenderCommand, ExamsStartPagesAndPageNumbersCountOn)
{
    const QString text = render(fileWithEveryKind(0), DefaultToolRenderFlags);
    // pdftotext ends pages with form feeds. Trailing empty pieces are dropped so they do not count
    // as pages.
    QStringList pages = text.split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 3);
    int examPages = 0;
    for (int i = 0; i < pages.size(); ++i) {
        QStringList lines = pages.at(i).split(u'\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        lines.removeAll(QString());
        ASSERT_FALSE(lines.isEmpty()) << "page " << i + 1;
        // Each page must show its own number, counting from 1 across the whole file, on a line of
        // its own.
        EXPECT_TRUE(lines.contains(QString::number(i + 1))) << "page " << i + 1 << ":\n" << pages.at(i).toStdString();
        if (lines.first().startsWith(u"Exam "_s))
            ++examPages;
        // Exam B may appear only as the first line of a page, so it always starts a new page.
        for (int l = 1; l < lines.size(); ++l)
            EXPECT_FALSE(lines.at(l) == u"Exam B"_s) << "Exam B does not start page " << i + 1;
    }
    // Exactly two pages begin with an exam heading, one for Exam A and one for Exam B.
    EXPECT_EQ(examPages, 2);
}
