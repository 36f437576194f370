/*
 * Holds the exam list as a vector of entries, plus a hash from each path to the index of its first
 * entry, and converts the list to and from numbered "Title" string values of a registry key.
 * Reading gathers the numbered values and sorts them by number. Saving renumbers the kept entries
 * from 1 and deletes every higher number. Appending records only a path not seen before, while
 * removing or changing an entry rebuilds the hash, because indices shift or paths change.
 */
#include "ExamList.h"

#include <Registry.h>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString titlePrefix = u"Title"_s;

// The number of a value named "Title" and a positive number written without leading zeros; 0
// for any other name.
qint64 titleNumber(const QString &name)
{
    if (!name.startsWith(titlePrefix))
        return 0;
    const QString digits = name.mid(titlePrefix.size());
    bool isNumber = false;
    const qint64 number = digits.toLongLong(&isNumber);
    // The round trip through QString::number admits only the canonical form. "Title7" gives 7, but
    // "Title07", "Title+7", "Title0" and a bare "Title" all give 0.
    if (!isNumber || number < 1 || QString::number(number) != digits)
        return 0;
    return number;
}

// A value named "Title" and a number, with its text.
struct NumberedTitle
{
    qint64 number;
    QString name;
    QString text;
    bool operator<(const NumberedTitle &other) const { return number < other.number; }
};

// The numbered title values of the key, by number.
std::vector<NumberedTitle> numberedTitles(const RegistryKey &key)
{
    std::vector<NumberedTitle> titles;
    const QList<std::pair<QString, QString>> values = key.readStrings();
    for (const auto &[name, text] : values) {
        if (const qint64 number = titleNumber(name); number > 0)
            titles.push_back({number, name, text});
    }
    // Each number has exactly one canonical name, so no two titles tie and the unstable sort still
    // yields a fixed order.
    std::sort(titles.begin(), titles.end());
    return titles;
}

} // namespace

QString ExamList::KeyPath()
{
    return u"Software\\Orvanta Suite\\ExamList"_s;
}

QStringList ExamList::ReadStoredEntries(const RegistryKey &key)
{
    QStringList texts;
    for (const NumberedTitle &title : numberedTitles(key)) {
        // A stored value with empty text is skipped, so it never becomes an entry.
        if (!title.text.isEmpty())
            texts.append(title.text);
    }
    return texts;
}

void ExamList::Save(RegistryKey &key) const
{
    QList<std::pair<QString, QString>> values;
    for (const TExamListItem &entry : m_entries) {
        if (!entry.FromFolder)
            values.append({titlePrefix + QString::number(values.size() + 1), EntryText(entry)});
    }
    QStringList deleted;
    for (const NumberedTitle &title : numberedTitles(key)) {
        // Names 1 to K are overwritten by the write. With Title1 to Title5 stored and K=2, Title3
        // to Title5 are deleted.
        if (title.number > values.size())
            deleted.append(title.name);
    }
    // One write of the settings file for the whole list.
    key.writeStrings(values, deleted);
}

bool ExamList::AddExamListEntry(const QString &text, bool fromFolder)
{
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return false;
    // The split is at the first "|", so a title may itself contain "|". " a.oxa | My | exam" gives
    // FileName "a.oxa" and Title "My | exam".
    m_entries.push_back({text.left(bar).trimmed(), text.mid(bar + 1).trimmed(), fromFolder});
    // For a duplicate path, the earlier index stays in the hash.
    rememberFirst(count() - 1);
    return true;
}

int ExamList::FindExamListEntry(const QString &path) const
{
    return m_firstIndex.value(path, -1);
}

void ExamList::Remove(int index)
{
    Q_ASSERT(index >= 0 && index < count());
    m_entries.erase(m_entries.begin() + index);
    // The erase shifts every later index down by one, so the whole hash is rebuilt.
    reindex();
}

void ExamList::Change(int index, const QString &title, const QString &fileName)
{
    Q_ASSERT(index >= 0 && index < count());
    m_entries[std::size_t(index)].Title = title;
    m_entries[std::size_t(index)].FileName = fileName;
    reindex();
}

void ExamList::rememberFirst(int index)
{
    const QString &path = m_entries[std::size_t(index)].FileName;
    // The reindex walks upward from index 0, so the lowest index of each path is the one kept.
    if (!m_firstIndex.contains(path))
        m_firstIndex.insert(path, index);
}

void ExamList::reindex()
{
    m_firstIndex.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        rememberFirst(int(i));
}

QString ExamList::EntryText(const TExamListItem &entry)
{
    return entry.FileName + u'|' + entry.Title;
}

bool ExamList::IsStorablePath(const QString &path)
{
    return !path.contains(u'|');
}
