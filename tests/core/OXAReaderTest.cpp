/*
 * Tests TOXAReader, which reads an exam file as a sequence of steps and then loads single
 * questions and testlets by offset. It reads the header, properties, raw block, styles,
 * description and sections, builds an index of every exam's blocks and questions, and reads the
 * trailer. The helpers build whole files with the fixture builders. OpenedReader wraps the bytes
 * in a QBuffer and runs the steps in order. Most tests compare the index with a full model read of
 * the same bytes. Others overwrite single bytes at offsets found by a first read, to check which
 * errors come back. The last tests cover file locking and the text-size step applied to a style
 * table.
 */
#include "ReaderFixtures.h"

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <ExamFileGenerator.h>
#include <FileErrors.h>
#include <OXACrc.h>
#include <OXAExceptions.h>
#include <OXAReader.h>
#include <RVStyle.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

#include <sys/file.h>

using namespace Qt::Literals::StringLiterals;
using namespace ReaderFixtures;

namespace {

// Exam A: 3 questions of mixed kinds, exam B: 2 questions, one of them 0x81.
QByteArray standardFile(FileOptions o = {})
{
    // Section 9 is listed but no question uses it, so its count must come out 0. The questions use
    // sections 1 (three of them), 2 (two) and -1 (one), so sections {1, 2} hold 5 of the 6
    // questions.
    o.sections = {{1, "Routing"}, {2, "Switching"}, {9, "Unused"}};
    TExamCollection exams;
    auto a = std::make_unique<TExam>(0);
    a->AddQuestion(question(0, 1, 4));
    // The static_cast below needs question() to give a TImageQuestion for kind 9. The exhibit and
    // the 5000-byte picture give this record fields that the loaded copy must match.
    auto image = question(9, 2);
    image->SetExhibitCount(1);
    image->SetExhibits("exhibit bytes");
    static_cast<TImageQuestion *>(image.get())->SetPicture(QByteArray(5000, 'p'));
    a->AddQuestion(std::move(image));
    a->AddQuestion(question(4, -1));
    exams.Add(std::move(a));
    auto b = std::make_unique<TExam>(0);
    b->AddQuestion(question(0x81, 1));
    b->AddQuestion(question(8, 2));
    b->AddQuestion(question(7, 1));
    exams.Add(std::move(b));
    return withExams(o, exams);
}

// Builds a kind-1 block titled "Case <minutes>" with one tab. Its questions are type 0 with
// section -1, so loaded testlet questions can be told apart from question-set ones.
std::unique_ptr<TTestlet> testlet(qint32 minutes, int questions)
{
    auto t = std::make_unique<TTestlet>(1);
    t->SetTimeLimit(minutes);
    t->SetTitle(u"Case %1"_s.arg(minutes));
    t->SetCaseStudy("overview");
    t->SetTabCount(1);
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(u"Tab"_s);
    tab->SetContent("content");
    t->SetTab(0, std::move(tab));
    for (int i = 0; i < questions; ++i)
        t->AddQuestion(question(0, -1));
    return t;
}

// Builds a kind-0 block whose questions are all type 1 in section 1. A call with zero questions
// gives the empty set that the index drops.
std::unique_ptr<TQuestionSet> questionSet(qint32 minutes, int questions)
{
    auto s = std::make_unique<TQuestionSet>(0);
    s->SetTimeLimit(minutes);
    for (int i = 0; i < questions; ++i)
        s->AddQuestion(question(1, 1));
    return s;
}

// Blocks: set 10 min (2 q), empty set 30 min, testlet 25 min (3 q), set 15 min (1 q), empty testlet 5 min.
QByteArray caseStudyFile()
{
    // Kind 1 marks the file as case-study. After indexing, the 30-minute empty set is gone and the
    // empty testlet stays. That leaves 4 blocks, whose limits 10 + 25 + 15 + 5 sum to 55.
    FileOptions o;
    o.kind = 1;
    o.sections = {{1, "One"}};
    TExamCollection exams;
    auto exam = std::make_unique<TCaseStudyExam>(1);
    exam->AddBlock(questionSet(10, 2));
    exam->AddBlock(questionSet(30, 0));
    exam->AddBlock(testlet(25, 3));
    exam->AddBlock(questionSet(15, 1));
    exam->AddBlock(testlet(5, 0));
    exams.Add(std::move(exam));
    return withExams(o, exams);
}

// Members are destroyed in reverse order, so reader goes before buffer and bytes, which it reads
// through. Keep reader declared after them.
struct OpenedReader
{
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<TOXAReader> reader;
    ReaderProperties properties;
    QList<ReaderSection> sections;

    explicit OpenedReader(const QByteArray &data)
        : bytes(data)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The reader reads through the buffer it is given, so buffer must stay open and alive for
        // as long as reader is.
        reader = TOXAReader::CreateFromStream(buffer);
    }

    // The exam window's reading order.
    void readAll()
    {
        // Each step goes on from where the previous one left the stream, so this order must match
        // the file's layout. The raw block and styles are read even though only the later steps
        // are checked. ReadTrailer comes last and fails on a changed trailer.
        reader->ReadHeader();
        properties = reader->readProperties();
        QByteArray raw;
        reader->ReadRawBlock(raw);
        // ReadStyles needs a table to read into, and the built-in table is what the exam window
        // starts from.
        TRVStyle styles = makeBuiltInStyleTable();
        reader->ReadStyles(styles);
        reader->ReadDescription();
        sections = reader->readSections();
        reader->BuildIndex();
        reader->ReadTrailer();
    }
};

// Runs action and returns the Message() of an E it throws. If nothing is thrown it returns "(no
// exception)", so a comparison fails with readable text instead of aborting. Exceptions of other
// types escape and gtest reports them.
template<typename E>
QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const E &error) {
        return error.Message();
    }
    return u"(no exception)"_s;
}

} // namespace

// indexWholeFile, called on a fresh reader without ReadHeader, must give the same properties,
// sections, counts and offsets as the step sequence.
TEST(OXAReader, IndexWholeFileReadsWhatTheStepsRead)
{
    OpenedReader steps(standardFile());
    steps.readAll();
    OpenedReader whole(standardFile());
    const ReaderOutline outline = whole.reader->indexWholeFile();

    EXPECT_EQ(outline.FileKind, 0);
    EXPECT_EQ(outline.Properties.ExamTitle, steps.properties.ExamTitle);
    EXPECT_EQ(outline.Properties.PassingScore, steps.properties.PassingScore);
    ASSERT_EQ(outline.Sections.size(), steps.sections.size());
    EXPECT_EQ(outline.Sections[1].Name, steps.sections[1].Name);
    EXPECT_EQ(whole.reader->TotalQuestionCount(), steps.reader->TotalQuestionCount());
    EXPECT_EQ(whole.reader->GetExamIndex(0).QuestionOffsets, steps.reader->GetExamIndex(0).QuestionOffsets);
    // Being at the end shows that the single call consumed everything through the trailer.
    EXPECT_EQ(whole.buffer.pos(), whole.buffer.size());
}

TEST(OXAReader, IndexesAStandardFileAsTheModelReadsIt)
{
    OpenedReader r(standardFile());
    r.readAll();
    // A reader made from a stream has no path and reports "(none)".
    EXPECT_EQ(r.reader->FileName(), u"(none)"_s);
    EXPECT_EQ(r.properties.ExamTitle, u"Networks"_s);
    EXPECT_EQ(r.properties.ExamNumber, u"070-210"_s);
    EXPECT_EQ(r.properties.PassingScore, 700);
    EXPECT_EQ(r.properties.TimeLimit, 90);
    EXPECT_EQ(r.properties.FileVersion, u"2.5"_s);
    EXPECT_TRUE(r.properties.ShowDescription);
    ASSERT_EQ(r.sections.size(), 3);
    EXPECT_EQ(r.sections[1].Name, u"Switching"_s);

    // The full model read of the same exams record, as oxatool dump does it.
    QBuffer model(&r.bytes);
    model.open(QIODevice::ReadOnly);
    // The first question sits 9 bytes after the start of the exams record. Going back from its
    // offset F, the question count is at F - 4, the exam kind byte at F - 5 and the exam count at
    // F - 9, which is where ReadFromStream must begin.
    model.seek(r.reader->GetExamIndex(0).QuestionOffsets.first() - 1 - 4 - 4);
    TExamCollection exams;
    exams.ReadFromStream(model, 0);

    ASSERT_EQ(r.reader->ExamCount(), exams.Count());
    int total = 0;
    for (int e = 0; e < exams.Count(); ++e) {
        const TExam *exam = exams.GetExam(e);
        ASSERT_EQ(r.reader->QuestionCount(e, -1), exam->Count());
        // Standard exams have no blocks and no exam time limit in the index.
        EXPECT_EQ(r.reader->BlockCount(e), 0);
        EXPECT_EQ(r.reader->ExamTimeLimit(e), 0);
        for (int q = 0; q < exam->Count(); ++q) {
            const TQuestion *expected = exam->GetQuestion(q);
            EXPECT_EQ(r.reader->SectionIdOf(e, q), expected->SectionId());
            const std::unique_ptr<TQuestion> loaded = r.reader->LoadQuestion(e, q);
            EXPECT_EQ(loaded->QuestionType(), expected->QuestionType());
            EXPECT_EQ(loaded->Complexity(), expected->Complexity());
            EXPECT_EQ(loaded->QuestionData(), expected->QuestionData());
            EXPECT_EQ(loaded->Exhibits(), expected->Exhibits());
            // The question() fixture stores the answer letters AC for every question it makes.
            EXPECT_EQ(GetAnswerDataText(*loaded), u"AC"_s);
        }
        total += exam->Count();
    }
    EXPECT_EQ(r.reader->TotalQuestionCount(), total);
    EXPECT_EQ(CountSectionQuestions(*r.reader, 1), exams.CountInSection(1));
    EXPECT_EQ(CountSectionQuestions(*r.reader, 2), exams.CountInSection(2));
    EXPECT_EQ(CountSectionQuestions(*r.reader, 9), 0);
    // Only the kind-4 question in exam A has section -1.
    EXPECT_EQ(CountSectionQuestions(*r.reader, -1), 1);
    // Sections 1 and 2 hold 3 + 2 questions, and section 9 adds none.
    EXPECT_EQ(r.reader->CountInSections({1, 2}), 5);
}

TEST(OXAReader, CaseStudyIndexDropsEmptyQuestionSetsAndKeepsOrder)
{
    OpenedReader r(caseStudyFile());
    r.readAll();
    ASSERT_EQ(r.reader->ExamCount(), 1);
    const TOffsetItem item = r.reader->GetExamIndex(0);
    // Five blocks were written; only the empty question set is dropped, and the empty testlet
    // stays.
    ASSERT_EQ(item.Blocks.size(), 4);
    const int kinds[] = {0, 1, 0, 1};
    const int limits[] = {10, 25, 15, 5};
    const int counts[] = {2, 3, 1, 0};
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(item.Blocks[b].Kind, kinds[b]);
        EXPECT_EQ(item.Blocks[b].TimeLimit, limits[b]);
        EXPECT_EQ(r.reader->QuestionCount(0, b), counts[b]);
        // Each block offset points at the block's kind byte, 0 for a question set and 1 for a
        // testlet.
        EXPECT_EQ(quint8(r.bytes.at(item.Blocks[b].Offset)), kinds[b]);
    }
    // The dropped set's 30 minutes are not counted: 10 + 25 + 15 + 5 = 55.
    EXPECT_EQ(r.reader->ExamTimeLimit(0), 55);
    // In a case-study file neither count includes block questions, even though the sets' questions
    // carry section 1.
    EXPECT_EQ(r.reader->TotalQuestionCount(), 0);
    EXPECT_EQ(r.reader->CountInSections({1, -1}), 0);

    // Block 0 is a question set, so there is no testlet to load.
    EXPECT_EQ(r.reader->LoadTestlet(0, 0), nullptr);
    // BlockTimeLimit gives a question set's limit and 0 for a testlet. The testlet's 25 minutes
    // still show in the index entry and in the loaded testlet.
    EXPECT_EQ(r.reader->BlockTimeLimit(0, 1), 0);
    EXPECT_EQ(r.reader->BlockTimeLimit(0, 2), 15);
    const std::unique_ptr<TTestlet> t = r.reader->LoadTestlet(0, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Title(), u"Case 25"_s);
    EXPECT_EQ(t->TimeLimit(), 25);
    EXPECT_EQ(t->Count(), 0);   // the questions are loaded one by one
    ASSERT_EQ(t->TabCount(), 1);
    EXPECT_EQ(t->GetTab(0)->Content(), QByteArray("content"));
    // Block 2 is the 15-minute set, whose questions are type 1. Block 1 is the testlet, whose
    // questions are type 0.
    EXPECT_EQ(r.reader->LoadBlockQuestion(0, 2, 0)->QuestionType(), 1);
    EXPECT_EQ(r.reader->LoadBlockQuestion(0, 1, 2)->QuestionType(), 0);
}

// With the empty 30-minute set dropped, only the testlet's 25 minutes make up the exam's limit.
TEST(OXAReader, EmptySetAndTestletLeaveOnlyTheTestletsTime)
{
    FileOptions o;
    o.kind = 1;
    TExamCollection exams;
    auto exam = std::make_unique<TCaseStudyExam>(1);
    exam->AddBlock(questionSet(30, 0));
    exam->AddBlock(testlet(25, 2));
    exams.Add(std::move(exam));
    OpenedReader r(withExams(o, exams));
    r.readAll();
    ASSERT_EQ(r.reader->BlockCount(0), 1);
    EXPECT_EQ(r.reader->GetExamIndex(0).Blocks[0].Kind, 1);
    EXPECT_EQ(r.reader->ExamTimeLimit(0), 25);
}

// The index keeps every exam's blocks and questions in shared arrays: exams without blocks or
// questions between others must not shift where the next exam's start.
TEST(OXAReader, ExamsOfEveryLengthKeepTheirOwnBlocksAndQuestions)
{
    FileOptions o;
    o.kind = 1;
    TExamCollection caseStudies;
    // Each pair is (block kind, question count); question sets take 7 minutes and testlets 9.
    // Exams 1 and 4 have no blocks, and exam 2 has only an empty set.
    const std::vector<std::vector<std::pair<int, int>>> shapes = {
        {{0, 2}, {1, 1}}, {}, {{0, 0}}, {{1, 0}, {0, 3}}, {}};
    for (const auto &blocks : shapes) {
        auto exam = std::make_unique<TCaseStudyExam>(1);
        for (const auto &[kind, count] : blocks)
            exam->AddBlock(kind == 0 ? questionSet(7, count) : testlet(9, count));
        caseStudies.Add(std::move(exam));
    }
    OpenedReader c(withExams(o, caseStudies));
    c.readAll();
    ASSERT_EQ(c.reader->ExamCount(), 5);
    // Only exam 2's empty set is dropped, which leaves that exam with no blocks. The empty testlet
    // in exam 3 stays.
    const std::vector<std::vector<std::pair<int, int>>> kept = {{{0, 2}, {1, 1}}, {}, {}, {{1, 0}, {0, 3}}, {}};
    for (int e = 0; e < 5; ++e) {
        SCOPED_TRACE(e);
        const TOffsetItem listed = c.reader->GetExamIndex(e);
        ASSERT_EQ(c.reader->BlockCount(e), int(kept[e].size()));
        ASSERT_EQ(listed.Blocks.size(), qsizetype(kept[e].size()));
        for (int b = 0; b < c.reader->BlockCount(e); ++b) {
            EXPECT_EQ(c.reader->BlockKind(e, b), kept[e][b].first);
            EXPECT_EQ(listed.Blocks[b].Kind, kept[e][b].first);
            ASSERT_EQ(c.reader->QuestionCount(e, b), kept[e][b].second);
            for (int q = 0; q < kept[e][b].second; ++q) {
                const qint64 offset = c.reader->QuestionOffset(e, b, q);
                EXPECT_EQ(offset, listed.Blocks[b].QuestionOffsets.at(q));
                // Set questions are type 1 and testlet questions type 0, so this checks that each
                // offset leads to the right block's question.
                EXPECT_EQ(c.reader->LoadBlockQuestion(e, b, q)->QuestionType(), kept[e][b].first == 0 ? 1 : 0);
            }
        }
        // Exams 0 and 3 each keep one set and one testlet, giving 7 + 9 = 16. Exams 1, 2 and 4
        // keep none and give 0.
        EXPECT_EQ(c.reader->ExamTimeLimit(e), 7 * std::count_if(kept[e].begin(), kept[e].end(), [](const auto &b) {
                      return b.first == 0;
                  }) + 9 * std::count_if(kept[e].begin(), kept[e].end(), [](const auto &b) { return b.first == 1; }));
    }

    TExamCollection standard;
    // Empty exams come first and in the middle, so a wrong running start in the shared arrays
    // would move exam 1's or exam 3's questions. The total is 0 + 2 + 0 + 3 = 5.
    const int counts[] = {0, 2, 0, 3};
    for (const int count : counts) {
        auto exam = std::make_unique<TExam>(0);
        for (int q = 0; q < count; ++q)
            exam->AddQuestion(question(q, q + 1));
        standard.Add(std::move(exam));
    }
    OpenedReader s(withExams({}, standard));
    s.readAll();
    ASSERT_EQ(s.reader->ExamCount(), 4);
    EXPECT_EQ(s.reader->TotalQuestionCount(), 5);
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        const TOffsetItem listed = s.reader->GetExamIndex(e);
        ASSERT_EQ(s.reader->QuestionCount(e, -1), counts[e]);
        ASSERT_EQ(listed.QuestionOffsets.size(), counts[e]);
        for (int q = 0; q < counts[e]; ++q) {
            EXPECT_EQ(s.reader->QuestionOffset(e, -1, q), listed.QuestionOffsets.at(q));
            // The byte at a question's offset is its type, here equal to its position in the exam.
            EXPECT_EQ(quint8(s.bytes.at(s.reader->QuestionOffset(e, -1, q))), q);
            EXPECT_EQ(s.reader->SectionIdOf(e, q), q + 1);
            EXPECT_EQ(listed.SectionIds.at(q), q + 1);
        }
    }
}

TEST(OXAReader, FileWithoutExamsHasAnEmptyIndex)
{
    TExamCollection exams;
    OpenedReader r(withExams({}, exams));
    r.readAll();
    EXPECT_EQ(r.reader->ExamCount(), 0);
    EXPECT_EQ(r.reader->TotalQuestionCount(), 0);
}

TEST(OXAReader, NegativeExamCountIsReadAsNoExams)
{
    TExamCollection exams;
    const QByteArray file = withExams({}, exams);
    // With no sections, the header from header() ends with the section count, so the exam count
    // follows immediately at this offset.
    const qsizetype examCount = header({}).size();
    for (const qint32 forged : {qint32(-1), qint32(0x80000000)}) {
        SCOPED_TRACE(forged);
        QByteArray bytes = file;
        // Both -1 and INT_MIN must read as zero exams without an exception from readAll.
        bytes.replace(examCount, 4, ByteBuilder().int32(forged).data());
        OpenedReader r(bytes);
        r.readAll();
        EXPECT_EQ(r.reader->ExamCount(), 0);
    }
}

// Bytes 0–1 hold the signature and bytes 2–3 the major and minor version. Versions up to 1.1 read;
// 1.2 and 2.0 give the newer-format error, and a changed signature byte gives the incorrect-format
// error.
TEST(OXAReader, HeaderVersionsAndSignature)
{
    struct Case { int b0, b1, major, minor; const char *expected; };
    const QString newer = ENextFileFormatVersion().Message();
    const QString invalid = EIncorrectFileFormat().Message();
    const Case cases[] = {
        {0x85, 0xA8, 1, 1, ""}, {0x85, 0xA8, 1, 0, ""}, {0x85, 0xA8, 0, 9, ""},
        {0x85, 0xA8, 1, 2, "newer"}, {0x85, 0xA8, 2, 0, "newer"},
        {0x85, 0xA9, 1, 1, "invalid"}, {0x84, 0xA8, 1, 1, "invalid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.b0 << " " << c.b1 << " " << c.major << "." << c.minor);
        QByteArray bytes = standardFile();
        bytes[0] = char(c.b0);
        bytes[1] = char(c.b1);
        bytes[2] = char(c.major);
        bytes[3] = char(c.minor);
        OpenedReader r(bytes);
        const QString expected = QString::fromLatin1(c.expected);
        if (expected.isEmpty()) {
            EXPECT_NO_THROW(r.readAll());
        } else {
            // Only ReadHeader runs for the failing cases, so the message comes from the header
            // check itself.
            const QString message = messageOf<EOXAFileException>([&r] { r.reader->ReadHeader(); });
            EXPECT_EQ(message, expected == u"newer"_s ? newer : invalid);
        }
    }
}

TEST(OXAReader, ProtectedFileIsReadWithoutItsPassword)
{
    FileOptions o;
    o.password = true;
    OpenedReader r(standardFile(o));
    // No password is supplied, yet all 6 questions are indexed and the properties still report
    // HasPassword.
    r.readAll();
    EXPECT_TRUE(r.properties.HasPassword);
    EXPECT_EQ(r.properties.ExamTitle, u"Networks"_s);
    EXPECT_EQ(r.reader->TotalQuestionCount(), 6);
}

TEST(OXAReader, TrailerMustHoldItsOwnOffset)
{
    QByteArray bytes = standardFile();
    // Bytes appended after the trailer do not make the read fail.
    OpenedReader extra(bytes + "more bytes");
    EXPECT_NO_THROW(extra.readAll());

    // Changing the first of the file's last four bytes must give the incorrect-format error.
    bytes[bytes.size() - 4] = char(bytes[bytes.size() - 4] + 1);
    OpenedReader wrong(bytes);
    EXPECT_EQ(messageOf<EIncorrectFileFormat>([&wrong] { wrong.readAll(); }), EIncorrectFileFormat().Message());
}

TEST(OXAReader, EveryTruncationIsRefused)
{
    const QByteArray whole = standardFile();
    // Every prefix shorter than the whole file, from 0 bytes up, must raise some Exception, for
    // both file kinds.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        OpenedReader r(whole.left(size));
        EXPECT_THROW(r.readAll(), Exception) << size;
    }
    const QByteArray caseStudy = caseStudyFile();
    for (qsizetype size = 0; size < caseStudy.size(); ++size) {
        OpenedReader r(caseStudy.left(size));
        EXPECT_THROW(r.readAll(), Exception) << size;
    }
}

TEST(OXAReader, InflatedCountsAreRefusedAtOnce)
{
    // Offsets of the counts in a file with no sections and one standard exam of one question.
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    exam->AddQuestion(question(0, -1));
    exams.Add(std::move(exam));
    const QByteArray file = withExams({}, exams);
    // With no sections, the header ends with the section count, the exam count follows it, and the
    // question count comes after the exam count and the 1-byte exam kind.
    const qsizetype sectionCount = header({}).size() - 4;
    const qsizetype examCount = sectionCount + 4;
    const qsizetype questionCount = examCount + 4 + 1;

    for (const qsizetype at : {sectionCount, examCount, questionCount}) {
        // The value 2 is one more than each real count (sections 0, exams 1, questions 1), so it
        // claims only one extra entry.
        for (const qint32 forged : {qint32(0x7FFFFFFF), qint32(1000), qint32(2)}) {
            SCOPED_TRACE(testing::Message() << at << " " << forged);
            QByteArray bytes = file;
            const QByteArray count = ByteBuilder().int32(forged).data();
            bytes.replace(at, 4, count);
            OpenedReader r(bytes);
            QElapsedTimer timer;
            timer.start();
            // The one-second bound fails a reader that loops over, or reserves room for, a claimed
            // count before it finds the bytes run out.
            EXPECT_THROW(r.readAll(), Exception);
            EXPECT_LT(timer.elapsed(), 1000);
        }
    }
}

TEST(OXAReader, UnknownKindsRaiseTheLookupErrors)
{
    const QByteArray file = standardFile();
    OpenedReader probe(file);
    probe.readAll();
    // A clean first read finds the offsets that the corrupted copies below overwrite.
    const qint64 firstQuestion = probe.reader->GetExamIndex(0).QuestionOffsets.first();

    QByteArray badQuestion = file;
    // Overwrites the type byte of exam A's first question with a value the reader does not know.
    badQuestion[firstQuestion] = 6;
    OpenedReader q(badQuestion);
    EXPECT_EQ(messageOf<EOXAException>([&q] { q.readAll(); }), u"Unknown question type."_s);

    QByteArray badExam = file;
    // The exam kind byte sits 5 bytes before the first question, ahead of the 4-byte question
    // count.
    badExam[firstQuestion - 5] = 2;
    OpenedReader e(badExam);
    EXPECT_EQ(messageOf<EOXAException>([&e] { e.readAll(); }), u"Unknown exam type."_s);

    QByteArray badBlock = caseStudyFile();
    OpenedReader cs(badBlock);
    cs.readAll();
    // Each block's offset points at its kind byte, and 3 is neither set nor testlet.
    badBlock[cs.reader->GetExamIndex(0).Blocks.first().Offset] = 3;
    OpenedReader b(badBlock);
    EXPECT_EQ(messageOf<EOXAException>([&b] { b.readAll(); }), u"Unknown question block type."_s);
}

TEST(OXAReader, KindsOtherThanTheFilesAreCorrupt)
{
    const QString corrupt = EIncorrectFileFormat().Message();
    for (const int kind : {2, 255}) {
        SCOPED_TRACE(kind);
        QByteArray badFile = standardFile();
        // Byte 4, after the signature and version, holds the file kind. Values 2 and 255 are
        // refused by ReadHeader itself.
        badFile[4] = char(kind);
        OpenedReader r(badFile);
        EXPECT_EQ(messageOf<EIncorrectFileFormat>([&r] { r.reader->ReadHeader(); }), corrupt);
    }

    // A case-study exam in a standard file, and a standard exam in a case-study file.
    const QByteArray standard = standardFile();
    OpenedReader probe(standard);
    probe.readAll();
    QByteArray caseStudyExam = standard;
    // A known exam kind that does not match the file's kind gives the incorrect-format error, not
    // the unknown-kind one.
    caseStudyExam[probe.reader->GetExamIndex(0).QuestionOffsets.first() - 5] = 1;
    OpenedReader s(caseStudyExam);
    EXPECT_EQ(messageOf<EIncorrectFileFormat>([&s] { s.readAll(); }), corrupt);

    QByteArray caseStudy = caseStudyFile();
    OpenedReader csProbe(caseStudy);
    csProbe.readAll();
    // The exam kind byte sits 5 bytes before the first block: 1 kind byte, then the 4-byte block
    // count.
    caseStudy[csProbe.reader->GetExamIndex(0).Blocks.first().Offset - 5] = 0;
    OpenedReader c(caseStudy);
    EXPECT_EQ(messageOf<EIncorrectFileFormat>([&c] { c.readAll(); }), corrupt);
}

TEST(OXAReader, FileIsHeldAgainstWritersWhileTheReaderLives)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"exam.oxa"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(standardFile());
    }
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    {
        auto reader = TOXAReader::CreateFromFile(path);
        EXPECT_EQ(reader->FileName(), path);
        // A non-blocking exclusive flock from another handle must fail while the reader holds the
        // file open.
        EXPECT_NE(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
        reader->ReadHeader();
        reader->readProperties();
        // After the header and properties are read, the reader's Crc32 must equal the CRC computed
        // directly over the file.
        EXPECT_EQ(reader->Crc32(), Crc32File(path));
        // A second reader shares the file.
        EXPECT_NO_THROW(TOXAReader::CreateFromFile(path));
    }
    // Once the readers are destroyed, the lock must be free to take.
    ASSERT_EQ(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
    // While another handle holds an exclusive lock, opening a reader fails with EFOpenError.
    EXPECT_THROW(TOXAReader::CreateFromFile(path), EFOpenError);
    ::flock(writer.handle(), LOCK_UN);
    // A path that does not exist also gives EFOpenError.
    EXPECT_THROW(TOXAReader::CreateFromFile(dir.filePath(u"missing.oxa"_s)), EFOpenError);
}

TEST(OXAReader, TextSizeStepsFromTheDesignedSizes)
{
    TRVStyle styles = makeBuiltInStyleTable();
    // The built-in table holds 17 text styles, so index 17 is the style added below. The saved
    // designed sizes are the base of every step.
    const BuiltInTextSizes designed = SaveBuiltInTextSizes(styles);
    TFontInfo added;
    added.Size = 14;
    // Restoring and applying twice, as when opening two files, must not add the step twice: each
    // step starts from the designed sizes.
    for (int open = 0; open < 2; ++open) {
        RestoreBuiltInStyles(styles);
        styles.TextStyles().push_back(added);
        ApplyTextSize(styles, designed, 3);
    }
    for (size_t i = 0; i < designed.size(); ++i)
        EXPECT_EQ(styles.TextStyles()[i].Size, designed[i] + 2) << i;
    // The added style's 14 points get the same step of +2 as the built-in ones.
    EXPECT_EQ(styles.TextStyles()[17].Size, 16);
    EXPECT_EQ(styles.ListStyles()[RVBuiltIn::Choices].Levels[0].FontHeight, 16);   // 12 points
    EXPECT_EQ(styles.ListStyles()[RVBuiltIn::Instructions].Levels[1].FontHeight, 16);

    struct Case { int textSize, step, marker; };
    // Size 0 steps by -2, 1 by 0, 2 by +1 and 3 by +2. A value outside these, such as 7, steps by
    // 0 as 1 does. The numbering marker's height follows the step: 11, 13 and 15.
    for (const Case c : {Case{0, -2, 11}, Case{1, 0, 13}, Case{2, 1, 15}, Case{7, 0, 13}}) {
        ApplyTextSize(styles, designed, c.textSize);
        EXPECT_EQ(styles.TextStyles()[0].Size, designed[0] + c.step) << c.textSize;
        EXPECT_EQ(styles.ListStyles()[RVBuiltIn::Numbering].Levels[0].FontHeight, c.marker) << c.textSize;
    }
    // The bullet list keeps its marker.
    EXPECT_EQ(styles.ListStyles()[RVBuiltIn::Bullets], makeBuiltInStyleTable().ListStyles()[RVBuiltIn::Bullets]);
}

// A file's added style at either end of the range keeps its size rather than wrap around.
TEST(OXAReader, TextSizeStepKeepsSizesAtTheEndsOfTheRange)
{
    const TRVStyle builtIn = makeBuiltInStyleTable();
    const BuiltInTextSizes designed = SaveBuiltInTextSizes(builtIn);
    struct Case { int stored, textSize, sized; };
    // Worked: INT_MAX + 2 and INT_MAX - 1 + 2 both stay at INT_MAX. INT_MIN - 2 and INT_MIN + 1 -
    // 2 stay at INT_MIN, while INT_MAX - 2 is reached normally.
    for (const Case c : {Case{INT_MAX, 3, INT_MAX}, Case{INT_MAX - 1, 2, INT_MAX}, Case{INT_MIN, 0, INT_MIN},
                         Case{INT_MIN + 1, 0, INT_MIN}, Case{INT_MAX, 0, INT_MAX - 2}}) {
        SCOPED_TRACE(c.stored);
        TRVStyle styles = builtIn;
        TFontInfo added;
        added.Size = c.stored;
        styles.TextStyles().push_back(added);
        ApplyTextSize(styles, designed, c.textSize);
        EXPECT_EQ(styles.TextStyles()[designed.size()].Size, c.sized);
    }
}

TEST(OXAReader, IndexMatchesTheWholeDocumentReadForBothKinds)
{
    for (const quint8 kind : {quint8(0), quint8(1)}) {
        SCOPED_TRACE(int(kind));
        // The generated file for each kind is read twice: as a whole document, and through the
        // reader's index.
        const QByteArray bytes = ExamFileGenerator::makeFile(kind);
        QBuffer whole;
        whole.setData(bytes);
        whole.open(QIODevice::ReadOnly);
        const std::unique_ptr<ExamDocument> document = ExamDocument::Read(whole);
        const TExamCollection &exams = document->Exams();

        OpenedReader r(bytes);
        r.readAll();
        EXPECT_EQ(r.properties.HasPassword, document->Properties().HasPassword);
        EXPECT_EQ(r.sections.size(), document->Sections().Count());
        ASSERT_EQ(r.reader->ExamCount(), exams.Count());
        for (int e = 0; e < exams.Count(); ++e) {
            const TExam *exam = exams.GetExam(e);
            EXPECT_EQ(r.reader->GetExamIndex(e).Kind, exam->Kind());
            if (exam->Kind() == 0) {
                ASSERT_EQ(r.reader->QuestionCount(e, -1), exam->Count());
                for (int q = 0; q < exam->Count(); ++q) {
                    EXPECT_EQ(r.reader->SectionIdOf(e, q), exam->GetQuestion(q)->SectionId());
                    EXPECT_EQ(r.reader->LoadQuestion(e, q)->QuestionData(), exam->GetQuestion(q)->QuestionData());
                }
                continue;
            }
            const auto *caseStudy = static_cast<const TCaseStudyExam *>(exam);
            // kept counts the blocks the index holds: empty question sets are skipped here as the
            // index drops them, so block b of the model maps to index block kept.
            int kept = 0;
            for (int b = 0; b < caseStudy->BlockCount(); ++b) {
                const TQuestionSet *block = caseStudy->GetBlock(b);
                if (block->Kind() == 0 && block->Count() == 0)
                    continue;
                ASSERT_LT(kept, r.reader->BlockCount(e));
                EXPECT_EQ(r.reader->QuestionCount(e, kept), block->Count());
                for (int q = 0; q < block->Count(); ++q)
                    EXPECT_EQ(r.reader->LoadBlockQuestion(e, kept, q)->AnswerData(), block->GetQuestion(q)->AnswerData());
                if (block->Kind() == 1) {
                    EXPECT_EQ(r.reader->LoadTestlet(e, kept)->CaseStudy(), static_cast<const TTestlet *>(block)->CaseStudy());
                }
                ++kept;
            }
            EXPECT_EQ(r.reader->BlockCount(e), kept);
        }
        // Block questions are not part of the total, so a case-study file reports 0.
        EXPECT_EQ(r.reader->TotalQuestionCount(), kind == 0 ? exams.GetQuestionCount() : 0);
    }
}
