#pragma once

#include "PropertyGridBinding.h"

#include <QHash>
#include <QString>

#include <functional>

class IAuthoringHost;

// The names and descriptions of the inspector items a frame made, shown in the Designer's
// property labels when an item is selected, and the rebuild every frame does the same way.
class InspectorItemHelp
{
public:
    void clear() { m_items.clear(); }
    // Keeps the item's name and description; answers the item.
    InspectorItemId remember(InspectorItemId item, const QString &name, const QString &description);
    // The item of that display name, -1 when none.
    InspectorItemId itemNamed(const QString &name) const;
    // The item's name and description in the host's labels; empty ones for no item.
    void show(IAuthoringHost *host, InspectorItemId item) const;

private:
    struct Entry
    {
        QString name;
        QString description;
    };
    QHash<InspectorItemId, Entry> m_items;
};

// Builds the items again under one update of the inspector, then lets the host restore the
// selection it remembered.
void RebuildInspectorItems(IInspectorBinding *inspector, IAuthoringHost *host, const std::function<void()> &build);
