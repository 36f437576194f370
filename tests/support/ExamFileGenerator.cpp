/*
 * Builds an in-memory exam document through the model classes and writes it with the project's
 * writer. makeDocument fills fixed properties, an extended style table, a description and two
 * sections. It then fills a standard exam set or a case study exam depending on the file kind.
 * makeQuestion derives each question's fields from a running number, so consecutive questions
 * differ in section, complexity and exhibits. The with… functions take finished file bytes and
 * alter one field, for tests of rejected input.
 */
#include "ExamFileGenerator.h"

#include "ByteBuilder.h"

#include <ExamDocument.h>
#include <OXAMain.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <BuiltInStyles.h>
#include <RVColors.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <RVStyle.h>

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray exhibitList(int count)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Each exhibit is written as a numbered name, a byte alternating 0 and 1, and a block of
    // bytes.
    for (int i = 0; i < count; ++i) {
        WriteString(u"Exhibit "_s + QString::number(i + 1), buffer);
        WriteByte(buffer, quint8(i % 2));
        WriteBlock(QByteArray("GIF89a picture bytes ") + QByteArray::number(i), buffer);
    }
    return buffer.data();
}

QByteArray textBlocks(const QString &question)
{
    QuestionTextBlocks blocks;
    blocks.QuestionText = ExamFileGenerator::richText(question);
    blocks.Explanation = ExamFileGenerator::richText(u"Because."_s);
    return WriteQuestionTextBlocks(blocks);
}

QByteArray stringsOf(std::initializer_list<const char *> texts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    for (const char *text : texts)
        WriteString(QString::fromLatin1(text), buffer);
    return buffer.data();
}

std::unique_ptr<TQuestion> makeQuestion(quint8 type, int number)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(type).Create(type);
    const QString text = u"Question "_s + QString::number(number) + u" of kind "_s + QString::number(type);
    // The running number sets the shared fields. Number 3 gives section -1, complexity 4 and two
    // exhibits; number 4 gives section 1, complexity 5 and none.
    question->SetSectionId(number % 3 == 0 ? -1 : number % 3);
    question->SetComplexity(1 + number % 10);
    if (number % 2 == 1) {
        question->SetExhibitCount(2);
        question->SetExhibits(exhibitList(2));
    }
    // The high bit is masked off, so type 0x81 is filled as kind 1.
    switch (type & 0x7F) {
    case 0:
    case 1: {
        auto *choice = static_cast<TMultipleChoiceQuestion *>(question.get());
        ChoiceQuestionData data;
        data.QuestionText = ExamFileGenerator::richText(text);
        data.HasCaseStudy = (type & 0x7F) == 1;
        if (data.HasCaseStudy)
            data.CaseStudyText = ExamFileGenerator::richText(u"Case study text"_s);
        // The number of choice texts follows the class's NumberOfChoices, not a fixed count.
        for (int i = 0; i < choice->NumberOfChoices(); ++i)
            data.ChoiceTexts.append(ExamFileGenerator::richText(u"Choice "_s + QChar(u'A' + i)));
        data.Explanation = ExamFileGenerator::richText(u"Explanation"_s);
        choice->SetHasCaseStudy(data.HasCaseStudy);
        question->SetQuestionData(WriteChoiceQuestionData(data));
        // Kind 0 stores the answer "B", kind 1 stores "AC".
        question->SetAnswerData((type & 0x7F) == 0 ? "B" : "AC");
        break;
    }
    case 2:
    case 3:
    case 9: {
        auto *image = static_cast<TImageQuestion *>(question.get());
        image->SetQuestionText(textBlocks(text));
        image->SetPicture(QByteArray(300, 'P'));
        image->SetPictureFormat(2);
        break;
    }
    case 4:
    case 5:
        static_cast<TTreeQuestion *>(question.get())->SetQuestionText(textBlocks(text));
        break;
    case 7:
        static_cast<TDropAndConnectQuestion *>(question.get())->SetQuestionText(textBlocks(text));
        break;
    case 8:
        // The answer count set here matches the two strings stored as answer data.
        static_cast<TFillInTheBlankQuestion *>(question.get())->SetNumberOfAnswers(2);
        question->SetQuestionData(textBlocks(text));
        question->SetAnswerData(stringsOf({"first answer", "second"}));
        break;
    default:
        break;
    }
    return question;
}

std::unique_ptr<TCaseStudyTab> makeTab(const QString &name, int children)
{
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(name);
    // A tab with no children gets content; one with children holds only those children, each a
    // leaf with content.
    if (children == 0) {
        tab->SetContent(ExamFileGenerator::richText(u"Content of "_s + name));
        return tab;
    }
    tab->SetChildCount(children);
    for (int i = 0; i < children; ++i)
        tab->SetChild(i, makeTab(name + u" item "_s + QString::number(i + 1), 0));
    return tab;
}

void fillStandard(TExamCollection &exams)
{
    int number = 0;
    // The number keeps counting across both exams, so the 20 questions run from 0 to 19 and no two
    // share every derived field.
    for (int e = 0; e < 2; ++e) {
        TExam *exam = exams.Add(GetExamClass(0).Create(0));
        for (quint8 type : {0, 1, 0x81, 2, 3, 9, 4, 5, 7, 8})
            exam->AddQuestion(makeQuestion(type, number++));
    }
}

void fillCaseStudy(TExamCollection &exams)
{
    auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    TQuestionSet *set = exam->AddBlock(GetQuestionBlockClass(0).Create(0));
    set->SetTimeLimit(30);
    int number = 0;
    // The number keeps counting across the blocks, so the seven questions run from 0 to 6.
    for (quint8 type : {0, 8, 2})
        set->AddQuestion(makeQuestion(type, number++));

    auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
    testlet->SetTitle(u"Contoso case"_s);
    testlet->SetExhibitCount(2);
    testlet->SetExhibits(exhibitList(2));
    testlet->SetCaseStudy(ExamFileGenerator::richText(u"Case study overview"_s));
    testlet->SetTabCount(2);
    testlet->SetTab(0, makeTab(u"Overview"_s, 0));
    testlet->SetTab(1, makeTab(u"Requirements"_s, 2));
    for (quint8 type : {1, 4, 7})
        testlet->AddQuestion(makeQuestion(type, number++));

    // This testlet has no title, exhibits or tabs, only one question. The exam added after it has
    // no blocks at all.
    auto *bare = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
    bare->AddQuestion(makeQuestion(5, number++));
    exams.Add(GetExamClass(1).Create(1));
}

} // namespace

QByteArray ExamFileGenerator::richText(const QString &text, const QString &secondParagraph)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, text, false));
    // An empty second paragraph leaves a document of one paragraph.
    if (!secondParagraph.isEmpty())
        document.items.append(RVItem::makeText(17, 0, secondParagraph, false));
    return writeRVFDocument(document);
}

QByteArray ExamFileGenerator::styleList(const char *name)
{
    QByteArray list("TPF0");
    list.append(char(9)).append("StyleName");
    // The name's length goes into a single byte just before the name.
    list.append(char(6)).append(char(qstrlen(name))).append(name);
    list.append(char(8)).append("Standard").append(char(8));
    list.append(char(4)).append("Size").append(char(2)).append(char(12));
    list.append(char(0));
    return list;
}

std::unique_ptr<ExamDocument> ExamFileGenerator::makeDocument(quint8 fileKind)
{
    auto document = std::make_unique<ExamDocument>();
    TFileProperties &properties = document->Properties();
    properties.FileKind = fileKind;
    properties.ExamNumber = u"070-290"_s;
    properties.ExamTitle = u"Caf\u00e9 exam"_s;
    properties.PassingScore = 700;
    properties.TimeLimit = 90;
    properties.FileVersion = u"2.3"_s;
    properties.CreatedDate = 45000;
    properties.CreatedTime = 0.25;
    properties.ModifiedDate = 45001;
    properties.ModifiedTime = 0.5;
    properties.ShowDescription = true;
    properties.HasPassword = true;
    properties.Password = u"Secret"_s;
    document->RawBlock() = QByteArray("plain data that nobody reads");

    // The built-in table gets two more text styles and one paragraph style. The second text style
    // copies the first and changes only the name and colour.
    TRVStyle styles = makeBuiltInStyleTable();
    TFontInfo bold;
    bold.StyleName = u"Added one"_s;
    bold.Standard = false;
    bold.Style = 1;
    bold.Size = 12;
    styles.TextStyles().push_back(bold);
    TFontInfo red = bold;
    red.StyleName = u"Added two"_s;
    red.Color = colorValue(0x123456);
    styles.TextStyles().push_back(red);
    TParaInfo centered;
    centered.StyleName = u"Added para"_s;
    centered.Alignment = TRVAlignment::rvaCenter;
    centered.SpaceAfter = 6;
    styles.ParaStyles().push_back(centered);
    document->Styles() = writeStylesRecord(styles);
    document->Description() = richText(u"The description"_s, u"Second paragraph"_s);

    document->Sections().Add(u"Planning"_s);
    document->Sections().Add(u"Building"_s);
    // Any file kind other than 0 gets the case study content.
    if (fileKind == 0)
        fillStandard(document->Exams());
    else
        fillCaseStudy(document->Exams());
    return document;
}

QByteArray ExamFileGenerator::makeFile(quint8 fileKind)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // KeepAsRead writes the fixed dates set above, so repeated calls give the same bytes.
    makeDocument(fileKind)->Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

QByteArray ExamFileGenerator::withNewerVersion(const QByteArray &file)
{
    QByteArray newer = file;
    // Only the copy's byte at index 3 is overwritten, with 2; the rest of the file is unchanged.
    newer[3] = 2;
    return newer;
}

QByteArray ExamFileGenerator::withInflatedSectionCount(const QByteArray &file)
{
    // The generated files hold two sections, the first with id 1, right after the description.
    const qsizetype sections = file.indexOf(ByteBuilder().int32(2).int32(1).data());
    if (sections < 0)
        return {};
    QByteArray inflated = file;
    inflated.replace(sections, 4, ByteBuilder().int32(0x7FFFFFFF).data());
    return inflated;
}
