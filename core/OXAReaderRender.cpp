/*
 * Builds the Manager's single-item print. ManagerSectionName answers the render host's section
 * lookups, and PrintItemResultText joins the candidate's response to a verdict. RenderPrintItem
 * sets the question's number, fills the render arguments and renders with the fixed single-item
 * flags. The reader overload first loads the question from the exam file, and its owning pointer
 * frees the question after the render or on a throw.
 */
#include "OXAReaderRender.h"

#include "OXAQuestions.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

QString ManagerSectionName(const QList<ReaderSection> &sections, qint32 id)
{
    // The empty-list test comes before the -1 test, so with no sections even id -1 gives an empty
    // name, not "(none)".
    if (sections.isEmpty())
        return QString();
    if (id == -1)
        return u"(none)"_s;
    for (const ReaderSection &section : sections) {
        if (section.Id == id)
            return section.Name;
    }
    return QString();
}

ManagerRenderHost::ManagerRenderHost(const TRVStyle &styles, QList<ReaderSection> sections,
                                     ITreePicturePainter *painter)
    : m_styles(&styles), m_sections(std::move(sections)), m_painter(painter)
{
}

QString ManagerRenderHost::GetSectionName(qint32 sectionId) const
{
    return ManagerSectionName(m_sections, sectionId);
}

QString PrintItemResultText(const TQuestion &question, const QString &responseText, bool isCorrect)
{
    const QString verdict = isCorrect ? u"(Correct)"_s : u"(Incorrect)"_s;
    const bool showsText = dynamic_cast<const TMultipleChoiceQuestion *>(&question)
                           || dynamic_cast<const TFillInTheBlankQuestion *>(&question);
    return showsText ? responseText + u" "_s + verdict : verdict;
}

void RenderPrintItem(RenderView &View, TQuestion &question, const PrintItemArgs &args)
{
    question.SetIndex(args.DisplayPosition);
    QuestionRenderArgs renderArgs;
    renderArgs.ResponseText = PrintItemResultText(question, args.ResponseText, args.IsCorrect);
    renderArgs.ShowResponse = true;
    renderArgs.OmitEmptySection = true;
    renderArgs.SeparateFromNext = false;
    // A multiple-choice question shows the correct letters as its answer; every other kind gets
    // the stored response stream instead.
    if (dynamic_cast<const TMultipleChoiceQuestion *>(&question))
        renderArgs.AnswerText = args.CorrectLetters;
    else
        renderArgs.Response = args.Response;
    Render(View, question, PrintItemFlags, renderArgs);
}

void RenderPrintItem(RenderView &View, TOXAReader &reader, int exam, int block, int question,
                     const PrintItemArgs &args)
{
    const std::unique_ptr<TQuestion> loaded =
        block < 0 ? reader.LoadQuestion(exam, question) : reader.LoadBlockQuestion(exam, block, question);
    RenderPrintItem(View, *loaded, args);
}
