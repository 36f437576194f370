#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class RegistryKey;

// Every setting of the Manager, held by the main window and read directly by the exam
// window, the Exam Mode dialog, the reader and the history dialog.
struct TManagerOptions
{
    QString LastCandidateName;
    QString ScanFolderName;
    QString DefaultCandidateName;
    // Empty, a password as typed (not yet saved, or read from a value of an older layout),
    // or the salted Argon2id hash that every save stores instead; isAdminPasswordHashed tells
    // which. Compare a typed password with CheckAdminPassword, never directly.
    QString AdminPassword;
    bool RandomizeQuestions = false;
    bool RandomizeChoices = false;
    bool EnablePreviousAndReview = true;
    bool EnableShowAnswer = true;
    bool EnablePause = true;
    bool EnableViewAnswers = true;
    bool EnableCalculator = true;
    qint32 TextSize = 1;   // 0 Small, 1 Normal, 2 Large, 3 Very Large
    bool HideFilenameColumn = false;
    bool DisableClearHistory = false;
    bool DisableEditExamList = false;
    bool DisableTimerChange = false;
    bool DisableFileProperties = false;
    bool DisablePrintScoreReport = false;
    bool ScanFolder = false;
    bool ResetCandidateName = false;
    bool UseAdminPassword = false;
    bool PasswordToStartExam = false;
    bool PasswordToViewHistory = false;
    bool isAdminPasswordHashed = false;

    bool operator==(const TManagerOptions &) const = default;
};

// The layout of the "Parameters" value: the earlier one without a version field, or a
// versioned one (1 to 3 as older programs wrote it, 4 with the password stored as a hash).
enum class OptionsLayout { Earlier, Versioned };

constexpr qint32 CurrentOptionsVersion = 4;
// The largest "Parameters" value that is read; a longer one is damaged.
constexpr qsizetype MaxOptionsValueSize = 2048;

struct DecodedOptions
{
    TManagerOptions options;
    OptionsLayout layout = OptionsLayout::Versioned;
    qint32 version = 0;   // 0 for the earlier layout
};

// The defaults set before anything is loaded. The scan folder is the executable's folder
// when the single-byte code page can hold its path, else empty.
TManagerOptions DefaultManagerOptions(const QString &executableFolder);

// The sum of all bytes modulo 256.
quint8 StreamByteSum(const QByteArray &stream);
// Pass 0 XORs byte i with (N - i) mod 256, pass 1 with i mod 256. Each pass is its own inverse.
void ScrambleOptionsStream(QByteArray &stream, int pass);

// The whole registry value (scrambled payload and the two check bytes) in the current
// layout. The password must already be hashed (or empty): see HashClearAdminPassword.
// throws Exception when a text cannot be held by the code page or the value would be longer
// than the readable maximum
QByteArray EncodeOptionsValue(const TManagerOptions &options);

// Reads a value in any layout. The versioned layout is tried first and taken only when its
// check bytes match, its version is known and its fields use exactly the stored bytes; the
// earlier layout is then tried under the same rules. Fields a layout lacks keep the given
// defaults. Nothing when no layout fits (a damaged value).
std::optional<DecodedOptions> DecodeOptionsValue(const QByteArray &value, const TManagerOptions &defaults);

// Argon2id with a random salt, as libsodium's crypto_pwhash_str encodes it.
// throws Exception when the hash cannot be made (out of memory)
QString HashAdminPassword(const QString &password);
// Replaces a password held as typed by its hash. throws as HashAdminPassword
void HashClearAdminPassword(TManagerOptions &options);
// Whether the typed text is the administrator password (case-sensitive).
bool CheckAdminPassword(const TManagerOptions &options, const QString &typed);

// ---- the registry value ------------------------------------------------------------------

// "Software\Orvanta Suite\Manager" in the local-machine store.
QString ManagerOptionsKeyPath();
// "Parameters"
QString ManagerOptionsValueName();
// Where a value that could not be read is kept aside.
QString DamagedOptionsValueName();
// The one notice shown after a damaged value was put aside.
QString DamagedOptionsMessage();

struct LoadedOptions
{
    enum class Outcome { Missing, Loaded, Damaged };
    Outcome outcome = Outcome::Missing;
    TManagerOptions options;
    // Written in an older layout (or holding a password as typed): save at once.
    bool needsSave = false;
};

// Reads "Parameters". A missing value leaves the defaults. A value that cannot be read is
// moved to the damaged-value name (left in place when the store cannot be written) and the
// defaults are used; the caller tells the user with DamagedOptionsMessage.
LoadedOptions LoadManagerOptions(RegistryKey &key, const TManagerOptions &defaults);

// Hashes a password held as typed, then writes the value in the current layout.
// throws ERegistryException, Exception (as EncodeOptionsValue)
void SaveManagerOptions(RegistryKey &key, TManagerOptions &options);
