/*
 * Builds, checks and reads back the single binary registry value that holds every Manager option,
 * and protects the administrator password with libsodium's password hash. Encoding writes the
 * fields in the current versioned layout, applies scramble pass 0, sums the bytes into C1, applies
 * pass 1, sums into C2 and appends both check bytes. Decoding undoes those steps and then parses
 * the fields positionally, first as the versioned layout and then in the order earlier programs
 * used. Loading puts an unreadable value aside under a second name, and saving hashes a typed
 * password before the value is encoded.
 */
#include "ManagerOptions.h"

#include <CodePage.h>
#include <Exceptions.h>
#include <OXAStream.h>
#include <Registry.h>

#include <QBuffer>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Called for every text before any byte is written, so a text the single-byte code page cannot
// hold stops the save with nothing half-encoded.
void requireEncodable(const QString &text)
{
    if (!CodePage::canEncodeAnsi(text))
        throw Exception(u"The options contain text that cannot be stored."_s);
}

// Rows from TextSize to the end: the same in every layout.
void writeTail(QIODevice &stream, const TManagerOptions &options)
{
    // Fields have no names or lengths apart from their own encoding, so this order must match
    // readTail field for field, or every later field is read from the wrong bytes.
    WriteInteger(stream, options.TextSize);
    WriteBoolean(stream, options.HideFilenameColumn);
    WriteBoolean(stream, options.DisableClearHistory);
    WriteBoolean(stream, options.DisableEditExamList);
    WriteBoolean(stream, options.DisableTimerChange);
    // Stored in the reverse of their order in the record.
    WriteBoolean(stream, options.DisablePrintScoreReport);
    WriteBoolean(stream, options.DisableFileProperties);
    WriteBoolean(stream, options.ScanFolder);
    WriteString(options.ScanFolderName, stream);
    WriteBoolean(stream, options.ResetCandidateName);
    WriteString(options.DefaultCandidateName, stream);
    WriteBoolean(stream, options.UseAdminPassword);
    WriteString(options.AdminPassword, stream);
    WriteBoolean(stream, options.PasswordToStartExam);
    WriteBoolean(stream, options.PasswordToViewHistory);
}

void readTail(QIODevice &stream, TManagerOptions &options, qint32 defaultTextSize)
{
    // A size outside 0 to 3 falls back to the caller's default rather than failing the whole
    // value; for example, 7 becomes defaultTextSize.
    options.TextSize = ReadInteger(stream);
    if (options.TextSize < 0 || options.TextSize > 3)
        options.TextSize = defaultTextSize;
    options.HideFilenameColumn = ReadBoolean(stream);
    options.DisableClearHistory = ReadBoolean(stream);
    options.DisableEditExamList = ReadBoolean(stream);
    options.DisableTimerChange = ReadBoolean(stream);
    options.DisablePrintScoreReport = ReadBoolean(stream);
    options.DisableFileProperties = ReadBoolean(stream);
    options.ScanFolder = ReadBoolean(stream);
    options.ScanFolderName = ReadString(stream);
    options.ResetCandidateName = ReadBoolean(stream);
    options.DefaultCandidateName = ReadString(stream);
    options.UseAdminPassword = ReadBoolean(stream);
    options.AdminPassword = ReadString(stream);
    options.PasswordToStartExam = ReadBoolean(stream);
    options.PasswordToViewHistory = ReadBoolean(stream);
}

// The versioned layout; nothing unless the version is known and the fields end exactly at
// the end of the payload.
std::optional<DecodedOptions> parseVersioned(const QByteArray &payload, const TManagerOptions &defaults)
{
    QBuffer stream;
    stream.setData(payload);
    stream.open(QIODevice::ReadOnly);
    // The result starts as a copy of the defaults, so any field that the stored version does not
    // contain keeps its default value.
    DecodedOptions result{defaults, OptionsLayout::Versioned, 0};
    TManagerOptions &options = result.options;
    try {
        result.version = ReadInteger(stream);
        // Version 0, a negative number or anything above CurrentOptionsVersion is rejected here,
        // which lets DecodeOptionsValue go on to try the earlier layout.
        if (result.version < 1 || result.version > CurrentOptionsVersion)
            return std::nullopt;
        options.LastCandidateName = ReadString(stream);
        options.RandomizeQuestions = ReadBoolean(stream);
        options.RandomizeChoices = ReadBoolean(stream);
        options.EnablePreviousAndReview = ReadBoolean(stream);
        options.EnableShowAnswer = ReadBoolean(stream);
        options.EnablePause = ReadBoolean(stream);
        options.EnableViewAnswers = ReadBoolean(stream);
        // Only versions 3 and 4 hold this field; for example, a version 2 value keeps the default
        // calculator setting.
        if (result.version > 2)
            options.EnableCalculator = ReadBoolean(stream);
        readTail(stream, options, defaults.TextSize);
    } catch (const EReadError &) {
        return std::nullopt;
    }
    // Leftover bytes show that the payload was written in some other layout, even when every field
    // happened to parse.
    if (!stream.atEnd())
        return std::nullopt;
    // Only version 4 stores a hash; older versions hold the password as it was typed, which makes
    // LoadManagerOptions ask for an immediate save.
    options.isAdminPasswordHashed = result.version >= 4 && !options.AdminPassword.isEmpty();
    return result;
}

std::optional<DecodedOptions> parseEarlier(const QByteArray &payload, const TManagerOptions &defaults)
{
    QBuffer stream;
    stream.setData(payload);
    stream.open(QIODevice::ReadOnly);
    DecodedOptions result{defaults, OptionsLayout::Earlier, 0};
    TManagerOptions &options = result.options;
    try {
        // The earlier layout has no version field and no EnablePreviousAndReview or
        // EnableCalculator, so those two keep their defaults.
        options.LastCandidateName = ReadString(stream);
        options.RandomizeQuestions = ReadBoolean(stream);
        options.RandomizeChoices = ReadBoolean(stream);
        options.EnableShowAnswer = ReadBoolean(stream);
        options.EnablePause = ReadBoolean(stream);
        options.EnableViewAnswers = ReadBoolean(stream);
        readTail(stream, options, defaults.TextSize);
    } catch (const EReadError &) {
        return std::nullopt;
    }
    if (!stream.atEnd())
        return std::nullopt;
    // Earlier programs always stored the password exactly as it was typed.
    options.isAdminPasswordHashed = false;
    return result;
}

void ensureSodium()
{
    // The static keeps the first result, so sodium_init runs once, and a failed start makes every
    // later call throw as well.
    static const int state = sodium_init();
    if (state < 0)
        throw Exception(u"The password protection could not be started."_s);
}

} // namespace

TManagerOptions DefaultManagerOptions(const QString &executableFolder)
{
    TManagerOptions options;
    options.LastCandidateName = u"Candidate Name"_s;
    QString folder = executableFolder;
    // Trailing separators are stripped but at least one character is kept: a folder ending in one
    // or more slashes loses them all, while "/" stays as it is.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    // A path the code page cannot hold is left empty, because EncodeOptionsValue would otherwise
    // refuse to save the defaults.
    options.ScanFolderName = CodePage::canEncodeAnsi(folder) ? folder : QString();
    options.DefaultCandidateName = u"Please enter your name here"_s;
    return options;
}

quint8 StreamByteSum(const QByteArray &stream)
{
    // The sum wraps modulo 256; for example, bytes 200 and 100 give 44.
    quint8 sum = 0;
    for (const char byte : stream)
        sum = quint8(sum + quint8(byte));
    return sum;
}

void ScrambleOptionsStream(QByteArray &stream, int pass)
{
    const qsizetype size = stream.size();
    char *data = stream.data();
    for (qsizetype i = 0; i < size; ++i) {
        // For a 3-byte stream, pass 0 uses keys 3, 2, 1 and pass 1 uses keys 0, 1, 2; XOR with the
        // same key restores each byte.
        const quint8 key = pass == 0 ? quint8((size - i) & 0xFF) : quint8(i & 0xFF);
        data[i] = char(quint8(data[i]) ^ key);
    }
}

QByteArray EncodeOptionsValue(const TManagerOptions &options)
{
    // The hash is plain ASCII, so it always passes the code page check that follows, whereas a
    // typed password might not.
    Q_ASSERT(options.AdminPassword.isEmpty() || options.isAdminPasswordHashed);
    for (const QString *text : {&options.LastCandidateName, &options.ScanFolderName,
                                &options.DefaultCandidateName, &options.AdminPassword})
        requireEncodable(*text);

    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // The current version is always written, and EnableCalculator is therefore always present in
    // the saved value.
    WriteInteger(stream, CurrentOptionsVersion);
    WriteString(options.LastCandidateName, stream);
    WriteBoolean(stream, options.RandomizeQuestions);
    WriteBoolean(stream, options.RandomizeChoices);
    WriteBoolean(stream, options.EnablePreviousAndReview);
    WriteBoolean(stream, options.EnableShowAnswer);
    WriteBoolean(stream, options.EnablePause);
    WriteBoolean(stream, options.EnableViewAnswers);
    WriteBoolean(stream, options.EnableCalculator);
    writeTail(stream, options);
    stream.close();

    // C1 is the sum after pass 0 and C2 the sum after both passes; DecodeOptionsValue checks them
    // in reverse order.
    QByteArray value = stream.data();
    ScrambleOptionsStream(value, 0);
    const quint8 c1 = StreamByteSum(value);
    ScrambleOptionsStream(value, 1);
    const quint8 c2 = StreamByteSum(value);
    value.append(char(c1));
    value.append(char(c2));
    // The two check bytes count toward the limit, so every value that is written here can also be
    // read back by DecodeOptionsValue.
    if (value.size() > MaxOptionsValueSize)
        throw Exception(u"The options contain text that cannot be stored."_s);
    return value;
}

std::optional<DecodedOptions> DecodeOptionsValue(const QByteArray &value, const TManagerOptions &defaults)
{
    // Fewer than two bytes cannot hold the check bytes, and an oversized value is treated as
    // damaged.
    if (value.size() < 2 || value.size() > MaxOptionsValueSize)
        return std::nullopt;
    const quint8 c1 = quint8(value.at(value.size() - 2));
    const quint8 c2 = quint8(value.at(value.size() - 1));
    const QByteArray stored = value.left(value.size() - 2);
    // C2 covers the stored bytes exactly as they are, before any descrambling, so it rejects a
    // damaged value for both layouts at once.
    if (StreamByteSum(stored) != c2)
        return std::nullopt;

    // Written as pass 0, C1, pass 1, C2.
    QByteArray payload = stored;
    ScrambleOptionsStream(payload, 1);
    if (StreamByteSum(payload) == c1) {
        ScrambleOptionsStream(payload, 0);
        // When C1 matches but the fields do not parse, decoding falls through and tries the
        // earlier order.
        if (auto result = parseVersioned(payload, defaults))
            return result;
    }
    // Written by earlier programs as pass 1, C1, pass 0, C2.
    payload = stored;
    ScrambleOptionsStream(payload, 0);
    if (StreamByteSum(payload) == c1) {
        ScrambleOptionsStream(payload, 1);
        if (auto result = parseEarlier(payload, defaults))
            return result;
    }
    return std::nullopt;
}

QString HashAdminPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // crypto_pwhash_str writes a NUL-terminated string into this buffer, and the salt is chosen at
    // random, so the same password gives a different hash each time.
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw Exception(u"Not enough memory to protect the administrator password."_s);
    return QString::fromLatin1(hash);
}

void HashClearAdminPassword(TManagerOptions &options)
{
    // Skipping a value that is already hashed keeps repeated saves from hashing the hash, and an
    // empty password stays empty.
    if (options.isAdminPasswordHashed || options.AdminPassword.isEmpty())
        return;
    options.AdminPassword = HashAdminPassword(options.AdminPassword);
    options.isAdminPasswordHashed = true;
}

bool CheckAdminPassword(const TManagerOptions &options, const QString &typed)
{
    if (!options.isAdminPasswordHashed)
        return typed == options.AdminPassword;
    try {
        ensureSodium();
    } catch (const Exception &) {
        // When libsodium cannot start, the check fails, so the password gate stays closed.
        return false;
    }
    const QByteArray hash = options.AdminPassword.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    // The salt and the limits are read from the stored hash string itself; a result of 0 means the
    // password matches.
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

QString ManagerOptionsKeyPath()
{
    return u"Software\\Orvanta Suite\\Manager"_s;
}

QString ManagerOptionsValueName()
{
    return u"Parameters"_s;
}

QString DamagedOptionsValueName()
{
    return u"DamagedParameters"_s;
}

QString DamagedOptionsMessage()
{
    return u"The saved options could not be read and the default options are used. "
           "Please check the options, the administrator password included."_s;
}

LoadedOptions LoadManagerOptions(RegistryKey &key, const TManagerOptions &defaults)
{
    LoadedOptions result;
    result.options = defaults;
    const QString name = ManagerOptionsValueName();
    const std::optional<QByteArray> value = key.readBinary(name);
    // An empty binary value counts as missing, and the defaults are used without any damage
    // notice.
    if (value && value->isEmpty())
        return result;
    if (value) {
        if (const auto decoded = DecodeOptionsValue(*value, defaults)) {
            result.outcome = LoadedOptions::Outcome::Loaded;
            result.options = decoded->options;
            // A value in an earlier layout or from version 1 to 3 is rewritten at once, and that
            // rewrite stores the password as a hash.
            result.needsSave = decoded->layout == OptionsLayout::Earlier || decoded->version < CurrentOptionsVersion;
            return result;
        }
    } else if (!key.readString(name)) {
        return result;
    }
    result.outcome = LoadedOptions::Outcome::Damaged;
    try {
        // The value is copied aside before the original is deleted, so a failed write leaves the
        // original in place and nothing is lost.
        if (value)
            key.writeBinary(DamagedOptionsValueName(), *value);
        else
            key.writeString(DamagedOptionsValueName(), *key.readString(name));
        key.deleteValue(name);
    } catch (const ERegistryException &) {
        // The store cannot be written: the damaged value stays where it is, so nothing is lost.
    }
    return result;
}

void SaveManagerOptions(RegistryKey &key, TManagerOptions &options)
{
    // The caller's options are changed in place, so the hash and its flag stay in memory after the
    // save, as EncodeOptionsValue's assertion requires.
    HashClearAdminPassword(options);
    key.writeBinary(ManagerOptionsValueName(), EncodeOptionsValue(options));
}
