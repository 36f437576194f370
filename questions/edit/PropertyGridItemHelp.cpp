/*
 * Keeps each inspector item's name and description by handle, finds an item by name, and fills the
 * host's property labels when an item is selected. The rebuild runs a frame's item building inside
 * one inspector update.
 */
#include "PropertyGridItemHelp.h"

#include "AuthoringHost.h"

InspectorItemId InspectorItemHelp::remember(InspectorItemId item, const QString &name, const QString &description)
{
    m_items.insert(item, Entry{name, description});
    return item;
}

InspectorItemId InspectorItemHelp::itemNamed(const QString &name) const
{
    // A linear scan; when two items share a name, QHash's iteration order decides which one
    // answers.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.value().name == name)
            return it.key();
    }
    return -1;
}

void InspectorItemHelp::show(IAuthoringHost *host, InspectorItemId item) const
{
    if (host == nullptr)
        return;
    const auto entry = m_items.constFind(item);
    // A negative handle, or one never remembered, clears both labels.
    if (item < 0 || entry == m_items.cend())
        host->SetPropertyLabels(QString(), QString());
    else
        host->SetPropertyLabels(entry->name, entry->description);
}

void RebuildInspectorItems(IInspectorBinding *inspector, IAuthoringHost *host, const std::function<void()> &build)
{
    if (inspector == nullptr)
        return;
    inspector->BeginUpdate();
    build();
    inspector->EndUpdate();
    if (host != nullptr)
        host->RestoreInspectorSelection();
}
