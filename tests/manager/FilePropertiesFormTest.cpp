/*
 * Checks how the properties dialog is filled from an exam file. It tests the size and stored-date
 * texts on their own, then the fields read from a standard file and a case-study file written to a
 * temporary folder. It also checks that a corrupted file raises an error and leaves the dialog as
 * it was, and checks the dialog's starting state. Files are built with the reader fixtures'
 * withExams and padded with zero bytes where a test needs an exact file size.
 */
#include "../core/ReaderFixtures.h"

#include <FileProperties.h>
#include <FilePropertiesFormUnit.h>
#include <OXAExceptions.h>

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ReaderFixtures;

namespace {

// Writes the bytes to a file of that name in the temporary folder and returns its full path for
// the loaders.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Two sections and two exams, the first with two questions and the second empty, so the exam,
// question and section counts are all 2. A padTo larger than the built file appends zero bytes
// until the file has exactly padTo bytes.
QByteArray standardFile(qsizetype padTo = 0, bool password = false)
{
    FileOptions o;
    o.password = password;
    o.sections = {{1, "A"}, {2, "B"}};
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    exam->AddQuestion(question(0, 1));
    exam->AddQuestion(question(8, 2));
    exams.Add(std::move(exam));
    exams.Add(std::make_unique<TExam>(0));
    QByteArray bytes = withExams(o, exams);
    if (padTo > bytes.size())
        bytes.append(QByteArray(padTo - bytes.size(), '\0'));
    return bytes;
}

} // namespace

TEST(FileProperties, SizeText)
{
    struct Case { qint64 size; const char *text; };
    // Below 1024 the size shows in bytes; from 1024 on it is whole kilobytes rounded down. So 2047
    // gives 1 KB, and 5000000000 / 1024 = 4882812.5 gives 4882812 KB, a size beyond 32 bits.
    for (const Case c : {Case{0, "0 bytes"}, Case{1023, "1023 bytes"}, Case{1024, "1 KB"}, Case{2047, "1 KB"},
                         Case{2048, "2 KB"}, Case{5000000000, "4882812 KB"}})
        EXPECT_EQ(FileSizeText(c.size), QString::fromLatin1(c.text)) << c.size;
}

TEST(FileProperties, DatesInTheShortSystemFormats)
{
    const QLocale locale = QLocale::system();
    // A stored value is a day count from the epoch shown in the second case plus a fraction of a
    // day, so 0.5 is noon and 0.25 is 6:00. Both parts use the system locale's short formats.
    EXPECT_EQ(StoredDateTimeText(45000, 0.5),
              locale.toString(QDate(2023, 3, 15), QLocale::ShortFormat) + u' '
                  + locale.toString(QTime(12, 0), QLocale::ShortFormat));
    EXPECT_EQ(StoredDateTimeText(0, 0.25),
              locale.toString(QDate(1899, 12, 30), QLocale::ShortFormat) + u' '
                  + locale.toString(QTime(6, 0), QLocale::ShortFormat));
    // A day count no date can hold, and NaN, both give an empty text.
    EXPECT_TRUE(StoredDateTimeText(1e300, 0).isEmpty());
    EXPECT_TRUE(StoredDateTimeText(std::nan(""), 0).isEmpty());
}

TEST(FileProperties, StandardFileWithPasswordShowsEverything)
{
    QTemporaryDir dir;
    // Padded to 1023 bytes, the largest size still shown in bytes.
    const QString path = writeFile(dir, u"exam.oxa"_s, standardFile(1023, true));
    TFilePropertiesForm form;
    LoadFileProperties(form, path);
    EXPECT_EQ(form.txtFileName->text(), path);
    EXPECT_EQ(form.txtTitle->toPlainText(), u"Networks"_s);
    EXPECT_EQ(form.txtNumber->text(), u"070-210"_s);
    EXPECT_EQ(form.txtPassingScore->text(), u"700"_s);
    EXPECT_EQ(form.txtTimeLimit->text(), u"90"_s);
    EXPECT_EQ(form.txtFileVersion->text(), u"2.5"_s);
    EXPECT_EQ(form.txtExamType->text(), u"Standard Exam"_s);
    EXPECT_EQ(form.txtCreated->text(), StoredDateTimeText(45000, 0.5));
    EXPECT_EQ(form.txtModified->text(), StoredDateTimeText(45001, 0.25));
    EXPECT_EQ(form.txtSize->text(), u"1023 bytes"_s);
    EXPECT_EQ(form.txtExams->text(), u"2"_s);
    EXPECT_EQ(form.txtQuestions->text(), u"2"_s);
    EXPECT_EQ(form.txtSections->text(), u"2"_s);

    // 1024 and 2047 bytes both fall in the first kilobyte.
    EXPECT_EQ(ReadFileProperties(writeFile(dir, u"k.oxa"_s, standardFile(1024))).Size, u"1 KB"_s);
    EXPECT_EQ(ReadFileProperties(writeFile(dir, u"l.oxa"_s, standardFile(2047))).Size, u"1 KB"_s);
}

TEST(FileProperties, CaseStudyCountsQuestionsOfSetsAndTestlets)
{
    FileOptions o;
    // Kind 1 marks a case-study file.
    o.kind = 1;
    TExamCollection exams;
    auto exam = std::make_unique<TCaseStudyExam>(1);
    // An empty question set and a testlet of three questions: the expected 3 comes from questions
    // counted inside the blocks.
    exam->AddBlock(std::make_unique<TQuestionSet>(0));
    auto testlet = std::make_unique<TTestlet>(1);
    for (int i = 0; i < 3; ++i)
        testlet->AddQuestion(question(0, -1));
    exam->AddBlock(std::move(testlet));
    exams.Add(std::move(exam));
    QTemporaryDir dir;
    const FilePropertiesValues values = ReadFileProperties(writeFile(dir, u"cs.oxa"_s, withExams(o, exams)));
    EXPECT_EQ(values.ExamType, u"Case Study Based Exam"_s);
    EXPECT_EQ(values.Questions, u"3"_s);
    EXPECT_EQ(values.Exams, u"1"_s);
}

TEST(FileProperties, UnreadableFileRaisesAndLeavesTheDialogAsItWas)
{
    QTemporaryDir dir;
    QByteArray bytes = standardFile();
    // Changing the second byte is enough for the reader to reject the whole file.
    bytes[1] = char(0xA9);
    TFilePropertiesForm form;
    try {
        LoadFileProperties(form, writeFile(dir, u"bad.oxa"_s, bytes));
        FAIL();
    } catch (const EIncorrectFileFormat &error) {
        EXPECT_EQ(error.Message(), u"Invalid file format or corrupted file."_s);
    }
    // The error comes before any field is written, so the form keeps its starting "N/A".
    EXPECT_EQ(form.txtFileName->text(), u"N/A"_s);
}

TEST(FilePropertiesForm, StartsWithNotAvailableEverywhere)
{
    TFilePropertiesForm form;
    EXPECT_EQ(form.windowTitle(), u"Properties"_s);
    for (const char *name : {"txtFileName", "txtNumber", "txtPassingScore", "txtTimeLimit", "txtFileVersion",
                             "txtExamType", "txtCreated", "txtModified", "txtSize", "txtExams", "txtQuestions",
                             "txtSections"}) {
        const auto *edit = form.findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->text(), u"N/A"_s) << name;
        EXPECT_TRUE(edit->isReadOnly()) << name;
    }
    EXPECT_TRUE(form.txtTitle->isReadOnly());
    EXPECT_EQ(form.txtTitle->toPlainText(), u"N/A"_s);
    EXPECT_TRUE(form.cmdClose->isDefault());
    form.show();
    form.cmdClose->click();
    // The Close button rejects the dialog and hides it.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}
