#include "ImportedQuestions.h"

#include <BuiltInStyles.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int EmptyChoiceCount = 4;

// What is left of a preview's room. A preview shows the start of a long item, so that a part
// of a million paragraphs or one of a million characters is neither read whole nor laid out.
class PreviewRoom
{
public:
    bool isFull() const { return m_items <= 0 || m_characters <= 0; }
    qsizetype items() const { return m_items; }

    // Appends item within the room, shortening its text to what still fits; when the room is
    // full, only notes that the preview is cut.
    void append(RVDocument &document, RVItem item)
    {
        if (isFull()) {
            m_isCut = true;
            return;
        }
        if (item.kind == RVItemKind::Text && item.text.size() > m_characters) {
            item.text.truncate(m_characters);
            m_isCut = true;
        }
        m_characters -= item.kind == RVItemKind::Text ? item.text.size() : 1;
        --m_items;
        document.items.append(std::move(item));
    }
    bool isCut() const { return m_isCut; }

private:
    qsizetype m_items = ImportPreviewItemLimit;
    qsizetype m_characters = ImportPreviewCharacterLimit;
    bool m_isCut = false;
};

RVDocument readPart(const QByteArray &bytes, const TRVStyle &styles, qsizetype maxItems)
{
    if (bytes.isEmpty())
        return {};
    RVReadOptions options;
    options.maxItems = maxItems;
    return readRVFDocumentPartially(bytes, styleCountsOf(styles), options).document;
}

RVItem text(int styleNo, const QString &text, bool continuesParagraph)
{
    return RVItem::makeText(styleNo, RVBuiltIn::NormalText, text, true,
                            continuesParagraph ? RVItemOption::ContinuesParagraph : 0);
}

void appendEmptyLine(RVDocument &document, PreviewRoom &room)
{
    room.append(document, text(RVBuiltIn::MainText, QString(), false));
}

// Appends a part's items; with continuesParagraph its first paragraph goes on the paragraph
// before it.
void appendPart(RVDocument &document, PreviewRoom &room, const QByteArray &bytes, const TRVStyle &styles,
                bool continuesParagraph)
{
    // One item more than the room tells that the part goes on.
    RVDocument part = readPart(bytes, styles, room.items() + 1);
    for (qsizetype i = 0; i < part.items.size() && !room.isCut(); ++i) {
        RVItem &item = part.items[i];
        if (i == 0 && continuesParagraph)
            item.options = (item.options & ~RVItemOption::LineBreakBefore) | RVItemOption::ContinuesParagraph;
        room.append(document, std::move(item));
    }
}

// A preview cut short ends in a paragraph that says so.
RVDocument finishPreview(RVDocument document, const PreviewRoom &room)
{
    if (room.isCut())
        document.items.append(text(RVBuiltIn::MainText, u"\u2026"_s, false));
    return document;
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
    // The answer keeps the letters in the order they were written; a question holds them in
    // ascending order, the order a candidate's choices are compared with.
    QByteArray letters = item.Answer.toLatin1();
    std::sort(letters.begin(), letters.end());
    question->SetAnswerData(WriteChoiceAnswerLetters(ChoiceAnswerLetters{letters}));
    return question;
}

RVDocument BuildImportPreview(const TRVFImportQuestion &item, const TRVStyle &styles)
{
    RVDocument document;
    PreviewRoom room;
    appendPart(document, room, item.QuestionText, styles, false);
    appendEmptyLine(document, room);
    for (qsizetype i = 0; i < item.Choices.size() && !room.isCut(); ++i) {
        room.append(document, text(RVBuiltIn::MainTextBold, QString(QChar(char16_t(u'A' + i))) + u". "_s, false));
        appendPart(document, room, item.Choices[i], styles, true);
    }
    if (!item.Answer.isEmpty() && !room.isCut()) {
        QStringList letters;
        for (const QChar letter : item.Answer)
            letters.append(QString(letter));
        appendEmptyLine(document, room);
        room.append(document, text(RVBuiltIn::MainTextBold, u"Answer: "_s, false));
        room.append(document, text(RVBuiltIn::MainText, letters.join(u", "_s), true));
    }
    if (!item.Explanation.isEmpty() && !room.isCut()) {
        appendEmptyLine(document, room);
        appendPart(document, room, item.Explanation, styles, false);
    }
    return finishPreview(std::move(document), room);
}

RVDocument BuildDescriptionPreview(const QByteArray &description, const TRVStyle &styles)
{
    RVDocument document;
    PreviewRoom room;
    appendPart(document, room, description, styles, false);
    return finishPreview(std::move(document), room);
}

ImportStyleMap::ImportStyleMap(const TRVStyle &from, TRVStyle &into) : m_counts(styleCountsOf(from))
{
    const RVStyleEntries<TFontInfo> &added = from.TextStyles();
    for (std::size_t index = kBuiltInTextStyleCount; index < added.size(); ++index) {
        const int mapped = findOrAppendTextStyle(into, added[index]);
        m_textStyles.push_back(mapped);
        m_isIdentity = m_isIdentity && mapped == int(index);
    }
}

QByteArray ImportStyleMap::map(const QByteArray &part) const
{
    if (m_isIdentity || part.isEmpty())
        return part;
    RVDocument document = readRVFDocument(part, m_counts);
    for (RVItem &item : document.items) {
        if (item.kind == RVItemKind::Text && item.styleNo >= kBuiltInTextStyleCount)
            item.styleNo = m_textStyles[std::size_t(item.styleNo - kBuiltInTextStyleCount)];
    }
    return writeRVFDocument(document);
}

TRVFImportQuestion ImportStyleMap::map(const TRVFImportQuestion &item) const
{
    if (m_isIdentity)
        return item;
    TRVFImportQuestion mapped = item;
    mapped.QuestionText = map(item.QuestionText);
    for (QByteArray &choice : mapped.Choices)
        choice = map(choice);
    mapped.Explanation = map(item.Explanation);
    return mapped;
}
