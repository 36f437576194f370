#include "ImportParser.h"

#include <BuiltInStyles.h>
#include <RVFCodec.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MaxChoices = 26;

bool isLow(QChar c)
{
    return c.unicode() <= 0x20;
}

QStringView trimLow(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLow(text[start]))
        ++start;
    while (end > start && isLow(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The line tests read only the start of a line, in upper case and without blanks (the space
// character only); they walk the line instead of copying it, since a line may be megabytes long.

// The first characters of text that are not blanks, upper case; at most limit of them.
QString upperWithoutBlanks(QStringView text, qsizetype limit)
{
    QString head;
    for (qsizetype i = 0; i < text.size() && head.size() < limit; ++i) {
        if (text[i] != u' ')
            head += text[i].toUpper();
    }
    return head;
}

// True when text, in upper case and without blanks, begins with word.
bool startsWithIgnoringBlanks(QStringView text, QLatin1StringView word)
{
    return upperWithoutBlanks(text, word.size()) == word;
}

// True when text, in upper case, begins with word.
bool startsWithUpper(QStringView text, QLatin1StringView word)
{
    return text.startsWith(word, Qt::CaseInsensitive);
}

// A decimal number of ASCII digits only.
std::optional<int> decimalNumber(QStringView text)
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
qsizetype choiceDelimiter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'.' || text[i] == u')')
            return i;
    }
    return -1;
}

} // namespace

// A part (question text, choice, explanation, description) collected line by line and written
// as it grows. Paragraphs of blanks only before the first other item are dropped; those after
// it wait, and are written only when something follows them, so that a part ends on its last
// line with content.
class ImportPart
{
public:
    void addBlankLine()
    {
        if (!m_writer.isEmpty())
            ++m_waitingBlankLines;
    }
    void addItem(const RVItem &item)
    {
        for (; m_waitingBlankLines > 0; --m_waitingBlankLines)
            m_writer.append(blankLine());
        m_writer.append(item);
    }
    // The part in the native format (empty bytes when nothing is in it); the part starts anew.
    QByteArray finish()
    {
        m_waitingBlankLines = 0;
        return m_writer.take();
    }

    static RVItem blankLine() { return RVItem::makeText(RVBuiltIn::MainText, RVBuiltIn::NormalText, QString(), true); }

private:
    RVFWriter m_writer;
    qint64 m_waitingBlankLines = 0;
};

ImportParser::ImportParser(const ImportSettings &settings) : m_settings(settings), m_styles(makeBuiltInStyleTable())
{
}

bool ImportParser::IsQuestionStart(QStringView line, TImportDelimiterKind kind, int expectedNumber,
                                   int &lastNumber)
{
    const QStringView text = trimLow(line);
    std::optional<int> number;
    if (kind == TImportDelimiterKind::PrefixedNumberAtSeparateLine) {
        const QString whole = upperWithoutBlanks(text, 5);
        if (whole.startsWith(u'Q') && whole.size() <= 4)
            number = decimalNumber(QStringView(whole).mid(1));
    } else {
        const qsizetype lastDot = kind == TImportDelimiterKind::Number ? 3 : 4;
        const qsizetype dot = text.left(lastDot + 1).indexOf(u'.');
        if (dot >= 1) {
            const QString head = upperWithoutBlanks(text.left(dot), dot);
            if (kind == TImportDelimiterKind::Number)
                number = decimalNumber(head);
            else if (head.startsWith(u'Q'))
                number = decimalNumber(QStringView(head).mid(1));
        }
    }
    if (!number)
        return false;
    const bool passes = lastNumber < 0 || *number == expectedNumber;
    lastNumber = *number;
    return passes;
}

bool ImportParser::IsChoiceStart(QStringView line, int choiceIndex)
{
    const QStringView text = trimLow(line);
    const qsizetype delimiter = choiceDelimiter(text.left(4));
    if (delimiter < 1 || delimiter > 3 || choiceIndex < 0 || choiceIndex > 0xFFFF - u'A')
        return false;
    return upperWithoutBlanks(text.left(delimiter), delimiter) == QString(QChar(char16_t(u'A' + choiceIndex)));
}

bool ImportParser::IsAnswerLine(QStringView line)
{
    const QStringView text = trimLow(line);
    return (startsWithUpper(text, "ANSWER"_L1) && startsWithIgnoringBlanks(text, "ANSWER:"_L1))
        || (startsWithUpper(text, "ANS"_L1) && startsWithIgnoringBlanks(text, "ANS:"_L1));
}

QString ImportParser::ParseAnswerLetters(QStringView line, int choiceCount)
{
    // The words "AND" are taken out before the blanks, so "A AND C" names A and C; no word
    // reaches over the first ":", so the scan may start after it.
    const QStringView text = trimLow(line);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return {};
    const int count = std::clamp(choiceCount, 0, MaxChoices);
    QString letters;
    for (qsizetype i = colon + 1; i < text.size(); ++i) {
        if (text.mid(i, 3).compare("AND"_L1, Qt::CaseInsensitive) == 0) {
            i += 2;
            continue;
        }
        const QChar c = text[i].toUpper();
        if (c >= u'A' && c.unicode() < u'A' + count && !letters.contains(c))
            letters += c;
    }
    return letters;
}

void ImportParser::clear()
{
    m_questions.clear();
    m_styles = makeBuiltInStyleTable();
    m_hasDescription = false;
    m_description.clear();
    m_overflow.reset();
}

void ImportParser::ParseImportSource(const ImportProgress &progress)
{
    const ImportLines lines = loadImportSource(m_settings.FileName, m_settings.SourceKind);
    parseLines(lines, progress);
}

void ImportParser::visit(qsizetype index) const
{
    if (m_progress->SetPosition)
        m_progress->SetPosition(int(std::min<qsizetype>(index, std::numeric_limits<int>::max())));
}

void ImportParser::label(const QString &text) const
{
    if (m_progress->SetLabel)
        m_progress->SetLabel(text);
}

// The line at index, trimmed and without its pictures. Lines are asked for in order: the same
// line again or the next one.
QStringView ImportParser::plainLine(qsizetype index)
{
    Q_ASSERT(index >= m_lineIndex);
    while (m_lineIndex < index) {
        m_lineStart = m_lineEnd + 1;
        m_lineEnd = m_lines->text().indexOf(u'\n', m_lineStart);
        Q_ASSERT(m_lineEnd >= 0);
        ++m_lineIndex;
        // A line without pictures is read where it stands in the source's text.
        const std::size_t picture = m_lines->firstPictureFrom(m_lineStart);
        if (picture < m_lines->pictures().size() && m_lines->pictures()[picture].position < m_lineEnd) {
            m_pictureLine = m_lines->plainText(m_lineStart, m_lineEnd);
            m_plainLine = trimLow(m_pictureLine);
        } else {
            m_pictureLine.clear();
            m_plainLine = trimLow(QStringView(m_lines->text()).mid(m_lineStart, m_lineEnd - m_lineStart));
        }
    }
    return m_plainLine;
}

bool ImportParser::isQuestionStartAt(qsizetype index, int expectedNumber)
{
    return IsQuestionStart(plainLine(index), m_settings.DelimiterKind, expectedNumber, m_lastNumber);
}

// The tests in the order the parser asks them; the question test runs only when the others
// fail, since it remembers the number it reads.
ImportParser::Stop ImportParser::classify(qsizetype index, int choiceIndex, int expectedNumber)
{
    const QStringView line = plainLine(index);
    if (choiceIndex >= 0 && IsChoiceStart(line, choiceIndex))
        return Stop::Choice;
    if (IsAnswerLine(line))
        return Stop::Answer;
    if (isQuestionStartAt(index, expectedNumber))
        return Stop::Question;
    return Stop::None;
}

void ImportParser::addLine(ImportPart &part, qsizetype index, LineRole role, bool isFirstLine)
{
    if (role == LineRole::Question && isFirstLine
        && m_settings.DelimiterKind == TImportDelimiterKind::PrefixedNumberAtSeparateLine)
        return;
    plainLine(index);
    const QString &text = m_lines->text();
    qsizetype start = m_lineStart;
    qsizetype end = m_lineEnd;
    while (start < end && isLow(text[start]))
        ++start;
    while (end > start && isLow(text[end - 1]))
        --end;
    // A list item keeps its marker unless the delimiter cut off is the marker's own number.
    const ImportListMarker *marker = m_lines->listMarkerAt(m_lineStart);
    const qsizetype markerEnd = marker ? marker->position + marker->textLength : m_lineStart;
    if (isFirstLine && role != LineRole::Other) {
        const QStringView trimmed = QStringView(text).mid(start, end - start);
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
            if (start + delimiter < markerEnd)
                marker = nullptr;
            start += delimiter + 1;
            while (start < end && isLow(text[start]))
                ++start;
        }
    }
    int options = 0;
    if (marker) {
        part.addItem(RVItem::makeListMarker(marker->listNo, 0, marker->startFrom, marker->isReset,
                                            RVBuiltIn::NormalText));
        options = RVItemOption::ContinuesParagraph;
        start = std::max(start, std::min(markerEnd, end));
        while (start < end && isLow(text[start]))
            ++start;
    }
    if (start >= end) {
        if (marker)
            part.addItem(RVItem::makeText(RVBuiltIn::MainText, RVBuiltIn::NormalText, QString(), true, options));
        else
            part.addBlankLine();
        return;
    }

    // The line's runs of one style, split at its pictures.
    const std::vector<ImportStyleChange> &styles = m_lines->styleChanges();
    const std::vector<ImportPicture> &pictures = m_lines->pictures();
    auto style = std::upper_bound(styles.cbegin(), styles.cend(), start,
                                  [](qsizetype at, const ImportStyleChange &change) { return at < change.position; });
    std::size_t picture = m_lines->firstPictureFrom(start);
    int styleNo = style == styles.cbegin() ? 0 : std::prev(style)->styleNo;
    for (qsizetype from = start; from < end;) {
        if (picture < pictures.size() && pictures[picture].position == from) {
            RVItem item = RVItem::makePicture("TJPEGImage", pictures[picture].jpeg, RVBuiltIn::NormalText, options);
            const QSize size = pictures[picture].displaySize;
            if (size.isValid())
                item.properties = {"width=" + QByteArray::number(size.width()), "height=" + QByteArray::number(size.height())};
            part.addItem(item);
            ++picture;
            ++from;
        } else {
            while (style != styles.cend() && style->position <= from)
                styleNo = (style++)->styleNo;
            qsizetype to = end;
            if (style != styles.cend())
                to = std::min(to, style->position);
            if (picture < pictures.size())
                to = std::min(to, pictures[picture].position);
            part.addItem(RVItem::makeText(styleNo, RVBuiltIn::NormalText, text.mid(from, to - from), true, options));
            from = to;
        }
        options = RVItemOption::ContinuesParagraph;
    }
}

void ImportParser::parseLines(const ImportLines &lines, const ImportProgress &progress)
{
    clear();
    m_styles = lines.styles();
    m_lines = &lines;
    m_progress = &progress;
    m_lastNumber = -1;
    m_lineIndex = -1;
    m_lineEnd = -1;
    const qsizetype count = lines.lineCount();
    if (progress.SetMaximum)
        progress.SetMaximum(int(std::clamp<qsizetype>(count - 1, 0, std::numeric_limits<int>::max())));

    qsizetype index = 0;
    int firstNumber = 0;
    if (count > 0 && !isQuestionStartAt(0, 0)) {
        label(u"Importing: Description"_s);
        m_hasDescription = m_settings.ImportDescription;
        ImportPart part;
        while (index < count && !isQuestionStartAt(index, 0)) {
            visit(index);
            if (m_settings.ImportDescription)
                addLine(part, index, LineRole::Other, index == 0);
            ++index;
        }
        firstNumber = m_lastNumber;
        if (m_settings.ImportDescription)
            m_description = part.finish();
    }
    if (index < count)
        firstNumber = m_lastNumber;
    int questionCount = 0;
    while (index < count)
        index = parseQuestion(index, firstNumber, ++questionCount);
    m_lines = nullptr;
    m_progress = nullptr;
}

namespace {

// The highest question number each delimiter can hold.
constexpr int HighestQuestionNumber = 999;

// True when the line would start question expectedNumber but for the number's length.
bool isQuestionStartPastDelimiter(QStringView line, TImportDelimiterKind kind, int expectedNumber)
{
    if (expectedNumber <= HighestQuestionNumber)
        return false;
    const QString number = QString::number(expectedNumber);
    const QString wanted = kind == TImportDelimiterKind::Number ? number : u'Q' + number;
    if (kind == TImportDelimiterKind::PrefixedNumberAtSeparateLine)
        return upperWithoutBlanks(line, wanted.size() + 1) == wanted;
    // Blanks may stand between the digits, as the line tests allow.
    const qsizetype dot = line.left(2 * wanted.size() + 1).indexOf(u'.');
    return dot >= 1 && upperWithoutBlanks(line.left(dot), dot) == wanted;
}

} // namespace

// A line of text in a part; notes the first line that reads as a question number too long for
// the delimiter.
void ImportParser::addText(ImportPart &part, qsizetype index, int expectedNumber)
{
    if (!m_overflow && isQuestionStartPastDelimiter(plainLine(index), m_settings.DelimiterKind, expectedNumber))
        m_overflow = ImportOverflow{index + 1, plainLine(index).left(200).toString(), int(m_questions.size())};
    addLine(part, index, LineRole::Other, false);
}

// Parses the question whose first line is at index; answers the index of the next question's
// first line, or the line count.
qsizetype ImportParser::parseQuestion(qsizetype index, int &firstNumber, int questionCount)
{
    const qsizetype count = m_lines->lineCount();
    const int expected = firstNumber + questionCount;
    label(u"Importing: Question %1"_s.arg(questionCount));
    m_questions.emplace_back();

    ImportPart part;
    visit(index);
    addLine(part, index, LineRole::Question, true);
    ++index;
    Stop stop = Stop::None;
    while (index < count && (stop = classify(index, 0, expected)) == Stop::None) {
        visit(index);
        addText(part, index, expected);
        ++index;
    }
    m_questions.back().QuestionText = part.finish();
    if (index >= count || stop == Stop::Question)
        return index;

    for (int choice = 0; stop == Stop::Choice; ++choice) {
        visit(index);
        addLine(part, index, LineRole::Choice, true);
        ++index;
        stop = Stop::None;
        while (index < count && (stop = classify(index, choice + 1, expected)) == Stop::None) {
            visit(index);
            addText(part, index, expected);
            ++index;
        }
        const QByteArray bytes = part.finish();
        if (choice < MaxChoices)
            m_questions.back().Choices.append(bytes);
        if (index >= count)
            return index;
    }
    if (stop != Stop::Answer)
        return index;

    TRVFImportQuestion &question = m_questions.back();
    visit(index);
    question.Answer = ParseAnswerLetters(plainLine(index), int(question.Choices.size()));
    ++index;
    while (index < count && !isQuestionStartAt(index, expected)) {
        visit(index);
        addText(part, index, expected);
        ++index;
    }
    question.Explanation = part.finish();
    return index;
}
