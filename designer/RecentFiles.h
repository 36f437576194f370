#pragma once

#include <QString>
#include <QStringList>

// The recent-files list: at most four full paths, the latest first. Kept in the registry
// under "Software\Orvanta Suite", section "MRU", values "MRU1" to "MRU4".
class RecentFiles
{
public:
    static constexpr int maximumCount = 4;

    const QStringList &Items() const { return m_items; }
    // Puts path at the top, removing an earlier entry of the same path.
    void Add(const QString &path);
    void Remove(const QString &path);
    void Clear() { m_items.clear(); }

    void Load();
    // throws ERegistryException
    void Save() const;

private:
    QStringList m_items;
};
