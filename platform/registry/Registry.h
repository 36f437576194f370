#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <Exceptions.h>

#include <optional>
#include <utility>

// The two stores our settings live in. Both are INI files under the user's configuration
// folder ("$XDG_CONFIG_HOME/Orvanta Suite/"); "local machine" is a store of its own so the
// Manager's machine-wide settings stay apart from the Designer's per-user ones.
enum class RegistryHive { CurrentUser, LocalMachine };

// A write to the settings store failed (the file could not be written or replaced).
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};

// The largest settings file that is read, in bytes: far above anything the programs write (a
// long exam list takes some kilobytes), and small enough that reading it, which the INI reader
// does whole and anew after each write, stays within some ten times its size in memory. A
// larger file is treated as one that is not a file.
constexpr qint64 SettingsFileSizeLimit = 4 * 1024 * 1024;

// One registry key: a path such as "Software\Orvanta Suite\Manager" in one hive, with
// named values below it. Values are read fresh from the file on every call and each write
// is committed at once; the file is replaced atomically (written beside, then renamed),
// so a crash in the middle of a save leaves the previous settings intact.
// A store that cannot be read behaves as an empty key: reads find nothing. A store whose
// file is not a file (a pipe, a device, a folder) or is larger than SettingsFileSizeLimit is
// never read: reads find nothing and writes raise ERegistryException saying why (storeProblem).
class RegistryKey
{
public:
    RegistryKey(RegistryHive hive, const QString &keyPath);

    RegistryHive hive() const { return m_hive; }
    const QString &keyPath() const { return m_keyPath; }

    bool valueExists(const QString &name) const;
    QStringList valueNames() const;
    QStringList subKeyNames() const;

    // Nothing when the value is missing; a value that is not valid base64 reads as missing.
    std::optional<QByteArray> readBinary(const QString &name) const;
    std::optional<QString> readString(const QString &name) const;
    // Every value of the key as text, by name, from one read of the store: a key of many values
    // costs one pass, not one per value.
    QList<std::pair<QString, QString>> readStrings() const;

    // throws ERegistryException
    void writeBinary(const QString &name, const QByteArray &data);
    // throws ERegistryException
    void writeString(const QString &name, const QString &text);
    // Removing a missing value is no error. throws ERegistryException
    void deleteValue(const QString &name);
    // Writes the named texts and removes the named values in one replacement of the store:
    // a list of many values costs one write of the file, not one per value.
    // throws ERegistryException
    void writeStrings(const QList<std::pair<QString, QString>> &values, const QStringList &deletedNames);
    // Removes the key with all its values and subkeys. throws ERegistryException
    void deleteKey();

    // The INI file of a hive (for tests and diagnostics).
    static QString storePath(RegistryHive hive);
    // Why the store of a hive is not used (its file is a pipe, a device or a folder, or too
    // large), for the program to tell at its start; nothing when it is used or missing.
    static std::optional<QString> storeProblem(RegistryHive hive);

private:
    QString m_group;
    QString m_keyPath;
    RegistryHive m_hive;
};

// Qt keeps the state of its file dialogs in a settings file of its own, "QtProject.conf" in the
// user's configuration folder, and reads it whenever a file dialog is made. When that name is
// not a file (a pipe there would keep the dialog, and the program, waiting for ever) or too
// large, Qt's settings are kept for the rest of the run nowhere, so the dialogs start as on a
// fresh account and remember nothing. Called once at the start, before
// any dialog. Returns why the file is not used, for the program to tell; nothing when it is.
std::optional<QString> KeepToolkitSettingsToAFile();
// What the last KeepToolkitSettingsToAFile returned.
std::optional<QString> ToolkitSettingsProblem();
// Qt's own settings file in the user's configuration folder.
QString ToolkitSettingsPath();
// Qt keeps its own settings in folder from now on (it keeps the folder it found first).
void SetToolkitSettingsFolder(const QString &folder);

// The registry-ini convention over one key: every "section" is a subkey, integers are stored
// as decimal text, Booleans as "0" or "1"; a missing or malformed value reads as its default.
class RegistryIniFile
{
public:
    RegistryIniFile(RegistryHive hive, const QString &keyPath);

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    // The value names of one section.
    QStringList ReadSection(const QString &section) const;

    // throw ERegistryException
    void WriteString(const QString &section, const QString &ident, const QString &value);
    void WriteInteger(const QString &section, const QString &ident, int value);
    void WriteBool(const QString &section, const QString &ident, bool value);
    void EraseSection(const QString &section);

private:
    RegistryKey sectionKey(const QString &section) const;

    QString m_keyPath;
    RegistryHive m_hive;
};
