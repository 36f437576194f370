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
    if (!isNumber || number < 1 || QString::number(number) != digits)
        return 0;
    return number;
}

// The numbered title values of the key, by number.
std::vector<std::pair<qint64, QString>> numberedTitles(const RegistryKey &key)
{
    std::vector<std::pair<qint64, QString>> titles;
    const QStringList names = key.valueNames();
    for (const QString &name : names) {
        if (const qint64 number = titleNumber(name); number > 0)
            titles.emplace_back(number, name);
    }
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
    for (const auto &title : numberedTitles(key)) {
        const QString text = key.readString(title.second).value_or(QString());
        if (!text.isEmpty())
            texts.append(text);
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
    for (const auto &title : numberedTitles(key)) {
        if (title.first > values.size())
            deleted.append(title.second);
    }
    // One write of the settings file for the whole list.
    key.writeStrings(values, deleted);
}

bool ExamList::AddExamListEntry(const QString &text, bool fromFolder)
{
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return false;
    m_entries.push_back({text.left(bar).trimmed(), text.mid(bar + 1).trimmed(), fromFolder});
    return true;
}

int ExamList::FindExamListEntry(const QString &path) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].FileName == path)
            return int(i);
    }
    return -1;
}

void ExamList::Remove(int index)
{
    Q_ASSERT(index >= 0 && index < count());
    m_entries.erase(m_entries.begin() + index);
}

void ExamList::Change(int index, const QString &title, const QString &fileName)
{
    Q_ASSERT(index >= 0 && index < count());
    m_entries[std::size_t(index)].Title = title;
    m_entries[std::size_t(index)].FileName = fileName;
}

QString ExamList::EntryText(const TExamListItem &entry)
{
    return entry.FileName + u'|' + entry.Title;
}

bool ExamList::IsStorablePath(const QString &path)
{
    return !path.contains(u'|');
}
