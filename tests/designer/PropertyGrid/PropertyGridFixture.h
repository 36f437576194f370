#pragma once

#include "FakePropertyGridHost.h"

#include <PropertyGridData.h>
#include <PropertyGridItems.h>
#include <PropertyGridKinds.h>
#include <PropertyGridState.h>
#include <SelectedStringList.h>

#include <QString>

#include <memory>

// The message of the Error the action throws, or "(no error)".
template<typename Error, typename Action>
QString errorOf(Action &&action)
{
    try {
        action();
    } catch (const Error &error) {
        return error.Message();
    }
    return QStringLiteral("(no error)");
}

// An inspector filled as a question frame fills it: category "Question" with Complexity,
// Section and Exhibits, category "Choice" with Last Choice Letter and Shuffle.
// Rows in category mode: 0 Choice, 1 Last Choice Letter, 2 Shuffle, 3 Question, 4 Complexity,
// 5 Exhibits, 6 Section (categories sorted by name at the root).
struct InspectorFixture
{
    InspectorFixture()
    {
        using namespace Qt::Literals::StringLiterals;
        section = TSelectedStringList{u"(none)"_s, u"Networking"_s, u"Security"_s};
        section.SetSelectedIndex(0);
        state = std::make_unique<InspectorState>(host);
        build();
    }

    void build()
    {
        using namespace Qt::Literals::StringLiterals;
        state->BeginUpdate();
        TJvCustomInspectorItem *root = state->Root();
        TJvCustomInspectorItem *questionParent = root;
        TJvCustomInspectorItem *choiceParent = root;
        if (state->CategoryType() == TInspectorCategoryType::iktCategory) {
            questionCategory = TJvInspectorCategoryItem::Create(root);
            questionCategory->SetDisplayName(u"Question"_s);
            questionCategory->SetExpanded(true);
            choiceCategory = TJvInspectorCategoryItem::Create(root);
            choiceCategory->SetDisplayName(u"Choice"_s);
            choiceCategory->SetExpanded(true);
            questionParent = questionCategory;
            choiceParent = choiceCategory;
        }
        complexityItem = TJvInspectorVarData::New(questionParent, u"Complexity"_s, complexity);
        sectionItem = TJvInspectorVarData::New(questionParent, u"Section"_s, section);
        exhibitsItem = TJvInspectorVarData::New(questionParent, u"Exhibits"_s, exhibits);
        exhibitsItem->SetFlags(exhibitsItem->Flags() | InspectorItemFlag::iifEditButton |
                               InspectorItemFlag::iifFixedValue);
        letterItem = TJvInspectorVarData::New(choiceParent, u"Last Choice Letter"_s, letter);
        shuffleItem = TJvInspectorVarData::New(choiceParent, u"Shuffle"_s, shuffle);
        state->EndUpdate();
    }

    // Selects a row and lays the rows out as a paint would.
    void select(int row)
    {
        state->LayoutRows();
        state->SetSelectedIndex(row);
        state->LayoutRows();
    }
    FakeInspectorHost::Editor *editor() const { return host.editor(); }

    FakeInspectorHost host;
    qint32 complexity = 5;
    TSelectedStringList section;
    QString exhibits = QStringLiteral("(empty)");
    char letter = 'D';
    bool shuffle = true;
    std::unique_ptr<InspectorState> state;
    TJvCustomInspectorItem *questionCategory = nullptr;
    TJvCustomInspectorItem *choiceCategory = nullptr;
    TJvCustomInspectorItem *complexityItem = nullptr;
    TJvCustomInspectorItem *sectionItem = nullptr;
    TJvCustomInspectorItem *exhibitsItem = nullptr;
    TJvCustomInspectorItem *letterItem = nullptr;
    TJvCustomInspectorItem *shuffleItem = nullptr;
};
