/*
 * Tests the rule objects behind the properties frame, with no widgets involved. IntegerFieldState
 * covers committing typed text, clamping positions, typing and stepping. The free functions cover
 * block time totals, trimming, new section names, section-limit texts and rename checks. Each test
 * builds plain values and compares the verdicts, strings and positions they return.
 */
#include <PropertiesFrameState.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace PropertiesRules;

// Every field starts at position 800, so a refused commit shows as the position staying at 800 and
// an accepted one as the position becoming the typed value. Empty text is refused with the same
// range warning as a number outside the range.
TEST(PropertiesFrameState, IntegerFieldsCommitOnlyAcceptedValues)
{
    struct Case
    {
        qint32 minimum;
        qint32 maximum;
        QString typed;
        bool isAccepted;
        QString warning;
        qint32 position;
    };
    const Case cases[] = {
        {1, 1000, u"0"_s, false, u"Please enter an integer value from 1 to 1000."_s, 800},
        {1, 1000, u"1001"_s, false, u"Please enter an integer value from 1 to 1000."_s, 800},
        {1, 1000, u""_s, false, u"Please enter an integer value from 1 to 1000."_s, 800},
        {1, 1000, u"1"_s, true, QString(), 1},
        {1, 1000, u"1000"_s, true, QString(), 1000},
        {5, 1200, u"4"_s, false, u"Please enter an integer value from 5 to 1200."_s, 800},
        {5, 1200, u"1200"_s, true, QString(), 1200},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.typed.toStdString());
        // Built with the minimum, the maximum and a starting position of 800; a fresh field for
        // each case keeps one case's commit from changing the next.
        IntegerFieldState field(testCase.minimum, testCase.maximum, 800);
        const InputVerdict verdict = field.Commit(testCase.typed);
        EXPECT_EQ(verdict.isAccepted, testCase.isAccepted);
        EXPECT_EQ(verdict.warning, testCase.warning);
        EXPECT_EQ(field.Position(), testCase.position);
    }
}

// The setters clamp to one below the minimum rather than to the minimum itself: with a minimum of
// 1, -5 becomes 0, and with a minimum of 5, 0 becomes 4; above the range both clamp to the
// maximum.
TEST(PropertiesFrameState, SettersClampToTheUpDownRange)
{
    IntegerFieldState score(1, 1000, 800);
    score.SetPosition(-5);
    EXPECT_EQ(score.Position(), 0);
    score.SetPosition(5000);
    EXPECT_EQ(score.Position(), 1000);
    IntegerFieldState time(5, 1200, 120);
    time.SetPosition(0);
    EXPECT_EQ(time.Position(), 4);
    time.SetPosition(99999);
    EXPECT_EQ(time.Position(), 1200);
    // Typing moves the up-down only within range; the up-down refuses steps outside it.
    EXPECT_TRUE(time.TextChanged(u"3"_s));
    // TextChanged reports the text as taken, yet the position stays at 1200, because 3 is below
    // the minimum of 5.
    EXPECT_EQ(time.Position(), 1200);
    time.TextChanged(u"90"_s);
    EXPECT_EQ(time.Position(), 90);
    // Step(4) is refused and Step(5) accepted, matching this field's minimum of 5.
    EXPECT_FALSE(time.Step(4));
    EXPECT_TRUE(time.Step(5));
    // KeepDigits drops letters, the minus sign and spaces, so "1a2-3 " becomes "123"; negative
    // numbers cannot be typed.
    EXPECT_EQ(IntegerFieldState::KeepDigits(u"1a2-3 "_s), u"123"_s);
}

TEST(PropertiesFrameState, CaseStudyTimeIsTheSumOfTheBlocks)
{
    // 25 + 30 = 55, which lies within 5..1200 and becomes the limit; 4 is below 5; seven blocks of
    // 180 make 1260, above 1200; an empty list sums to 0.
    EXPECT_EQ(TotalBlockTimeLimit({25, 30}), 55);
    EXPECT_TRUE(TotalBecomesTimeLimit(55));
    EXPECT_FALSE(TotalBecomesTimeLimit(4));
    EXPECT_FALSE(TotalBecomesTimeLimit(TotalBlockTimeLimit({180, 180, 180, 180, 180, 180, 180})));
    EXPECT_EQ(TotalBlockTimeLimit({}), 0);
}

TEST(PropertiesFrameState, TextFieldsLoseOnlyControlsAndSpacesAtTheirEnds)
{
    // Tabs, spaces, CR and LF at the ends are removed, while the inner space and hyphen stay.
    EXPECT_EQ(TrimProperty(u"\t Exam 70-210 \r\n"_s), u"Exam 70-210"_s);
    // A no-break space counts as neither a control nor a space here, so it survives at both ends.
    EXPECT_EQ(TrimProperty(u"\u00A0Title\u00A0"_s), u"\u00A0Title\u00A0"_s);
}

TEST(PropertiesFrameState, SectionNamesAndLimits)
{
    // The first free name is taken: "New Section" when nothing exists, and "(3)" when the plain
    // name and "(2)" are used.
    EXPECT_EQ(NewSectionName({}), u"New Section"_s);
    EXPECT_EQ(NewSectionName({u"New Section"_s, u"New Section (2)"_s}), u"New Section (3)"_s);
    // The comparison is case-sensitive, so "new section" does not block the plain name.
    EXPECT_EQ(NewSectionName({u"new section"_s}), u"New Section"_s);
    // The warning appears only once 50 sections exist; 49 still permits another.
    EXPECT_TRUE(SectionLimitWarning(49).isEmpty());
    EXPECT_EQ(SectionLimitWarning(50),
              u"A maximum of 50 sections is permitted. Delete a section before you add another one."_s);
    // The count is put into the text as given, with "question(s)" left unchanged for any number.
    EXPECT_EQ(DeleteSectionQuestion(3),
              u"The selected section contains 3 question(s). Are you sure you want to delete this section?"_s);
}

TEST(PropertiesFrameState, RenamingASectionToItsOwnNameEndsQuietly)
{
    const QStringList names{u"Networks"_s, u"Storage"_s};
    using Result = SectionRename::Result;
    struct Case
    {
        int index;
        QString typed;
        Result result;
        QString name;
        QString caption;
    };
    // The typed name is trimmed before comparing. Renaming to the section's own name, even with
    // spaces around it, is Unchanged. A case change alone is a Rename, for this section and for
    // another section's name in other case. Only another section's exact name, or a blank name, is
    // Refused.
    const Case cases[] = {
        {0, u"Networks"_s, Result::Unchanged, u"Networks"_s, QString()},
        {0, u"  Networks "_s, Result::Unchanged, u"Networks"_s, QString()},
        {0, u"NETWORKS"_s, Result::Rename, u"NETWORKS"_s, QString()},
        {0, u"Routing"_s, Result::Rename, u"Routing"_s, QString()},
        {0, u"Storage"_s, Result::Refused, u"Storage"_s, u"Error Renaming Section"_s},
        {1, u"storage"_s, Result::Rename, u"storage"_s, QString()},
        {1, u"   "_s, Result::Refused, QString(), QString()},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.typed.toStdString());
        const SectionRename rename = CheckSectionRename(names, testCase.index, testCase.typed);
        EXPECT_EQ(rename.result, testCase.result);
        EXPECT_EQ(rename.name, testCase.name);
        EXPECT_EQ(rename.caption, testCase.caption);
        // A warning is present exactly when the rename is refused, and never for Unchanged or
        // Rename.
        EXPECT_EQ(rename.warning.isEmpty(), testCase.result != Result::Refused);
    }
    // An empty name gets its own warning; the blank case above is refused with no caption.
    EXPECT_EQ(CheckSectionRename(names, 1, QString()).warning, u"You must type the section name."_s);
}
