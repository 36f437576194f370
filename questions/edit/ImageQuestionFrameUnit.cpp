/*
 * Hosts the Question, Answer and Preview pages of a select-and-place picture question, together
 * with the inspector items that edit it. The question items include a drag type choice, shown only
 * for select and place. A Group Index item exists only while the Question page is in front and an
 * entry is selected. UpdateSelectedObject adds, refreshes or removes that item after loads,
 * picture changes, page switches and selection changes. Changing the drag type, once confirmed,
 * resets the correct answer in the edit state and stores the question.
 */
#include "ImageQuestionFrameUnit.h"

#include "ImageQuestionAnswerFrameUnit.h"
#include "ImageQuestionEditFrameUnit.h"

#include <ImageQuestionViewFrameUnit.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The upper bound of a group index, used both as the integer item's maximum and in the check of
// typed text.
constexpr qint32 MaximumGroup = 100;

} // namespace

TImageQuestionFrame::TImageQuestionFrame(QWidget *parent)
    : PictureQuestionFrame(parent, {u"Question"_s, u"Answer"_s, u"Preview"_s}, false, 1)
    , m_edit(new TImageQuestionEditFrame(this))
    , m_answer(new TImageQuestionAnswerFrame(this))
    , m_preview(new TImageQuestionViewFrame(this))
{
    setObjectName(u"ImageQuestionFrame"_s);
    setPages(m_edit, m_answer);
    setPreview(m_preview);
    // The list positions 0 and 1 are the drag type values written into the question by
    // ChangeDragType.
    m_dragTypes.Strings = {u"Single Instance"_s, u"Multiple Instance"_s};
    connect(m_edit, &TPictureEditFrame::OnSelectionChanged, this, [this] { UpdateSelectedObject(); });
}

void TImageQuestionFrame::buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    Q_UNUSED(kindCategory);
    // The rebuild makes new items, so the old ids are dropped. The value -1 tells
    // UpdateSelectedObject that the group item must be added again.
    m_selectedCategory = m_groupItem = -1;
    if (questionCategory != inspector()->Root())
        inspector()->SetSorted(questionCategory, false);
    addBackgroundImageItem(questionCategory);
    addComplexityItem(questionCategory);
    addExhibitsItem(questionCategory);
    if (Kind() == SelectAndPlaceType)
        addDragTypeItem(questionCategory);
    addSectionItem(questionCategory);
    // A rebuild while the frame shows a question brings the selected rectangle's item back.
    if (IsLoaded())
        UpdateSelectedObject();
}

void TImageQuestionFrame::addDragTypeItem(InspectorItemId questionCategory)
{
    // The index is set to -1 before it takes the question's drag type, the same steps used when a
    // change is refused.
    m_dragTypes.SelectedIndex = -1;
    m_dragTypes.SetSelectedIndex(ImageQuestion()->DragType());
    ChoiceListBinding dragType;
    dragType.list = [this]() -> const ChoiceList & { return m_dragTypes; };
    dragType.set = [this](int index) { m_dragTypes.SetSelectedIndex(index); };
    dragType.changed = [this] { ChangeDragType(m_dragTypes.SelectedIndex); };
    remember(inspector()->AddChoiceList(questionCategory, u"Drag Type"_s, dragType), u"Drag Type"_s,
             u"Defines the logic of item dragging. If Multiple Instance, each item that is dragged can be used more "
             "than once."_s);
}

void TImageQuestionFrame::ChangeDragType(int index)
{
    TImageQuestion *question = ImageQuestion();
    if (question == nullptr)
        return;
    // Refusing puts the list back to the question's drag type and refreshes the item, so the
    // inspector shows the value still in force.
    if (WarningYesNoBox(boxOwner(), u"Setting the Drag Type property will result in resetting the correct answer. "
                                    "Are you sure you want to change the Drag Type property?"_s)
        != IDYES) {
        m_dragTypes.SelectedIndex = -1;
        m_dragTypes.SetSelectedIndex(question->DragType());
        if (inspector() != nullptr)
            inspector()->Refresh(ItemNamed(u"Drag Type"_s));
        return;
    }
    // Indexes other than 0 or 1 are ignored after the confirmation, leaving the question and the
    // modified mark untouched.
    if (index != 0 && index != 1)
        return;
    question->SetDragType(quint8(index));
    if (Kind() == SelectAndPlaceType) {
        ImageEditState &state = m_edit->State();
        state.SetDragType(quint8(index));
        // A new drag type voids the correct answer, so every link is reset. The question is stored
        // so that the Answer and Preview pages read the emptied links.
        state.ResetAnswerLinks();
        state.SetModified();
        storeQuestion();
        if (IsAnswerPageShown())
            RefreshAnswerPage();
        else
            refreshPreviewIfShown();
    }
    // This runs for any accepted index, whatever the kind.
    markModified();
}

void TImageQuestionFrame::afterLoad()
{
    UpdateSelectedObject();
}

void TImageQuestionFrame::afterPictureChanged()
{
    UpdateSelectedObject();
}

void TImageQuestionFrame::pageShown(int tab)
{
    // The tab is kept before UpdateSelectedObject runs, because the group item is shown only for
    // tab 0.
    m_shownTab = tab;
    PictureQuestionFrame::pageShown(tab);
    UpdateSelectedObject();
}

void TImageQuestionFrame::UpdateSelectedObject()
{
    if (!IsLoaded() || inspector() == nullptr)
        return;
    // With no entry selected, or with another page in front, the group item and its category are
    // removed in one inspector update and their ids cleared. With neither present, nothing is
    // done.
    if (m_edit->State().SelectedIndex() < 0 || m_shownTab != 0) {
        if (m_groupItem < 0 && m_selectedCategory < 0)
            return;
        inspector()->BeginUpdate();
        if (m_groupItem >= 0)
            inspector()->DeleteItem(m_groupItem);
        if (m_selectedCategory >= 0)
            inspector()->DeleteItem(m_selectedCategory);
        inspector()->EndUpdate();
        m_groupItem = m_selectedCategory = -1;
        return;
    }
    // The group is read before refreshing, so the binding's getter shows the newly selected
    // entry's group.
    m_groupIndex = m_edit->State().GetGroupIndex();
    if (m_groupItem >= 0) {
        inspector()->Refresh(m_groupItem);
        return;
    }
    addGroupIndexItem();
}

void TImageQuestionFrame::addGroupIndexItem()
{
    InspectorItemId parent = inspector()->Root();
    // Only a category-style inspector gets a Selected Object category. Otherwise the item sits at
    // the root and m_selectedCategory stays -1.
    if (inspector()->GetCategoryType() == IInspectorBinding::CategoryType::Category)
        parent = m_selectedCategory = inspector()->AddCategory(parent, u"Selected Object"_s);
    IntegerBinding group;
    group.minimum = 0;
    group.maximum = MaximumGroup;
    group.get = [this] { return m_groupIndex; };
    group.set = [this](const qint32 &value) { m_groupIndex = value; };
    group.validate = [this](const QString &typed) {
        return confirm(AuthoringRules::CheckIntegerInRange(typed, 0, MaximumGroup));
    };
    group.changed = [this] {
        if (Kind() != SelectAndPlaceType)
            return;
        // With the Answer page in front its drops are the answer: the group change works on
        // them, and the page then shows what the change left.
        const bool answerShown = IsAnswerPageShown();
        if (answerShown)
            StoreItem(Question());
        // Setting the group drops links between different groups: for example, an object of group
        // 1 placed on a place that is now in group 2 loses its link.
        m_edit->State().SetGroupIndex(m_groupIndex);
        m_edit->UpdatePalette();
        if (answerShown)
            RefreshAnswerPage();
    };
    m_groupItem = remember(inspector()->AddInteger(parent, u"Group Index"_s, group), u"Group Index"_s,
                           u"Defines the group number to which the selected source object or target place belongs. "
                           "The user can drag objects only between source object and target place belonging to "
                           "the the same group."_s);
}
