/*
 * Drives an InspectorState through a fake host with in-memory editors and drop-down lists, and
 * checks its item tree after each step. Host hands the state Editor and List objects and keeps
 * them in vectors for the whole run. Every Editor reads and sets the host's single editorFocused
 * flag through a reference, so focusing the control also takes focus from the editor. Input yields
 * 0 once the data runs out, so a short input still finishes any step it has begun. Items bind to
 * the process-wide Variables, and LLVMFuzzerTestOneInput alternates step and check, then closes
 * any update locks still open.
 */
#include <PropertyGridCompound.h>
#include <PropertyGridData.h>
#include <PropertyGridDateKinds.h>
#include <PropertyGridErrors.h>
#include <PropertyGridHost.h>
#include <PropertyGridItems.h>
#include <PropertyGridKinds.h>
#include <PropertyGridObjectKinds.h>
#include <PropertyGridState.h>
#include <SelectedStringList.h>

#include <QByteArray>
#include <QGuiApplication>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

// Random steps on the property inspector's state: items added, deleted and cleared under
// categories, expanded, hidden, selected, edited and typed at with every key, under update locks
// and with hosts that refuse selections and values. After every step no freed item is a row or
// the selection, and the selected row is the selected item. Text from the input is also written
// through every kind that parses it (sets, dates, times, date formats, handlers, object names).

namespace {

using namespace Qt::Literals::StringLiterals;

// An editor that only stores its text and modified flag. Its focus is the referenced flag:
// takeFocus sets the host's editorFocused, and the host's focusControl and releaseEditor clear it.
class Editor : public InspectorEditor
{
public:
    explicit Editor(bool &focused) : m_focused(focused) {}
    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }
    bool isModified() const override { return m_modified; }
    void setModified(bool value) override { m_modified = value; }
    void clearUndo() override { }
    bool hasFocus() const override { return m_focused; }
    void takeFocus(bool) override { m_focused = true; }
    void selectAllText() override { }
    void setReadOnly(bool) override { }
    void setLook(bool, bool) override { }
    void setMaxLength(int) override { }
    void setBounds(const QRect &) override { }

    QString m_text;
    bool m_modified = false;

private:
    // Refers to the owning Host's editorFocused, so all editors of one Host share one focus flag.
    bool &m_focused;
};

// A drop-down list kept as plain strings. pressAt always picks index 0, whatever the point.
class List : public InspectorList
{
public:
    void setEntries(const InspectorEntries &values) override
    {
        entries.clear();
        // The new entries, values.count of them read through At, replace the previous ones.
        for (int i = 0; i < values.count; ++i)
            entries.append(values.At(i));
    }
    int entryCount() const override { return int(entries.size()); }
    // QStringList::value returns a default QString for an index out of range, so a stale index
    // does not fail here.
    QString entry(int index) const override { return entries.value(index); }
    int currentIndex() const override { return current; }
    void setCurrentIndex(int index) override { current = index; }
    void showAt(const QRect &) override { }
    void hideList() override { }
    void pressAt(QPoint) override { current = 0; }
    QStringList entries;
    int current = -1;
};

// A fixed host. Text is 13 pixels high and 7 per character, screen mapping is the identity, the
// screen ends at y 600, and time comes from clock, which only the default step advances. Editors
// and lists stay owned here until the Host is destroyed, so the release calls only forget the
// current editor.
class Host : public InspectorHost
{
public:
    QSize clientSize() const override { return size; }
    void invalidate() override { }
    void scrollBarsChanged() override { }
    bool controlHasFocus() const override { return controlFocused; }
    void focusControl() override
    {
        controlFocused = true;
        editorFocused = false;
    }
    int textHeight(bool) const override { return 13; }
    // For example, "abc" is 3 × 7 = 21 pixels wide.
    int textWidth(const QString &text) const override { return int(text.size()) * 7; }
    QPoint mapToScreen(QPoint point) const override { return point; }
    int screenBottom() const override { return 600; }
    // Each call makes a new Editor that shares editorFocused and becomes current. Earlier editors
    // stay in editors, so a pointer the state still holds to one stays valid.
    InspectorEditor *createEditor(bool) override
    {
        editors.push_back(std::make_unique<Editor>(editorFocused));
        current = editors.back().get();
        return current;
    }
    void releaseEditor(InspectorEditor *editor) override
    {
        // Only the current editor is forgotten. Releasing an older one leaves current on the newer
        // editor, but the shared focus flag is cleared either way.
        if (editor == current)
            current = nullptr;
        editorFocused = false;
    }
    InspectorList *createList() override
    {
        lists.push_back(std::make_unique<List>());
        return lists.back().get();
    }
    void releaseList(InspectorList *) override { }
    void showError(const QString &) override { }
    qint64 currentMilliseconds() const override { return clock; }

    // Starting size. Step case 13 replaces it with up to 510 by 255 taken from the input.
    QSize size{300, 120};
    bool controlFocused = false;
    bool editorFocused = false;
    // Milliseconds reported to the state. The default step adds a byte times 100, so a byte of 3
    // adds 300.
    qint64 clock = 0;
    Editor *current = nullptr;
    std::vector<std::unique_ptr<Editor>> editors;
    std::vector<std::unique_ptr<List>> lists;
};

// The bound variables live for the whole process, as a frame's variables outlive its items.
struct Variables
{
    std::array<qint32, 4> integers{};
    std::array<bool, 4> booleans{};
    std::array<char, 4> characters{'A', 'B', 'C', 'D'};
    std::array<QString, 4> texts;
    std::array<TSelectedStringList, 4> lists;
    std::array<quint8, 4> bytes{};
    std::array<quint8, 4> styles{};
    std::array<double, 4> dates{};
    std::array<QStringList, 4> stringLists;
    std::array<TFont, 4> fonts;
    std::array<TFont *, 4> fontReferences{};
    std::array<TMethod, 4> handlers;
    Variables()
    {
        for (TSelectedStringList &list : lists) {
            list = TSelectedStringList{u"one"_s, u"two"_s, u"three"_s};
            list.SetSelectedIndex(0);
        }
        // Slots 1 and 3 point at their font and slots 0 and 2 stay null, so font items are bound
        // to both a set and an unset reference.
        for (size_t i = 0; i < fonts.size(); ++i)
            fontReferences[i] = i % 2 ? &fonts[i] : nullptr;
    }
};

// addItem passes the addresses of these two elements, giving Click and Close two distinct code
// pointers.
const int methodCodes[2] = {};


// A function-local static, shared by every run, so values written during one input carry into the
// next.
Variables &variables()
{
    static Variables values;
    return values;
}

// A cursor over the fuzzer's bytes. next returns the following byte as 0 to 255, and returns 0
// without advancing once past the end.
struct Input
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t position = 0;
    bool empty() const { return position >= size; }
    int next() { return position < size ? data[position++] : 0; }
};

// A pre-order walk: the item itself, then each child's subtree, so Root always comes first.
void collect(TJvCustomInspectorItem *item, std::vector<TJvCustomInspectorItem *> &all)
{
    all.push_back(item);
    for (int i = 0; i < item->Count(); ++i)
        collect(item->Items(i), all);
}

// Traps in any of these cases: a visible row or the selection is not in the tree collected from
// Root, the row at SelectedIndex differs from Selected, or an item other than the selection is
// editing or holds an edit control. Rows are matched by address against the set, so a freed row is
// caught without being dereferenced.
void check(InspectorState &state)
{
    std::vector<TJvCustomInspectorItem *> all;
    collect(state.Root(), all);
    const std::set<TJvCustomInspectorItem *> alive(all.begin(), all.end());
    for (int i = 0; i < state.VisibleCount(); ++i) {
        if (!alive.count(state.VisibleItems(i)))
            __builtin_trap();
    }
    if (state.Selected() && !alive.count(state.Selected()))
        __builtin_trap();
    // With no selection, the row at the selected index must be null as well.
    if (state.VisibleItems(state.SelectedIndex()) != state.Selected())
        __builtin_trap();
    // Only the selected item carries an editor.
    for (TJvCustomInspectorItem *item : all) {
        if ((item->Editing() || item->EditCtrl()) && item != state.Selected())
            __builtin_trap();
    }
}

// Root is always collected, so all is never empty and the modulo is defined. A byte of 0, as after
// the input ends, picks Root.
TJvCustomInspectorItem *pick(InspectorState &state, Input &input)
{
    std::vector<TJvCustomInspectorItem *> all;
    collect(state.Root(), all);
    return all[size_t(input.next()) % all.size()];
}

// There are 17 keys: arrows, Home, End, the page keys, Tab, Backtab, Return, Escape, F2, F4, plus,
// minus and a letter. Step picks one as a byte modulo the array's size.
const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return,
                    Qt::Key_Escape, Qt::Key_F2, Qt::Key_F4, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_A};
const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                           Qt::KeypadModifier};

// Adds one item under a picked parent and binds it to one of four slots of the shared variables.
// Bytes are read in this order: parent, slot, name number, kind, mode. At most 150 attempts are
// made per run, and an attempt that made no item still counts.
void addItem(InspectorState &state, Input &input, int &count)
{
    if (count >= 150)
        return;
    ++count;
    TJvCustomInspectorItem *parent = pick(state, input);
    Variables &v = variables();
    const int slot = input.next() % 4;
    const QString name = u"I%1"_s.arg(input.next());
    TJvCustomInspectorItem *item = nullptr;
    // Kind is a byte modulo 13. 0 is a category; 1 to 5 and the default (6) are the plain
    // variables; 7 to 12 are font styles, date-time, date, string list, font reference and
    // handler.
    switch (input.next() % 13) {
    case 0: item = TJvInspectorCategoryItem::Create(parent); item->SetDisplayName(name); break;
    case 7: item = TJvInspectorVarData::New(parent, name, TypeInfoTFontStyles(), &v.styles[size_t(slot)]); break;
    case 8: item = TJvInspectorVarData::New(parent, name, TypeInfoTDateTime(), &v.dates[size_t(slot)]); break;
    // Both date kinds use the same slot, so one double can appear as a date-time and as a date.
    case 9: item = TJvInspectorVarData::New(parent, name, TypeInfoTDate(), &v.dates[size_t(slot)]); break;
    case 10: item = TJvInspectorVarData::New(parent, name, v.stringLists[size_t(slot)]); break;
    case 11: item = TJvInspectorVarData::New(parent, name, v.fontReferences[size_t(slot)]); break;
    case 12: {
        item = TJvInspectorVarData::New(parent, name, v.handlers[size_t(slot)]);
        // The instance and its two methods are added only when New made a TJvInspectorTMethodItem.
        if (auto *methods = dynamic_cast<TJvInspectorTMethodItem *>(item)) {
            methods->AddInstance(&v, u"Form"_s);
            methods->AddMethod(&v, &methodCodes[0], u"Click"_s);
            methods->AddMethod(&v, &methodCodes[1], u"Close"_s);
        }
        break;
    }
    case 1: item = TJvInspectorVarData::New(parent, name, v.integers[size_t(slot)]); break;
    case 2: item = TJvInspectorVarData::New(parent, name, v.booleans[size_t(slot)]); break;
    case 3: item = TJvInspectorVarData::New(parent, name, v.characters[size_t(slot)]); break;
    case 4: item = TJvInspectorVarData::New(parent, name, v.texts[size_t(slot)]); break;
    case 5: item = TJvInspectorVarData::New(parent, name, v.lists[size_t(slot)]); break;
    default: item = TJvInspectorVarData::New(parent, name, v.bytes[size_t(slot)]); break;
    }
    // When no item was made, the mode byte is not read, and the following bytes go to the next
    // step.
    if (!item)
        return;
    // Mode bits: bit 0 installs a validator, which accepts everything with bit 1 set and otherwise
    // only even-length text. Bit 2 expands the item, and bits 3 and 4 together install the
    // rebuilding handler. Mode 25 (binary 11001) rejects odd-length text and clears the tree
    // whenever a value is applied.
    const int mode = input.next();
    if (mode & 1)
        item->OnValidate = [mode](const QString &text) { return (mode & 2) || text.size() % 2 == 0; };
    if (mode & 4)
        item->SetExpanded(true);
    // A host that rebuilds the whole inspector when a value is applied.
    if ((mode & 24) == 24) {
        // Clearing inside this handler frees the item whose value is being applied, which is why
        // writeText watches the item's life token.
        item->OnValueChanged = [&state](TJvCustomInspectorItem *) {
            state.BeginUpdate();
            state.Root()->Clear();
            state.EndUpdate();
        };
    }
}

// Text taken from the input: up to 16 characters of a small alphabet that reaches every parser's
// separators, brackets, digits and names.
QString textFrom(Input &input)
{
    static const QString alphabet = u"[],./: 0123456789dmyAPMfsBoldItalcUnerkCFTtr#$-"_s;
    // The length is a byte modulo 17, so 0 to 16 characters. An exhausted input gives a length of
    // 0.
    const int length = input.next() % 17;
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet.at(input.next() % alphabet.size());
    return text;
}

// Writes input text through an item's own conversion, and a date format through a date item.
void writeText(InspectorState &state, Input &input)
{
    TJvCustomInspectorItem *item = pick(state, input)->focusedPart();
    const QString text = textFrom(input);
    // A handler of the written value may rebuild the inspector and free the item.
    const std::weak_ptr<int> alive = item->lifeToken();
    try {
        // With a date item, an odd byte sets the text as its format. Otherwise only a data item
        // that is neither Root nor a category takes the text as its displayed value.
        if (auto *date = dynamic_cast<TJvInspectorDateItem *>(item); date && input.next() % 2)
            date->SetFormat(text);
        else if (item->Data() && item != state.Root() && !item->IsCategory())
            item->SetDisplayValue(text);
        // ValueText is read back only while the item is still alive after the write.
        if (!alive.expired())
            (void)item->ValueText();
    } catch (const Exception &) {
        // A refused text is the expected answer to most of them.
    }
    // Execution reaches here also after a refused text, so this test guards against a rebuild that
    // freed the item in either case.
    if (alive.expired())
        return;
    // Selects column 0 to 2, a byte modulo 3.
    if (auto *compound = dynamic_cast<TJvInspectorCustomCompoundItem *>(item))
        compound->SetSelectedColumnIndex(input.next() % 3);
}

// Performs one action chosen by a byte modulo 17 and reads further bytes as that action needs
// them. locks counts open BeginUpdate calls and stays between 0 and 4, so EndUpdate is never
// called without a matching BeginUpdate.
void step(InspectorState &state, Host &host, Input &input, int &locks, int &count)
{
    switch (input.next() % 17) {
    case 16: writeText(state, input); break;
    case 0:
    case 1: addItem(state, input, count); break;
    case 2: {
        TJvCustomInspectorItem *item = pick(state, input);
        // Root has no parent, so it is never deleted here.
        if (item->Parent())
            item->Parent()->Delete(item);
        break;
    }
    case 3:
        // Only one byte in four clears the tree.
        if (input.next() % 4 == 0)
            state.Root()->Clear();
        break;
    case 4: {
        TJvCustomInspectorItem *item = pick(state, input);
        if (item != state.Root())
            item->SetExpanded(!item->Expanded());
        break;
    }
    case 5: {
        TJvCustomInspectorItem *item = pick(state, input);
        if (item != state.Root())
            item->SetHidden(!item->Hidden());
        break;
    }
    // Asks for indexes -2 to 37, so negative and past-the-end rows are tried as well.
    // BeforeSelection may refuse the change.
    case 6: state.SetSelectedIndex(input.next() % 40 - 2); break;
    case 7: {
        const int key = keys[size_t(input.next()) % std::size(keys)];
        const Qt::KeyboardModifiers mods = modifiers[size_t(input.next()) % std::size(modifiers)];
        // The key lands on either the current editor or the control. With no editor, the control
        // always gets focus.
        if (input.next() % 2 && host.current)
            host.current->takeFocus(false);
        else
            host.focusControl();
        state.KeyDown(key, mods);
        state.KeyUp(key, mods);
        break;
    }
    case 8:
        if (locks < 4) {
            state.BeginUpdate();
            ++locks;
        }
        break;
    case 9:
        if (locks > 0) {
            state.EndUpdate();
            --locks;
        }
        break;
    case 10:
        // Types a number from -20 to 235 into the open editor and marks it modified.
        if (host.current) {
            host.current->m_text = QString::number(input.next() - 20);
            host.current->m_modified = true;
        }
        break;
    case 11: {
        // Rows are laid out first, so the press is tested against current row bounds. x runs 0 to
        // 510 and y 0 to 255, and a byte divisible by 3 sets the third argument.
        state.LayoutRows();
        const QPoint point(input.next() * 2, input.next());
        state.MouseDown(point, input.next() % 2 ? Qt::LeftButton : Qt::RightButton, input.next() % 3 == 0);
        state.MouseMove(QPoint(input.next() * 2, input.next()));
        state.MouseUp(point, Qt::LeftButton);
        break;
    }
    case 12:
        state.SetCategoryType(state.CategoryType() == TInspectorCategoryType::iktCategory
                                  ? TInspectorCategoryType::iktAlpha
                                  : TInspectorCategoryType::iktCategory);
        break;
    case 13:
        // Every size, divider, height and band setting comes from the input, including an item
        // height of 0, and Resized applies them together.
        host.size = QSize(input.next() * 2, input.next());
        state.SetUseBands(input.next() % 3 == 0);
        state.SetRelativeDivider(input.next() % 2);
        state.SetDivider(input.next());
        state.SetItemHeight(input.next() % 30);
        state.SetBandWidth(input.next());
        state.Resized();
        break;
    case 14: {
        TJvCustomInspectorItem *item = pick(state, input);
        // Sets a sort kind of 0 to 3, and disables the item on one byte in four.
        item->SetSortKind(input.next() % 4);
        item->SetEnabled(input.next() % 4 != 0);
        break;
    }
    default:
        // The wheel delta runs from -1024 to 1016 in steps of 8. Then the selection's list is
        // opened, typed at and confirmed, and focus leaves the state.
        state.MouseWheel(input.next() * 8 - 1024);
        host.clock += input.next() * 100;
        if (TJvCustomInspectorItem *selected = state.Selected()) {
            selected->DropDown();
            selected->ListKeyPress(Qt::Key_T, u"t"_s);
            selected->ListKeyDown(Qt::Key_Return, Qt::NoModifier);
        }
        state.FocusLeave();
        break;
    }
}

} // namespace

// Starts one QGuiApplication on the offscreen platform, which needs no display, and keeps it in a
// static for the life of the process.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input{data, size};
    Host host;
    // Declared after host, so the state is destroyed before the host whose editors and lists it
    // was given.
    auto state = std::make_unique<InspectorState>(host);
    const int refusal = input.next();
    // The first byte decides refusals. When it is a multiple of 5, each selection change reads a
    // byte and returns false on an even one; otherwise it returns true without reading.
    state->BeforeSelection = [&input, refusal](TJvCustomInspectorItem *) { return refusal % 5 != 0 || input.next() % 2; };
    int locks = 0;
    int count = 0;
    for (int steps = 0; !input.empty() && steps < 400; ++steps) {
        step(*state, host, input, locks, count);
        check(*state);
    }
    // Open locks are closed before the last check, so deferred updates are checked too.
    while (locks-- > 0)
        state->EndUpdate();
    check(*state);
    return 0;
}
