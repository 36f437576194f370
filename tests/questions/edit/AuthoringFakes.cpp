/*
 * Implements the test doubles. FakeAuthoringHost hands exhibit editing to a function the test
 * supplies. FakeInspector keeps every added row in a flat list whose position is its handle, with
 * the root at index 0. A test drives the inspector by row name: type, choose and click look the
 * row up through find, then call the row's binding setter and its changed or click callback, as a
 * user's edit would. backgroundImageChooser builds a dialog handler that answers the file chooser
 * and the Background Image form without user input.
 */
#include "AuthoringFakes.h"

#include <BackgroundImageFormUnit.h>

#include <QFileDialog>

#include <OXAQuestions.h>

// An empty exhibitEditor counts as a cancelled edit: it returns false and leaves stream and count
// untouched.
bool FakeAuthoringHost::EditExhibits(QWidget *, QByteArray &stream, qint32 &count)
{
    return exhibitEditor ? exhibitEditor(stream, count) : false;
}

// The handle is the item's position after appending, so the first item added under a fresh root
// gets 1. DeleteItem keeps slots, so later handles never shift.
InspectorItemId FakeInspector::add(Item item)
{
    items.append(std::move(item));
    return InspectorItemId(items.size() - 1);
}

void FakeInspector::SetSorted(InspectorItemId item, bool sorted)
{
    // The handle must name an existing item; unlike Refresh, no range check is made.
    items[item].isSorted = sorted;
}

InspectorItemId FakeInspector::AddCategory(InspectorItemId parent, const QString &name)
{
    Item item{Kind::Category, name, parent};
    // Categories start sorted; SetSorted may change that afterwards.
    item.isSorted = true;
    return add(item);
}

InspectorItemId FakeInspector::AddInteger(InspectorItemId parent, const QString &name, const IntegerBinding &binding)
{
    Item item{Kind::Integer, name, parent};
    item.integer = binding;
    return add(item);
}

InspectorItemId FakeInspector::AddBoolean(InspectorItemId parent, const QString &name, const BooleanBinding &binding)
{
    Item item{Kind::Boolean, name, parent};
    item.boolean = binding;
    return add(item);
}

InspectorItemId FakeInspector::AddChar(InspectorItemId parent, const QString &name, const CharBinding &binding)
{
    Item item{Kind::Char, name, parent};
    item.character = binding;
    return add(item);
}

InspectorItemId FakeInspector::AddString(InspectorItemId parent, const QString &name, const StringBinding &binding)
{
    Item item{Kind::String, name, parent};
    item.string = binding;
    return add(item);
}

InspectorItemId FakeInspector::AddChoiceList(InspectorItemId parent, const QString &name,
                                             const ChoiceListBinding &binding)
{
    Item item{Kind::ChoiceList, name, parent};
    item.choices = binding;
    return add(item);
}

InspectorItemId FakeInspector::AddButton(InspectorItemId parent, const QString &name, const ButtonBinding &binding)
{
    Item item{Kind::Button, name, parent};
    item.button = binding;
    return add(item);
}

void FakeInspector::Refresh(InspectorItemId item)
{
    // Out-of-range handles are ignored. The counter lets a test see how often a row was redrawn.
    if (item >= 0 && item < items.size())
        ++items[item].refreshCount;
}

void FakeInspector::DeleteItem(InspectorItemId item)
{
    // The root (handle 0) and out-of-range handles are ignored, so the root itself is never
    // deleted.
    if (item <= 0 || item >= items.size())
        return;
    // Children go first, recursively, found by scanning every slot for this parent. Already
    // deleted items have parent -2 and are never matched again.
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (items.at(i).parent == item)
            DeleteItem(InspectorItemId(i));
    }
    // The slot stays but loses its name, so find no longer reaches it, and parent -2 keeps it out
    // of childrenOf for any real parent.
    items[item].name.clear();
    items[item].parent = -2;
    ++deleteCount;
}

void FakeInspector::clear()
{
    // Only a fresh root is left, so the next handle given out is 1 again.
    items = {Item{Kind::Category, QString(), -1}};
}

InspectorItemId FakeInspector::find(const QString &name) const
{
    // Value rows win over a category of the same name; only if none exists does the second pass
    // return a matching category, and -1 when nothing matches.
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (items.at(i).name == name && items.at(i).kind != Kind::Category)
            return InspectorItemId(i);
    }
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (items.at(i).name == name)
            return InspectorItemId(i);
    }
    return -1;
}

QString FakeInspector::display(const QString &name) const
{
    const Item &entry = item(name);
    // Category rows fall through to an empty string.
    switch (entry.kind) {
    case Kind::Integer:
        return QString::number(entry.integer.get());
    case Kind::Boolean:
        // These are the same words that type() compares against for booleans.
        return entry.boolean.get() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Char:
        return QString(entry.character.get());
    case Kind::String:
        return entry.string.get();
    case Kind::ChoiceList:
        return entry.choices.list().SelectedText();
    case Kind::Button:
        return entry.button.get();
    case Kind::Category:
        break;
    }
    return QString();
}

bool FakeInspector::type(const QString &name, const QString &text)
{
    const Item entry = item(name);  // a copy: applying may add items
    switch (entry.kind) {
    case Kind::Integer: {
        // The validator sees the raw, untrimmed text; a refusal returns false before anything is
        // written.
        if (entry.integer.validate && !entry.integer.validate(text))
            return false;
        bool isNumber = false;
        // Non-numeric text, or the current value, is accepted without writing or calling changed;
        // e.g. " 7 " over a current 7 changes nothing.
        const qint32 value = text.trimmed().toInt(&isNumber);
        if (!isNumber || value == entry.integer.get())
            return true;
        entry.integer.set(value);
        if (entry.integer.changed)
            entry.integer.changed();
        return true;
    }
    case Kind::Char:
        if (entry.character.validate && !entry.character.validate(text))
            return false;
        // Only the first character after trimming is stored, upper-cased, e.g. " e " stores 'E'.
        // Text that trims to empty must already have been refused by the validator, since at(0)
        // needs a character.
        entry.character.set(text.trimmed().at(0).toUpper());
        if (entry.character.changed)
            entry.character.changed();
        return true;
    case Kind::String:
        if (entry.string.validate && !entry.string.validate(text))
            return false;
        // Strings are written exactly as typed, and changed fires even when the text equals the
        // current value.
        entry.string.set(text);
        if (entry.string.changed)
            entry.string.changed();
        return true;
    case Kind::Boolean: {
        // Any text other than exactly "True" means false, e.g. "true" sets false; no validator is
        // consulted.
        const bool value = text == QStringLiteral("True");
        if (value == entry.boolean.get())
            return true;
        entry.boolean.set(value);
        if (entry.boolean.changed)
            entry.boolean.changed();
        return true;
    }
    default:
        // Choice lists and buttons are driven through choose and click, and categories take no
        // input, so all of these return false here.
        return false;
    }
}

void FakeInspector::choose(const QString &name, const QString &entryText)
{
    const Item entry = item(name);  // a copy: applying may add items
    // An unknown entry gives a negative index and nothing happens. Re-picking the selected entry
    // also neither writes nor calls changed.
    const int index = int(entry.choices.list().IndexOfText(entryText));
    if (index < 0 || index == entry.choices.list().SelectedIndex)
        return;
    entry.choices.set(index);
    if (entry.choices.changed)
        entry.choices.changed();
}

void FakeInspector::click(const QString &name)
{
    const Item entry = item(name);  // a copy: applying may add items
    // A button without a click handler does nothing.
    if (entry.button.click)
        entry.button.click();
}

QStringList FakeInspector::childrenOf(InspectorItemId parent) const
{
    QStringList names;
    // With parent 0 this lists the root's children; deleted items are skipped because their parent
    // is -2.
    for (const Item &entry : items) {
        if (entry.parent == parent)
            names.append(entry.name);
    }
    return names;
}

std::function<int(QDialog &)> backgroundImageChooser(const QString &path)
{
    return [path](QDialog &dialog) {
        // The file chooser is given path and reported as accepted without being shown.
        if (auto *chooser = qobject_cast<QFileDialog *>(&dialog)) {
            chooser->selectFile(path);
            return int(QDialog::Accepted);
        }
        if (auto *form = qobject_cast<TBackgroundImageForm *>(&dialog)) {
            // The form's load command runs first, then the form is accepted and its own result is
            // returned.
            form->cmdLoadClick();
            form->accept();
            return form->result();
        }
        // Any other dialog is refused.
        return int(QDialog::Rejected);
    };
}
