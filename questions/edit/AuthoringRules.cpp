/*
 * Checks and reshapes values typed into question authoring fields: integers within a range,
 * section choices, one-line text and per-question record limits. The section helpers map between
 * inspector choice indexes, where 0 is "(none)", and section ids. They read the host's sections
 * one at a time through IAuthoringHost.
 */
#include "AuthoringRules.h"

#include "AuthoringHost.h"
#include "QuestionLimit.h"

#include <OXAQuestions.h>
#include <OXAUtils.h>
#include <StoredText.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first character of text that a single-byte field refuses; empty when it takes all of it.
// The character a one-line field refuses, judged on the text as the field takes it: composed.
QString refusedCharacter(const QString &text)
{
    // FieldLines::Many lets line breaks pass here, because OneLineRefusal reports them separately
    // after the character check.
    if (TextForSingleByteField(text, FieldLines::Many))
        return {};
    return FirstUnstorableCharacter(text.normalized(QString::NormalizationForm_C));
}

} // namespace

namespace AuthoringRules {

void CheckQuestionLimit(const TQuestion &question, qint64 count, qint64 maximum, const QString &records,
                        const QString &shownMaximum)
{
    // A count equal to the maximum passes. With count 501 and maximum 500 for the third question
    // (Index 2), the message reads "Question 3 has 501 …", with records filling both %3 places.
    if (count <= maximum)
        return;
    throw QuestionLimitError(u"Question %1 has %2 %3. The maximum number of %3 is %4."_s.arg(question.Index() + 1)
                                 .arg(count)
                                 .arg(records, shownMaximum));
}

qint32 TypedInteger(const QString &text)
{
    bool isNumber = false;
    // " 7 " gives 7; "", "7a" or a number too large for qint32 gives -1.
    const qint32 value = text.trimmed().toInt(&isNumber);
    return isNumber ? value : -1;
}

QString IntegerRangeWarning(qint32 minimum, qint32 maximum)
{
    return u"Please enter an integer value from %1 to %2."_s.arg(minimum).arg(maximum);
}

InputVerdict CheckIntegerInRange(const QString &typed, qint32 minimum, qint32 maximum)
{
    InputVerdict verdict;
    verdict.value = TypedInteger(typed);
    // For complexity (1..10) the -1 of unreadable text falls below the minimum, so it is refused
    // like "0" or "11".
    verdict.isAccepted = verdict.value >= minimum && verdict.value <= maximum;
    if (!verdict.isAccepted)
        verdict.warning = IntegerRangeWarning(minimum, maximum);
    return verdict;
}

InputVerdict CheckComplexity(const QString &typed)
{
    return CheckIntegerInRange(typed, 1, 10);
}

QString ExhibitsText(qint32 exhibitCount)
{
    return exhibitCount != 0 ? u"(collection)"_s : u"(empty)"_s;
}

ChoiceList SectionChoices(std::function<int()> count, std::function<QString(int index)> name)
{
    ChoiceList choices;
    // Only "(none)" is held as a string; the sections' names come from the count and name
    // functions when the list asks for them.
    choices.Strings = QStringList{u"(none)"_s};
    choices.restCount = std::move(count);
    choices.restText = std::move(name);
    return choices;
}

int SectionChoiceIndex(const IAuthoringHost &host, qint32 sectionId)
{
    if (sectionId == -1)
        return 0;
    const int count = host.SectionCount();
    // A linear scan; an id found at host position 2 gives choice 3, and an id not found gives 0,
    // "(none)".
    for (int i = 0; i < count; ++i) {
        if (host.SectionAt(i).id == sectionId)
            return i + 1;
    }
    return 0;
}

qint32 SectionIdOfChoice(const IAuthoringHost &host, int index)
{
    // Choice 3 gives SectionAt(2).id.
    if (index <= 0 || index > host.SectionCount())
        return -1;
    return host.SectionAt(index - 1).id;
}

QString OneLineText(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        // A CR LF pair becomes one space, as does a lone CR, so "a\r\nb" becomes "a b".
        if (character == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            line += u' ';
        } else if (character == u'\n' || character == u'\t' || character == QChar::LineSeparator
                   || character == QChar::ParagraphSeparator) {
            line += u' ';
        } else {
            line += character;
        }
    }
    return line;
}

QString OneLineAnswer(const QString &text)
{
    return TrimBlanksAndControls(OneLineText(text));
}

QString OneLineRefusal(const QString &text)
{
    const QString character = refusedCharacter(text);
    if (!character.isEmpty())
        return u"A one-line field cannot hold the character %1"_s.arg(CharacterWithCode(character));
    // OneLineText changes only breaks and tabs, so any difference from the original means the text
    // held one.
    if (OneLineText(text) != text)
        return u"A one-line field cannot hold a line break or tab"_s;
    return {};
}

} // namespace AuthoringRules
