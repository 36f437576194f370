/*
 * Tests DesignerInspector through its binding interface. A fixture adds items whose lambdas read
 * and write one FrameValues struct. Tests drive the inspector as a user would, by selecting rows,
 * typing into its visible line edit, or stepping with Ctrl+Down, and then check what reached the
 * struct and what the rows show. They cover category and alphabetical modes, refused text,
 * disabled items, selection events and a choice list whose entries are generated on demand. Rows
 * are found by display name, so the names double as lookup keys.
 */
#include <DesignerPropertyGrid.h>

#include <PropertyGridItems.h>
#include <MessageService.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The values a frame keeps and what its handlers saw.
struct FrameValues
{
    qint32 complexity = 5;
    bool shuffle = false;
    QChar letter = u'D';
    QString title = u"Case"_s;
    // Three entries with entry 0 selected; stepping and choosing move SelectedIndex.
    ChoiceList section{{u"(none)"_s, u"Maps"_s, u"Rivers"_s}, 0};
    QString exhibits = u"(empty)"_s;
    // Each change handler appends its item's name here, so the order of writes can be checked.
    QStringList changes;
    int clicks = 0;
    // Returned by the Complexity validator; false makes the inspector refuse typed text.
    bool acceptsComplexity = true;
};

class DesignerInspectorTest : public ::testing::Test
{
protected:
    // The host is shown so that the inspector's editors can become visible for editor() to find.
    DesignerInspectorTest()
    {
        host.resize(300, 300);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Adds the frame's items as an authoring frame does, under two categories or the root.
    void build()
    {
        // In category mode the root stays unsorted, so Question and Choice keep the order they are
        // added in. In alphabetical mode every item goes to the root, sorted.
        const InspectorItemId root = inspector.Root();
        InspectorItemId question = root;
        InspectorItemId choice = root;
        if (inspector.GetCategoryType() == IInspectorBinding::CategoryType::Category) {
            inspector.SetSorted(root, false);
            question = inspector.AddCategory(root, u"Question"_s);
            choice = inspector.AddCategory(root, u"Choice"_s);
        } else {
            inspector.SetSorted(root, true);
        }
        // Each binding's get reads from values, set writes into it, and changed records the name;
        // only Complexity has a validator.
        IntegerBinding complexity;
        complexity.get = [this] { return values.complexity; };
        complexity.set = [this](const qint32 &value) { values.complexity = value; };
        complexity.validate = [this](const QString &) { return values.acceptsComplexity; };
        complexity.changed = [this] { values.changes.append(u"Complexity"_s); };
        // Item handles are kept for Refresh, SetEnabled and ItemOf; they are -1 until build runs.
        complexityItem = inspector.AddInteger(question, u"Complexity"_s, complexity);

        ChoiceListBinding section;
        // Returns a reference, so the inspector reads the list where it lives.
        section.list = [this]() -> const ChoiceList & { return values.section; };
        section.set = [this](int index) { values.section.SetSelectedIndex(index); };
        section.changed = [this] { values.changes.append(u"Section"_s); };
        inspector.AddChoiceList(question, u"Section"_s, section);

        ButtonBinding exhibits;
        exhibits.get = [this] { return values.exhibits; };
        exhibits.click = [this] { ++values.clicks; };
        inspector.AddButton(question, u"Exhibits"_s, exhibits);

        StringBinding title;
        title.get = [this] { return values.title; };
        title.set = [this](const QString &value) { values.title = value; };
        title.changed = [this] { values.changes.append(u"Title"_s); };
        inspector.AddString(question, u"Case Study Title"_s, title);

        BooleanBinding shuffle;
        shuffle.get = [this] { return values.shuffle; };
        shuffle.set = [this](const bool &value) { values.shuffle = value; };
        shuffle.changed = [this] { values.changes.append(u"Shuffle"_s); };
        shuffleItem = inspector.AddBoolean(choice, u"Allow Shuffle Choices"_s, shuffle);

        CharBinding letter;
        letter.get = [this] { return values.letter; };
        letter.set = [this](const QChar &value) { values.letter = value; };
        letter.changed = [this] { values.changes.append(u"Letter"_s); };
        letterItem = inspector.AddChar(choice, u"Last Choice Letter"_s, letter);
    }

    // Returns the first row with that display name, or -1.
    int row(const QString &name) const
    {
        for (int i = 0; i < inspector.VisibleItemCount(); ++i) {
            if (inspector.DisplayName(i) == name)
                return i;
        }
        return -1;
    }
    QString value(const QString &name) const
    {
        return inspector.Inspector()->VisibleItems(row(name))->ValueText();
    }
    QStringList rows() const
    {
        QStringList names;
        for (int i = 0; i < inspector.VisibleItemCount(); ++i)
            names.append(inspector.DisplayName(i));
        return names;
    }
    QLineEdit *editor() const
    {
        // Only a visible InspectorEdit counts as the open editor.
        for (QLineEdit *edit : inspector.Inspector()->findChildren<QLineEdit *>(u"InspectorEdit"_s)) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }
    void type(const QString &name, const QString &text)
    {
        inspector.SelectItem(row(name));
        QLineEdit *edit = editor();
        ASSERT_NE(edit, nullptr);
        // Ctrl+A selects the old text so that the typed text replaces it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void step(const QString &name)
    {
        inspector.SelectItem(row(name));
        // Ctrl+Down steps the selected item's value: a boolean flips and a choice list moves to
        // its next entry.
        QTest::keyClick(inspector.Inspector(), Qt::Key_Down, Qt::ControlModifier);
    }

    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    QWidget host;
    // The inspector is a child of host, which is declared first and built before it.
    DesignerInspector inspector{&host};
    FrameValues values;
    InspectorItemId complexityItem = -1;
    InspectorItemId shuffleItem = -1;
    InspectorItemId letterItem = -1;
};

} // namespace

// Expected order: Question then Choice as added, with each category's items sorted beneath it.
TEST_F(DesignerInspectorTest, CategoriesKeepTheirOrderAndSortTheirItemsTheFlatListIsSorted)
{
    inspector.BeginUpdate();
    build();
    inspector.EndUpdate();
    EXPECT_TRUE(inspector.HasItems());
    EXPECT_EQ(rows(), (QStringList{u"Question"_s, u"Case Study Title"_s, u"Complexity"_s, u"Exhibits"_s,
                                   u"Section"_s, u"Choice"_s, u"Allow Shuffle Choices"_s, u"Last Choice Letter"_s}));
    EXPECT_TRUE(inspector.IsCategory(0));
    EXPECT_FALSE(inspector.IsCategory(1));

    // The inspector drops the items when the mode changes; the frame's handler builds them anew.
    int rebuilds = 0;
    // SetCategorized drops all items, so this handler rebuilds them in the new mode; it must run
    // exactly once.
    inspector.SetOnCategoryTypeChanged([&] {
        ++rebuilds;
        inspector.BeginUpdate();
        build();
        inspector.EndUpdate();
    });
    // The old handle is kept to show that it stops resolving after the rebuild.
    const InspectorItemId before = complexityItem;
    inspector.SetCategorized(false);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(inspector.IsCategorized());
    EXPECT_EQ(inspector.GetCategoryType(), IInspectorBinding::CategoryType::Alpha);
    // The flat list has no category rows: six items, sorted.
    EXPECT_EQ(rows(), (QStringList{u"Allow Shuffle Choices"_s, u"Case Study Title"_s, u"Complexity"_s,
                                   u"Exhibits"_s, u"Last Choice Letter"_s, u"Section"_s}));
    // Handles of the dropped items lead nowhere; the new ones to the new rows.
    EXPECT_EQ(inspector.ItemOf(before), nullptr);
    EXPECT_EQ(inspector.ItemOf(complexityItem)->DisplayName(), u"Complexity"_s);

    inspector.ClearItems();
    EXPECT_FALSE(inspector.HasItems());
    EXPECT_EQ(inspector.VisibleItemCount(), 0);
    EXPECT_EQ(inspector.ItemOf(complexityItem), nullptr);
}

TEST_F(DesignerInspectorTest, EachKindShowsTheFramesValueAndWritesThroughTheFrame)
{
    build();
    EXPECT_EQ(value(u"Complexity"_s), u"5"_s);
    EXPECT_EQ(value(u"Section"_s), u"(none)"_s);
    EXPECT_EQ(value(u"Exhibits"_s), u"(empty)"_s);
    EXPECT_EQ(value(u"Allow Shuffle Choices"_s), u"False"_s);
    EXPECT_EQ(value(u"Last Choice Letter"_s), u"D"_s);

    // " 8 " with spaces is accepted and stored as 8.
    type(u"Complexity"_s, u" 8 "_s);
    EXPECT_EQ(values.complexity, 8);
    type(u"Case Study Title"_s, u"Harbour"_s);
    EXPECT_EQ(values.title, u"Harbour"_s);
    // The typed "f" is stored as upper-case 'F'.
    type(u"Last Choice Letter"_s, u"f"_s);
    EXPECT_EQ(values.letter, u'F');
    step(u"Allow Shuffle Choices"_s);
    EXPECT_TRUE(values.shuffle);
    // Stepping moves the section from entry 0 to entry 1, "Maps".
    step(u"Section"_s);
    EXPECT_EQ(values.section.SelectedIndex, 1);
    EXPECT_EQ(value(u"Section"_s), u"Maps"_s);
    // Each value is written before its change handler runs, once per change.
    EXPECT_EQ(values.changes,
              (QStringList{u"Complexity"_s, u"Title"_s, u"Letter"_s, u"Shuffle"_s, u"Section"_s}));

    // A dialog row takes no typing; its button runs the frame's dialog.
    inspector.SelectItem(row(u"Exhibits"_s));
    ASSERT_NE(editor(), nullptr);
    // A button row opens a read-only editor.
    EXPECT_TRUE(editor()->isReadOnly());
    inspector.Inspector()->Selected()->DoEditButton();
    EXPECT_EQ(values.clicks, 1);

    // A value the frame changed shows after Refresh, also in the open editor.
    inspector.SelectItem(row(u"Last Choice Letter"_s));
    values.letter = u'B';
    // Refresh rereads the frame's value into both the row and the open editor.
    inspector.Refresh(letterItem);
    EXPECT_EQ(value(u"Last Choice Letter"_s), u"B"_s);
    EXPECT_EQ(editor()->text(), u"B"_s);
}

TEST_F(DesignerInspectorTest, RefusedTextChangesNothingAndDisabledItemsTakeNoInput)
{
    build();
    values.acceptsComplexity = false;
    // The validator refuses the text: the value stays 5, no change is recorded, and the editor
    // keeps "11".
    type(u"Complexity"_s, u"11"_s);
    EXPECT_EQ(values.complexity, 5);
    EXPECT_TRUE(values.changes.isEmpty());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), u"11"_s);
    // The refused text holds the selection until it is undone.
    inspector.SelectItem(row(u"Allow Shuffle Choices"_s));
    EXPECT_EQ(inspector.SelectedIndex(), row(u"Complexity"_s));
    // Escape restores the stored value, which releases the selection.
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(editor()->text(), u"5"_s);

    inspector.SetEnabled(shuffleItem, false);
    EXPECT_FALSE(inspector.ItemOf(shuffleItem)->Enabled());
    // Stepping a disabled item leaves the value false.
    step(u"Allow Shuffle Choices"_s);
    EXPECT_FALSE(values.shuffle);
    // As a frame enables it while another row is being changed.
    inspector.SelectItem(row(u"Complexity"_s));
    inspector.SetEnabled(shuffleItem, true);
    step(u"Allow Shuffle Choices"_s);
    EXPECT_TRUE(values.shuffle);
}

TEST_F(DesignerInspectorTest, SelectionIsReportedAsTheItemsHandleUntilTheEventsAreCleared)
{
    build();
    QList<InspectorItemId> selected;
    // The callback gets item handles, not row numbers.
    inspector.SetOnItemSelected([&](InspectorItemId item) { selected.append(item); });
    inspector.SelectItem(row(u"Complexity"_s));
    inspector.SelectItem(row(u"Last Choice Letter"_s));
    EXPECT_EQ(selected, (QList<InspectorItemId>{complexityItem, letterItem}));
    EXPECT_EQ(inspector.SelectedIndex(), row(u"Last Choice Letter"_s));
    // After ClearEvents the callback no longer fires, so the count stays at 2.
    inspector.ClearEvents();
    inspector.SelectItem(row(u"Complexity"_s));
    EXPECT_EQ(selected.size(), 2);
}

TEST_F(DesignerInspectorTest, ALongChoiceListDropsDownFromWhereItsEntriesLive)
{
    // A file of many sections: the list after "(none)" is read from the document, never copied.
    values.section = ChoiceList{{u"(none)"_s}, 0};
    // 200,000 generated entries follow "(none)", for 200,001 rows in all. Row 200,000 is generated
    // entry 199,999, and its text is index + 1, so "Topic 200000".
    values.section.restCount = [] { return 200'000; };
    values.section.restText = [](int index) { return u"Topic %1"_s.arg(index + 1); };
    build();
    inspector.SelectItem(row(u"Section"_s));
    TJvCustomInspectorItem *section = inspector.Inspector()->VisibleItems(row(u"Section"_s));
    section->DropDown();
    ASSERT_TRUE(section->DroppedDown());
    auto *list = inspector.Inspector()->findChild<QAbstractItemView *>(u"InspectorList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 200'001);
    EXPECT_EQ(list->model()->index(200'000, 0).data().toString(), u"Topic 200000"_s);

    // The last entry, chosen from the list, is the frame's choice.
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(section->DroppedDown());
    EXPECT_EQ(values.section.SelectedIndex, 200'000);
    EXPECT_EQ(value(u"Section"_s), u"Topic 200000"_s);
    // Stepping goes round from the last entry to the first.
    step(u"Section"_s);
    EXPECT_EQ(values.section.SelectedIndex, 0);
    // The items read the frame's values to the last: they go before the values do.
    inspector.ClearItems();
}
