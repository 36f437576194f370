#include "ImportParser.h"

#include <BuiltInStyles.h>
#include <RVFCodec.h>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MaxChoices = 26;

bool isLow(QChar c)
{
    return c.unicode() <= 0x20;
}

QString trimLow(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLow(text[start]))
        ++start;
    while (end > start && isLow(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

// A decimal number of ASCII digits only.
std::optional<int> decimalNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// 0-based index of the first "." or ")", -1 when neither occurs.
qsizetype choiceDelimiter(const QString &text)
{
    const qsizetype dot = text.indexOf(u'.');
    const qsizetype parenthesis = text.indexOf(u')');
    if (dot < 0)
        return parenthesis;
    if (parenthesis < 0)
        return dot;
    return std::min(dot, parenthesis);
}

bool isBlankParagraphStart(const RVItem &item)
{
    return item.kind == RVItemKind::Text && item.startsParagraph()
        && std::all_of(item.text.cbegin(), item.text.cend(), [](QChar c) { return c == u' '; });
}

} // namespace

QByteArray finishImportPart(RVDocument &part)
{
    QList<RVItem> &items = part.items;
    while (!items.isEmpty() && isBlankParagraphStart(items.back()))
        items.removeLast();
    while (!items.isEmpty() && isBlankParagraphStart(items.front())) {
        items.removeFirst();
        // What continued the removed paragraph now starts it.
        if (!items.isEmpty())
            items.front().options &= ~(RVItemOption::ContinuesParagraph | RVItemOption::LineBreakBefore);
    }
    const QByteArray bytes = writeRVFDocument(part);
    part = RVDocument{};
    return bytes;
}

ImportParser::ImportParser(const ImportSettings &settings) : m_settings(settings)
{
}

bool ImportParser::IsQuestionStart(const QString &line, TImportDelimiterKind kind, int expectedNumber,
                                   int &lastNumber)
{
    const QString text = trimLow(line);
    std::optional<int> number;
    if (kind == TImportDelimiterKind::PrefixedNumberAtSeparateLine) {
        const QString whole = withoutBlanks(text).toUpper();
        if (whole.startsWith(u'Q') && whole.size() <= 4)
            number = decimalNumber(whole.mid(1));
    } else {
        const qsizetype dot = text.indexOf(u'.');
        const qsizetype lastDot = kind == TImportDelimiterKind::Number ? 3 : 4;
        if (dot >= 1 && dot <= lastDot) {
            const QString head = withoutBlanks(text.left(dot)).toUpper();
            if (kind == TImportDelimiterKind::Number)
                number = decimalNumber(head);
            else if (head.startsWith(u'Q'))
                number = decimalNumber(head.mid(1));
        }
    }
    if (!number)
        return false;
    const bool passes = lastNumber < 0 || *number == expectedNumber;
    lastNumber = *number;
    return passes;
}

bool ImportParser::IsChoiceStart(const QString &line, int choiceIndex)
{
    const QString text = trimLow(line);
    const qsizetype delimiter = choiceDelimiter(text);
    if (delimiter < 1 || delimiter > 3 || choiceIndex < 0 || choiceIndex > 0xFFFF - u'A')
        return false;
    return withoutBlanks(text.left(delimiter)).toUpper() == QString(QChar(char16_t(u'A' + choiceIndex)));
}

bool ImportParser::IsAnswerLine(const QString &line)
{
    const QString upper = trimLow(line).toUpper();
    const QString compact = withoutBlanks(upper);
    return (upper.startsWith(u"ANSWER"_s) && compact.startsWith(u"ANSWER:"_s))
        || (upper.startsWith(u"ANS"_s) && compact.startsWith(u"ANS:"_s));
}

QString ImportParser::ParseAnswerLetters(const QString &line, int choiceCount)
{
    const QString text = withoutBlanks(trimLow(line).toUpper().remove(u"AND"_s));
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return {};
    const int count = std::clamp(choiceCount, 0, MaxChoices);
    QString letters;
    for (qsizetype i = colon + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'A' && c.unicode() < u'A' + count && !letters.contains(c))
            letters += c;
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}

void ImportParser::clear()
{
    m_questions.clear();
    m_hasDescription = false;
    m_description.clear();
}

void ImportParser::ParseImportSource(const ImportProgress &progress)
{
    const QList<ImportLine> lines = loadImportSource(m_settings.FileName, m_settings.SourceKind);
    parseLines(lines, progress);
}

void ImportParser::visit(int index) const
{
    if (m_progress->SetPosition)
        m_progress->SetPosition(index);
}

void ImportParser::label(const QString &text) const
{
    if (m_progress->SetLabel)
        m_progress->SetLabel(text);
}

bool ImportParser::isQuestionStartAt(int index, int expectedNumber)
{
    return IsQuestionStart(m_plain[index], m_settings.DelimiterKind, expectedNumber, m_lastNumber);
}

// The tests in the order the parser asks them; the question test runs only when the others
// fail, since it remembers the number it reads.
ImportParser::Stop ImportParser::classify(int index, int choiceIndex, int expectedNumber)
{
    if (choiceIndex >= 0 && IsChoiceStart(m_plain[index], choiceIndex))
        return Stop::Choice;
    if (IsAnswerLine(m_plain[index]))
        return Stop::Answer;
    if (isQuestionStartAt(index, expectedNumber))
        return Stop::Question;
    return Stop::None;
}

void ImportParser::addLine(RVDocument &part, int index, LineRole role, bool isFirstLine) const
{
    if (role == LineRole::Question && isFirstLine
        && m_settings.DelimiterKind == TImportDelimiterKind::PrefixedNumberAtSeparateLine)
        return;
    const ImportLine &line = (*m_lines)[index];
    const QString text = line.displayText();
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLow(text[start]))
        ++start;
    while (end > start && isLow(text[end - 1]))
        --end;
    if (isFirstLine && role != LineRole::Other) {
        const QString trimmed = text.mid(start, end - start);
        qsizetype delimiter = -1;
        if (role == LineRole::Question) {
            delimiter = trimmed.indexOf(u'.');
            delimiter = delimiter >= 1 && delimiter <= 5 ? delimiter : -1;
        } else {
            delimiter = choiceDelimiter(trimmed);
            const qsizetype first = m_settings.SourceKind == ImportSourceKind::Rtf ? 0 : 1;
            delimiter = delimiter >= first && delimiter <= 3 ? delimiter : -1;
        }
        if (delimiter >= 0) {
            start += delimiter + 1;
            while (start < end && isLow(text[start]))
                ++start;
        }
    }

    // The segments' share of [start, end), a picture counting as one character.
    bool isParagraphStart = true;
    auto append = [&part, &isParagraphStart](RVItem item) {
        if (!isParagraphStart)
            item.options |= RVItemOption::ContinuesParagraph;
        isParagraphStart = false;
        part.items.append(item);
    };
    qsizetype position = 0;
    for (const ImportSegment &segment : line.segments) {
        const qsizetype length = segment.isPicture ? 1 : segment.text.size();
        const qsizetype from = std::max(start, position);
        const qsizetype to = std::min(end, position + length);
        if (from < to) {
            if (segment.isPicture) {
                RVItem picture = RVItem::makePicture("TJPEGImage", segment.jpeg, RVBuiltIn::NormalText, 0);
                if (segment.displaySize.isValid()) {
                    picture.properties = {"width=" + QByteArray::number(segment.displaySize.width()),
                                          "height=" + QByteArray::number(segment.displaySize.height())};
                }
                append(picture);
            } else {
                append(RVItem::makeText(segment.styleNo, RVBuiltIn::NormalText,
                                        segment.text.mid(from - position, to - from), true));
            }
        }
        position += length;
    }
    if (isParagraphStart)
        append(RVItem::makeText(RVBuiltIn::MainText, RVBuiltIn::NormalText, QString(), true));
}

void ImportParser::parseLines(const QList<ImportLine> &lines, const ImportProgress &progress)
{
    clear();
    m_lines = &lines;
    m_progress = &progress;
    m_lastNumber = -1;
    m_plain.clear();
    m_plain.reserve(lines.size());
    for (const ImportLine &line : lines)
        m_plain.append(trimLow(line.plainText()));
    const int count = int(lines.size());
    if (progress.SetMaximum)
        progress.SetMaximum(std::max(count - 1, 0));

    int index = 0;
    int firstNumber = 0;
    if (count > 0 && !isQuestionStartAt(0, 0)) {
        label(u"Importing: Description"_s);
        m_hasDescription = m_settings.ImportDescription;
        RVDocument part;
        while (index < count && !isQuestionStartAt(index, 0)) {
            visit(index);
            if (m_settings.ImportDescription)
                addLine(part, index, LineRole::Other, index == 0);
            ++index;
        }
        firstNumber = m_lastNumber;
        if (m_settings.ImportDescription)
            m_description = finishImportPart(part);
    }
    if (index < count)
        firstNumber = m_lastNumber;
    int questionCount = 0;
    while (index < count)
        index = parseQuestion(index, firstNumber, ++questionCount);
    m_lines = nullptr;
    m_progress = nullptr;
}

// Parses the question whose first line is at index; answers the index of the next question's
// first line, or the line count.
int ImportParser::parseQuestion(int index, int &firstNumber, int questionCount)
{
    const int count = int(m_lines->size());
    const int expected = firstNumber + questionCount;
    label(u"Importing: Question %1"_s.arg(questionCount));
    m_questions.emplace_back();

    RVDocument part;
    visit(index);
    addLine(part, index, LineRole::Question, true);
    ++index;
    Stop stop = Stop::None;
    while (index < count && (stop = classify(index, 0, expected)) == Stop::None) {
        visit(index);
        addLine(part, index, LineRole::Other, false);
        ++index;
    }
    m_questions.back().QuestionText = finishImportPart(part);
    if (index >= count || stop == Stop::Question)
        return index;

    for (int choice = 0; stop == Stop::Choice; ++choice) {
        visit(index);
        addLine(part, index, LineRole::Choice, true);
        ++index;
        stop = Stop::None;
        while (index < count && (stop = classify(index, choice + 1, expected)) == Stop::None) {
            visit(index);
            addLine(part, index, LineRole::Other, false);
            ++index;
        }
        const QByteArray bytes = finishImportPart(part);
        if (choice < MaxChoices)
            m_questions.back().Choices.append(bytes);
        if (index >= count)
            return index;
    }
    if (stop != Stop::Answer)
        return index;

    TRVFImportQuestion &question = m_questions.back();
    visit(index);
    question.Answer = ParseAnswerLetters(m_plain[index], int(question.Choices.size()));
    ++index;
    while (index < count && !isQuestionStartAt(index, expected)) {
        visit(index);
        addLine(part, index, LineRole::Other, false);
        ++index;
    }
    question.Explanation = finishImportPart(part);
    return index;
}
