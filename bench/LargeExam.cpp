/*
 * Builds the exam documents the benchmarks measure, in two ways. makeLargeExamQuestion fills a
 * question with caller-made random payloads. makeRichLargeExam builds a whole document whose rich
 * text, choices, exhibits and pictures all come from one RichTextMaker with a fixed seed.
 * richLargeExamStyles adds two text styles and one paragraph style after the built-in ones, so
 * that the style constants below resolve. Every value is drawn from one generator in call order,
 * so reordering calls changes the bytes written.
 */
#include "LargeExam.h"

#include <BuiltInStyles.h>
#include <RVColors.h>
#include <OXAMain.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <RVStyle.h>

#include <QStringList>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The two added text styles and the added paragraph style the rich text uses.
constexpr int boldStyle = kBuiltInTextStyleCount;
// These indices hold only while richLargeExamStyles pushes the bold style first, then the coloured
// one, and the indented style as the first paragraph style after the built-ins.
constexpr int colouredStyle = kBuiltInTextStyleCount + 1;
constexpr int indentedPara = kBuiltInParaStyleCount;

// Builds the texts of one file from one generator so that the bytes repeat.
class RichTextMaker
{
public:
    // The picture is drawn first, before any sentence: 1200 bytes that every picture and exhibit
    // then shares.
    explicit RichTextMaker(quint32 seed)
        : m_random(seed)
        , m_picture(randomBytes(m_random, 1200))
    {
    }

    QString sentence(int words)
    {
        // bounded(16) picks each word independently. One word carries a non-ASCII letter, so the
        // text is not pure ASCII.
        static const std::array<const char *, 16> vocabulary = {
            "server", "domain", "policy", "replica", "forest", "site", "user", "group",
            "configure", "restore", "which", "should", "network", "you", "caf\u00e9", "backup"};
        QString text;
        for (int i = 0; i < words; ++i) {
            if (i > 0)
                text += u' ';
            text += QString::fromUtf8(vocabulary[m_random.bounded(int(vocabulary.size()))]);
        }
        // Words are joined by single spaces and a full stop is appended: 3 words give "w w w.",
        // and 0 words give ".".
        return text + u'.';
    }

    // Three paragraphs, the first continued in the bold style, the second in the indented
    // paragraph style and the coloured style; a picture in the third when asked.
    QByteArray block(int words, bool withPicture)
    {
        RVDocument document;
        document.items.append(RVItem::makeText(0, 0, sentence(words), false));
        // With words = 8, this bold run has 8 / 3 + 1 = 3 words and the last paragraph has 8 / 2 +
        // 1 = 5.
        document.items.append(RVItem::makeText(boldStyle, 0, sentence(words / 3 + 1), false,
                                               RVItemOption::ContinuesParagraph));
        document.items.append(RVItem::makeText(colouredStyle, indentedPara, sentence(words), false));
        document.items.append(RVItem::makeText(0, 0, sentence(words / 2 + 1), false));
        if (withPicture)
            document.items.append(RVItem::makePicture("TGIFImage", m_picture, 0, RVItemOption::ContinuesParagraph));
        return writeRVFDocument(document);
    }

    QByteArray textBlocks(int words, bool withPicture)
    {
        QuestionTextBlocks blocks;
        blocks.QuestionText = block(words, withPicture);
        blocks.Explanation = block(words / 2 + 1, false);
        return WriteQuestionTextBlocks(blocks);
    }

    QByteArray choiceData(TMultipleChoiceQuestion &question, int words, bool withPicture)
    {
        ChoiceQuestionData data;
        data.QuestionText = block(words, withPicture);
        // Kinds 1 and 0x81 both mask to 1, so both get a case-study block; kind 0 does not.
        data.HasCaseStudy = (question.QuestionType() & 0x7F) == 1;
        if (data.HasCaseStudy)
            data.CaseStudyText = block(words, false);
        // One four-word block per choice, using the choice count the question already has.
        for (int i = 0; i < question.NumberOfChoices(); ++i)
            data.ChoiceTexts.append(block(4, false));
        data.Explanation = block(words / 2 + 1, false);
        // Keeps the question's flag in step with the data written for it.
        question.SetHasCaseStudy(data.HasCaseStudy);
        return WriteChoiceQuestionData(data);
    }

    QByteArray exhibits(int count)
    {
        ExhibitList list;
        for (int i = 0; i < count; ++i)
            list.Exhibits.append(Exhibit{u"Exhibit "_s + QString::number(i + 1), quint8(1 + i % 2), m_picture});
        return WriteExhibitList(list);
    }

    const QByteArray &picture() const { return m_picture; }

private:
    QRandomGenerator m_random;
    QByteArray m_picture;
};

std::unique_ptr<TQuestion> makeRichQuestion(RichTextMaker &maker, int number, quint8 type)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(type).Create(type);
    // number % 13 gives ids 0 to 11, matching the twelve sections added, and 12 maps to -1: number
    // 25 gives -1, number 26 gives 0.
    question->SetSectionId(number % 13 == 12 ? -1 : number % 13);
    question->SetComplexity(1 + number % 10);
    if (number % 10 == 0) {
        question->SetExhibitCount(2);
        question->SetExhibits(maker.exhibits(2));
    }
    // Words range over 8 to 12. Only numbers ending in 5 (5, 15, 25, …) carry a picture in their
    // question text.
    const int words = 8 + number % 5;
    const bool withPicture = number % 10 == 5;
    // The masked kind picks which inner data is written; any kind not listed gets none.
    switch (type & 0x7F) {
    case 0:
    case 1:
        question->SetQuestionData(maker.choiceData(static_cast<TMultipleChoiceQuestion &>(*question), words, withPicture));
        // Kind 0 answers "B"; kinds 1 and 0x81 answer "AC".
        question->SetAnswerData((type & 0x7F) == 0 ? "B" : "AC");
        break;
    case 2:
    case 3:
    case 9: {
        // The static cast relies on GetQuestionClass creating an image question for kinds 2, 3 and
        // 9.
        auto &image = static_cast<TImageQuestion &>(*question);
        image.SetQuestionText(maker.textBlocks(words, withPicture));
        // Even numbers get format 1 and odd numbers format 2.
        image.SetPictureFormat(quint8(1 + number % 2));
        image.SetPicture(maker.picture());
        break;
    }
    case 4:
    case 5:
        static_cast<TTreeQuestion &>(*question).SetQuestionText(maker.textBlocks(words, withPicture));
        break;
    case 7:
        static_cast<TDropAndConnectQuestion &>(*question).SetQuestionText(maker.textBlocks(words, withPicture));
        break;
    case 8: {
        // Two answers are declared here to match the two written below.
        static_cast<TFillInTheBlankQuestion &>(*question).SetNumberOfAnswers(2);
        question->SetQuestionData(maker.textBlocks(words, withPicture));
        BlankAnswerList answers;
        answers.Answers = {u"first answer"_s, u"second"_s};
        question->SetAnswerData(WriteBlankAnswerList(answers));
        break;
    }
    default:
        break;
    }
    return question;
}

TRVStyle richLargeExamStyles()
{
    // Added styles are appended after the built-in ones so their indices equal the constants at
    // the top.
    TRVStyle styles = makeBuiltInStyleTable();
    TFontInfo bold;
    bold.StyleName = u"Emphasis"_s;
    bold.Standard = false;
    bold.Style = 1;
    bold.Size = 11;
    styles.TextStyles().push_back(bold);
    // Copies the bold style's size and flags, then clears Style and sets a colour.
    TFontInfo coloured = bold;
    coloured.StyleName = u"Term"_s;
    coloured.Style = 0;
    coloured.Color = colorValue(0x204080);
    styles.TextStyles().push_back(coloured);
    TParaInfo indented;
    indented.StyleName = u"Indented"_s;
    indented.LeftIndent = 24;
    indented.SpaceAfter = 6;
    styles.ParaStyles().push_back(indented);
    return styles;
}

} // namespace

QByteArray randomBytes(QRandomGenerator &random, qsizetype size)
{
    // Uninitialized is enough here because the loop overwrites every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

LargeExamPayloads makeLargeExamPayloads(quint32 seed, qsizetype textSize, qsizetype pictureSize,
                                        qsizetype exhibitsSize)
{
    QRandomGenerator random(seed);
    LargeExamPayloads payloads;
    // The draw order (text, picture, exhibits) fixes which bytes each payload gets from the seed.
    payloads.Text = randomBytes(random, textSize);
    payloads.Picture = randomBytes(random, pictureSize);
    payloads.Exhibits = randomBytes(random, exhibitsSize);
    return payloads;
}

std::unique_ptr<TQuestion> makeLargeExamQuestion(int number, quint8 kind, qint32 sectionId,
                                                 const LargeExamPayloads &payloads,
                                                 std::optional<quint8> pictureFormat)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(kind).Create(kind);
    question->SetSectionId(sectionId);
    question->SetQuestionData(payloads.Text);
    question->SetAnswerData("AB");
    if (number % 10 == 0) {
        question->SetExhibitCount(2);
        question->SetExhibits(payloads.Exhibits);
    }
    // Only image questions receive the text and picture. Without pictureFormat, the question keeps
    // whatever format it was created with.
    if (auto *image = dynamic_cast<TImageQuestion *>(question.get())) {
        image->SetQuestionText(payloads.Text);
        if (pictureFormat)
            image->SetPictureFormat(*pictureFormat);
        image->SetPicture(payloads.Picture);
    }
    return question;
}

std::unique_ptr<ExamDocument> makeRichLargeExam(int questionCount)
{
    // The fixed seed makes the same question count write the same bytes.
    RichTextMaker maker(2026);
    auto document = std::make_unique<ExamDocument>();
    TFileProperties &properties = document->Properties();
    properties.ExamNumber = u"070-640"_s;
    properties.ExamTitle = u"Large exam"_s;
    properties.CreatedDate = 45000;
    properties.ModifiedDate = 45001;
    properties.ShowDescription = true;
    document->RawBlock() = QByteArray("plain data");
    document->Styles() = writeStylesRecord(richLargeExamStyles());
    document->Description() = maker.block(60, true);
    for (int s = 0; s < 12; ++s)
        document->Sections().Add(u"Section "_s + QString::number(s + 1));

    // Kinds cycle with n % 10, so each block of ten questions holds every kind once.
    static constexpr std::array<quint8, 10> kinds = {0, 1, 0x81, 2, 3, 9, 4, 5, 7, 8};
    constexpr int examCount = 15;
    for (int e = 0; e < examCount; ++e) {
        TExam *exam = document->Exams().Add(GetExamClass(0).Create(0));
        // Integer division splits the questions exactly once over the exams: 22,500 gives 1,500
        // each, while 7 questions leave some exams empty (exam 0 gets none, exam 2 gets question
        // 0).
        const int first = e * questionCount / examCount;
        const int last = (e + 1) * questionCount / examCount;
        for (int n = first; n < last; ++n)
            exam->AddQuestion(makeRichQuestion(maker, n, kinds[std::size_t(n) % kinds.size()]));
    }
    return document;
}

void writeRichLargeExamFile(const QString &path, int questionCount)
{
    // KeepAsRead keeps the created and modified dates set in makeRichLargeExam.
    makeRichLargeExam(questionCount)->SaveToFile(path, ExamDocument::DateStamp::KeepAsRead);
}
