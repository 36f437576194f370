#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class RegistryKey;

// One entry of the exam list.
struct TExamListItem
{
    QString FileName;        // the exam file's path as added
    QString Title;           // the text shown in the list
    bool FromFolder = false; // added by the start-up folder scan; never saved

    bool operator==(const TExamListItem &) const = default;
};

// The entries of the Manager's exam list and their registry form: values "Title1", "Title2", ...
// under "Software\Orvanta Suite\ExamList" of the local-machine store, each the path, "|" and the
// title. The main window keeps one list row per entry, in the same order.
class ExamList
{
public:
    // "Software\Orvanta Suite\ExamList"
    static QString KeyPath();

    // The stored texts of every value named "Title" and a number, in the order of the numbers;
    // a gap in the numbering loses nothing. Empty values are left out.
    static QStringList ReadStoredEntries(const RegistryKey &key);
    // Writes the entries not added by the folder scan as "Title1" to "TitleK" and deletes every
    // other numbered title value, so nothing of an earlier, longer list comes back.
    // throws ERegistryException
    void Save(RegistryKey &key) const;

    // Parses "path|title" (both trimmed) and appends the entry; false (nothing added) when the
    // text has no "|".
    bool AddExamListEntry(const QString &text, bool fromFolder);
    // The index of the first entry whose FileName equals path exactly, -1 when none.
    int FindExamListEntry(const QString &path) const;
    // The later entries move up one place.
    void Remove(int index);
    void Change(int index, const QString &title, const QString &fileName);

    int count() const { return int(m_entries.size()); }
    const TExamListItem &at(int index) const { return m_entries.at(std::size_t(index)); }
    const std::vector<TExamListItem> &entries() const { return m_entries; }

    // The stored form of one entry.
    static QString EntryText(const TExamListItem &entry);
    // A path the list cannot store: the stored form splits at the first "|".
    static bool IsStorablePath(const QString &path);

private:
    void rememberFirst(int index);
    void reindex();

    std::vector<TExamListItem> m_entries;
    // The index of the first entry of each path, so finding an entry does not walk the list.
    QHash<QString, int> m_firstIndex;
};
