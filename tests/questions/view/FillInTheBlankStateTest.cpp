/*
 * Tests FillInTheBlankState, which loads a fill-in-the-blank question's accepted answers, compares
 * the candidate's text with them under the question's trim, space-collapsing and case settings,
 * and scores the full points or nothing. Start parses the answer data and refuses short or damaged
 * data with a read or file-format error, leaving the state empty. SetText then drives
 * EarnedPoints, the response texts and SaveResponse, whose bytes ReadResponse reads back. The
 * static helpers SameAnswer, CollapseSpaces and TrimControl are also checked on their own.
 */
#include <FillInTheBlankState.h>

#include <ByteBuilder.h>
#include <Exceptions.h>
#include <OXAExceptions.h>
#include <QuestionLayouts.h>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds question fields worth 7 points; the count is stored as given, so tests can claim more
// answers than the data holds.
FillInTheBlankQuestionFields question(const QByteArray &answers, qint32 count, bool trim,
                                      bool collapse, bool caseSensitive)
{
    FillInTheBlankQuestionFields fields;
    fields.NumberOfAnswers = count;
    fields.TrimResponse = trim;
    fields.IgnoreMultipleSpaces = collapse;
    fields.CaseSensitive = caseSensitive;
    fields.Points = 7;
    fields.AnswerData = answers;
    return fields;
}

} // namespace

TEST(FillInTheBlankState, AcceptableAnswerRuleTable)
{
    const QByteArray newYork = ByteBuilder().string("New York");
    const QByteArray twoAnswers = ByteBuilder().string("Paris").string("New  York");
    struct Case
    {
        const QByteArray *answers;
        bool trim;
        bool collapse;
        bool caseSensitive;
        QString typed;
        qint32 points;
    };
    // Each row gives the answers, the three settings, the typed text and the points expected: all
    // 7 or none.
    const Case cases[] = {
        {&newYork, true, true, true, u"  New   York "_s, 7},
        {&newYork, false, false, true, u"  New   York "_s, 0},
        {&newYork, true, true, true, u"new york"_s, 0},      // case sensitive: exact
        {&newYork, true, true, false, u"new york"_s, 7},     // not case sensitive
        {&newYork, true, true, false, u"NEW YORK"_s, 7},
        {&newYork, false, true, true, u" New York"_s, 0},    // untrimmed leading space
        {&newYork, true, false, true, u"\tNew York\r\n"_s, 7}, // controls are trimmed too
        {&newYork, true, true, true, u"New\t\tYork"_s, 0},   // only spaces collapse
        {&newYork, true, true, true, u"New York"_s, 7},
        {&newYork, true, true, true, u"New Yor"_s, 0},
        {&twoAnswers, true, true, true, u"Paris"_s, 7},
        // An accepted answer holding two spaces in a row is collapsed alike, so it can be met.
        {&twoAnswers, true, true, true, u"New  York"_s, 7},
        {&twoAnswers, true, true, true, u"New York"_s, 7},
        {&twoAnswers, true, false, true, u"New  York"_s, 7},
        {&twoAnswers, true, false, true, u"New York"_s, 0},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.typed.toStdString());
        FillInTheBlankState state;
        // The count must match the data, so the one-answer set claims 1 and the two-answer set
        // claims 2.
        state.Start(question(*testCase.answers, testCase.answers == &newYork ? 1 : 2, testCase.trim,
                             testCase.collapse, testCase.caseSensitive));
        state.SetText(testCase.typed);
        EXPECT_EQ(state.EarnedPoints(), testCase.points);
    }
}

TEST(FillInTheBlankState, CaseFoldingStaysWithinTheSingleByteCodePage)
{
    struct Case
    {
        QString typed;
        QString accepted;
        bool same;
    };
    const Case cases[] = {
        {u"\u00C9T\u00C9"_s, u"\u00E9t\u00E9"_s, true},          // É / é
        {u"\u0160KODA"_s, u"\u0161koda"_s, true},                // Š / š (0x8A / 0x9A)
        {u"\u0178"_s, u"\u00FF"_s, true},                        // Ÿ / ÿ
        {u"\u00DF"_s, u"SS"_s, false},                           // no expansions
        {u"abc"_s, u"abd"_s, false},
        {u"abc"_s, u"abc "_s, false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.typed.toStdString());
        // With the last argument false, letters that differ only in case compare equal, but only
        // through one-to-one folding: ß does not match SS.
        EXPECT_EQ(FillInTheBlankState::SameAnswer(testCase.typed, testCase.accepted, false), testCase.same);
        // Case-sensitive comparison matches only identical strings, so for every row whose strings
        // differ it must fail.
        EXPECT_FALSE(testCase.typed != testCase.accepted
                     && FillInTheBlankState::SameAnswer(testCase.typed, testCase.accepted, true));
    }
}

TEST(FillInTheBlankState, EmptyAnswerDataAcceptsOnlyAnEmptyResponse)
{
    FillInTheBlankState state;
    // With no answer data, the claimed count of 2 gives two empty accepted answers instead of a
    // read error.
    state.Start(question(QByteArray(), 2, true, true, false));
    EXPECT_EQ(state.AcceptedAnswers(), QStringList({QString(), QString()}));
    // Before anything is typed the response is empty and already matches an empty answer.
    EXPECT_EQ(state.EarnedPoints(), 7);
    state.SetText(u"  "_s);
    // Trimming turns two spaces into an empty response, which still matches.
    EXPECT_EQ(state.EarnedPoints(), 7);
    state.SetText(u"x"_s);
    EXPECT_EQ(state.EarnedPoints(), 0);
}

TEST(FillInTheBlankState, AnswerDataShorterThanItsCountRaisesReadError)
{
    FillInTheBlankState state;
    // The data holds one string but claims two.
    EXPECT_THROW(state.Start(question(ByteBuilder().string("cat"), 2, true, true, false)), EReadError);
    // A length of 1000 with nothing after it.
    EXPECT_THROW(state.Start(question(ByteBuilder().int32(1000).data(), 1, true, true, false)), EReadError);
    // A huge count with a single string must fail as a read error, not try to reserve that many
    // answers.
    EXPECT_THROW(state.Start(question(ByteBuilder().string("cat"), std::numeric_limits<qint32>::max(), true, true,
                                      false)),
                 EReadError);
}

TEST(FillInTheBlankState, EmptyAnswersCountedWithoutDataAreTakenUpToTheBoundAndRefusedPastIt)
{
    const struct
    {
        qint32 claimed;
        int answers;  // -1: refused as a damaged file
    } cases[] = {
        {-3, 0}, {1, 1}, {MostItemsWithoutData, MostItemsWithoutData}, {MostItemsWithoutData + 1, -1},
        {std::numeric_limits<qint32>::max(), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.claimed);
        FillInTheBlankState state;
        // A good question is loaded first, so the refusal below is shown to clear what an earlier
        // Start left behind.
        state.Start(question(ByteBuilder().string("cat"), 1, true, true, false));
        if (c.answers < 0) {
            try {
                state.Start(question(QByteArray(), c.claimed, true, true, false));
                ADD_FAILURE() << "not refused";
            } catch (const EIncorrectFileFormat &error) {
                EXPECT_EQ(error.Message(), u"Invalid file format or corrupted file."_s);
            }
            // After a refusal no answers and a zero count remain.
            EXPECT_TRUE(state.AcceptedAnswers().isEmpty());
            EXPECT_EQ(state.Question().NumberOfAnswers, 0);
            continue;
        }
        state.Start(question(QByteArray(), c.claimed, true, true, false));
        EXPECT_EQ(state.AcceptedAnswers().size(), c.answers);
        // Empty answers match the empty response, so any positive count scores 7, while a negative
        // count gives no answers and 0 points.
        EXPECT_EQ(state.EarnedPoints(), c.answers > 0 ? 7 : 0);
    }
}

TEST(FillInTheBlankState, ResponseIsTheTextExactlyAsTyped)
{
    FillInTheBlankState state;
    state.Start(question(ByteBuilder().string("cat"), 1, true, true, false));
    state.SetText(u"cat "_s);
    const QByteArray saved = state.SaveResponse();
    // The response is the typed text untrimmed: a little-endian 4-byte length, then one byte per
    // character.
    EXPECT_EQ(saved, ByteBuilder::hex("04 00 00 00 63 61 74 20"));
    EXPECT_EQ(FillInTheBlankState::ReadResponse(saved), u"cat "_s);

    state.SetText(QString());
    EXPECT_EQ(state.SaveResponse(), ByteBuilder::hex("00 00 00 00"));
    // No stored bytes read back as an empty response, while a length of 5 with only one byte after
    // it is a read error.
    EXPECT_EQ(FillInTheBlankState::ReadResponse(QByteArray()), QString());
    EXPECT_THROW(FillInTheBlankState::ReadResponse(ByteBuilder::hex("05 00 00 00 61")), EReadError);

    state.SetText(u"caf\u00E9"_s);
    // é is written as the single code-page byte E9.
    EXPECT_EQ(state.SaveResponse(), ByteBuilder::hex("04 00 00 00 63 61 66 E9"));
}

TEST(FillInTheBlankState, ResponseTextsAndAnswerDisplay)
{
    FillInTheBlankState state;
    state.Start(question(ByteBuilder().string("cat").string("dog"), 2, true, true, false));
    // Nothing typed gives an empty summary.
    EXPECT_EQ(state.ResponseSummary(), QString());
    EXPECT_EQ(state.ResponseText(), u"[None]"_s);
    state.SetText(u" "_s);
    // A blank response still counts as a response for the summary, though the trimmed text shows
    // [None].
    EXPECT_EQ(state.ResponseSummary(), u"Fill in the Blank"_s);
    EXPECT_EQ(state.ResponseText(), u"[None]"_s);
    state.SetText(u"  a cat\t"_s);
    EXPECT_EQ(state.ResponseText(), u"a cat"_s);
    // The accepted answers are joined with " -or- ".
    EXPECT_EQ(state.AnswerDisplay(), u"cat -or- dog"_s);
}

TEST(FillInTheBlankState, CollapseSpacesAndTrimControl)
{
    // Only runs of spaces shrink to one; the tab and the spaces around it are kept.
    EXPECT_EQ(FillInTheBlankState::CollapseSpaces(u"  a   b \t c"_s), u" a b \t c"_s);
    EXPECT_EQ(FillInTheBlankState::TrimControl(u"\x01 a b\x1F "_s), u"a b"_s);
    // Trimming removes control characters and spaces at both ends but not no-break spaces.
    EXPECT_EQ(FillInTheBlankState::TrimControl(u"\u00A0a\u00A0"_s), u"\u00A0a\u00A0"_s); // not Qt's white space
}
