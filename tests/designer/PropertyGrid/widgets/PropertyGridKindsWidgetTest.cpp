/*
 * Widget tests for the row kinds beyond plain text: a boolean shown as a checkbox, a date-time
 * split into a date column and a time column, a font and a string list edited through modal
 * dialogs, and a font name list whose entries are drawn in their own fonts. Each test builds a
 * KindsWindow and binds local variables to rows with TJvInspectorVarData::New. It then selects a
 * row, drives it with QTest mouse and key events, and checks the bound variable or pixels of the
 * grabbed viewport. Dialog answers are queued with answerNextDialog before the key that opens the
 * dialog, because that key click does not return until the dialog closes.
 */
#include <PropertyGrid.h>
#include <PropertyGridCompound.h>
#include <PropertyGridData.h>
#include <PropertyGridDateKinds.h>
#include <PropertyGridEditors.h>
#include <PropertyGridItems.h>
#include <PropertyGridKinds.h>
#include <PropertyGridObjectKinds.h>
#include <PropertyGridPainters.h>
#include <Screenshots.h>
#include <SLEditorFormUnit.h>

#include <QApplication>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// An inspector in a window, with the Designer's painter in plain colours, filled by the test.
struct KindsWindow
{
    KindsWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        inspector = new TInspector(&window);
        layout->addWidget(inspector);
        painter = new TJvInspectorDotNETPainter(&window);
        painter->SetBackgroundColor(Qt::white);
        painter->SetSelectedColor(QColor(30, 30, 200));
        painter->SetSelectedTextColor(Qt::white);
        inspector->SetPainter(painter);
        inspector->SetRelativeDivider(true);
        inspector->SetDivider(40);
        window.resize(360, 220);
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window, 1000);
        inspector->setFocus();
        QApplication::processEvents();
    }

    QWidget *viewport() const { return inspector->viewport(); }
    // Repaints synchronously before grabbing, so the image shows the latest state, such as a
    // toggled checkbox, rather than a pending update.
    QImage picture() const
    {
        inspector->repaint();
        return viewport()->grab().toImage();
    }
    // Repaints before and after SelectItem and then processes events, so rows are laid out before
    // the selection and any editor it opens is shown before a test looks for it.
    void select(TJvCustomInspectorItem *item)
    {
        inspector->repaint();
        inspector->SelectItem(item);
        inspector->repaint();
        QApplication::processEvents();
    }
    // Several line edits named InspectorEdit can be children at once. Only the visible one belongs
    // to the selected row, so the first visible one is returned, or null when the row shows no
    // editor.
    QLineEdit *liveEditor() const
    {
        for (QLineEdit *edit : inspector->findChildren<QLineEdit *>(u"InspectorEdit"_s)) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }

    QWidget window;
    TInspector *inspector = nullptr;
    TJvInspectorDotNETPainter *painter = nullptr;
};

// Runs answer on the next modal dialog once it is shown.
void answerNextDialog(std::function<void(QWidget *)> answer)
{
    // The zero-delay timer fires from the event loop run by the modal dialog, so by then the
    // dialog is the active modal widget. If no modal widget is open, the answer is dropped.
    QTimer::singleShot(0, qApp, [answer] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog)
            answer(dialog);
    });
}

} // namespace

TEST(TInspectorKindsWidget, CheckboxRowDrawsItsBoxAndTogglesByClickAndSpace)
{
    KindsWindow w;
    bool flag = true;
    qint32 number = 3;
    // The cast checks that binding a bool yields a TJvInspectorBooleanItem; a null result stops
    // the test at the next assertion.
    auto *item = dynamic_cast<TJvInspectorBooleanItem *>(TJvInspectorVarData::New(w.inspector->Root(), u"Flag"_s, flag));
    TJvInspectorVarData::New(w.inspector->Root(), u"Number"_s, number);
    ASSERT_NE(item, nullptr);
    item->SetShowAsCheckbox(true);
    w.select(item);
    // A checkbox row is toggled in place, so selecting it opens no line edit.
    EXPECT_EQ(w.liveEditor(), nullptr);
    QImage image = w.picture();
    // The pixel checks walk into the box: its corner pixel is white, one pixel in is the palette's
    // Midlight, and (5, 8) from the corner lies on the mark drawn in the Text colour.
    const QRect box = item->checkboxRect();
    ASSERT_FALSE(box.isNull());
    const QRgb text = w.inspector->palette().color(QPalette::Text).rgb();
    EXPECT_EQ(image.pixel(box.topLeft()), QColor(Qt::white).rgb()) << "outer frame";
    EXPECT_EQ(image.pixel(box.topLeft() + QPoint(1, 1)), w.inspector->palette().color(QPalette::Midlight).rgb())
        << "inner frame";
    const QPoint mark = box.topLeft() + QPoint(5, 8);
    EXPECT_EQ(image.pixel(mark), text) << "check mark";

    // A click at the box centre turns true into false, and the repainted mark pixel changes
    // colour. Space on the inspector then turns it back to true.
    QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_FALSE(flag);
    EXPECT_NE(w.picture().pixel(mark), text) << "no mark when false";
    QTest::keyClick(w.inspector, Qt::Key_Space);
    EXPECT_TRUE(flag);
    saveScreenshot(u"inspector-checkbox"_s, [&] { return w.window.grab().toImage(); });
}

TEST(TInspectorKindsWidget, DateTimeRowEditsEachColumnAndTabsBetweenThem)
{
    KindsWindow w;
    // With WantTabs the inspector keeps Tab for itself, so Tab moves between the date and time
    // columns instead of leaving the inspector.
    w.inspector->SetWantTabs(true);
    double when = 44269.5; // 14 March 2021, noon
    // The row has two sub-items, dateItem and timeItem, each with its own value area; the date
    // editor must end left of the time value area.
    auto *item = dynamic_cast<TJvInspectorDateTimeItem *>(
        TJvInspectorVarData::New(w.inspector->Root(), u"Due"_s, TypeInfoTDateTime(), &when));
    ASSERT_NE(item, nullptr);
    w.select(item);
    QLineEdit *date = w.liveEditor();
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(), u"3/14/2021"_s);
    EXPECT_LT(date->geometry().right(), item->timeItem()->Rects(iprValueArea).left());
    // Ctrl+A then typing replaces the whole date, and Return writes it back. 4/1/2021 is 18 days
    // after 3/14/2021, so the date part becomes 44269 + 18 = 44287, while the time part stays 0.5.
    QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, item->dateItem()->Rects(iprEditValue).center());
    QTest::keyClick(w.liveEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.liveEditor(), u"4/1/2021"_s);
    QTest::keyClick(w.liveEditor(), Qt::Key_Return);
    EXPECT_EQ(SplitDatePart(when), 44287.0);
    EXPECT_EQ(SplitTimePart(when), 0.5);

    // After Tab a different line edit is visible, so the editor is looked up again. It shows the
    // 0.5 day part as 12:00:00 and lies right of the date value area.
    QTest::keyClick(w.inspector, Qt::Key_Tab);
    QLineEdit *time = w.liveEditor();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), u"12:00:00"_s);
    EXPECT_GT(time->geometry().left(), item->dateItem()->Rects(iprValueArea).right());
    saveScreenshot(u"inspector-datetime"_s, [&] { return w.window.grab().toImage(); });
}

TEST(TInspectorKindsWidget, FontAndStringListDialogsWriteOnOk)
{
    KindsWindow w;
    // The row is bound through a pointer to the TFont, so the dialog's result is written into font
    // itself.
    TFont font;
    TFont *reference = &font;
    QStringList lines{u"first"_s};
    TJvCustomInspectorItem *fontItem = TJvInspectorVarData::New(w.inspector->Root(), u"Font"_s, reference);
    TJvCustomInspectorItem *linesItem = TJvInspectorVarData::New(w.inspector->Root(), u"Lines"_s, lines);
    fontItem->SetExpanded(false);

    w.select(fontItem);
    answerNextDialog([](QWidget *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        ASSERT_NE(fonts, nullptr);
        QFont chosen(u"Liberation Sans"_s);
        chosen.setPointSize(14);
        chosen.setItalic(true);
        fonts->setCurrentFont(chosen);
        fonts->accept();
    });
    QTest::keyClick(w.inspector, Qt::Key_F4);
    // The name is only required to be non-empty, since QFontDialog may substitute an installed
    // family for the one requested.
    EXPECT_EQ(font.Size, 14);
    EXPECT_EQ(font.Style, 0x02);
    EXPECT_FALSE(font.Name.isEmpty());

    w.select(linesItem);
    // The string list editor writes its memo's lines only on accept; the third F4 shows that a
    // rejected edit leaves lines unchanged.
    answerNextDialog([](QWidget *dialog) {
        auto *editor = qobject_cast<TSLEditorForm *>(dialog);
        ASSERT_NE(editor, nullptr);
        editor->memo()->setPlainText(u"one\ntwo"_s);
        editor->accept();
    });
    QTest::keyClick(w.inspector, Qt::Key_F4);
    EXPECT_EQ(lines, (QStringList{u"one"_s, u"two"_s}));
    answerNextDialog([](QWidget *dialog) {
        auto *editor = qobject_cast<TSLEditorForm *>(dialog);
        ASSERT_NE(editor, nullptr);
        editor->memo()->setPlainText(u"dropped"_s);
        editor->reject();
    });
    QTest::keyClick(w.inspector, Qt::Key_F4);
    EXPECT_EQ(lines, (QStringList{u"one"_s, u"two"_s}));
}

TEST(TInspectorKindsWidget, FontNameListDrawsEachEntryInItsFont)
{
    KindsWindow w;
    TFont font;
    TFont *reference = &font;
    TJvCustomInspectorItem *fontItem = TJvInspectorVarData::New(w.inspector->Root(), u"Font"_s, reference);
    // Expanding the font row exposes its sub-rows, and the exact-type check confirms that Items(1)
    // is the font name row.
    fontItem->SetExpanded(true);
    TJvCustomInspectorItem *name = fontItem->Items(1);
    ASSERT_EQ(typeid(*name), typeid(TJvInspectorFontNameItem));
    w.select(name);
    QTest::keyClick(w.inspector, Qt::Key_F4);
    auto *list = w.inspector->findChild<TJvPopupListBox *>(u"InspectorList"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    // Checks at most the first five entries: each one's FontRole font has the family named by the
    // entry's text.
    for (int i = 0; i < std::min(list->count(), 5); ++i)
        EXPECT_EQ(list->model()->index(i, 0).data(Qt::FontRole).value<QFont>().family(), list->entry(i));
    QTest::keyClick(list, Qt::Key_Escape);
}
