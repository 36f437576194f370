// Whole exam files laid down byte by byte from the record layouts, independent of our writer:
// the reader must take every field from its place, and writing the document back must give
// the very same bytes.
#include <ExamDocument.h>
#include <OXAFile.h>
#include <OXAMain.h>
#include <OXAReader.h>

#include "ByteBuilder.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each ASCII character becomes two bytes, the character followed by a zero, as in little-endian
// UTF-16. "About" therefore takes ten bytes between the header text and the two closing bytes.
QByteArray richLine(const char *ascii)
{
    // A one-paragraph document in text style 0 (Unicode).
    QByteArray bytes = "-8 1 2\r\n0 1 0 8 0 0\r\n";
    for (const char *c = ascii; *c; ++c)
        bytes += QByteArray(1, *c) + QByteArray(1, '\0');
    return bytes + "\x29\x20";
}

// The one length byte comes from a char cast, so the helper only fits texts up to 255 bytes.
// "Arial" becomes 05 followed by the five letters.
QByteArray shortString(const char *text) { return char(qstrlen(text)) + QByteArray(text); }

// Header, properties with a password, plain data block, styles record with one added text
// and one added paragraph style, description and two sections.
ByteBuilder fileStart(int fileKind)
{
    // Each style is "TPF0", then name and value pairs, each value led by a type byte, and a zero
    // byte ends the list. Here FontName takes type 06 with a short string value.
    const QByteArray textStyle = "TPF0" + shortString("FontName") + "\x06" + shortString("Arial") + '\0';
    const QByteArray paraStyle = "TPF0" + shortString("Options") + ByteBuilder::hex("0B 00") + '\0';
    // The text style count and its styles come first, then the paragraph style count and its
    // styles.
    const QByteArray styles = ByteBuilder().int32(1).raw(textStyle).int32(1).raw(paraStyle);
    ByteBuilder bytes;
    // Fields follow the order that expectFileStart checks. "Caf\xe9" is one byte per character, so
    // the reader must map byte E9 to U+00E9. Only the plain data block is built with false as its
    // second argument. Sections are a count followed by id and name pairs: (1, Alpha) and (4,
    // Beta).
    bytes.bytes({0x85, 0xA8, 0x01, 0x01})
        .byte(fileKind)
        .string("70-210", true)
        .string("Caf\xe9 exam", true)
        .int32(725)
        .int32(95)
        .string("2.3", true)
        .float64(45000)
        .float64(0.5)
        .float64(45001)
        .float64(0.25)
        .boolean(true)
        .boolean(true)
        .block(ByteBuilder().string("Pw", true), true)
        .block("plain\x01\x02", false)
        .block(styles, true)
        .block(richLine("About"), true)
        .int32(2)
        .int32(1)
        .string("Alpha", true)
        .int32(4)
        .string("Beta", true);
    return bytes;
}

std::unique_ptr<ExamDocument> readAllBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The position check below fails both on bytes left unread and on reads past the end of the
    // file.
    auto document = ExamDocument::Read(buffer);
    EXPECT_EQ(buffer.pos(), bytes.size());
    return document;
}

QByteArray writeBack(ExamDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // KeepAsRead leaves the created and modified values as read, which is what lets the written
    // file be compared byte for byte with the input.
    document.Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

void expectFileStart(const ExamDocument &document, int fileKind)
{
    const TFileProperties &p = document.Properties();
    EXPECT_EQ(p.FileKind, fileKind);
    EXPECT_EQ(p.ExamNumber, u"70-210"_s);
    EXPECT_EQ(p.ExamTitle, u"Caf\u00e9 exam"_s);
    EXPECT_EQ(p.PassingScore, 725);
    EXPECT_EQ(p.TimeLimit, 95);
    EXPECT_EQ(p.FileVersion, u"2.3"_s);
    EXPECT_EQ(p.CreatedDate, 45000);
    EXPECT_EQ(p.CreatedTime, 0.5);
    EXPECT_EQ(p.ModifiedDate, 45001);
    EXPECT_EQ(p.ModifiedTime, 0.25);
    EXPECT_TRUE(p.ShowDescription);
    EXPECT_TRUE(p.HasPassword);
    EXPECT_EQ(p.Password, u"Pw"_s);
    EXPECT_EQ(document.RawBlock(), QByteArray("plain\x01\x02"));
    // The document keeps the styles record as bytes, and the counts come from parsing those bytes.
    const TAddedStyleCounts counts = CountAddedStyles(document.Styles());
    EXPECT_EQ(counts.TextStyles, 1);
    EXPECT_EQ(counts.ParaStyles, 1);
    EXPECT_EQ(document.Description(), richLine("About"));
    ASSERT_EQ(document.Sections().Count(), 2);
    EXPECT_EQ(document.Sections().GetSection(0).Id, 1);
    EXPECT_EQ(document.Sections().GetSection(0).Name, u"Alpha"_s);
    EXPECT_EQ(document.Sections().GetSection(1).Id, 4);
    EXPECT_EQ(document.Sections().GetSection(1).Name, u"Beta"_s);
}

// The common part of a question record up to its class part.
ByteBuilder questionHead(int type, qint32 sectionId, qint32 complexity, qint32 exhibitCount, const char *questionData,
                         const char *answerData, const char *exhibits = nullptr)
{
    // A question head is a type byte, then section id, complexity and exhibit count as Int32, then
    // the question data and answer data blocks. An exhibits block is added only when the caller
    // passes one, and in these fixtures that happens only with a non-zero count.
    ByteBuilder bytes;
    bytes.byte(type).int32(sectionId).int32(complexity).int32(exhibitCount).block(questionData, true).block(answerData,
                                                                                                           true);
    if (exhibits)
        bytes.block(exhibits, true);
    return bytes;
}

// The default "" lets a question with no exhibits block compare equal to an empty QByteArray.
void expectHead(const TQuestion &question, int type, qint32 sectionId, qint32 complexity, int exhibitCount,
                const char *questionData, const char *answerData, const char *exhibits = "")
{
    EXPECT_EQ(question.QuestionType(), type);
    EXPECT_EQ(question.SectionId(), sectionId);
    EXPECT_EQ(question.Complexity(), complexity);
    EXPECT_EQ(question.ExhibitCount(), exhibitCount);
    EXPECT_EQ(question.QuestionData(), QByteArray(questionData));
    EXPECT_EQ(question.AnswerData(), QByteArray(answerData));
    EXPECT_EQ(question.Exhibits(), QByteArray(exhibits));
}

// A standard file with one exam holding a question of every class.
QByteArray standardFile()
{
    ByteBuilder bytes = fileStart(0);
    // One exam of kind 0 holding six questions. Each question is a head followed by the part for
    // its class. The multiple choice part is a choice count, three booleans (shuffle, check number
    // selected, has case study) and the case study title.
    bytes.int32(1).byte(0).int32(6);
    // Multiple select with a case study and an exhibit.
    bytes.raw(questionHead(1, 1, 7, 1, "qd-mc", "BD", "exhibit-list"))
        .int32(3).boolean(false).boolean(true).boolean(true).string("Case", true);
    // Single select whose kind byte has its top bit set; no exhibits block follows a count of 0.
    bytes.raw(questionHead(0x80, -1, 1, 0, "", "")).int32(26).boolean(true).boolean(false).boolean(false).string("", true);
    // Hot area with a GIF background.
    bytes.raw(questionHead(9, 4, 5, 0, "areas", "flags"))
        .block("qtext-img", true).byte(1).byte(2).block("GIF89a...", true);
    // Build list with drag type 1.
    bytes.raw(questionHead(5, 1, 2, 0, "list", "order"))
        .byte(1).string("Choices", true).string("Order", true).block("qtext-tree", true).boolean(false).boolean(true);
    // Drop and connect: height before width.
    bytes.raw(questionHead(7, -1, 10, 0, "items", "links"))
        .block("qtext-dc", true).block("layout", true).string("Links", true).int32(60).int32(80);
    // Fill in the blank.
    bytes.raw(questionHead(8, 4, 3, 0, "blocks", "answers")).int32(2).boolean(true).boolean(false).boolean(false);
    // Both fixture files end through withTrailer, so whatever it appends must be consumed by the
    // reader and reproduced by the writer.
    return withTrailer(bytes);
}

// A case-study file: a question set, a testlet with nested tabs and a testlet with exhibits.
QByteArray caseStudyFile()
{
    ByteBuilder bytes = fileStart(1);
    // One exam of kind 1 holding three blocks. Each block starts with a kind byte, 0 for a
    // question set and 1 for a testlet, then its time limit. A testlet carries its title, exhibit
    // count, exhibits block, case study block, tabs and questions. In these bytes a tab with
    // children goes straight on to the children, with no content block of its own.
    bytes.int32(1).byte(1).int32(3);
    // A question set.
    bytes.byte(0).int32(30).int32(1)
        .raw(questionHead(8, -1, 5, 0, "", "")).int32(1).boolean(false).boolean(true).boolean(true);
    // A testlet without exhibits: its exhibits block is still there. One tab with content, one
    // with two children, the second of them with empty content.
    bytes.byte(1).int32(45)
        .string("Contoso", true).int32(0).block("", true).block(richLine("Overview"), true)
        .int32(2)
        .string("Tab one", true).int32(0).block(richLine("One"), true)
        .string("Tab two", true).int32(2)
        .string("Child a", true).int32(0).block(richLine("A"), true)
        .string("Child b", true).int32(0).block("", true)
        .int32(1)
        .raw(questionHead(0, 1, 4, 0, "qd", "A")).int32(2).boolean(true).boolean(false).boolean(false).string("T", true);
    // A testlet with two exhibits, no tabs and no questions.
    bytes.byte(1).int32(0)
        .string("Fabrikam", true).int32(2).block("two exhibits", true).block("", true)
        .int32(0)
        .int32(0);
    return withTrailer(bytes);
}

// Writing a single question out gives bytes that can be compared when the same question is read by
// two different readers.
QByteArray questionBytes(const TQuestion &question)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    question.WriteToStream(buffer);
    return buffer.data();
}

} // namespace

TEST(ExamFileBytes, StandardFileWithEveryQuestionClass)
{
    const QByteArray file = standardFile();

    auto document = readAllBytes(file);
    expectFileStart(*document, 0);
    ASSERT_EQ(document->Exams().Count(), 1);
    const TExam &exam = *document->Exams().GetExam(0);
    EXPECT_EQ(exam.Kind(), 0);
    ASSERT_EQ(exam.Count(), 6);

    // A reference dynamic_cast throws std::bad_cast when the object is the wrong class, so each
    // cast also checks which class the type byte selected.
    const auto &choice = dynamic_cast<const TMultipleChoiceQuestion &>(*exam.GetQuestion(0));
    expectHead(choice, 1, 1, 7, 1, "qd-mc", "BD", "exhibit-list");
    EXPECT_EQ(choice.NumberOfChoices(), 3);
    EXPECT_FALSE(choice.AllowShuffleChoices());
    EXPECT_TRUE(choice.CheckNumberOfSelected());
    EXPECT_TRUE(choice.HasCaseStudy());
    EXPECT_EQ(choice.CaseStudyTitle(), u"Case"_s);

    const auto &single = dynamic_cast<const TMultipleChoiceQuestion &>(*exam.GetQuestion(1));
    expectHead(single, 0x80, -1, 1, 0, "", "");
    // The type byte 0x80 is kept whole by QuestionType, but QuestionKind comes out as 0.
    EXPECT_EQ(single.QuestionKind(), 0);
    EXPECT_EQ(single.NumberOfChoices(), 26);
    EXPECT_TRUE(single.AllowShuffleChoices());
    EXPECT_FALSE(single.HasCaseStudy());
    EXPECT_EQ(single.CaseStudyTitle(), QString());

    const auto &image = dynamic_cast<const TImageQuestion &>(*exam.GetQuestion(2));
    expectHead(image, 9, 4, 5, 0, "areas", "flags");
    EXPECT_EQ(image.QuestionText(), QByteArray("qtext-img"));
    EXPECT_EQ(image.PictureFormat(), 1);
    EXPECT_EQ(image.DragType(), 2);
    EXPECT_EQ(image.Picture(), QByteArray("GIF89a..."));

    const auto &tree = dynamic_cast<const TTreeQuestion &>(*exam.GetQuestion(3));
    expectHead(tree, 5, 1, 2, 0, "list", "order");
    EXPECT_EQ(tree.DragType(), 1);
    EXPECT_EQ(tree.ChoicesTitle(), u"Choices"_s);
    EXPECT_EQ(tree.StructureTitle(), u"Order"_s);
    EXPECT_EQ(tree.QuestionText(), QByteArray("qtext-tree"));
    EXPECT_FALSE(tree.OrderIsImportant());
    EXPECT_TRUE(tree.ReorderOnly());

    const auto &connect = dynamic_cast<const TDropAndConnectQuestion &>(*exam.GetQuestion(4));
    expectHead(connect, 7, -1, 10, 0, "items", "links");
    EXPECT_EQ(connect.QuestionText(), QByteArray("qtext-dc"));
    EXPECT_EQ(connect.Layout(), QByteArray("layout"));
    EXPECT_EQ(connect.ConnectorsTitle(), u"Links"_s);
    // The bytes hold 60 and then 80, so these two values confirm that the height is read first.
    EXPECT_EQ(connect.ObjectHeight(), 60);
    EXPECT_EQ(connect.ObjectWidth(), 80);

    const auto &blank = dynamic_cast<const TFillInTheBlankQuestion &>(*exam.GetQuestion(5));
    expectHead(blank, 8, 4, 3, 0, "blocks", "answers");
    EXPECT_EQ(blank.NumberOfAnswers(), 2);
    EXPECT_TRUE(blank.CaseSensitive());
    EXPECT_FALSE(blank.IgnoreMultipleSpaces());
    EXPECT_FALSE(blank.TrimResponse());

    // Comparing spaced hex makes a failing test print both files in a form that can be read side
    // by side.
    EXPECT_EQ(writeBack(*document).toHex(' '), file.toHex(' '));
}

TEST(ExamFileBytes, CaseStudyFileWithQuestionSetAndTestlets)
{
    const QByteArray file = caseStudyFile();

    auto document = readAllBytes(file);
    expectFileStart(*document, 1);
    ASSERT_EQ(document->Exams().Count(), 1);
    // The kind byte 1 must make the exam a TCaseStudyExam, or the cast throws.
    const auto &exam = dynamic_cast<const TCaseStudyExam &>(*document->Exams().GetExam(0));
    EXPECT_EQ(exam.Kind(), 1);
    ASSERT_EQ(exam.BlockCount(), 3);

    const TQuestionSet &set = *exam.GetBlock(0);
    EXPECT_EQ(set.Kind(), 0);
    EXPECT_EQ(set.TimeLimit(), 30);
    ASSERT_EQ(set.Count(), 1);
    const auto &blank = dynamic_cast<const TFillInTheBlankQuestion &>(*set.GetQuestion(0));
    expectHead(blank, 8, -1, 5, 0, "", "");
    EXPECT_EQ(blank.NumberOfAnswers(), 1);
    EXPECT_FALSE(blank.CaseSensitive());

    // Question sets and testlets come back through the same GetBlock, and only the cast tells a
    // testlet apart.
    const auto &testlet = dynamic_cast<const TTestlet &>(*exam.GetBlock(1));
    EXPECT_EQ(testlet.Kind(), 1);
    EXPECT_EQ(testlet.TimeLimit(), 45);
    EXPECT_EQ(testlet.Title(), u"Contoso"_s);
    EXPECT_EQ(testlet.ExhibitCount(), 0);
    // The exhibits block is present in the bytes even though the count is 0, and it reads back
    // empty.
    EXPECT_EQ(testlet.Exhibits(), QByteArray());
    EXPECT_EQ(testlet.CaseStudy(), richLine("Overview"));
    ASSERT_EQ(testlet.TabCount(), 2);
    const TCaseStudyTab &one = *testlet.GetTab(0);
    EXPECT_EQ(one.Name(), u"Tab one"_s);
    EXPECT_EQ(one.ChildCount(), 0);
    EXPECT_EQ(one.Content(), richLine("One"));
    const TCaseStudyTab &two = *testlet.GetTab(1);
    EXPECT_EQ(two.Name(), u"Tab two"_s);
    ASSERT_EQ(two.ChildCount(), 2);
    EXPECT_EQ(two.GetChild(0)->Name(), u"Child a"_s);
    EXPECT_EQ(two.GetChild(0)->Content(), richLine("A"));
    EXPECT_EQ(two.GetChild(1)->Name(), u"Child b"_s);
    // An empty content block reads as an empty array, the same as a tab with no content.
    EXPECT_EQ(two.GetChild(1)->Content(), QByteArray());
    ASSERT_EQ(testlet.Count(), 1);
    const auto &choice = dynamic_cast<const TMultipleChoiceQuestion &>(*testlet.GetQuestion(0));
    expectHead(choice, 0, 1, 4, 0, "qd", "A");
    EXPECT_EQ(choice.NumberOfChoices(), 2);
    EXPECT_EQ(choice.CaseStudyTitle(), u"T"_s);

    const auto &second = dynamic_cast<const TTestlet &>(*exam.GetBlock(2));
    EXPECT_EQ(second.TimeLimit(), 0);
    EXPECT_EQ(second.Title(), u"Fabrikam"_s);
    EXPECT_EQ(second.ExhibitCount(), 2);
    EXPECT_EQ(second.Exhibits(), QByteArray("two exhibits"));
    EXPECT_EQ(second.CaseStudy(), QByteArray());
    EXPECT_EQ(second.TabCount(), 0);
    EXPECT_EQ(second.Count(), 0);

    EXPECT_EQ(writeBack(*document).toHex(' '), file.toHex(' '));
}

TEST(ExamFileBytes, PropertiesWithoutPasswordEndAtHasPassword)
{
    // No password: HasPassword false is the last byte of the record, no block follows.
    const QByteArray record = ByteBuilder()
                                  .byte(1).string("1", true).string("T", true).int32(-5).int32(0).string("", true)
                                  .float64(1).float64(0).float64(2).float64(0.75).boolean(false).boolean(false);
    QBuffer buffer;
    buffer.setData(record);
    buffer.open(QIODevice::ReadOnly);
    const TFileProperties read = ReadFileProperties(buffer);
    // The device position equal to the record size shows the reader stops exactly at the
    // HasPassword byte and reads nothing ahead.
    EXPECT_EQ(buffer.pos(), record.size());
    EXPECT_FALSE(read.HasPassword);
    EXPECT_EQ(read.PassingScore, -5);
    EXPECT_EQ(read.ModifiedTime, 0.75);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    WriteFileProperties(out, read);
    EXPECT_EQ(out.data().toHex(' '), record.toHex(' '));
}

TEST(ExamFileBytes, ManagerReaderTakesTheSameFieldsFromTheSameBytes)
{
    {
        const QByteArray file = standardFile();
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        // TOXAReader indexes the file and then loads questions one by one. Each loaded question
        // must serialize to the same bytes as the question in the fully read document.
        auto reader = TOXAReader::CreateFromStream(buffer);
        const ReaderOutline outline = reader->indexWholeFile();
        EXPECT_EQ(outline.FileKind, 0);
        EXPECT_EQ(outline.Properties.ExamNumber, u"70-210"_s);
        EXPECT_EQ(outline.Properties.ExamTitle, u"Caf\u00e9 exam"_s);
        EXPECT_EQ(outline.Properties.PassingScore, 725);
        EXPECT_EQ(outline.Properties.TimeLimit, 95);
        EXPECT_EQ(outline.Properties.FileVersion, u"2.3"_s);
        EXPECT_EQ(outline.Properties.CreatedDate, 45000);
        EXPECT_EQ(outline.Properties.ModifiedTime, 0.25);
        EXPECT_TRUE(outline.Properties.ShowDescription);
        EXPECT_TRUE(outline.Properties.HasPassword);
        ASSERT_EQ(outline.Sections.size(), 2);
        EXPECT_EQ(outline.Sections[1].Id, 4);
        EXPECT_EQ(outline.Sections[1].Name, u"Beta"_s);

        auto document = readAllBytes(file);
        const TExam &exam = *document->Exams().GetExam(0);
        ASSERT_EQ(reader->ExamCount(), 1);
        ASSERT_EQ(reader->QuestionCount(0, -1), exam.Count());
        for (int q = 0; q < exam.Count(); ++q) {
            SCOPED_TRACE(q);
            EXPECT_EQ(reader->SectionIdOf(0, q), exam.GetQuestion(q)->SectionId());
            EXPECT_EQ(questionBytes(*reader->LoadQuestion(0, q)), questionBytes(*exam.GetQuestion(q)));
        }
    }
    {
        const QByteArray file = caseStudyFile();
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        auto reader = TOXAReader::CreateFromStream(buffer);
        EXPECT_EQ(reader->indexWholeFile().FileKind, 1);
        ASSERT_EQ(reader->ExamCount(), 1);
        // Only blocks 0 and 1 are loaded below, so two blocks are enough here.
        ASSERT_GE(reader->BlockCount(0), 2);
        EXPECT_EQ(reader->BlockTimeLimit(0, 0), 30);
        auto document = readAllBytes(file);
        const auto &exam = dynamic_cast<const TCaseStudyExam &>(*document->Exams().GetExam(0));
        EXPECT_EQ(questionBytes(*reader->LoadBlockQuestion(0, 0, 0)), questionBytes(*exam.GetBlock(0)->GetQuestion(0)));
        EXPECT_EQ(questionBytes(*reader->LoadBlockQuestion(0, 1, 0)), questionBytes(*exam.GetBlock(1)->GetQuestion(0)));
        // LoadTestlet returns an owning pointer, and the assert stops the test before it
        // dereferences a null result.
        const std::unique_ptr<TTestlet> testlet = reader->LoadTestlet(0, 1);
        ASSERT_TRUE(testlet);
        EXPECT_EQ(testlet->Title(), u"Contoso"_s);
        EXPECT_EQ(testlet->CaseStudy(), richLine("Overview"));
        ASSERT_EQ(testlet->TabCount(), 2);
        EXPECT_EQ(testlet->GetTab(1)->GetChild(0)->Content(), richLine("A"));
    }
}

TEST(ExamFileBytes, StylesRecordListsOfEveryValueTypeArePassedOver)
{
    // The document keeps the styles record as it is; counting its styles must step over each
    // value type by its own width.
    const QByteArray text = "TPF0" + shortString("BaseStyleNo") + ByteBuilder::hex("02 03")
                            + shortString("Size") + ByteBuilder::hex("03 2C 01")
                            + shortString("Color") + ByteBuilder::hex("04 56 34 12 00")
                            + shortString("FontName") + "\x06" + shortString("Arial")
                            + shortString("Charset") + "\x07" + shortString("OEM_CHARSET")
                            + shortString("Standard") + "\x08" + shortString("Jump") + "\x09"
                            + shortString("Style") + "\x0B" + shortString("fsBold") + shortString("fsItalic") + '\0'
                            + shortString("StyleName") + "\x0C" + ByteBuilder().int32(256).data() + QByteArray(256, 'n')
                            + '\0';
    // The wide value has a count of 2 followed by 4 bytes, so its count is in two-byte units. The
    // text list above steps past one-, two- and four-byte integers and short strings. It also
    // steps past a set of names ended by a zero byte, two type bytes with no payload, and a
    // 256-byte value with an Int32 length that a one-byte length could not hold.
    const QByteArray wide = "TPF0" + shortString("StyleName") + "\x12" + ByteBuilder().int32(2).data()
                            + ByteBuilder::hex("16 04 17 04") + '\0';
    // Here the count of 5 is in bytes: "Caf" plus the two UTF-8 bytes of é.
    const QByteArray utf8 = "TPF0" + shortString("StyleName") + "\x14" + ByteBuilder().int32(5).data() + "Caf\xc3\xa9"
                            + shortString("Options") + ByteBuilder::hex("0B 00") + '\0';
    // Two text styles (text and wide) and one paragraph style (utf8), then four extra bytes after
    // the last list that must not change the counts.
    const QByteArray payload = ByteBuilder().int32(2).raw(text).raw(wide).int32(1).raw(utf8).int32(0x7A7A7A7A);
    const TAddedStyleCounts counts = CountAddedStyles(payload);
    EXPECT_EQ(counts.TextStyles, 2);
    EXPECT_EQ(counts.ParaStyles, 1);

    QBuffer stream;
    stream.setData(wide + text);
    stream.open(QIODevice::ReadOnly);
    // Each call must stop just after the zero byte that ends one list, so the first call lands at
    // wide.size() and the second at the end of the stream.
    SkipPropertyList(stream);
    EXPECT_EQ(stream.pos(), wide.size());
    SkipPropertyList(stream);
    EXPECT_TRUE(stream.atEnd());
}
