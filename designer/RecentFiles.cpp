/*
 * Keeps recent paths in memory, newest first and without duplicates, and loads or saves them as
 * numbered values of one registry section for the current user.
 */
#include "RecentFiles.h"

#include <FileNameText.h>
#include <Registry.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString keyPath = u"Software\\Orvanta Suite"_s;
const QString section = u"MRU"_s;

QString valueName(int number)
{
    return u"MRU"_s + QString::number(number);
}

} // namespace

void RecentFiles::Add(const QString &path)
{
    // The list is kept as text: a name that is not text would come back as another one.
    if (HoldsNonTextBytes(path))
        return;
    // Removing an equal entry first moves a reused path to the top: with a, b, c, d, adding c
    // gives c, a, b, d, and adding e then drops d.
    m_items.removeAll(path);
    m_items.prepend(path);
    while (m_items.size() > maximumCount)
        m_items.removeLast();
}

void RecentFiles::Remove(const QString &path)
{
    m_items.removeAll(path);
}

void RecentFiles::Load()
{
    const RegistryIniFile ini(RegistryHive::CurrentUser, keyPath);
    m_items.clear();
    for (int number = 1; number <= maximumCount; ++number) {
        const QString path = ini.ReadString(section, valueName(number), QString());
        if (!path.isEmpty() && !m_items.contains(path))
            m_items.append(path);
    }
}

void RecentFiles::Save() const
{
    RegistryIniFile ini(RegistryHive::CurrentUser, keyPath);
    // Erased first so that values numbered past the current count do not survive from a longer
    // earlier list.
    ini.EraseSection(section);
    for (int i = 0; i < m_items.size(); ++i)
        ini.WriteString(section, valueName(i + 1), m_items.at(i));
}
