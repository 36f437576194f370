/*
 * Builds the property inspector's items for a question authoring frame and carries edits made
 * there back into the question. buildInspector, run through RebuildInspector, first copies the
 * question's complexity, section and exhibit count into frame fields. It then sets up the
 * categories, and buildQuestionItems adds the three shared items before the kind's own. Each
 * item's binding reads and writes those fields, and its changed handler copies the value into the
 * question and reports the change. Every item's name and description is remembered, so ItemNamed
 * and ShowPropertyHelp can find it later.
 */
#include "AuthoringFrame.h"

#include "AuthoringHost.h"

#include <OXAQuestions.h>

using namespace Qt::Literals::StringLiterals;

// The inspector side of the authoring frames: the bound values, the three items every
// question has and the help labels.

InspectorItemId QuestionAuthoringFrame::remember(InspectorItemId item, const QString &name, const QString &description)
{
    return m_itemHelp.remember(item, name, description);
}

InspectorItemId QuestionAuthoringFrame::ItemNamed(const QString &name) const
{
    return m_itemHelp.itemNamed(name);
}

void QuestionAuthoringFrame::RebuildInspector()
{
    RebuildInspectorItems(m_inspector, m_host, [this] { buildInspector(); });
}

void QuestionAuthoringFrame::ShowPropertyHelp(InspectorItemId item)
{
    m_itemHelp.show(m_host, item);
}

void QuestionAuthoringFrame::buildInspector()
{
    // Help entries are cleared before the early return, so ItemNamed finds nothing from an earlier
    // build when no inspector or question is set.
    m_itemHelp.clear();
    if (m_inspector == nullptr || m_question == nullptr)
        return;
    m_complexity = m_question->Complexity();
    // The names stay in the document: the list reads them through the frame's host.
    m_sections = AuthoringRules::SectionChoices(
        [this] { return m_host != nullptr ? m_host->SectionCount() : 0; },
        [this](int index) { return m_host != nullptr ? m_host->SectionAt(index).name : QString(); });
    // "(none)" is choice 0, so the section at host position i is choice i + 1; without a host the
    // selection stays on "(none)".
    m_sections.SetSelectedIndex(m_host != nullptr ? AuthoringRules::SectionChoiceIndex(*m_host, m_question->SectionId()) : 0);
    m_exhibitsText = AuthoringRules::ExhibitsText(m_question->ExhibitCount());

    const InspectorItemId root = m_inspector->Root();
    InspectorItemId questionCategory = root;
    InspectorItemId kindCategory = root;
    const QString kindName = kindCategoryName();
    // In category mode the root is sorted only when the kind has no category name of its own, and
    // the kind's items then go into "Question". In flat mode both parents are the root.
    if (m_inspector->GetCategoryType() == IInspectorBinding::CategoryType::Category) {
        m_inspector->SetSorted(root, kindName.isEmpty());
        questionCategory = m_inspector->AddCategory(root, u"Question"_s);
        kindCategory = kindName.isEmpty() ? questionCategory : m_inspector->AddCategory(root, kindName);
    } else {
        m_inspector->SetSorted(root, true);
    }
    buildQuestionItems(questionCategory, kindCategory);
}

void QuestionAuthoringFrame::buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    addComplexityItem(questionCategory);
    addSectionItem(questionCategory);
    addExhibitsItem(questionCategory);
    buildKindItems(questionCategory, kindCategory);
}

void QuestionAuthoringFrame::addComplexityItem(InspectorItemId questionCategory)
{
    IntegerBinding complexity;
    complexity.minimum = 1;
    complexity.maximum = 10;
    // The binding works on m_complexity, not on the question; only the changed handler writes the
    // value into the question.
    complexity.get = [this] { return m_complexity; };
    complexity.set = [this](const qint32 &value) { m_complexity = value; };
    // Typed text goes through confirm, so a non-number, "0" or "11" shows the 1..10 range warning
    // instead of being taken.
    complexity.validate = [this](const QString &typed) { return confirm(AuthoringRules::CheckComplexity(typed)); };
    complexity.changed = [this] {
        if (m_question == nullptr)
            return;
        m_question->SetComplexity(m_complexity);
        markModified();
    };
    remember(m_inspector->AddInteger(questionCategory, u"Complexity"_s, complexity), u"Complexity"_s,
             u"Defines the complexity level of the question. The minimal complexity level is 1, the maximal "
             "complexity level is 10. This property is used to estimate the user's score."_s);
}

void QuestionAuthoringFrame::addSectionItem(InspectorItemId questionCategory)
{
    ChoiceListBinding section;
    section.list = [this]() -> const ChoiceList & { return m_sections; };
    section.set = [this](int index) { m_sections.SetSelectedIndex(index); };
    section.changed = [this] {
        if (m_question == nullptr)
            return;
        // Choice 0 and any index past the host's sections give -1, and so does a missing host.
        m_question->SetSectionId(m_host != nullptr ? AuthoringRules::SectionIdOfChoice(*m_host, m_sections.SelectedIndex) : -1);
        if (m_host != nullptr)
            m_host->SetStatusSection(m_sections.SelectedText());
        // The id is in the question already: nothing is left for StoreItem to write.
        Q_EMIT OnModified(this);
    };
    remember(m_inspector->AddChoiceList(questionCategory, u"Section"_s, section), u"Section"_s,
             u"Defines the section of the question."_s);
}

void QuestionAuthoringFrame::addExhibitsItem(InspectorItemId questionCategory)
{
    ButtonBinding exhibits;
    exhibits.get = [this] { return m_exhibitsText; };
    exhibits.click = [this] { editExhibits(); };
    remember(m_inspector->AddButton(questionCategory, u"Exhibits"_s, exhibits), u"Exhibits"_s,
             u"A collection of exhibits associated with the question."_s);
}

void QuestionAuthoringFrame::editExhibits()
{
    if (m_question == nullptr || m_host == nullptr)
        return;
    // The host edits copies; on Cancel the question keeps its exhibits and the frame is not marked
    // modified.
    QByteArray stream = m_question->Exhibits();
    qint32 count = m_question->ExhibitCount();
    if (!m_host->EditExhibits(this, stream, count))
        return;
    m_question->SetExhibits(stream);
    m_question->SetExhibitCount(quint8(count));
    m_exhibitsText = AuthoringRules::ExhibitsText(m_question->ExhibitCount());
    if (m_inspector != nullptr)
        m_inspector->Refresh(ItemNamed(u"Exhibits"_s));
    refreshPreviewIfShown();
    markModified();
}
