#include "ImportedQuestions.h"

#include <BuiltInStyles.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int EmptyChoiceCount = 4;

RVDocument readPart(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    return readRVFDocumentPartially(bytes, styleCountsOf(makeBuiltInStyleTable())).document;
}

RVItem text(int styleNo, const QString &text, bool continuesParagraph)
{
    return RVItem::makeText(styleNo, RVBuiltIn::NormalText, text, true,
                            continuesParagraph ? RVItemOption::ContinuesParagraph : 0);
}

void appendEmptyLine(RVDocument &document)
{
    document.items.append(text(RVBuiltIn::MainText, QString(), false));
}

// Appends a part's items; with continuesParagraph its first paragraph goes on the paragraph
// before it.
void appendPart(RVDocument &document, const QByteArray &bytes, bool continuesParagraph)
{
    const RVDocument part = readPart(bytes);
    for (qsizetype i = 0; i < part.items.size(); ++i) {
        RVItem item = part.items[i];
        if (i == 0 && continuesParagraph)
            item.options = (item.options & ~RVItemOption::LineBreakBefore) | RVItemOption::ContinuesParagraph;
        document.items.append(item);
    }
}

} // namespace

std::unique_ptr<TMultipleChoiceQuestion> MakeImportedQuestion(const TRVFImportQuestion &item)
{
    const bool isMultipleSelect = item.Answer.size() >= 2;
    auto question = std::make_unique<TMultipleChoiceQuestion>(quint8(isMultipleSelect ? 1 : 0));
    ChoiceQuestionData data;
    data.QuestionText = item.QuestionText;
    data.ChoiceTexts = item.Choices;
    if (data.ChoiceTexts.isEmpty())
        data.ChoiceTexts = QList<RichTextBlock>(EmptyChoiceCount);
    data.Explanation = item.Explanation;
    question->SetNumberOfChoices(qint32(data.ChoiceTexts.size()));
    question->SetAllowShuffleChoices(false);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData(WriteChoiceAnswerLetters(ChoiceAnswerLetters{item.Answer.toLatin1()}));
    return question;
}

RVDocument BuildImportPreview(const TRVFImportQuestion &item)
{
    RVDocument document;
    appendPart(document, item.QuestionText, false);
    appendEmptyLine(document);
    for (qsizetype i = 0; i < item.Choices.size(); ++i) {
        document.items.append(text(RVBuiltIn::MainTextBold, QString(QChar(char16_t(u'A' + i))) + u". "_s, false));
        appendPart(document, item.Choices[i], true);
    }
    if (!item.Answer.isEmpty()) {
        QStringList letters;
        for (const QChar letter : item.Answer)
            letters.append(QString(letter));
        appendEmptyLine(document);
        document.items.append(text(RVBuiltIn::MainTextBold, u"Answer: "_s, false));
        document.items.append(text(RVBuiltIn::MainText, letters.join(u", "_s), true));
    }
    if (!item.Explanation.isEmpty()) {
        appendEmptyLine(document);
        appendPart(document, item.Explanation, false);
    }
    return document;
}

RVDocument BuildDescriptionPreview(const QByteArray &description)
{
    return readPart(description);
}
