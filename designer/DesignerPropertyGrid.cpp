#include "DesignerPropertyGrid.h"

#include <PropertyGridData.h>
#include <PropertyGridErrors.h>
#include <PropertyGridHost.h>
#include <PropertyGridItems.h>
#include <PropertyGridKinds.h>
#include <PropertyGridPainters.h>
#include <PropertyGridTypes.h>
#include <SystemColors.h>

#include <QVBoxLayout>

#include <type_traits>
#include <variant>

using namespace Qt::Literals::StringLiterals;

// A value of an authoring frame as the inspector reads and writes it: through the frame's get
// and set functions, with the type that chooses the item kind. A choice list is read by its
// item (BoundChoiceItem) from the frame's list itself.
class BoundInspectorData : public TJvCustomInspectorData
{
public:
    using Binding =
        std::variant<IntegerBinding, BooleanBinding, CharBinding, StringBinding, ChoiceListBinding, ButtonBinding>;

    BoundInspectorData(const QString &name, const TTypeInfo *typeInfo, Binding binding)
        : TJvCustomInspectorData(name, typeInfo)
        , m_binding(std::move(binding))
    {
    }

    const Binding &binding() const { return m_binding; }
    // The choice the item made, for the frame to take.
    int chosenIndex() const { return m_chosenIndex; }
    void setChosenIndex(int index) { m_chosenIndex = index; }

    qint64 AsOrdinal() const override
    {
        if (const auto *integer = std::get_if<IntegerBinding>(&m_binding))
            return integer->get();
        if (const auto *boolean = std::get_if<BooleanBinding>(&m_binding))
            return boolean->get() ? 1 : 0;
        if (const auto *character = std::get_if<CharBinding>(&m_binding))
            return character->get().unicode();
        cannotAccessAs(u"Ordinal"_s);
    }
    void SetAsOrdinal(qint64 value) override
    {
        if (const auto *integer = std::get_if<IntegerBinding>(&m_binding)) {
            if (value < TypeInfo()->MinValue || value > TypeInfo()->MaxValue)
                throw ERangeError(TypeInfo()->MinValue, TypeInfo()->MaxValue);
            integer->set(qint32(value));
        } else if (const auto *boolean = std::get_if<BooleanBinding>(&m_binding)) {
            boolean->set(value != 0);
        } else if (const auto *character = std::get_if<CharBinding>(&m_binding)) {
            if (value < 0 || value > 255)
                throw ERangeError(0, 255);
            character->set(QChar(char16_t(value)));
        } else {
            cannotAccessAs(u"Ordinal"_s);
        }
        changed();
    }
    QString AsString() const override
    {
        if (const auto *text = std::get_if<StringBinding>(&m_binding))
            return text->get();
        if (const auto *button = std::get_if<ButtonBinding>(&m_binding))
            return button->get();
        cannotAccessAs(u"String"_s);
    }
    void SetAsString(const QString &value) override
    {
        if (const auto *text = std::get_if<StringBinding>(&m_binding)) {
            text->set(value);
            changed();
            return;
        }
        // A dialog item's text is the frame's to change.
        if (std::holds_alternative<ButtonBinding>(m_binding))
            return;
        cannotAccessAs(u"String"_s);
    }
    bool HasValue() const override { return true; }
    bool IsAssigned() const override { return true; }
    bool IsInitialized() const override { return TypeInfo() != nullptr; }
    bool IsEqualReference(const TJvCustomInspectorData &other) const override { return &other == this; }

private:
    Binding m_binding;
    int m_chosenIndex = -1;
};

// The chosen entry of a frame's choice list, read from the frame's list itself: the list is never
// copied, an entry is read when it is shown, typed, dropped down or stepped to. A question's "Section" offers every section of the file, and
// a file may hold millions.
class BoundChoiceItem : public TJvInspectorSelListItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, BoundInspectorData *data)
    {
        return attach(parent, std::unique_ptr<BoundChoiceItem>(new BoundChoiceItem(data)));
    }

    // Throws EStringListError when nothing is chosen.
    QString DisplayValue() const override
    {
        const ChoiceList &list = choices();
        const int index = list.SelectedIndex;
        if (index < 0 || index >= list.Count())
            throw EStringListError(index);
        return list.Text(index);
    }
    void SetDisplayValue(const QString &value) override
    {
        const ChoiceList &list = choices();
        const int index = list.IndexOfText(value);
        if (index < 0 || index == list.SelectedIndex)
            return;
        boundData()->setChosenIndex(index);
        InvalidateItem();
        DoValueChanged();
    }
    void GetValueList(QStringList &strings) override { strings.append(choices().AllStrings()); }
    // The drop-down reads the entries from the frame's list as it shows them.
    InspectorEntries GetValueEntries() override
    {
        const std::function<const ChoiceList &()> list = std::get<ChoiceListBinding>(boundData()->binding()).list;
        return InspectorEntries{list().Count(), [list](int index) { return list().Text(index); }};
    }

private:
    explicit BoundChoiceItem(BoundInspectorData *data)
        : TJvInspectorSelListItem(data)
    {
    }

    // The item was made over the data object the inspector keeps for it.
    BoundInspectorData *boundData() const { return static_cast<BoundInspectorData *>(Data()); }
    const ChoiceList &choices() const { return std::get<ChoiceListBinding>(boundData()->binding()).list(); }
};

namespace {

// The type of an item kind: the one the registry chooses that kind by.
const TTypeInfo *typeOf(const BoundInspectorData::Binding &binding)
{
    switch (binding.index()) {
    case 0: return TypeInfoInteger();
    case 1: return TypeInfoBoolean();
    case 2: return TypeInfoChar();
    case 4: return TypeInfoTSelectedStringList();
    default: return TypeInfoString();
    }
}

template<typename Binding>
void installCommon(TJvCustomInspectorItem *item, const Binding &binding)
{
    if (binding.validate)
        item->OnValidate = binding.validate;
    if (binding.changed) {
        const std::function<void()> changed = binding.changed;
        item->OnValueChanged = [changed](TJvCustomInspectorItem *) { changed(); };
    }
}

} // namespace

DesignerInspector::DesignerInspector(QWidget *host)
{
    m_inspector = new TInspector(host);
    m_inspector->setObjectName(u"Inspector"_s);
    m_painter = new TJvInspectorDotNETPainter(m_inspector);
    m_painter->setObjectName(u"InspectorPainter"_s);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inspector);

    m_inspector->SetBorderStyle(TBorderStyle::bsSingle);
    m_inspector->SetCtl3D(false);
    m_inspector->SetBandWidth(150);
    m_inspector->SetRelativeDivider(true);
    m_inspector->SetDivider(50);
    m_inspector->SetItemHeight(17);
    m_inspector->SetReadOnly(false);
    m_inspector->SetUseBands(false);
    m_inspector->SetWantTabs(false);
    m_inspector->setFocusPolicy(Qt::StrongFocus);
    // The panel's splitter may make the inspector as small as it likes; the comment panel
    // below it keeps its height.
    m_inspector->setMinimumSize(20, 20);
    m_inspector->SetCategoryType(TInspectorCategoryType::iktCategory);

    m_painter->SetCategoryColor(SystemColors::BtnFace(m_inspector));
    m_painter->SetCategoryTextColor(SystemColors::BtnShadow(m_inspector));
    m_painter->SetSelectedColor(SystemColors::Highlight(m_inspector));
    m_painter->SetSelectedTextColor(SystemColors::HighlightText(m_inspector));
    m_painter->SetBackgroundColor(SystemColors::BtnFace(m_inspector));
    m_painter->SetNameColor(SystemColors::WindowText(m_inspector));
    m_painter->SetValueColor(SystemColors::WindowText(m_inspector));
    m_painter->SetDividerColor(SystemColors::BtnFace(m_inspector));
    m_inspector->SetPainter(m_painter);

    m_handles.push_back(ItemHandle{m_inspector->Root(), m_inspector->Root()->lifeToken()});
}

DesignerInspector::~DesignerInspector()
{
    // The items go before the data they read.
    if (m_inspector) {
        m_inspector->State().OnItemSelected = nullptr;
        m_inspector->State().OnCategoryTypeChanged = nullptr;
        m_inspector->Root()->Clear();
    }
    while (!m_data.empty())
        m_data.pop_back();
}

TJvCustomInspectorItem *DesignerInspector::ItemOf(InspectorItemId item) const
{
    if (item < 0 || size_t(item) >= m_handles.size())
        return nullptr;
    const ItemHandle &handle = m_handles[size_t(item)];
    return handle.life.expired() ? nullptr : handle.item;
}

InspectorItemId DesignerInspector::handleOf(TJvCustomInspectorItem *item)
{
    if (item == nullptr)
        return -1;
    for (size_t id = 0; id < m_handles.size(); ++id) {
        if (ItemOf(InspectorItemId(id)) == item)
            return InspectorItemId(id);
    }
    m_handles.push_back(ItemHandle{item, item->lifeToken()});
    return InspectorItemId(m_handles.size() - 1);
}

TJvCustomInspectorItem *DesignerInspector::parentItem(InspectorItemId parent) const
{
    TJvCustomInspectorItem *item = ItemOf(parent);
    return item ? item : m_inspector->Root();
}

void DesignerInspector::releaseUnboundData()
{
    // Handles of freed items stay (expired), so the handles of the items that replaced them
    // keep their numbers.
    std::erase_if(m_data, [](const std::unique_ptr<BoundInspectorData> &data) { return data->BoundItems().empty(); });
}

// ---- IDesignerInspector ----------------------------------------------------------------------

QWidget *DesignerInspector::widget()
{
    return m_inspector;
}

bool DesignerInspector::HasItems() const
{
    return m_inspector->Root()->Count() > 0;
}

int DesignerInspector::VisibleItemCount() const
{
    return m_inspector->VisibleCount();
}

QString DesignerInspector::DisplayName(int index) const
{
    const TJvCustomInspectorItem *item = m_inspector->VisibleItems(index);
    return item ? item->DisplayName() : QString();
}

bool DesignerInspector::IsCategory(int index) const
{
    const TJvCustomInspectorItem *item = m_inspector->VisibleItems(index);
    return item && item->IsCategory();
}

int DesignerInspector::SelectedIndex() const
{
    return m_inspector->SelectedIndex();
}

void DesignerInspector::SelectItem(int index)
{
    m_inspector->SetSelectedIndex(index);
}

void DesignerInspector::ClearItems()
{
    m_inspector->CloseDropDown();
    m_inspector->Root()->Clear();
    releaseUnboundData();
    // A new node starts with fresh handles.
    m_handles.resize(1);
}

void DesignerInspector::ClearEvents()
{
    m_inspector->State().OnItemSelected = nullptr;
    m_inspector->State().OnCategoryTypeChanged = nullptr;
}

void DesignerInspector::BeginUpdate()
{
    m_inspector->BeginUpdate();
}

void DesignerInspector::EndUpdate()
{
    m_inspector->EndUpdate();
}

bool DesignerInspector::IsCategorized() const
{
    return m_inspector->CategoryType() == TInspectorCategoryType::iktCategory;
}

void DesignerInspector::SetCategorized(bool categorized)
{
    // The inspector drops its items and the frame's handler builds them again.
    m_inspector->SetCategoryType(categorized ? TInspectorCategoryType::iktCategory : TInspectorCategoryType::iktAlpha);
    releaseUnboundData();
}

int DesignerInspector::Divider() const
{
    return m_inspector->Divider();
}

void DesignerInspector::SetDivider(int divider)
{
    m_inspector->SetDivider(divider);
}

void DesignerInspector::CloseDropDown()
{
    m_inspector->CloseDropDown();
}

void DesignerInspector::Activate()
{
    m_inspector->State().Activate();
}

void DesignerInspector::Deactivate()
{
    m_inspector->State().Deactivate();
}

// ---- IInspectorBinding -----------------------------------------------------------------------

IInspectorBinding::CategoryType DesignerInspector::GetCategoryType() const
{
    return IsCategorized() ? CategoryType::Category : CategoryType::Alpha;
}

InspectorItemId DesignerInspector::Root() const
{
    return 0;
}

void DesignerInspector::SetSorted(InspectorItemId item, bool sorted)
{
    if (TJvCustomInspectorItem *target = ItemOf(item))
        target->SetSortKind(sorted ? 1 : 0);
}

InspectorItemId DesignerInspector::AddCategory(InspectorItemId parent, const QString &name)
{
    TJvCustomInspectorItem *owner = parentItem(parent);
    TJvCustomInspectorItem *category = TJvInspectorCategoryItem::Create(owner);
    category->SetDisplayName(name);
    category->SetSortKind(1);
    category->SetExpanded(true);
    // The parent placed the category while it had no name yet; a parent sorted by name places
    // it again now ("Selected Object" comes and goes after "Question" while the frame shows).
    owner->InvalidateSort();
    return handleOf(category);
}

template<typename Binding>
InspectorItemId DesignerInspector::addBound(InspectorItemId parent, const QString &name, const Binding &binding)
{
    BoundInspectorData::Binding bound(binding);
    const TTypeInfo *type = typeOf(bound);
    auto data = std::make_unique<BoundInspectorData>(name, type, std::move(bound));
    TJvCustomInspectorItem *item = std::is_same_v<Binding, ChoiceListBinding>
                                       ? BoundChoiceItem::Create(parentItem(parent), data.get())
                                       : data->NewItem(parentItem(parent));
    if (item == nullptr)
        return -1;
    if (item->DisplayName() != name)
        item->SetDisplayName(name);
    m_data.push_back(std::move(data));
    return handleOf(item);
}

// A plain value item: the kind its binding's type chooses, with the frame's check and change handlers.
template<typename Binding>
InspectorItemId DesignerInspector::addValue(InspectorItemId parent, const QString &name, const Binding &binding)
{
    const InspectorItemId id = addBound(parent, name, binding);
    if (TJvCustomInspectorItem *item = ItemOf(id))
        installCommon(item, binding);
    return id;
}

InspectorItemId DesignerInspector::AddInteger(InspectorItemId parent, const QString &name, const IntegerBinding &binding)
{
    return addValue(parent, name, binding);
}

InspectorItemId DesignerInspector::AddBoolean(InspectorItemId parent, const QString &name, const BooleanBinding &binding)
{
    return addValue(parent, name, binding);
}

InspectorItemId DesignerInspector::AddChar(InspectorItemId parent, const QString &name, const CharBinding &binding)
{
    return addValue(parent, name, binding);
}

InspectorItemId DesignerInspector::AddString(InspectorItemId parent, const QString &name, const StringBinding &binding)
{
    return addValue(parent, name, binding);
}

InspectorItemId DesignerInspector::AddChoiceList(InspectorItemId parent, const QString &name,
                                                 const ChoiceListBinding &binding)
{
    const InspectorItemId id = addBound(parent, name, binding);
    TJvCustomInspectorItem *item = ItemOf(id);
    if (item == nullptr)
        return id;
    // The item was just made over the data object this inspector keeps for it.
    const auto *raw = static_cast<const BoundInspectorData *>(item->Data());
    // The item chose an entry: the frame takes the index, then applies it.
    const std::function<void(int)> set = binding.set;
    const std::function<void()> changed = binding.changed;
    item->OnValueChanged = [raw, set, changed](TJvCustomInspectorItem *) {
        if (set)
            set(raw->chosenIndex());
        if (changed)
            changed();
    };
    return id;
}

InspectorItemId DesignerInspector::AddButton(InspectorItemId parent, const QString &name, const ButtonBinding &binding)
{
    const InspectorItemId id = addBound(parent, name, binding);
    TJvCustomInspectorItem *item = ItemOf(id);
    if (item == nullptr)
        return id;
    item->SetFlags(item->Flags() | InspectorItemFlag::iifEditButton | InspectorItemFlag::iifFixedValue);
    if (binding.click) {
        const std::function<void()> click = binding.click;
        item->OnEditButtonClick = [click](TJvCustomInspectorItem *) { click(); };
    }
    return id;
}

void DesignerInspector::SetEnabled(InspectorItemId item, bool enabled)
{
    if (TJvCustomInspectorItem *target = ItemOf(item))
        target->SetEnabled(enabled);
}

void DesignerInspector::DeleteItem(InspectorItemId item)
{
    TJvCustomInspectorItem *target = ItemOf(item);
    if (target == nullptr || target->Parent() == nullptr)
        return;
    target->Parent()->Delete(target);
    releaseUnboundData();
}

void DesignerInspector::Refresh(InspectorItemId item)
{
    TJvCustomInspectorItem *target = ItemOf(item);
    if (target == nullptr)
        return;
    // An open editor shows the new value unless the user has typed into it.
    if (target->Editing() && target->EditCtrl() && !target->EditCtrl()->isModified())
        target->EditCtrl()->setText(target->ValueText());
    target->InvalidateItem();
}

void DesignerInspector::SetOnCategoryTypeChanged(std::function<void()> handler)
{
    m_inspector->State().OnCategoryTypeChanged = std::move(handler);
}

void DesignerInspector::SetOnItemSelected(std::function<void(InspectorItemId)> handler)
{
    if (!handler) {
        m_inspector->State().OnItemSelected = nullptr;
        return;
    }
    m_inspector->State().OnItemSelected = [this, handler = std::move(handler)] {
        handler(handleOf(m_inspector->Selected()));
    };
}
