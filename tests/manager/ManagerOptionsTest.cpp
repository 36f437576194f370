/*
 * Checks how manager options are stored: a binary payload of int32, string and boolean rows,
 * scrambled by two XOR passes and followed by two check bytes. EncodeOptionsValue writes this form
 * and DecodeOptionsValue reads it. Fixtures are built separately with ByteBuilder and the local
 * frame helper, decoded, and compared field by field. The tests cover the versioned layout
 * (versions 1 to 4, with an EnableCalculator row from version 3 on) and an earlier unversioned
 * layout whose writer ran the passes in the other order. The fixture class then drives
 * LoadManagerOptions and SaveManagerOptions against a registry key, covering the Missing, Loaded
 * and Damaged outcomes and the needsSave flag.
 */
#include <ManagerOptions.h>

#include <ByteBuilder.h>
#include <CodePage.h>
#include <Registry.h>
#include <TempHome.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Our own copy of the value's framing, so the tests do not check the code against itself.
QByteArray frame(QByteArray payload, bool earlierOrder)
{
    // Each pass XORs every byte in place. Pass 0 uses key (n - i) % 256, so byte 0 gets n and the
    // last byte gets 1. Pass 1 uses i % 256, so byte 0 is left unchanged. XOR with the same key
    // twice cancels, so either pass undoes itself. For n = 3, pass 0 uses keys 3, 2, 1.
    const auto pass = [&payload](int which) {
        const int n = int(payload.size());
        for (int i = 0; i < n; ++i)
            payload[i] = char(quint8(payload[i]) ^ quint8(which == 0 ? (n - i) % 256 : i % 256));
    };
    // The byte total modulo 256. It is taken after each pass, so the two check bytes cover the
    // stream at two different stages.
    const auto sum = [&payload] {
        unsigned total = 0;
        for (const char byte : std::as_const(payload))
            total += quint8(byte);
        return char(total % 256);
    };
    // The current order runs pass 0 first and the earlier order runs pass 1 first. The passes
    // commute, so the scrambled bytes and the second sum come out the same either way. Only the
    // first check byte shows which order was used.
    pass(earlierOrder ? 1 : 0);
    const char c1 = sum();
    pass(earlierOrder ? 0 : 1);
    const char c2 = sum();
    // The result is always two bytes longer than the payload.
    return payload + c1 + c2;
}

// The fixture values the tests vary. The other rows are fixed in the builders below. The defaults
// are what expectFixtureFields checks when no Fields is passed.
struct Fields
{
    const char *last = "Jo";
    const char *folder = "/srv/exams";
    const char *defaultName = "Your name";
    const char *password = "";
    // Values 0 to 3 read back as written. The TextSizeOutsideItsRange test shows that other values
    // read as 1.
    int textSize = 2;
};

// Rows from TextSize on, with distinct flag values so that a swapped row shows.
void tail(ByteBuilder &b, const Fields &f)
{
    // Per expectFixtureFields, the four flags after TextSize read back as HideFilenameColumn,
    // DisableClearHistory, DisableEditExamList and DisableTimerChange, in that order.
    b.int32(f.textSize).boolean(true).boolean(false).boolean(true).boolean(false);
    b.boolean(true).boolean(false);   // DisablePrintScoreReport, DisableFileProperties
    // ScanFolder, ScanFolderName, ResetCandidateName, DefaultCandidateName.
    b.boolean(true).string(f.folder).boolean(true).string(f.defaultName);
    // The flag before the password row is true only for a non-empty password. The last two rows
    // read back as PasswordToStartExam true and PasswordToViewHistory false.
    b.boolean(f.password[0] != 0).string(f.password).boolean(true).boolean(false);
}

// The version leads as an int32, then LastCandidateName and six flags. Versions 1 and 2 have no
// EnableCalculator row, so for them the reader has to take that flag from the defaults it is
// given.
QByteArray versionedPayload(int version, const Fields &f = {})
{
    ByteBuilder b;
    // Read back as RandomizeQuestions, RandomizeChoices, EnablePreviousAndReview,
    // EnableShowAnswer, EnablePause and EnableViewAnswers. The third one, false here, is what
    // tells a versioned read from an earlier one in the tests below.
    b.int32(version).string(f.last).boolean(true).boolean(false).boolean(false).boolean(true).boolean(false).boolean(true);
    if (version > 2)
        b.boolean(false);   // EnableCalculator
    tail(b, f);
    return b.data();
}

// There is no version and only five flags after the name: no EnablePreviousAndReview row and no
// EnableCalculator row. Both therefore come from the defaults, which hold true.
QByteArray earlierPayload(const Fields &f = {})
{
    ByteBuilder b;
    b.string(f.last).boolean(true).boolean(false).boolean(true).boolean(false).boolean(true);
    tail(b, f);
    return b.data();
}

// The base that DecodeOptionsValue and LoadManagerOptions start from. It supplies the rows that
// older layouts lack.
TManagerOptions defaults()
{
    return DefaultManagerOptions(u"/opt/orvanta"_s);
}

// The fields the fixtures above hold.
void expectFixtureFields(const TManagerOptions &o, const Fields &f = {})
{
    // EnablePreviousAndReview and EnableCalculator depend on the layout, so callers check them per
    // case.
    EXPECT_EQ(o.LastCandidateName, QString::fromLatin1(f.last));
    EXPECT_TRUE(o.RandomizeQuestions);
    EXPECT_FALSE(o.RandomizeChoices);
    EXPECT_EQ(o.TextSize, f.textSize);
    EXPECT_TRUE(o.HideFilenameColumn);
    EXPECT_FALSE(o.DisableClearHistory);
    EXPECT_TRUE(o.DisableEditExamList);
    EXPECT_FALSE(o.DisableTimerChange);
    EXPECT_TRUE(o.DisablePrintScoreReport);
    EXPECT_FALSE(o.DisableFileProperties);
    EXPECT_TRUE(o.ScanFolder);
    EXPECT_EQ(o.ScanFolderName, QString::fromLatin1(f.folder));
    EXPECT_TRUE(o.ResetCandidateName);
    EXPECT_EQ(o.DefaultCandidateName, QString::fromLatin1(f.defaultName));
    EXPECT_EQ(o.AdminPassword, QString::fromLatin1(f.password));
    EXPECT_TRUE(o.PasswordToStartExam);
    EXPECT_FALSE(o.PasswordToViewHistory);
}

// The length runs from 0 to maxLength, and each byte from 1 to 255, so no NUL is produced.
// Decoding through the ANSI code page means the resulting text is one the code page can hold.
QString randomAnsi(QRandomGenerator &random, int maxLength)
{
    const int length = random.bounded(maxLength + 1);
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(char(random.bounded(1, 256)));
    return CodePage::decodeAnsi(bytes);
}

// The caps of 60, 255, 60 and 128 keep each text within what the round trip below must carry.
TManagerOptions randomOptions(QRandomGenerator &random)
{
    TManagerOptions o;
    o.LastCandidateName = randomAnsi(random, 60);
    o.ScanFolderName = randomAnsi(random, 255);
    o.DefaultCandidateName = randomAnsi(random, 60);
    o.AdminPassword = randomAnsi(random, 128);
    // The hashed mark follows whether the password is empty, so the decoded copy can be compared
    // with ASSERT_EQ as a whole.
    o.isAdminPasswordHashed = !o.AdminPassword.isEmpty();
    // Every flag is reached through one pointer table, so a flag missing from a row shows up as a
    // mismatch.
    bool *flags[] = {&o.RandomizeQuestions, &o.RandomizeChoices, &o.EnablePreviousAndReview,
                     &o.EnableShowAnswer, &o.EnablePause, &o.EnableViewAnswers, &o.EnableCalculator,
                     &o.HideFilenameColumn, &o.DisableClearHistory, &o.DisableEditExamList,
                     &o.DisableTimerChange, &o.DisableFileProperties, &o.DisablePrintScoreReport,
                     &o.ScanFolder, &o.ResetCandidateName, &o.UseAdminPassword, &o.PasswordToStartExam,
                     &o.PasswordToViewHistory};
    for (bool *flag : flags)
        *flag = random.bounded(2) == 1;
    // bounded(4) gives 0 to 3, the range that reads back unchanged.
    o.TextSize = random.bounded(4);
    return o;
}

} // namespace

TEST(ManagerOptions, Defaults)
{
    // The trailing slash is passed on purpose: ScanFolderName is expected without it.
    const TManagerOptions o = DefaultManagerOptions(u"/opt/orvanta/"_s);
    EXPECT_EQ(o.LastCandidateName, u"Candidate Name"_s);
    EXPECT_EQ(o.ScanFolderName, u"/opt/orvanta"_s);
    EXPECT_EQ(o.DefaultCandidateName, u"Please enter your name here"_s);
    EXPECT_TRUE(o.AdminPassword.isEmpty());
    EXPECT_TRUE(o.EnablePreviousAndReview && o.EnableShowAnswer && o.EnablePause && o.EnableViewAnswers
                && o.EnableCalculator);
    EXPECT_FALSE(o.RandomizeQuestions || o.RandomizeChoices || o.HideFilenameColumn || o.DisableClearHistory
                 || o.DisableEditExamList || o.DisableTimerChange || o.DisableFileProperties
                 || o.DisablePrintScoreReport || o.ScanFolder || o.ResetCandidateName || o.UseAdminPassword
                 || o.PasswordToStartExam || o.PasswordToViewHistory);
    // Of all the flags, only the five Enable flags default to true.
    EXPECT_EQ(o.TextSize, 1);
    // A folder the code page cannot hold is not offered.
    EXPECT_TRUE(DefaultManagerOptions(u"/opt/\u0416"_s).ScanFolderName.isEmpty());
}

// The data is 600 bytes, longer than 256, so both keys wrap around modulo 256.
TEST(ManagerOptions, ScramblePassesAreSelfInverseAndCommute)
{
    QByteArray data;
    for (int i = 0; i < 600; ++i)
        data.append(char(i * 7));
    QByteArray a = data;
    ScrambleOptionsStream(a, 0);
    // 600 % 256 = 88 is the pass 0 key for byte 0. For byte 599 the key is 600 - 599 = 1.
    EXPECT_EQ(quint8(a[0]), quint8(data[0]) ^ quint8(600 % 256));
    EXPECT_EQ(quint8(a[599]), quint8(data[599]) ^ 1);
    QByteArray b = data;
    ScrambleOptionsStream(b, 1);
    // The pass 1 key for byte 257 is 257 % 256 = 1.
    EXPECT_EQ(quint8(b[257]), quint8(data[257]) ^ 1);
    // Each copy now has had both passes in opposite orders. Equal results show that the passes
    // commute.
    ScrambleOptionsStream(a, 1);
    ScrambleOptionsStream(b, 0);
    EXPECT_EQ(a, b);
    // Running both passes again cancels them and restores the original data.
    ScrambleOptionsStream(a, 0);
    ScrambleOptionsStream(a, 1);
    EXPECT_EQ(a, data);
    // 0xff + 0x02 + 0x00 = 257, which is 1 modulo 256.
    EXPECT_EQ(StreamByteSum(QByteArray("\xff\x02\x00", 3)), 1);
}

TEST(ManagerOptions, WritesTheCurrentLayoutByteForByte)
{
    // Every field not set below keeps the value that Fields and the builders assume, such as an
    // empty password and DisableClearHistory false.
    TManagerOptions o = defaults();
    const Fields f;
    o.LastCandidateName = u"Jo"_s;
    o.RandomizeQuestions = true;
    o.RandomizeChoices = false;
    o.EnablePreviousAndReview = false;
    o.EnableShowAnswer = true;
    o.EnablePause = false;
    o.EnableViewAnswers = true;
    o.EnableCalculator = false;
    o.TextSize = 2;
    o.HideFilenameColumn = true;
    o.DisableEditExamList = true;
    o.DisablePrintScoreReport = true;
    o.ScanFolder = true;
    o.ScanFolderName = u"/srv/exams"_s;
    o.ResetCandidateName = true;
    o.DefaultCandidateName = u"Your name"_s;
    o.PasswordToStartExam = true;
    // The encoder writes version 4 and uses the current pass order.
    EXPECT_EQ(EncodeOptionsValue(o), frame(versionedPayload(4, f), false));
}

TEST(ManagerOptions, ReadsEveryVersionAndTheEarlierLayout)
{
    // calculator and previous are the expected flags where a layout lacks the row (true, from the
    // defaults) or carries it (false, from the fixture).
    struct Case { const char *name; QByteArray value; OptionsLayout layout; int version; bool calculator; bool previous; };
    const Case cases[] = {
        {"v1", frame(versionedPayload(1), false), OptionsLayout::Versioned, 1, true, false},
        {"v2", frame(versionedPayload(2), false), OptionsLayout::Versioned, 2, true, false},
        {"v3", frame(versionedPayload(3), false), OptionsLayout::Versioned, 3, false, false},
        {"v4", frame(versionedPayload(4), false), OptionsLayout::Versioned, 4, false, false},
        {"earlier", frame(earlierPayload(), true), OptionsLayout::Earlier, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The result reports which layout matched and the version it carried; the earlier layout
        // reports version 0.
        const auto decoded = DecodeOptionsValue(c.value, defaults());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->layout, c.layout);
        EXPECT_EQ(decoded->version, c.version);
        expectFixtureFields(decoded->options);
        EXPECT_EQ(decoded->options.EnableCalculator, c.calculator);
        EXPECT_EQ(decoded->options.EnablePreviousAndReview, c.previous);
        EXPECT_TRUE(decoded->options.EnableShowAnswer);
        EXPECT_FALSE(decoded->options.EnablePause);
        EXPECT_TRUE(decoded->options.EnableViewAnswers);
    }
}

// Only a value that a layout parses to its exact end is accepted. A near fit is refused rather
// than read partly.
TEST(ManagerOptions, RefusesValuesNoLayoutFitsExactly)
{
    // One byte is added or dropped before framing, so the check bytes are correct and only the
    // layout fit can refuse the value.
    QByteArray longer = versionedPayload(3);
    longer.append('\0');
    QByteArray shorter = versionedPayload(3);
    shorter.chop(1);
    struct Case { const char *name; QByteArray value; };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray(1, '\0')},
        {"two bytes", QByteArray(2, '\0')},
        {"check bytes only, payload empty", frame(QByteArray(), false)},
        {"unknown version 5", frame(versionedPayload(5), false)},
        {"version 0", frame(versionedPayload(0), false)},
        {"trailing byte", frame(longer, false)},
        {"cut short", frame(shorter, false)},
        {"earlier payload in the versioned order", frame(earlierPayload(), false)},
        {"too long", frame(QByteArray(3000, 'x'), false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeOptionsValue(c.value, defaults()).has_value());
    }
}

// Both the lowest and the highest bit are flipped at every position, the check bytes included.
// Each of these damaged values must be refused.
TEST(ManagerOptions, EveryFlippedByteIsDetected)
{
    const QByteArray value = frame(versionedPayload(3), false);
    for (int i = 0; i < value.size(); ++i) {
        for (const int bit : {0x01, 0x80}) {
            QByteArray damaged = value;
            damaged[i] = char(quint8(damaged[i]) ^ bit);
            EXPECT_FALSE(DecodeOptionsValue(damaged, defaults()).has_value()) << i << " " << bit;
        }
    }
}

TEST(ManagerOptions, TextSizeOutsideItsRangeReadsAsTheDefault)
{
    // -1, 4 and 100000 all fall outside 0 to 3. The value still decodes, with TextSize replaced by
    // the default 1.
    for (const int size : {-1, 4, 100000}) {
        Fields f;
        f.textSize = size;
        const auto decoded = DecodeOptionsValue(frame(versionedPayload(3, f), false), defaults());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->options.TextSize, 1) << size;
    }
}

TEST(ManagerOptions, VersionedValueThatAlsoPassesTheEarlierSumsIsReadAsVersioned)
{
    // Search names until the value's check bytes also satisfy the earlier layout's test,
    // which happens for about one value in 256.
    QRandomGenerator random(7);
    // Seed 7 makes the search repeat the same way on every run. It stops after three matches or
    // 20000 names.
    int found = 0;
    for (int n = 0; n < 20000 && found < 3; ++n) {
        QByteArray name;
        for (int i = random.bounded(1, 40); i > 0; --i)
            name.append(char(random.bounded(u'a', u'z' + 1)));
        Fields f;
        // f.last points into name, which lives until the end of this iteration and so outlives
        // every use of f.
        f.last = name.constData();
        QByteArray payload = versionedPayload(3, f);
        QByteArray p0 = payload, p1 = payload;
        ScrambleOptionsStream(p0, 0);
        ScrambleOptionsStream(p1, 1);
        // In the current framing the first check byte is the sum after pass 0, and in the earlier
        // one it is the sum after pass 1. When these agree, the framed bytes are identical under
        // both orders, and the decoder has to pick Versioned.
        if (StreamByteSum(p0) != StreamByteSum(p1))
            continue;
        ++found;
        const auto decoded = DecodeOptionsValue(frame(payload, false), defaults());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->layout, OptionsLayout::Versioned);
        expectFixtureFields(decoded->options, f);
    }
    EXPECT_GT(found, 0);
}

TEST(ManagerOptions, RandomOptionSetsReadBackAsThemselves)
{
    // The fixed seed makes any failing index reproducible.
    QRandomGenerator random(20241);
    for (int i = 0; i < 20000; ++i) {
        const TManagerOptions o = randomOptions(random);
        const auto decoded = DecodeOptionsValue(EncodeOptionsValue(o), defaults());
        ASSERT_TRUE(decoded.has_value()) << i;
        ASSERT_EQ(decoded->options, o) << i;
        ASSERT_EQ(decoded->layout, OptionsLayout::Versioned);
    }
}

TEST(ManagerOptions, FramingOfATinyPayloadWorkedByHand)
{
    // Payload 01 02 03 (N = 3). Pass 0 XORs with 3, 2, 1: 02 00 02, sum 04. Pass 1 XORs with
    // 0, 1, 2: 02 01 00, sum 03. Earlier programs ran pass 1 first: 01 03 01, sum 05.
    QByteArray bytes = ByteBuilder::hex("01 02 03");
    ScrambleOptionsStream(bytes, 0);
    EXPECT_EQ(bytes, ByteBuilder::hex("02 00 02"));
    EXPECT_EQ(StreamByteSum(bytes), 0x04);
    ScrambleOptionsStream(bytes, 1);
    EXPECT_EQ(bytes, ByteBuilder::hex("02 01 00"));
    EXPECT_EQ(StreamByteSum(bytes), 0x03);
    // The framing the other tests build their values with.
    EXPECT_EQ(frame(ByteBuilder::hex("01 02 03"), false), ByteBuilder::hex("02 01 00 04 03"));
    // Only the first check byte differs from the current framing; the scrambled bytes and the
    // second sum are the same.
    EXPECT_EQ(frame(ByteBuilder::hex("01 02 03"), true), ByteBuilder::hex("02 01 00 05 03"));
}

// The opposite flag pattern of the fixtures above, so that two neighbouring rows swapped on both
// the writing and the reading side show in one of the two.
TEST(ManagerOptions, OppositeFlagsReadAndWriteRowByRow)
{
    // Flags are the inverse of versionedPayload's. TextSize is 0, the folder and password rows are
    // empty, and the candidate name is "D".
    const auto payload = [](int version) {
        ByteBuilder b;
        b.int32(version).string("Al");
        b.boolean(false).boolean(true).boolean(true).boolean(false).boolean(true).boolean(false);
        if (version > 2)
            b.boolean(true);   // EnableCalculator
        b.int32(0).boolean(false).boolean(true).boolean(false).boolean(true);
        b.boolean(false).boolean(true);   // DisablePrintScoreReport, DisableFileProperties
        b.boolean(false).string("").boolean(false).string("D").boolean(false).string("");
        b.boolean(false).boolean(true);
        return b.data();
    };
    TManagerOptions o = defaults();
    o.LastCandidateName = u"Al"_s;
    o.RandomizeQuestions = false;
    o.RandomizeChoices = true;
    o.EnablePreviousAndReview = true;
    o.EnableShowAnswer = false;
    o.EnablePause = true;
    o.EnableViewAnswers = false;
    o.EnableCalculator = true;
    o.TextSize = 0;
    o.HideFilenameColumn = false;
    o.DisableClearHistory = true;
    o.DisableEditExamList = false;
    o.DisableTimerChange = true;
    o.DisablePrintScoreReport = false;
    o.DisableFileProperties = true;
    o.ScanFolder = false;
    o.ScanFolderName = QString();
    o.ResetCandidateName = false;
    o.DefaultCandidateName = u"D"_s;
    o.UseAdminPassword = false;
    o.PasswordToStartExam = false;
    o.PasswordToViewHistory = true;

    // Versions 3 and 4 carry the same rows, so both must decode to the same options.
    for (const int version : {3, 4}) {
        SCOPED_TRACE(version);
        const auto decoded = DecodeOptionsValue(frame(payload(version), false), defaults());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->options, o);
    }
    // The bytes are compared as spaced hex text so that a failure prints readable bytes.
    EXPECT_EQ(EncodeOptionsValue(o).toHex(' '), frame(payload(4), false).toHex(' '));
}

TEST(ManagerOptions, FieldsAtTheirMaximumLengthsRoundTrip)
{
    TManagerOptions o = defaults();
    // Each text sits at the length cap randomOptions uses for it, and the é and € characters must
    // both survive the code page.
    o.LastCandidateName = QString(60, u'\u00e9');
    o.ScanFolderName = QString(255, u'F');
    o.DefaultCandidateName = QString(60, u'\u20ac');
    // The password is stored as a hash and marked so. The encoded value has to stay within
    // MaxOptionsValueSize.
    o.AdminPassword = HashAdminPassword(QString(30, u'p'));
    o.isAdminPasswordHashed = true;
    o.UseAdminPassword = true;
    const QByteArray value = EncodeOptionsValue(o);
    EXPECT_LE(value.size(), MaxOptionsValueSize);
    const auto decoded = DecodeOptionsValue(value, defaults());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->options, o);
    EXPECT_TRUE(CheckAdminPassword(decoded->options, QString(30, u'p')));
}

TEST(ManagerOptions, TextTheCodePageCannotHoldIsRefused)
{
    TManagerOptions o = defaults();
    o.LastCandidateName = u"\u0416"_s;
    // Ж is not in the code page, so encoding throws instead of writing a lossy value.
    EXPECT_THROW(EncodeOptionsValue(o), Exception);
}

TEST(ManagerOptions, PasswordHashIsSaltedAndChecked)
{
    // A clear password is checked by direct comparison, and case matters.
    TManagerOptions o = defaults();
    o.AdminPassword = u"Secret"_s;
    EXPECT_TRUE(CheckAdminPassword(o, u"Secret"_s));
    EXPECT_FALSE(CheckAdminPassword(o, u"secret"_s));
    // Hashing rewrites the field in the $argon2id$ form. It differs from a fresh hash of the same
    // text, which shows a salt is used.
    HashClearAdminPassword(o);
    EXPECT_TRUE(o.isAdminPasswordHashed);
    EXPECT_TRUE(o.AdminPassword.startsWith(u"$argon2id$"_s));
    EXPECT_NE(o.AdminPassword, HashAdminPassword(u"Secret"_s));
    EXPECT_TRUE(CheckAdminPassword(o, u"Secret"_s));
    EXPECT_FALSE(CheckAdminPassword(o, u"secret"_s));
    // An empty attempt never matches.
    EXPECT_FALSE(CheckAdminPassword(o, QString()));
}

class ManagerOptionsStore : public ::testing::Test
{
protected:
    TempHome home;
    // Every test in this fixture uses the same options key, with TempHome held for the test's
    // lifetime.
    RegistryKey key{RegistryHive::LocalMachine, ManagerOptionsKeyPath()};
};

TEST_F(ManagerOptionsStore, MissingValueKeepsDefaultsAndWritesNothing)
{
    // A missing value keeps the defaults, asks for no save and writes nothing to the key.
    const LoadedOptions loaded = LoadManagerOptions(key, defaults());
    EXPECT_EQ(loaded.outcome, LoadedOptions::Outcome::Missing);
    EXPECT_EQ(loaded.options, defaults());
    EXPECT_FALSE(loaded.needsSave);
    EXPECT_TRUE(key.valueNames().isEmpty());
}

// A version 3 value holding a clear password loads as usual but sets needsSave. Saving then writes
// the password hashed, in version 4.
TEST_F(ManagerOptionsStore, ClearPasswordOfVersion3IsRewrittenHashed)
{
    Fields f;
    f.password = "Open Sesame";
    key.writeBinary(u"Parameters"_s, frame(versionedPayload(3, f), false));

    LoadedOptions loaded = LoadManagerOptions(key, defaults());
    ASSERT_EQ(loaded.outcome, LoadedOptions::Outcome::Loaded);
    EXPECT_TRUE(loaded.needsSave);
    EXPECT_TRUE(CheckAdminPassword(loaded.options, u"Open Sesame"_s));
    SaveManagerOptions(key, loaded.options);

    const QByteArray stored = *key.readBinary(u"Parameters"_s);
    // Dropping the two check bytes and running both passes unscrambles the payload, since the
    // passes commute and undo themselves.
    QByteArray payload = stored.left(stored.size() - 2);
    ScrambleOptionsStream(payload, 0);
    ScrambleOptionsStream(payload, 1);
    EXPECT_FALSE(payload.contains("Open Sesame"));
    EXPECT_TRUE(payload.contains("$argon2id$"));
    // The leading int32 is the version that was written.
    EXPECT_EQ(payload.left(4), ByteBuilder().int32(4).data());

    const LoadedOptions again = LoadManagerOptions(key, defaults());
    ASSERT_EQ(again.outcome, LoadedOptions::Outcome::Loaded);
    // A value already in the current version with a hashed password needs no further save.
    EXPECT_FALSE(again.needsSave);
    EXPECT_TRUE(again.options.isAdminPasswordHashed);
    EXPECT_TRUE(CheckAdminPassword(again.options, u"Open Sesame"_s));
    EXPECT_FALSE(CheckAdminPassword(again.options, u"open sesame"_s));
    // The hash is swapped for the clear text so that expectFixtureFields can compare the password
    // with f.password.
    expectFixtureFields([&] { TManagerOptions o = again.options; o.AdminPassword = u"Open Sesame"_s; return o; }(), f);
}

TEST_F(ManagerOptionsStore, EarlierLayoutAndVersion2AskForASaveInTheCurrentLayout)
{
    // Neither value has an EnableCalculator row, so it loads as the default true. Both ask for a
    // save, and the saved value decodes at CurrentOptionsVersion with the same options.
    for (const QByteArray &value : {frame(earlierPayload(), true), frame(versionedPayload(2), false)}) {
        key.writeBinary(u"Parameters"_s, value);
        LoadedOptions loaded = LoadManagerOptions(key, defaults());
        ASSERT_EQ(loaded.outcome, LoadedOptions::Outcome::Loaded);
        EXPECT_TRUE(loaded.needsSave);
        EXPECT_TRUE(loaded.options.EnableCalculator);
        SaveManagerOptions(key, loaded.options);
        const auto decoded = DecodeOptionsValue(*key.readBinary(u"Parameters"_s), defaults());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->version, CurrentOptionsVersion);
        EXPECT_EQ(decoded->options, loaded.options);
    }
}

TEST_F(ManagerOptionsStore, DamagedValueIsKeptAsideAndReportedOnce)
{
    // One bit is flipped, which the check bytes catch.
    QByteArray damaged = frame(versionedPayload(3), false);
    damaged[5] = char(damaged[5] ^ 0x10);
    key.writeBinary(u"Parameters"_s, damaged);

    // A damaged value gives the defaults. The value is moved to DamagedOptionsValueName, so that
    // the next load finds nothing under Parameters.
    const LoadedOptions loaded = LoadManagerOptions(key, defaults());
    EXPECT_EQ(loaded.outcome, LoadedOptions::Outcome::Damaged);
    EXPECT_EQ(loaded.options, defaults());
    EXPECT_FALSE(key.valueExists(u"Parameters"_s));
    EXPECT_EQ(key.readBinary(DamagedOptionsValueName()), damaged);

    // The next start finds no value and says nothing more.
    EXPECT_EQ(LoadManagerOptions(key, defaults()).outcome, LoadedOptions::Outcome::Missing);
    EXPECT_EQ(key.readBinary(DamagedOptionsValueName()), damaged);
}

TEST_F(ManagerOptionsStore, ValueThatIsNotBinaryIsKeptAsideToo)
{
    // A string value cannot be read as binary. It counts as damaged and is moved aside keeping its
    // string type.
    key.writeString(u"Parameters"_s, u"%%%"_s);
    EXPECT_EQ(LoadManagerOptions(key, defaults()).outcome, LoadedOptions::Outcome::Damaged);
    EXPECT_EQ(key.readString(DamagedOptionsValueName()), u"%%%"_s);
    EXPECT_FALSE(key.valueExists(u"Parameters"_s));
}
