/*
 * Widget tests for the inspector's editing, drop-down list, painting and error reporting, plus the
 * string list editor form. InspectorWindow places the inspector above a second line edit that can
 * take the focus away, and binds its own fields to rows with TJvInspectorVarData::New. It also
 * gives the inspector a clock the tests set, so the timing of typed search in the list is
 * controlled without waiting. Tests click a row at the centre of one of its rectangles, type into
 * whichever InspectorEdit is visible, and then check the bound fields, editor texts or pixels of
 * the grabbed viewport.
 */
#include <DropInput.h>
#include <PropertyGrid.h>
#include <PropertyGridData.h>
#include <PropertyGridEditors.h>
#include <PropertyGridErrors.h>
#include <PropertyGridItems.h>
#include <PropertyGridKinds.h>
#include <PropertyGridPainters.h>
#include <MessageService.h>
#include <Screenshots.h>
#include <SLEditorFormUnit.h>
#include <SelectedStringList.h>
#include <TypedInput.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Four colours distinct from each other and from the palette, so each pixel check identifies one
// painted part: gutter and category rows, divider line, focused selection and unfocused selection.
const QColor categoryColour(200, 40, 40);
const QColor dividerColour(40, 160, 40);
const QColor selectedColour(30, 30, 200);
const QColor inactiveColour(230, 230, 60);

// A window with the inspector above a line edit that takes the focus away, filled as a
// question frame fills it. Rows: 0 Choice, 1 Last Choice Letter, 2 Shuffle, 3 Question,
// 4 Complexity, 5 Exhibits, 6 Section.
struct InspectorWindow
{
    // The section list holds "(none)" and Section 01 to Section 19, twenty entries with index 0
    // selected. The two-digit numbers let the typed search "section 1" skip Section 01 and land on
    // Section 10.
    InspectorWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        inspector = new TInspector(&window);
        elsewhere = new QLineEdit(&window);
        elsewhere->setObjectName(u"elsewhere"_s);
        layout->addWidget(inspector);
        layout->addWidget(elsewhere);
        painter = new TJvInspectorDotNETPainter(&window);
        painter->SetCategoryColor(categoryColour);
        painter->SetDividerColor(dividerColour);
        painter->SetSelectedColor(selectedColour);
        painter->SetSelectedTextColor(Qt::white);
        painter->SetInactiveSelectedColor(inactiveColour);
        painter->SetBackgroundColor(Qt::white);
        inspector->SetPainter(painter);
        inspector->SetRelativeDivider(true);
        inspector->SetDivider(50);
        // The inspector reads the time through this lambda, which returns the clock field, so a
        // test moves time by assigning clock, as the list test does with 5000.
        inspector->setClock([this] { return clock; });
        section = TSelectedStringList{u"(none)"_s};
        for (int i = 1; i < 20; ++i)
            section << u"Section %1"_s.arg(i, 2, 10, QChar(u'0'));
        section.SetSelectedIndex(0);
        build();
        window.resize(320, 260);
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window, 1000);
        inspector->setFocus();
        QApplication::processEvents();
    }

    // Adds the rows between BeginUpdate and EndUpdate. With categories, Question and Choice are
    // expanded category rows, giving the seven visible rows listed above. Otherwise both parents
    // are the root and five rows show, as the gallery checks after calling build again.
    void build()
    {
        InspectorState &state = inspector->State();
        state.BeginUpdate();
        if (inspector->CategoryType() == TInspectorCategoryType::iktCategory) {
            question = TJvInspectorCategoryItem::Create(state.Root());
            question->SetDisplayName(u"Question"_s);
            question->SetExpanded(true);
            choice = TJvInspectorCategoryItem::Create(state.Root());
            choice->SetDisplayName(u"Choice"_s);
            choice->SetExpanded(true);
        } else {
            question = choice = state.Root();
        }
        complexityItem = TJvInspectorVarData::New(question, u"Complexity"_s, complexity);
        sectionItem = TJvInspectorVarData::New(question, u"Section"_s, section);
        exhibitsItem = TJvInspectorVarData::New(question, u"Exhibits"_s, exhibits);
        // Exhibits gets an edit button and a fixed value: typing into its editor leaves "(empty)",
        // and the button fires OnEditButtonClick.
        exhibitsItem->SetFlags(exhibitsItem->Flags() | InspectorItemFlag::iifEditButton |
                               InspectorItemFlag::iifFixedValue);
        letterItem = TJvInspectorVarData::New(choice, u"Last Choice Letter"_s, letter);
        shuffleItem = TJvInspectorVarData::New(choice, u"Shuffle"_s, shuffle);
        state.EndUpdate();
    }

    QWidget *viewport() const { return inspector->viewport(); }
    QImage picture() const { return viewport()->grab().toImage(); }
    // Repaints first, so the rectangle read afterwards matches what is on screen.
    QPoint centre(TJvCustomInspectorItem *item, int kind) const
    {
        inspector->repaint();
        return item->Rects(kind).center();
    }
    QLineEdit *editor() const { return inspector->findChild<QLineEdit *>(u"InspectorEdit"_s); }
    // The editor of the selected row, ignoring editors already released.
    QLineEdit *liveEditor() const
    {
        for (QLineEdit *edit : inspector->findChildren<QLineEdit *>(u"InspectorEdit"_s)) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }
    // Events are processed after the click, so editors opened or closed by it are in place before
    // the test looks for them.
    void click(TJvCustomInspectorItem *item, int kind, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, centre(item, kind));
        QApplication::processEvents();
    }

    QWidget window;
    TInspector *inspector = nullptr;
    QLineEdit *elsewhere = nullptr;
    TJvInspectorDotNETPainter *painter = nullptr;
    qint64 clock = 0;
    qint32 complexity = 5;
    TSelectedStringList section;
    QString exhibits = u"(empty)"_s;
    char letter = 'D';
    bool shuffle = true;
    TJvCustomInspectorItem *question = nullptr;
    TJvCustomInspectorItem *choice = nullptr;
    TJvCustomInspectorItem *complexityItem = nullptr;
    TJvCustomInspectorItem *sectionItem = nullptr;
    TJvCustomInspectorItem *exhibitsItem = nullptr;
    TJvCustomInspectorItem *letterItem = nullptr;
    TJvCustomInspectorItem *shuffleItem = nullptr;
};

} // namespace

// One editor is reused for three steps. Return applies 8 and returns focus to the inspector,
// Escape restores the applied text, and moving the focus to the other line edit discards the typed
// 4, leaving complexity at 8.
TEST(TInspectorWidget, TypeThenEnterAppliesEscRevertsClickAwayDiscards)
{
    InspectorWindow w;
    w.click(w.complexityItem, iprValue);
    QLineEdit *edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, u"8"_s);
    EXPECT_EQ(edit->text(), u"8"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(w.complexity, 8);
    EXPECT_TRUE(w.inspector->hasFocus());

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, u"3"_s);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), u"8"_s);

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, u"4"_s);
    QTest::mouseClick(w.elsewhere, Qt::LeftButton);
    w.elsewhere->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), u"8"_s);
    EXPECT_EQ(w.complexity, 8);
}

// Selecting another row commits the typed text, unlike moving focus to a widget outside the
// inspector, which discards it.
TEST(TInspectorWidget, TypedTextIsAppliedWhenTheRowChanges)
{
    InspectorWindow w;
    w.click(w.complexityItem, iprValue);
    QLineEdit *edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, u"12"_s);
    w.click(w.shuffleItem, iprName);
    EXPECT_EQ(w.complexity, 12);
    EXPECT_EQ(w.inspector->Selected(), w.shuffleItem);
}

// The character row keeps a single upper-case character: typing "b7" leaves just "B".
TEST(TInspectorWidget, CharacterAndCodePageFilters)
{
    InspectorWindow w;
    w.click(w.letterItem, iprValue);
    QLineEdit *edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, u"b7"_s);
    EXPECT_EQ(edit->text(), u"B"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(w.letter, 'B');

    // Clicking another row first closes the letter editor, so the Title row's editor is the only
    // visible one afterwards.
    w.click(w.exhibitsItem, iprName);
    QString text = u"x"_s;
    TJvCustomInspectorItem *textItem = TJvInspectorVarData::New(w.inspector->Root(), u"Title"_s, text);
    w.inspector->SelectItem(textItem);
    w.inspector->repaint();
    edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // é is in the code page, Ł is not.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, u"\u00e9"_s, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, u"\u0141"_s, Qt::NoModifier);
    EXPECT_EQ(edit->text(), u"x\u00e9"_s);
    // Dragged out of an editor, it is refused as a whole and the editor keeps it.
    QTextEdit source;
    source.setPlainText(u"\u0141\u00f3d\u017a"_s);
    source.selectAll();
    // Because the drop is refused, nothing is moved, so the source text is unchanged as well.
    EXPECT_EQ(dragSelection(source, edit, QPoint(2, 2)), Qt::IgnoreAction);
    EXPECT_EQ(edit->text(), u"x\u00e9"_s);
    EXPECT_EQ(source.toPlainText(), u"\u0141\u00f3d\u017a"_s);
}

// Ctrl+Down on the inspector steps the boolean and applies it at once, and a double click on the
// name steps it back. Down inside the editor changes only the shown text until Return applies it.
TEST(TInspectorWidget, SteppingAndDoubleClicks)
{
    InspectorWindow w;
    w.click(w.shuffleItem, iprName);
    QTest::keyClick(w.inspector, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_FALSE(w.shuffle);
    QTest::mouseDClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, w.centre(w.shuffleItem, iprName));
    EXPECT_TRUE(w.shuffle);
    QLineEdit *edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), u"False"_s);
    EXPECT_TRUE(w.shuffle);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(w.shuffle);
}

TEST(TInspectorWidget, ListOpensWithEightRowsSearchesAndApplies)
{
    InspectorWindow w;
    w.click(w.sectionItem, iprName);
    QTest::keyClick(w.inspector, Qt::Key_F4);
    auto *list = w.inspector->findChild<TJvPopupListBox *>(u"InspectorList"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    w.inspector->repaint(); // a paint leaves an open list open
    ASSERT_TRUE(list->isVisible());
    // The list is eight text rows tall plus 4 and at least as wide as the value area. It is a
    // window of its own, so its position is compared in screen coordinates: the top edge is the
    // edit value's top plus the value area's height.
    EXPECT_EQ(list->height(), w.inspector->textHeight(false) * 8 + 4);
    EXPECT_GE(list->width(), w.sectionItem->Rects(iprValueArea).width());
    EXPECT_EQ(list->pos(), w.viewport()->mapToGlobal(QPoint(w.sectionItem->Rects(iprValueArea).left(),
                                                            w.sectionItem->Rects(iprEditValue).top() +
                                                                w.sectionItem->Rects(iprValueArea).height())));
    // "section 1" first matches Section 10 at row 10. Moving the clock to 5000 makes "sec" start a
    // new search, which lands on row 1. Down then Return picks row 2 and closes the list.
    QTest::keyClicks(list, u"section 1"_s);
    EXPECT_EQ(list->currentRow(), 10);
    w.clock = 5000;
    QTest::keyClicks(list, u"sec"_s);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w.section.SelectedIndex(), 2);

    // A list closed from outside applies nothing.
    QTest::keyClick(w.inspector, Qt::Key_F4);
    list = w.inspector->findChild<TJvPopupListBox *>(u"InspectorList"_s);
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    list->hide();
    EXPECT_FALSE(w.sectionItem->DroppedDown());
    EXPECT_EQ(w.section.SelectedIndex(), 2);
}

// A press and a release both on the button count as one click. A press dragged to (10, 5) and
// released there counts none. F4 and Ctrl+Return in the editor together add two more, bringing the
// count to 3.
TEST(TInspectorWidget, EditButtonFiresOnReleaseInsideOnly)
{
    InspectorWindow w;
    int clicks = 0;
    w.exhibitsItem->OnEditButtonClick = [&](TJvCustomInspectorItem *) { ++clicks; };
    w.click(w.exhibitsItem, iprName);
    const QPoint button = w.centre(w.exhibitsItem, iprEditButton);
    QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(w.viewport(), Qt::LeftButton, Qt::NoModifier, button);
    QTest::mouseMove(w.viewport(), QPoint(10, 5));
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(clicks, 1);
    QLineEdit *edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, u"abc"_s);
    EXPECT_EQ(edit->text(), u"(empty)"_s);
    QTest::keyClick(edit, Qt::Key_F4);
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 3);
}

TEST(TInspectorWidget, PixelsOfGutterDividerBoxGridAndSelection)
{
    InspectorWindow w;
    // Index 4 is Complexity in the categorised layout, so the checked row is the selected one.
    w.inspector->SetSelectedIndex(4);
    w.inspector->setFocus();
    QApplication::processEvents();
    w.inspector->repaint();
    const QImage image = w.picture();
    const QRect row = w.complexityItem->Rects(iprItem);
    const QRect category = w.question->Rects(iprItem);
    const QRect box = w.question->Rects(iprBtnDstRect);
    const int divider = w.inspector->State().DividerAbs();
    const QColor grid = QApplication::palette().color(QPalette::Button);

    // The gutter at x = 5 takes the category colour even on an item row. The divider at DividerAbs
    // is drawn on item rows but not on category rows.
    EXPECT_EQ(image.pixelColor(5, row.center().y()), categoryColour) << "gutter";
    EXPECT_EQ(image.pixelColor(divider, row.center().y()), dividerColour) << "divider";
    EXPECT_EQ(image.pixelColor(category.right() - 3, category.center().y()), categoryColour) << "category row";
    EXPECT_NE(image.pixelColor(divider, category.center().y()), dividerColour) << "no divider on categories";
    // The expand box sits 2 right and 3 down from the button area's corner; its frame corner and
    // the minus sign at (4, 4) inside are black.
    EXPECT_EQ(box.topLeft(), w.question->Rects(iprButtonArea).topLeft() + QPoint(2, 3));
    EXPECT_EQ(image.pixelColor(box.topLeft()), QColor(Qt::black)) << "box";
    EXPECT_EQ(image.pixelColor(box.left() + 4, box.top() + 4), QColor(Qt::black)) << "minus";
    // The grid line one pixel below the row uses the application palette's Button colour.
    EXPECT_EQ(image.pixelColor(row.right() - 5, row.bottom() + 1), grid) << "grid";
    EXPECT_EQ(image.pixelColor(row.left() + 20, row.center().y()), selectedColour) << "selection, focus inside";

    // With the focus outside the inspector, the same selected row is painted in the inactive
    // colour.
    w.elsewhere->setFocus();
    QApplication::processEvents();
    w.inspector->repaint();
    EXPECT_EQ(w.picture().pixelColor(row.left() + 20, row.center().y()), inactiveColour) << "selection, focus away";
}

TEST(TInspectorWidget, DisabledRowsAndAPainterForOneInspector)
{
    // A disabled row still opens an editor, but it is read-only, and Ctrl+Down leaves its value
    // unchanged.
    InspectorWindow w;
    w.shuffleItem->SetEnabled(false);
    w.click(w.shuffleItem, iprName);
    QLineEdit *edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    QTest::keyClick(w.inspector, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(w.shuffle);

    // A painter already linked to one inspector throws EInspector when given to another, and the
    // second inspector keeps no painter.
    TInspector other;
    try {
        other.SetPainter(w.painter);
        ADD_FAILURE() << "no error";
    } catch (const EInspector &error) {
        EXPECT_EQ(error.Message(), u"Inspector painter can only be linked to one inspector."_s);
    }
    EXPECT_EQ(other.Painter(), nullptr);
}

TEST(TInspectorWidget, ApplyErrorsShowAnErrorBox)
{
    // While the scoped service is alive, messages go to the recording service, so the range error
    // for 300 can be read back. The editor keeps the rejected text.
    InspectorWindow w;
    RecordingMessageService messages;
    ScopedMessageService scoped(messages);
    quint8 byte = 1;
    TJvCustomInspectorItem *item = TJvInspectorVarData::New(w.inspector->Root(), u"Byte"_s, byte);
    w.inspector->SelectItem(item);
    w.inspector->repaint();
    QLineEdit *edit = w.liveEditor();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, u"300"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(messages.texts(), (QStringList{u"Value must be between 0 and 255"_s}));
    EXPECT_EQ(edit->text(), u"300"_s);
}

TEST(TInspectorWidget, ScreenshotGallery)
{
    InspectorWindow w;
    // The colours the Designer gives its painter.
    const QPalette colours = QApplication::palette();
    w.painter->SetCategoryColor(colours.color(QPalette::Button));
    w.painter->SetCategoryTextColor(colours.color(QPalette::Dark));
    w.painter->SetDividerColor(colours.color(QPalette::Button));
    w.painter->SetSelectedColor(colours.color(QPalette::Highlight));
    w.painter->SetSelectedTextColor(colours.color(QPalette::HighlightedText));
    w.painter->SetInactiveSelectedColor(colours.color(QPalette::Button));
    w.painter->SetInactiveSelectedTextColor(colours.color(QPalette::Text));
    w.painter->SetBackgroundColor(colours.color(QPalette::Base));
    w.shuffleItem->SetEnabled(false);
    // With both categories open and index 4 selected, seven rows are visible and the selected one
    // is VisibleItems(4).
    w.inspector->SetSelectedIndex(4);
    saveScreenshot(u"inspector-categories"_s, [&] { return w.window.grab().toImage(); });
    // Both categories open with their items, one row chosen.
    EXPECT_EQ(w.inspector->VisibleCount(), 7);
    ASSERT_NE(w.inspector->Selected(), nullptr);
    EXPECT_EQ(w.inspector->Selected(), w.inspector->VisibleItems(4));
    w.click(w.complexityItem, iprValue);
    QTest::keyClick(w.liveEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.liveEditor(), u"7"_s);
    saveScreenshot(u"inspector-editing"_s, [&] { return w.window.grab().toImage(); });
    ASSERT_NE(w.liveEditor(), nullptr);
    EXPECT_TRUE(w.liveEditor()->isVisible());
    EXPECT_EQ(w.liveEditor()->text(), u"7"_s);
    // Escape drops the typed 7 before the list is opened on the Section row.
    QTest::keyClick(w.liveEditor(), Qt::Key_Escape);
    w.click(w.sectionItem, iprName);
    QTest::keyClick(w.inspector, Qt::Key_F4);
    saveScreenshot(u"inspector-list"_s, [&] {
        // The list is a window of its own: on a real display take the screen around the window.
        if (QGuiApplication::platformName() == u"xcb"_s) {
            // The 300 ms wait gives the list window time to appear, and the grabbed area extends
            // 160 pixels below the window frame to include it.
            QTest::qWait(300);
            const QRect area = w.window.frameGeometry().adjusted(0, 0, 0, 160);
            return w.window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        }
        return w.window.grab().toImage();
    });
    auto *list = w.inspector->findChild<TJvPopupListBox *>(u"InspectorList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(w.inspector->Selected(), w.sectionItem);
    // After switching to alphabetical order the rows are built again and index 1 is selected; five
    // rows are visible, with no categories.
    w.inspector->SetCategoryType(TInspectorCategoryType::iktAlpha);
    w.build();
    w.inspector->SetSelectedIndex(1);
    saveScreenshot(u"inspector-alphabetic"_s, [&] { return w.window.grab().toImage(); });
    // No category rows: the five items alone.
    EXPECT_EQ(w.inspector->VisibleCount(), 5);
    EXPECT_EQ(w.inspector->Selected(), w.inspector->VisibleItems(1));
}

TEST(TSLEditorForm, CountsLinesAndWritesOnOkOrAtOnce)
{
    // LineCountText uses the singular only for 1, so 0 gets "lines".
    EXPECT_EQ(TSLEditorForm::LineCountText(1), u"1 line"_s);
    EXPECT_EQ(TSLEditorForm::LineCountText(0), u"0 lines"_s);
    EXPECT_EQ(TSLEditorForm::LineCountText(3), u"3 lines"_s);
    QStringList strings{u"a"_s, u"b"_s};
    {
        // With the third argument false, memo edits and reject leave strings untouched. Accepting
        // "x\ny\n" writes two lines, since the trailing newline adds none.
        TSLEditorForm form(nullptr, strings, false);
        EXPECT_EQ(form.windowTitle(), u"String list editor"_s);
        EXPECT_EQ(form.size(), QSize(435, 305));
        EXPECT_NE(form.findChild<QLabel *>(), nullptr);
        EXPECT_EQ(form.findChild<QLabel *>()->text(), u"2 lines"_s);
        form.memo()->setPlainText(u"x\ny\nz"_s);
        EXPECT_EQ(form.findChild<QLabel *>()->text(), u"3 lines"_s);
        EXPECT_EQ(strings, (QStringList{u"a"_s, u"b"_s}));
        form.reject();
    }
    EXPECT_EQ(strings, (QStringList{u"a"_s, u"b"_s}));
    {
        TSLEditorForm form(nullptr, strings, false);
        form.memo()->setPlainText(u"x\ny\n"_s);
        form.accept();
    }
    EXPECT_EQ(strings, (QStringList{u"x"_s, u"y"_s}));
    // With true, each change to the memo is written into strings at once, without accept.
    TSLEditorForm live(nullptr, strings, true);
    live.memo()->setPlainText(u"only"_s);
    EXPECT_EQ(strings, QStringList{u"only"_s});
}

// The inspector's multi-line editor and the string list editor take only what the single-byte
// code page holds, however it comes: typed, committed by an input method (after a preedit too),
// pasted by keys or the context menu, dropped (refused whole). What the code page holds comes in
// composed by every way, and Undo after a refusal takes back the last change that was taken.
TEST(TInspectorWidget, MultiLineEditorsTakeOnlyWhatTheCodePageHoldsByEveryWayIn)
{
    InspectorWindow w;
    QString text = u"x"_s;
    TJvCustomInspectorItem *textItem = TJvInspectorVarData::New(w.inspector->Root(), u"Notes"_s, text);
    textItem->SetMultiline(true);
    w.inspector->SelectItem(textItem);
    w.inspector->repaint();
    QPlainTextEdit *memo = nullptr;
    // A released memo can remain as a child, so the visible InspectorMemo is the one used.
    for (auto *editor : w.inspector->findChildren<QPlainTextEdit *>(u"InspectorMemo"_s)) {
        if (editor->isVisible())
            memo = editor;
    }
    ASSERT_NE(memo, nullptr);
    QStringList strings{u"one"_s};
    TSLEditorForm list(nullptr, strings, false);
    list.show();
    // Both editors run the same checks, labelled by object name through SCOPED_TRACE.
    for (QPlainTextEdit *edit : {memo, list.memo()}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const auto ways = {byKey, byCommit, byPaste, byContextMenu, byDrop};
        // refusedTextsTaken offers each text by each way to an editor holding "ab" and returns the
        // texts that were taken; every text here must be refused, so the list must be empty.
        EXPECT_EQ(refusedTextsTaken(edit, u"ab"_s, ways,
                                    {u"Ж"_s, u"\U0001F600"_s, u"ǎ"_s, u"a\u030C"_s, u"ok Ωmega"_s, u"line\n日本"_s}),
                  QStringList());
        // A drop lands where the mouse is: before or behind the text.
        const auto taken = [edit](const TextWayIn &way, const QString &given, const QString &expected) {
            const QString after = textAfter(edit, u"ab"_s, way, given);
            return after == u"ab"_s + expected || (way.give == dropText && after == expected + u"ab"_s);
        };
        for (const TextWayIn &way : ways) {
            // An e followed by a combining acute must arrive as the one composed é by every way.
            // The euro sign, newline and ß are checked by every way except typing.
            EXPECT_TRUE(taken(way, u"e\u0301"_s, u"é"_s)) << way.name;
            if (way.give != typeText) {
                EXPECT_TRUE(taken(way, u"€\nß"_s, u"€\nß"_s)) << way.name;
            }
        }
        // A preedit shown and then committed as a character the code page lacks leaves the text
        // as it was, without the preedit.
        edit->setPlainText(u"ab"_s);
        edit->moveCursor(QTextCursor::End);
        // A preedit event without attributes shows Ж uncommitted; committing the same character
        // must then leave "ab" with the preedit area empty.
        QInputMethodEvent preedit(u"Ж"_s, {});
        QApplication::sendEvent(edit, &preedit);
        commitText(edit, u"Ж"_s);
        EXPECT_EQ(edit->toPlainText(), u"ab"_s);
        EXPECT_TRUE(edit->textCursor().block().layout()->preeditAreaText().isEmpty());
        // Undo after a refused change takes back the change before it.
        typeText(edit, u"c"_s);
        pasteText(edit, u"Ж"_s);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->toPlainText(), u"ab"_s);
        // Ctrl+Y redoes the typed c, showing that the refused paste left no step of its own on the
        // undo stack.
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(edit->toPlainText(), u"abc"_s);
    }
}
