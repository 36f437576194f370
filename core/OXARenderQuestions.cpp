// The renderings of the question kinds: multiple choice, fill in the blank, and the three
// picture-drawing classes (picture kinds, tree kinds, drop and connect).
#include "OXARender.h"

#include "ChoiceLabel.h"
#include "OXAExams.h"
#include "OXAPictures.h"
#include "OXAQuestions.h"
#include "QuestionLayouts.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <RVDocumentBridge.h>

#include <QTextTable>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every picture of a picture-drawing question starts its paragraph in this built-in paragraph
// style.
constexpr int kCenteredPicture = RVBuiltIn::InteractiveButton;

// The question set's count when the question belongs to a set, else its exam's count; a null owner
// gives 0, which renderSeparator treats as having no next question.
qint32 ownerQuestionCount(const TQuestion &question)
{
    if (question.OwnerKind() == TQuestion::Owner::QuestionSet)
        return question.QuestionSet() ? question.QuestionSet()->Count() : 0;
    return question.Exam() ? question.Exam()->Count() : 0;
}

// Two empty lines follow the question unless the caller turned separation off, the owner count is
// 0, or the question is the last one. With a count of 3, index 2 gets none and index 0 gets two.
void renderSeparator(RenderView &View, const TQuestion &question, const QuestionRenderArgs &args)
{
    const qint32 count = ownerQuestionCount(question);
    if (args.SeparateFromNext && count > 0 && question.Index() + 1 != count) {
        View.AddEmptyLine();
        View.AddEmptyLine();
    }
}

// "Section: " and the name; answers whether anything was written.
bool renderSection(RenderView &View, const TQuestion &question, const QuestionRenderArgs &args)
{
    // The host supplies the name. An empty name still prints the "Section: " heading unless
    // OmitEmptySection is set.
    const QString name = View.Host().GetSectionName(question.SectionId());
    if (args.OmitEmptySection && name.isEmpty())
        return false;
    View.AddHeading(u"Section: "_s);
    View.AddValue(name);
    return true;
}

// The heading and the response text share one paragraph, followed by a bold empty line. The
// callers rely on that line and so add none of their own when a response follows.
void renderCandidateResponse(RenderView &View, const QuestionRenderArgs &args)
{
    View.AddHeading(u"Candidate Response: "_s);
    View.AddValue(args.ResponseText);
    View.AddEmptyLine(RVBuiltIn::MainTextBold);
}

// Each choice is printed with its label; a question that stores its choices' texts holds a
// block for each, so their count follows the file's size. One that stores none gives only a
// count, which could hold a print for hours: past MostChoicesWithoutText such choices the
// rest are named in one line.
void renderChoices(RenderView &View, const TMultipleChoiceQuestion &question, const QList<QByteArray> &choiceTexts)
{
    // count is the number of stored text blocks when there are any, else NumberOfChoices clamped
    // at 0, so a negative stored count prints no choices. Only the text-less case is capped. With
    // no texts, 100 choices and a cap of 26, choices 0 to 25 are printed and the line names labels
    // 26 to 99.
    const qint32 count = choiceTexts.isEmpty() ? std::max(0, question.NumberOfChoices()) : qint32(choiceTexts.size());
    const qint32 printed = choiceTexts.isEmpty() ? std::min(count, MostChoicesWithoutText) : count;
    // Stopping the view leaves out the remaining choices. The closing line still depends on
    // printed, not on how many tables were drawn.
    for (qint32 c = 0; c < printed && !View.IsStopped(); ++c) {
        // With no stored texts, value(c) yields an empty array, so the second cell stays empty and
        // only the label shows.
        QTextTable *table = RenderBlock(View, choiceTexts.value(c), false, 0);
        // Tagging the table "Choice" lets later code find choice tables through
        // RenderItemNameProperty.
        QTextTableFormat format = table->format();
        format.setProperty(RenderItemNameProperty, u"Choice"_s);
        table->setFormat(format);
        // The label goes into the empty first cell; choice 0, for example, gets ChoiceLabel(0)
        // followed by ".".
        QTextCursor letter = table->cellAt(0, 0).firstCursorPosition();
        letter.insertText(ChoiceLabel(c) + u"."_s, textStyleFormat(View.Styles(), RVBuiltIn::MainText));
    }
    if (printed < count)
        View.AddText(u"Choices %1 to %2 have no text and are not printed."_s.arg(ChoiceLabel(printed),
                                                                                   ChoiceLabel(count - 1)),
                     RVBuiltIn::MainText, true);
}

// The answer data is read by question type and choice count, and its letters are decoded from the
// ANSI code page.
QString storedLetters(const TMultipleChoiceQuestion &question)
{
    return CodePage::decodeAnsi(
        ReadChoiceAnswerLetters(question.AnswerData(), question.QuestionType(), question.NumberOfChoices()).Letters);
}

void renderChoiceQuestion(RenderView &View, const TMultipleChoiceQuestion &question, int Flags,
                          const QuestionRenderArgs &args)
{
    // A question stream that cannot be read renders as empty data: RenderBlock appends nothing for
    // the empty blocks, and the choices fall back to NumberOfChoices.
    const ChoiceQuestionData data =
        ReadChoiceQuestionData(question.QuestionData(), question.NumberOfChoices(), question.HasCaseStudy())
            .value_or(ChoiceQuestionData{});
    // The number passed is Index() + 1, so the first question is headed "QUESTION 1".
    if (Flags & RenderFlag::Question) {
        RenderBlock(View, data.QuestionText, true, question.Index() + 1);
        View.AddEmptyLine(RVBuiltIn::MainTextBold);
    }
    if ((Flags & RenderFlag::QuestionCaseStudy) && question.HasCaseStudy()) {
        View.AddHeading(question.CaseStudyTitle() + u" (Case Study):"_s);
        RenderBlock(View, data.CaseStudyText, true, -1);
        View.AddEmptyLine(RVBuiltIn::MainTextBold);
    }
    if ((Flags & RenderFlag::Exhibits) && question.ExhibitCount() > 0)
        RenderExhibits(View, question.Exhibits(), question.ExhibitCount(), false);
    // The choices come after the case study and the exhibits, yet under the same Question flag as
    // the text.
    if (Flags & RenderFlag::Question) {
        renderChoices(View, question, data.ChoiceTexts);
        View.AddEmptyLine(RVBuiltIn::MainTextBold);
    }
    if (Flags & RenderFlag::Answer) {
        View.AddHeading(u"Answer: "_s);
        // Letters supplied by the caller take precedence over the stored correct letters.
        View.AddValue(args.AnswerText.isEmpty() ? storedLetters(question) : args.AnswerText);
    }
    // Short-circuiting means renderSection runs only under the Section flag. Its empty line is
    // skipped when a response follows, because renderCandidateResponse ends with one.
    if ((Flags & RenderFlag::Section) && renderSection(View, question, args) && !args.ShowResponse)
        View.AddEmptyLine();
    if (args.ShowResponse)
        renderCandidateResponse(View, args);
    // Number 0 heads the block "Explanation/Reference:"; an empty explanation appends nothing at
    // all.
    if (Flags & RenderFlag::Explanation)
        RenderBlock(View, data.Explanation, true, 0);
}

void renderBlankQuestion(RenderView &View, const TFillInTheBlankQuestion &question, int Flags,
                         const QuestionRenderArgs &args)
{
    // As with multiple choice, unreadable question data renders as empty blocks.
    const QuestionTextBlocks blocks = ReadQuestionTextBlocks(question.QuestionData()).value_or(QuestionTextBlocks{});
    if (Flags & RenderFlag::Question) {
        RenderBlock(View, blocks.QuestionText, true, question.Index() + 1);
        View.AddEmptyLine();
    }
    // Fill-in-the-blank exhibits render whenever the flag is set, even with a count of 0, and are
    // always followed by a bold empty line.
    if (Flags & RenderFlag::Exhibits) {
        RenderExhibits(View, question.Exhibits(), question.ExhibitCount(), false);
        View.AddEmptyLine(RVBuiltIn::MainTextBold);
    }
    if (Flags & RenderFlag::Answer) {
        View.AddHeading(u"Answer: "_s);
        // The accepted answers are joined by " -or- ", or the value is empty when none can be
        // read.
        View.AddValue(GetAnswersText(question));
    }
    if ((Flags & RenderFlag::Section) && renderSection(View, question, args) && !args.ShowResponse)
        View.AddEmptyLine();
    if (args.ShowResponse)
        renderCandidateResponse(View, args);
    if (Flags & RenderFlag::Explanation)
        RenderBlock(View, blocks.Explanation, true, 0);
}

// The three pictures of a picture-drawing question; a null image leaves its picture out.
struct QuestionPictures
{
    // Each picture is drawn only when its part is rendered, so parts left out by the flags cost no
    // drawing.
    std::function<ScaledPicture()> Question;
    std::function<ScaledPicture()> Answer;
    std::function<ScaledPicture(const QByteArray &)> Response;
    // Stored with every bitmap of the question: "Pic" for drop and connect, empty for the other
    // kinds.
    QString ItemName;
};

// The image is placed at its own pixel size, with no scaling.
ScaledPicture wholePicture(const QImage &image)
{
    return {image, image.size()};
}

// A null image adds nothing, not even an empty paragraph.
void addPicture(RenderView &View, const ScaledPicture &picture, const QString &itemName)
{
    if (!picture.image.isNull())
        View.AddBitmap(picture.image, picture.size, kCenteredPicture, itemName);
}

void renderPictureQuestion(RenderView &View, const TQuestion &question, const QByteArray &questionText,
                           const QuestionPictures &pictures, int Flags, const QuestionRenderArgs &args)
{
    const QuestionTextBlocks blocks = ReadQuestionTextBlocks(questionText).value_or(QuestionTextBlocks{});
    if (Flags & RenderFlag::Question) {
        RenderBlock(View, blocks.QuestionText, true, question.Index() + 1);
        View.AddEmptyLine();
        addPicture(View, pictures.Question(), pictures.ItemName);
        View.AddEmptyLine();
    }
    if ((Flags & RenderFlag::Exhibits) && question.ExhibitCount() > 0)
        RenderExhibits(View, question.Exhibits(), question.ExhibitCount(), false);
    if (Flags & RenderFlag::Answer) {
        View.AddHeading(u"Answer: "_s);
        addPicture(View, pictures.Answer(), pictures.ItemName);
        View.AddEmptyLine();
    }
    // Unlike the text kinds, the empty line after the section is added even when a response
    // follows.
    if ((Flags & RenderFlag::Section) && renderSection(View, question, args))
        View.AddEmptyLine();
    // ResponseText sits inside the heading before the colon. The picture comes from the stored
    // response when one is given, else the unanswered question picture is shown.
    if (args.ShowResponse) {
        View.AddHeading(u"Candidate Response "_s + args.ResponseText + u":"_s);
        View.AddEmptyLine();
        addPicture(View, args.Response ? pictures.Response(*args.Response) : pictures.Question(), pictures.ItemName);
        View.AddEmptyLine();
    }
    if (Flags & RenderFlag::Explanation)
        RenderBlock(View, blocks.Explanation, true, 0);
}

// The functions hold the question by reference, so they are only valid during the Render call that
// builds them.
QuestionPictures picturesOf(const TImageQuestion &question)
{
    return {[&question] { return wholePicture(CreateQuestionPicture(question)); },
            [&question] { return wholePicture(CreateAnswerPicture(question)); },
            [&question](const QByteArray &response) { return wholePicture(CreateResponsePicture(question, response)); },
            QString()};
}

// A tree of many rows is drawn no larger than the page shows it, never whole.
QuestionPictures picturesOf(const TTreeQuestion &question, ITreePicturePainter *painter)
{
    // Without a tree painter all three functions give null pictures, so the headings still print
    // with no picture under them.
    if (!painter) {
        const auto none = [] { return ScaledPicture(); };
        return {none, none, [](const QByteArray &) { return ScaledPicture(); }, QString()};
    }
    // The painter draws at most LargestPrintedPictureSide pixels on a side and returns the size
    // the picture takes on the page.
    return {[&question, painter] { return CreateQuestionPicture(question, *painter, LargestPrintedPictureSide); },
            [&question, painter] {
                return CreateAnswerPicture(question, question.AnswerData(), *painter, {}, LargestPrintedPictureSide);
            },
            [&question, painter](const QByteArray &response) {
                // A response is drawn by the same answer routine, fed the response bytes instead
                // of the stored answer data.
                return CreateAnswerPicture(question, response, *painter, {}, LargestPrintedPictureSide);
            },
            QString()};
}

QuestionPictures picturesOf(const TDropAndConnectQuestion &question)
{
    return {[&question] { return wholePicture(CreateQuestionPicture(question)); },
            [&question] { return wholePicture(CreateAnswerPicture(question)); },
            [&question](const QByteArray &response) { return wholePicture(CreateResponsePicture(question, response)); },
            u"Pic"_s};
}

} // namespace

// The first matching dynamic kind renders the question. A question of none of the listed kinds
// appends nothing, not even the separator.
void Render(RenderView &View, const TQuestion &question, int Flags, const QuestionRenderArgs &args)
{
    if (const auto *choice = dynamic_cast<const TMultipleChoiceQuestion *>(&question)) {
        renderChoiceQuestion(View, *choice, Flags, args);
    } else if (const auto *blank = dynamic_cast<const TFillInTheBlankQuestion *>(&question)) {
        renderBlankQuestion(View, *blank, Flags, args);
    } else if (const auto *image = dynamic_cast<const TImageQuestion *>(&question)) {
        renderPictureQuestion(View, question, image->QuestionText(), picturesOf(*image), Flags, args);
    } else if (const auto *tree = dynamic_cast<const TTreeQuestion *>(&question)) {
        renderPictureQuestion(View, question, tree->QuestionText(), picturesOf(*tree, View.Host().TreePainter()),
                              Flags, args);
    } else if (const auto *connect = dynamic_cast<const TDropAndConnectQuestion *>(&question)) {
        renderPictureQuestion(View, question, connect->QuestionText(), picturesOf(*connect), Flags, args);
    } else {
        return;
    }
    renderSeparator(View, question, args);
}

QString GetAnswersText(const TFillInTheBlankQuestion &question)
{
    // A list that cannot be read gives nullopt, which becomes an empty string.
    const std::optional<BlankAnswerList> answers =
        ReadBlankAnswerList(question.AnswerData(), question.NumberOfAnswers());
    return answers ? answers->Answers.join(u" -or- "_s) : QString();
}
