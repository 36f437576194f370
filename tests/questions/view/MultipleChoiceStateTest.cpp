/*
 * Exercises MultipleChoiceState through its whole cycle. Start takes the question fields, the
 * host's shuffle switch and an optional saved response. ToggleChoice, ClickChoice and
 * SetSelectedLetters then change the selection, while SaveResponse, EarnedPoints and the label
 * helpers read the result. A saved response is a run of little-endian int32 choice numbers giving
 * the display order, then a length-prefixed string of selected position letters. Stored correct
 * letters name choices in their original order and are remapped to display positions only when
 * both shuffle switches are on.
 */
#include <MultipleChoiceState.h>

#include <ByteBuilder.h>
#include <Exceptions.h>
#include <OXAExceptions.h>
#include <OXAUtils.h>
#include <QuestionLayouts.h>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds question fields with choice texts present and a fixed worth of 5 points, so every full
// score expected below is 5; the correct letters are copied as raw bytes, untrimmed.
MultipleChoiceQuestionFields question(quint8 kind, qint32 choices, const char *correct,
                                      bool allowShuffle = true, bool checkNumber = false)
{
    MultipleChoiceQuestionFields fields;
    fields.Kind = kind;
    fields.NumberOfChoices = choices;
    fields.HasChoiceTexts = true;
    fields.AllowShuffleChoices = allowShuffle;
    fields.CheckNumberOfSelected = checkNumber;
    fields.Points = 5;
    fields.AnswerData = QByteArray(correct);
    return fields;
}

// Encodes a saved response in the layout SaveResponse writes: each display-order number as an
// int32, then the letters through ByteBuilder::string, which adds the length prefix seen in the
// hex expectations.
QByteArray response(std::initializer_list<int> order, const char *letters)
{
    ByteBuilder bytes;
    for (int number : order)
        bytes.int32(number);
    return bytes.string(letters);
}

} // namespace

TEST(MultipleChoiceState, ResponseLayoutIsTheOrderThenTheSelectedLetters)
{
    MultipleChoiceState state;
    // The host switch is off, so the order stays 1, 2, 3 and the bytes are predictable: three
    // int32 choice numbers, the length 2, then 0x41 0x43 for "AC".
    state.Start(question(1, 3, "AC"), false, nullptr);
    state.SetSelectedLetters(u"AC"_s);
    EXPECT_EQ(state.SaveResponse(),
              ByteBuilder::hex("01 00 00 00 02 00 00 00 03 00 00 00 02 00 00 00 41 43"));

    // An empty selection still writes the order and a zero length, with no letter bytes after it.
    state.SetSelectedLetters(QString());
    EXPECT_EQ(state.SaveResponse(), ByteBuilder::hex("01 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00"));
}

TEST(MultipleChoiceState, SavedResponseRestoresToTheSameBytes)
{
    // A fixed seed makes the shuffled order repeatable, though the check only needs the second
    // state to read the first one's order back instead of drawing a new one.
    SetRandomSeed(7);
    for (quint8 kind : {quint8(0), quint8(1)}) {
        SCOPED_TRACE(kind);
        MultipleChoiceState first;
        first.Start(question(kind, 6, "B"), true, nullptr);
        // Position 4 is the fifth shown place, so the restored selection reads "E" whatever choice
        // the shuffle put there.
        first.ToggleChoice(4);
        const QByteArray saved = first.SaveResponse();

        MultipleChoiceState second;
        second.Start(question(kind, 6, "B"), true, &saved);
        EXPECT_EQ(second.DisplayOrder(), first.DisplayOrder());
        EXPECT_EQ(second.SelectedLetters(), u"E"_s);
        EXPECT_EQ(second.CorrectLetters(), first.CorrectLetters());
        EXPECT_EQ(second.SaveResponse(), saved);
    }
}

TEST(MultipleChoiceState, CorrectLettersFollowTheDisplayOrderOnlyWhenBothSwitchesAreOn)
{
    struct Case
    {
        bool hostShuffle;
        bool allowShuffle;
        const char *stored;
        const char *shown;
    };
    // The stored order in every case is 3, 1, 2, so position A shows choice 3, B choice 1 and C
    // choice 2; a stored letter is turned into its choice number and then into the place that
    // choice is shown.
    const Case cases[] = {
        {true, true, "A", "B"},     // order 3,1,2: choice 1 shows at position 2
        {true, true, "AC", "AB"},   // choice 3 at A, choice 1 at B
        {true, true, "CA", "AB"},   // sorted after remapping
        {true, true, "E", ""},      // a letter whose choice is not shown is dropped
        {false, true, "A", "A"},    // host switch off: as stored
        {true, false, "A", "A"},    // question does not allow it: as stored
        {true, true, " B\r\n", "C"}, // blanks and controls around the letters are trimmed
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.stored);
        // Supplying the order as a response tests the remapping against a known order instead of a
        // random one; the empty letters leave nothing selected.
        const QByteArray stored = response({3, 1, 2}, "");
        MultipleChoiceState state;
        state.Start(question(0, 3, testCase.stored, testCase.allowShuffle), testCase.hostShuffle, &stored);
        // The order comes from the record in every case, including those with a switch off; only
        // the correct letters depend on the switches.
        EXPECT_EQ(state.DisplayOrder(), TIntArray({3, 1, 2}));
        EXPECT_EQ(state.CorrectLetters(), QString::fromLatin1(testCase.shown));
    }
}

TEST(MultipleChoiceState, WithoutResponseTheOrderIsShuffledOnlyWhenBothSwitchesAreOn)
{
    const TIntArray identity{1, 2, 3, 4, 5, 6, 7, 8};
    MultipleChoiceState state;
    SetRandomSeed(1);
    // Each of these two starts has one switch off, and either one alone keeps the identity order.
    state.Start(question(1, 8, "AB", true), false, nullptr);
    EXPECT_EQ(state.DisplayOrder(), identity);
    state.Start(question(1, 8, "AB", false), true, nullptr);
    EXPECT_EQ(state.DisplayOrder(), identity);

    bool anyShuffled = false;
    // A single seed could by chance give the identity, so five seeds are tried and only one
    // shuffled order is required; each must still be a permutation of 1 to 8.
    for (quint32 seed = 1; seed <= 5; ++seed) {
        SetRandomSeed(seed);
        state.Start(question(1, 8, "AB", true), true, nullptr);
        TIntArray sorted = state.DisplayOrder();
        SortIntArray(sorted);
        EXPECT_EQ(sorted, identity);
        anyShuffled = anyShuffled || state.DisplayOrder() != identity;
    }
    EXPECT_TRUE(anyShuffled);
}

TEST(MultipleChoiceState, DamagedOrderFallsBackToTheIdentityOrder)
{
    // Each order gives three numbers for a three-choice question but is not a permutation of 1 to
    // 3, so it is discarded.
    const QByteArray damaged[] = {
        response({1, 1, 2}, "B"),   // repeated
        response({0, 1, 2}, "B"),   // out of range low
        response({1, 2, 9}, "B"),   // out of range high
        response({-5, 2, 3}, "B"),
    };
    for (const QByteArray &bytes : damaged) {
        MultipleChoiceState state;
        state.Start(question(0, 3, "A"), true, &bytes);
        // With the identity fallback, the stored "A" is shown as A even though both switches are
        // on, and the selected letters are still read from the record.
        EXPECT_EQ(state.DisplayOrder(), TIntArray({1, 2, 3}));
        EXPECT_EQ(state.CorrectLetters(), u"A"_s);
        EXPECT_EQ(state.SelectedLetters(), u"B"_s);
    }
}

TEST(MultipleChoiceState, ShortResponseRaisesReadError)
{
    // Each record ends before a field is complete: the first stops after two of the three order
    // numbers, the second claims 400 letter bytes with none present, and the third breaks off
    // inside an int32.
    const QByteArray shortResponses[] = {
        ByteBuilder().int32(1).int32(2).data(),                        // no letters
        ByteBuilder().int32(1).int32(2).int32(3).int32(400).data(),     // length past the end
        ByteBuilder().int32(1).bytes({2, 0}).data(),
    };
    for (const QByteArray &bytes : shortResponses) {
        MultipleChoiceState state;
        EXPECT_THROW(state.Start(question(1, 3, "A"), false, &bytes), EReadError);
        // After the throw the state holds the identity order and no selection.
        EXPECT_EQ(state.DisplayOrder(), TIntArray({1, 2, 3}));
        EXPECT_EQ(state.SelectedLetters(), QString());
    }
}

TEST(MultipleChoiceState, SetSelectedLettersTrimsAndIgnoresLettersOutsideTheChoices)
{
    struct Case
    {
        quint8 kind;
        const char *letters;
        const char *selected;
    };
    // Kind 1 keeps every valid letter, trimmed and sorted; kind 0 keeps only the first valid
    // letter, so "BD" gives "B". Lowercase letters and letters past the fourth choice are dropped.
    const Case cases[] = {
        {1, " BD ", "BD"}, {1, "DB", "BD"}, {1, "AZ", "A"}, {1, "a", ""}, {1, "", ""},
        {0, "C", "C"},     {0, "BD", "B"},  {0, "Z", ""},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.letters);
        MultipleChoiceState state;
        state.Start(question(testCase.kind, 4, "B"), false, nullptr);
        // Selecting all four first shows that each call replaces the selection rather than adding
        // to it; an empty input clears it.
        state.SetSelectedLetters(u"ABCD"_s);
        state.SetSelectedLetters(QString::fromLatin1(testCase.letters));
        EXPECT_EQ(state.SelectedLetters(), QString::fromLatin1(testCase.selected));
    }
}

TEST(MultipleChoiceState, ExactLettersRuleScoresAllOrNothing)
{
    struct Case
    {
        quint8 kind;
        const char *correct;
        const char *selected;
        qint32 points;
    };
    // The selection must equal the correct letters exactly to score. Kind 0 keeps at most one
    // letter, so a selection of "AB" becomes "A" and can never match two correct letters.
    const Case cases[] = {
        {0, "B", "B", 5},   {0, "B", "A", 0},   {0, "B", "", 0},
        {1, "BD", "BD", 5}, {1, "BD", "B", 0},  {1, "BD", "ABD", 0},
        {0, "", "", 5},     {0, "", "A", 0},     // no correct letters: only no selection scores
        {0, "AB", "A", 0},  {0, "AB", "AB", 0},  // one answer with two correct letters never scores
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.correct);
        SCOPED_TRACE(testCase.selected);
        MultipleChoiceState state;
        state.Start(question(testCase.kind, 4, testCase.correct), false, nullptr);
        state.SetSelectedLetters(QString::fromLatin1(testCase.selected));
        EXPECT_EQ(state.EarnedPoints(), testCase.points);
    }
}

TEST(MultipleChoiceState, ResponseTexts)
{
    MultipleChoiceState state;
    state.Start(question(1, 4, "BD"), false, nullptr);
    // An empty selection reads "[None]" as response text but as an empty summary.
    EXPECT_EQ(state.ResponseText(), u"[None]"_s);
    EXPECT_EQ(state.ResponseSummary(), QString());
    // The letters come back sorted, so "DB" is reported as "BD".
    state.SetSelectedLetters(u"DB"_s);
    EXPECT_EQ(state.ResponseText(), u"BD"_s);
    EXPECT_EQ(state.ResponseSummary(), u"BD"_s);
}

TEST(MultipleChoiceState, OneAnswerTogglesByTextAndRadioClickAlwaysSelects)
{
    MultipleChoiceState state;
    state.Start(question(0, 3, "A"), false, nullptr);
    // For kind 0 a toggle moves the single selection to the new position, and toggling the
    // selected position again clears it.
    EXPECT_EQ(state.ToggleChoice(1), MultipleChoiceState::Change::Changed);
    EXPECT_EQ(state.SelectedLetters(), u"B"_s);
    EXPECT_EQ(state.ToggleChoice(2), MultipleChoiceState::Change::Changed);
    EXPECT_EQ(state.SelectedLetters(), u"C"_s);
    EXPECT_EQ(state.ToggleChoice(2), MultipleChoiceState::Change::Changed);
    EXPECT_EQ(state.SelectedLetters(), QString());

    // A click with true selects; a click with false on the selected position reports Unchanged and
    // leaves A selected.
    EXPECT_EQ(state.ClickChoice(0, true), MultipleChoiceState::Change::Changed);
    EXPECT_EQ(state.ClickChoice(0, false), MultipleChoiceState::Change::Unchanged);
    EXPECT_EQ(state.SelectedLetters(), u"A"_s);
}

TEST(MultipleChoiceState, LimitOnSelectionsRefusesOneBeyondTheCorrectCount)
{
    MultipleChoiceState limited;
    // CheckNumberOfSelected caps the selection at the count of correct letters, which is two for
    // "AC".
    limited.Start(question(1, 4, "AC", true, true), false, nullptr);
    EXPECT_EQ(limited.MaximumSelected(), 2);
    EXPECT_EQ(limited.ToggleChoice(0), MultipleChoiceState::Change::Changed);
    EXPECT_EQ(limited.ClickChoice(1, true), MultipleChoiceState::Change::Changed);
    EXPECT_FALSE(limited.CanSelectAnother());
    // At the cap, any attempt to add a position returns LimitReached and leaves the selection as
    // it was.
    EXPECT_EQ(limited.ToggleChoice(2), MultipleChoiceState::Change::LimitReached);
    EXPECT_EQ(limited.ClickChoice(3, true), MultipleChoiceState::Change::LimitReached);
    EXPECT_EQ(limited.SelectedLetters(), u"AB"_s);
    // Removing a position frees a slot, after which position 2 can be added.
    EXPECT_EQ(limited.ToggleChoice(1), MultipleChoiceState::Change::Changed);   // unchecking is free
    EXPECT_EQ(limited.ToggleChoice(2), MultipleChoiceState::Change::Changed);
    EXPECT_EQ(limited.SelectedLetters(), u"AC"_s);

    MultipleChoiceState free;
    // Without the check there is no cap, and all four positions can be selected at once.
    free.Start(question(1, 4, "AC", true, false), false, nullptr);
    for (int position = 0; position < 4; ++position)
        EXPECT_EQ(free.ToggleChoice(position), MultipleChoiceState::Change::Changed);
    EXPECT_EQ(free.SelectedLetters(), u"ABCD"_s);
}

TEST(MultipleChoiceState, HandBuiltResponseGivesItsOrderAndSelectionAndWritesBackAlike)
{
    // The record holds the order 2, 4, 1, 3, a length of 2 and the letters "BD".
    const QByteArray bytes = ByteBuilder::hex("02 00 00 00 04 00 00 00 01 00 00 00 03 00 00 00 02 00 00 00 42 44");
    for (const bool shuffle : {false, true}) {
        SCOPED_TRACE(shuffle);
        MultipleChoiceState state;
        state.Start(question(1, 4, "A"), shuffle, &bytes);
        EXPECT_EQ(state.DisplayOrder(), TIntArray({2, 4, 1, 3}));
        EXPECT_EQ(state.SelectedLetters(), u"BD"_s);
        // The stored correct "A" is choice 1, shown in the third place. It is reported as C only
        // when the host switch is on, while the order is kept from the record either way.
        EXPECT_EQ(state.CorrectLetters(), shuffle ? u"C"_s : u"A"_s);
        // Comparing hex strings gives a readable difference if the written bytes do not match.
        EXPECT_EQ(state.SaveResponse().toHex(' '), bytes.toHex(' '));
    }
}

TEST(MultipleChoiceState, LabelsAreLettersUpToZAndNumbersPastIt)
{
    const struct
    {
        std::vector<int> positions;
        QString text;
    } cases[] = {
        {{}, QString()},
        {{0, 2, 25}, u"ACZ"_s},
        {{0, 26}, u"A, 27"_s},
        {{26, 63, 190, 29999}, u"27, 64, 191, 30000"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MultipleChoiceState::LabelsText(c.positions), c.text);
        EXPECT_EQ(MultipleChoiceState::ParseLabels(c.text), c.positions);
    }
    // Records written before past-Z choices were numbered ran the letters on past Z.
    EXPECT_EQ(MultipleChoiceState::ParseLabels(u"A[\\]"_s), (std::vector<int>{0, 26, 27, 28}));
}

// A question of 30,000 choices: the answer's letters past Z name choices by their byte from 'A'
// ('^' the 30th), any choice can be selected, saved, restored and scored, and a shuffled order
// moves the correct choice to a place no single letter could name.
TEST(MultipleChoiceState, ThousandsOfChoicesAreSelectedSavedRestoredAndScored)
{
    constexpr int count = 30000;
    MultipleChoiceState state;
    // "A^" stores choice 1 and, since '^' is 29 bytes past 'A', choice 30; with the identity order
    // they show as "A, 30".
    state.Start(question(1, count, "A^"), false, nullptr);
    EXPECT_EQ(state.CorrectLetters(), u"A, 30"_s);
    EXPECT_TRUE(state.IsCorrectPosition(29));
    state.ClickChoice(0, true);
    state.ClickChoice(29, true);
    EXPECT_EQ(state.ResponseText(), u"A, 30"_s);
    EXPECT_EQ(state.EarnedPoints(), 5);

    // Three more selections, including the last position, make the selection differ from the
    // correct pair, so the score falls to 0.
    for (const int position : {63, 190, count - 1})
        state.ClickChoice(position, true);
    EXPECT_EQ(state.SelectedLetters(), u"A, 30, 64, 191, 30000"_s);
    EXPECT_EQ(state.EarnedPoints(), 0);
    const QByteArray saved = state.SaveResponse();
    MultipleChoiceState restored;
    restored.Start(question(1, count, "A^"), false, &saved);
    EXPECT_EQ(restored.SelectedLetters(), state.SelectedLetters());
    EXPECT_EQ(restored.SaveResponse(), saved);

    // An earlier record's letters past Z still select their choices.
    ByteBuilder earlier;
    // This record lists the identity order and stores "A^" as the selection, which selects
    // positions 0 and 29 and so matches the correct answer.
    for (int number = 1; number <= count; ++number)
        earlier.int32(number);
    const QByteArray earlierBytes = earlier.string("A^");
    restored.Start(question(1, count, "A^"), false, &earlierBytes);
    EXPECT_EQ(restored.EarnedPoints(), 5);

    // Shown last, the first choice is the correct one of a shuffled single answer.
    ByteBuilder reversed;
    // Reversing the order shows choice 1 at the last position, 29999, whose label is "30000".
    for (int number = count; number >= 1; --number)
        reversed.int32(number);
    const QByteArray reversedBytes = reversed.string("");
    MultipleChoiceState shuffled;
    shuffled.Start(question(0, count, "A"), true, &reversedBytes);
    EXPECT_EQ(shuffled.CorrectLetters(), u"30000"_s);
    shuffled.ToggleChoice(count - 1);
    EXPECT_EQ(shuffled.EarnedPoints(), 5);
    const QByteArray answered = shuffled.SaveResponse();
    MultipleChoiceState again;
    // Restoring the saved answer with shuffling on keeps both the reversed order and the score.
    again.Start(question(0, count, "A"), true, &answered);
    EXPECT_EQ(again.EarnedPoints(), 5);
}

TEST(MultipleChoiceState, ChoicesWithoutTextsAreTakenUpToTheBoundAndRefusedPastIt)
{
    // A question that stores no choice texts has only its count: nothing in the file bounds it.
    const struct
    {
        qint32 claimed;
        int shown;  // -1: refused as a damaged file
    } cases[] = {
        {-7, 0}, {0, 0}, {4, 4}, {MostItemsWithoutData, MostItemsWithoutData}, {MostItemsWithoutData + 1, -1},
        {std::numeric_limits<qint32>::max(), -1},
    };
    // A negative count is taken as zero, counts up to MostItemsWithoutData are kept, and anything
    // larger throws EIncorrectFileFormat.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.claimed);
        MultipleChoiceQuestionFields fields = question(1, c.claimed, "AB");
        fields.HasChoiceTexts = false;
        MultipleChoiceState state;
        // Starting a valid question first shows that a refused Start does not keep the earlier
        // three choices.
        state.Start(question(0, 3, "A"), false, nullptr);
        if (c.shown < 0) {
            try {
                state.Start(fields, false, nullptr);
                ADD_FAILURE() << "not refused";
            } catch (const EIncorrectFileFormat &error) {
                EXPECT_EQ(error.Message(), u"Invalid file format or corrupted file."_s);
            }
            // After the refusal, both the choice count and the stored question's NumberOfChoices
            // are zero.
            EXPECT_EQ(state.ChoiceCount(), 0);
            EXPECT_EQ(state.Question().NumberOfChoices, 0);
            continue;
        }
        state.Start(fields, false, nullptr);
        ASSERT_EQ(state.ChoiceCount(), c.shown);
        state.SetSelectedLetters(u"AB"_s);
        // Both letters survive only when there are at least two choices; with fewer, the case
        // expects no points.
        EXPECT_EQ(state.EarnedPoints(), c.shown >= 2 ? 5 : 0);
        const QByteArray saved = state.SaveResponse();
        // The size is four bytes per choice for the order, four for the letter length, and two for
        // "AB" when it is kept; for four choices that is 16 + 4 + 2 = 22.
        EXPECT_EQ(saved.size(), 4 * c.shown + 4 + (c.shown >= 2 ? 2 : 0));
        MultipleChoiceState restored;
        restored.Start(fields, false, &saved);
        EXPECT_EQ(restored.SaveResponse(), saved);
        EXPECT_EQ(restored.EarnedPoints(), state.EarnedPoints());
    }
}

TEST(MultipleChoiceState, AResponseTooShortForTheOrderIsRefusedBeforeTheOrderIsSized)
{
    // A count the question's texts back, with a record that holds a few bytes only.
    constexpr qint32 count = 200000;
    // The record holds one order number and a one-letter string, far short of the 800,000 bytes
    // that 200,000 order numbers take.
    const QByteArray tiny = ByteBuilder().int32(1).string("A");
    MultipleChoiceState state;
    EXPECT_THROW(state.Start(question(0, count, "A"), false, &tiny), EReadError);
    // After the throw, the state still has all 200,000 choices in identity order, with choice
    // 200000 in the last position and nothing selected.
    EXPECT_EQ(state.ChoiceCount(), count);
    EXPECT_EQ(state.ChoiceAt(count - 1), count);
    EXPECT_EQ(state.SelectedLetters(), QString());
}
