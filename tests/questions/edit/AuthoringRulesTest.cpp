/*
 * Table tests for the authoring rules and ChoiceAuthoringState. They cover input verdicts for
 * complexity, choice counts, the last choice letter and answer counts, how answers are stored on
 * one line, and the mapping between section choices and ids. Each verdict case gives typed text
 * and a current value and expects an acceptance flag, a warning and a confirmation question.
 */
#include "AuthoringFakes.h"

#include <AuthoringRules.h>
#include <BlankAuthoringRules.h>
#include <ChoiceAuthoringState.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct VerdictCase
{
    QString typed;
    // The value before the edit, which decides what a confirmation would name as removed.
    qint32 current;
    bool isAccepted;
    // Text shown when the input is refused; empty when there is none.
    QString warning;
    // The question asked before items are removed; empty when nothing goes.
    QString confirmation;
};

// Runs check on every case and traces each failure with its typed text and current value; check
// may ignore the current value.
template<typename Check>
void expectVerdicts(const std::vector<VerdictCase> &cases, Check check)
{
    for (const VerdictCase &testCase : cases) {
        SCOPED_TRACE(testCase.typed.toStdString() + " with " + std::to_string(testCase.current));
        const InputVerdict verdict = check(testCase.typed, testCase.current);
        EXPECT_EQ(verdict.isAccepted, testCase.isAccepted);
        EXPECT_EQ(verdict.warning, testCase.warning);
        EXPECT_EQ(verdict.confirmation, testCase.confirmation);
    }
}

const QString oneToTen = u"Please enter an integer value from 1 to 10."_s;
const QString oneToTwentySix = u"Please enter an integer value from 1 to 26."_s;

} // namespace

TEST(AuthoringRules, ComplexityTakesOneToTenOnly)
{
    // Both ends of 1..10 are accepted and surrounding spaces are trimmed; empty or non-numeric
    // text gets the same warning as an out-of-range number.
    expectVerdicts({{u"0"_s, 0, false, oneToTen, {}},
                    {u"11"_s, 0, false, oneToTen, {}},
                    {u"five"_s, 0, false, oneToTen, {}},
                    {u""_s, 0, false, oneToTen, {}},
                    {u"1"_s, 0, true, {}, {}},
                    {u"10"_s, 0, true, {}, {}},
                    {u" 7 "_s, 0, true, {}, {}}},
                   [](const QString &typed, qint32) { return AuthoringRules::CheckComplexity(typed); });
}

TEST(AuthoringRules, NumberOfChoicesAsksWhichChoicesGo)
{
    // Shrinking from 6 to 5 names the one lost letter, shrinking to 3 names the range D-F, and
    // growing asks nothing.
    expectVerdicts({{u"5"_s, 6, true, {}, u"Do you want to remove the choice F?"_s},
                    {u"3"_s, 6, true, {}, u"Do you want to remove the choices D-F?"_s},
                    {u"6"_s, 3, true, {}, {}},
                    {u"26"_s, 4, true, {}, {}},
                    {u"27"_s, 4, false, oneToTwentySix, {}},
                    {u"0"_s, 4, false, oneToTwentySix, {}},
                    {u"x"_s, 4, false, oneToTwentySix, {}}},
                   &ChoiceAuthoringState::CheckNumberOfChoices);
}

TEST(AuthoringRules, LastChoiceLetterIsOneCharacter)
{
    // A letter stands for a count: D over 6 keeps 4 and removes E-F, and Z over 4 grows to 26.
    // Text that is empty or longer than one character is refused without a warning.
    expectVerdicts({{u"D"_s, 6, true, {}, u"Do you want to remove the choices E-F?"_s},
                    {u"E"_s, 6, true, {}, u"Do you want to remove the choice F?"_s},
                    {u" E "_s, 6, true, {}, u"Do you want to remove the choice F?"_s},
                    {u"AB"_s, 6, false, {}, {}},
                    {u""_s, 6, false, {}, {}},
                    {u"Z"_s, 4, true, {}, {}},
                    {u"F"_s, 6, true, {}, {}}},
                   &ChoiceAuthoringState::CheckLastChoiceLetter);
    // The accepted value is the count the letter stands for, A being 1 and Z 26.
    EXPECT_EQ(ChoiceAuthoringState::CheckLastChoiceLetter(u"Z"_s, 4).value, 26);
    EXPECT_EQ(ChoiceAuthoringState::CheckLastChoiceLetter(u"A"_s, 1).value, 1);
}

TEST(AuthoringRules, NumberOfAnswersAsksOnceWhateverGoes)
{
    const QString remove = u"Do you want to remove the answers?"_s;
    const QString warning = u"Please enter an integer value from 1 to 10."_s;
    // Unlike choices, any reduction asks the same single question without naming which answers go.
    expectVerdicts({{u"1"_s, 3, true, {}, remove},
                    {u"2"_s, 3, true, {}, remove},
                    {u"3"_s, 1, true, {}, {}},
                    {u"11"_s, 1, false, warning, {}},
                    {u"0"_s, 1, false, warning, {}}},
                   &BlankAuthoringRules::CheckNumberOfAnswers);
}

TEST(AuthoringRules, AnswersAreStoredOnOneLine)
{
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {u"  cat "_s, u"cat"_s},
        {u"New\r\nYork"_s, u"New York"_s},
        {u"New\rYork"_s, u"New York"_s},
        {u"New\nYork"_s, u"New York"_s},
        {u"New\tYork"_s, u"New York"_s},
        {u"New\u2028York"_s, u"New York"_s},
        {u"New\u2029York"_s, u"New York"_s},
        {u"a\r\n\r\nb"_s, u"a  b"_s},
        {u"\r\n\tword\u2029"_s, u"word"_s},
        {u""_s, u""_s},
    };
    // Each break or tab becomes one space and the ends are trimmed, with \r\n counting as one
    // break, so "a\r\n\r\nb" keeps two spaces.
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.typed.toStdString());
        EXPECT_EQ(AuthoringRules::OneLineAnswer(testCase.typed), testCase.stored);
    }
    // OneLineText replaces breaks the same way but keeps the surrounding spaces.
    EXPECT_EQ(AuthoringRules::OneLineText(u" a\r\nb "_s), u" a b "_s);
}

// What Replace may write into a one-line answer: the refusal names the first character the code
// page cannot hold once the text is composed (a character beyond the 16-bit range as one), else a
// break or tab.
TEST(AuthoringRules, OneLineFieldsRefuseWhatTheyCannotHold)
{
    const QString character = u"A one-line field cannot hold the character "_s;
    const struct
    {
        QString text;
        QString refusal;
    } cases[] = {
        {u"Café €5"_s, QString()},
        {u"Cafe\u0301"_s, QString()},
        {u"c\u030C"_s, character + u"\"\u010D\" (U+010D)"_s},
        {u""_s, QString()},
        {u"Жизнь日本"_s, character + u"\"Ж\" (U+0416)"_s},
        {u"ok \U0001F600 Ж"_s, character + u"\"\U0001F600\" (U+1F600)"_s},
        {u"a\u2028b"_s, character + u"\"\u2028\" (U+2028)"_s},
        {u"New\nYork"_s, u"A one-line field cannot hold a line break or tab"_s},
        {u"New\r\nYork"_s, u"A one-line field cannot hold a line break or tab"_s},
        {u"New\tYork"_s, u"A one-line field cannot hold a line break or tab"_s},
        {u"Ж\nb"_s, character + u"\"Ж\" (U+0416)"_s},
    };
    // For example, "e" followed by U+0301 composes to a character the code page holds, while "c"
    // followed by U+030C composes to U+010D and is refused; in "Ж\nb" the character is reported
    // before the break.
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.text.toStdString());
        EXPECT_EQ(AuthoringRules::OneLineRefusal(testCase.text), testCase.refusal);
    }
}

TEST(AuthoringRules, SectionChoicesMapToIds)
{
    FakeAuthoringHost host;
    // Section ids differ from their positions, so the mapping cannot pass by returning the index.
    host.sections = {{7, u"Networks"_s}, {3, u"Storage"_s}};
    ChoiceList choices = AuthoringRules::SectionChoices([&host] { return host.SectionCount(); },
                                                        [&host](int index) { return host.SectionAt(index).name; });
    EXPECT_EQ(choices.AllStrings(), (QStringList{u"(none)"_s, u"Networks"_s, u"Storage"_s}));
    // Only "(none)" is held; the names are read when asked for, also after the sections changed.
    EXPECT_EQ(choices.Strings, QStringList{u"(none)"_s});
    host.sections.append({9, u"Servers"_s});
    // The count includes "(none)", so three sections give 4; lookups past either end give an empty
    // string.
    EXPECT_EQ(choices.Count(), 4);
    EXPECT_EQ(choices.Text(3), u"Servers"_s);
    EXPECT_EQ(choices.Text(4), QString());
    EXPECT_EQ(choices.Text(-1), QString());
    // Text matching ignores case.
    EXPECT_EQ(choices.IndexOfText(u"storage"_s), 2);
    EXPECT_EQ(choices.IndexOfText(u"Disks"_s), -1);
    choices.SetSelectedIndex(3);
    EXPECT_EQ(choices.SelectedText(), u"Servers"_s);
    // An out-of-range index leaves the selection where it was.
    choices.SetSelectedIndex(4);
    EXPECT_EQ(choices.SelectedIndex, 3);

    // Choice 0 is "(none)" and stands for id -1, and an unknown id falls back to it; choice n maps
    // to the id of section n-1.
    EXPECT_EQ(AuthoringRules::SectionChoiceIndex(host, -1), 0);
    EXPECT_EQ(AuthoringRules::SectionChoiceIndex(host, 3), 2);
    EXPECT_EQ(AuthoringRules::SectionChoiceIndex(host, 99), 0);
    EXPECT_EQ(AuthoringRules::SectionIdOfChoice(host, 0), -1);
    EXPECT_EQ(AuthoringRules::SectionIdOfChoice(host, 1), 7);
    EXPECT_EQ(AuthoringRules::SectionIdOfChoice(host, 2), 3);
    EXPECT_EQ(AuthoringRules::SectionIdOfChoice(host, 4), -1);
    // No exhibits shows "(empty)", while 2 shows "(collection)".
    EXPECT_EQ(AuthoringRules::ExhibitsText(0), u"(empty)"_s);
    EXPECT_EQ(AuthoringRules::ExhibitsText(2), u"(collection)"_s);
}

TEST(ChoiceAuthoringState, MarksFollowTheAnswerType)
{
    ChoiceAuthoringState state;
    // Answer type 1 keeps several marks, and the stored letters are read without the spaces and
    // the line break.
    state.Start(1, 4, u" BD\r\n"_s);
    EXPECT_EQ(state.CorrectLetters(), u"BD"_s);
    // Switching to single select keeps only the first mark, and switching back does not restore
    // the dropped one.
    state.SetAnswerType(0);
    EXPECT_EQ(state.CorrectLetters(), u"B"_s);
    state.SetAnswerType(1);
    EXPECT_EQ(state.CorrectLetters(), u"B"_s);

    // A letter beyond the last choice marks nothing; single select takes the first letter.
    state.Start(0, 3, u"DB"_s);
    EXPECT_EQ(state.CorrectLetters(), u"B"_s);
    // With 3 choices, Z marks nothing, so no letter is correct.
    state.Start(0, 3, u"Z"_s);
    EXPECT_EQ(state.CorrectLetters(), QString());
}

TEST(ChoiceAuthoringState, ToggleClearsTheOneSetRadioButton)
{
    ChoiceAuthoringState state;
    state.Start(0, 4, u"C"_s);
    // Toggling the marked radio button clears it; toggling two others in turn leaves only the last
    // marked.
    state.Toggle(2);
    EXPECT_EQ(state.CorrectLetters(), QString());
    state.Toggle(0);
    state.Toggle(3);
    EXPECT_EQ(state.CorrectLetters(), u"D"_s);

    state.Start(1, 4, u"AC"_s);
    // In multiple select each toggle flips its own mark without touching the others.
    state.Toggle(2);
    state.Toggle(3);
    EXPECT_EQ(state.CorrectLetters(), u"AD"_s);
}

TEST(ChoiceAuthoringState, CountIsClampedAndRemovedChoicesLoseTheirMarks)
{
    ChoiceAuthoringState state;
    state.Start(1, 6, u"AF"_s);
    // Returns the count actually set; dropping F also drops its mark.
    EXPECT_EQ(state.SetChoiceCount(5), 5);
    EXPECT_EQ(state.CorrectLetters(), u"A"_s);
    // Counts are clamped to 1..26, e.g. 0 becomes 1 and 40 becomes 26.
    EXPECT_EQ(state.SetChoiceCount(0), 1);
    EXPECT_EQ(state.SetChoiceCount(40), 26);
    EXPECT_EQ(state.CorrectLetters(), u"A"_s);
}
