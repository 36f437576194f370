/*
 * Checks the radio panel's row layout, button removal, input reports and handling of very many
 * buttons. Buttons run left to right in rows 22 pixels high that wrap at the panel width, between
 * the top and bottom margins. The panel's height follows the number of rows up to MaxShownRows,
 * and beyond that it scrolls. Only user input is expected to raise OnChange.
 */
#include <RadioPanel.h>

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int expectedWidth(const TRadioPanel &panel, const QString &caption)
{
    // The width the tests expect for a button: the caption's advance in the panel font plus 26
    // pixels.
    return QFontMetrics(panel.font()).horizontalAdvance(caption) + 26;
}

QPoint centreOf(const TRadioPanel &panel, int index)
{
    // A point 5 pixels in from a button's left edge and halfway down its row, in the coordinates
    // ButtonRect uses.
    return panel.ButtonRect(index).topLeft() + QPoint(5, panel.RowHeight() / 2);
}

} // namespace

TEST(TRadioPanel, LaysOutInRowsThatWrapAtTheWidth)
{
    TRadioPanel panel;
    panel.resize(600, 10);
    panel.show();
    panel.SetTopMargin(5);
    panel.SetBottomMargin(5);
    const QStringList captions{u"Overview"_s, u"Existing Environment"_s, u"Business Requirements"_s};
    for (const QString &caption : captions)
        panel.AddButton(caption);
    const int w1 = expectedWidth(panel, captions.at(0));
    const int w2 = expectedWidth(panel, captions.at(1));
    const int w3 = expectedWidth(panel, captions.at(2));
    // All three buttons must fit in one row for the first layout to hold.
    ASSERT_LE(w1 + w2 + w3, 600);
    EXPECT_EQ(panel.ButtonRect(0), QRect(0, 5, w1, 22));
    EXPECT_EQ(panel.ButtonRect(1).topLeft(), QPoint(w1, 5));
    EXPECT_EQ(panel.ButtonRect(2).topLeft(), QPoint(w1 + w2, 5));
    EXPECT_EQ(panel.height(), 5 + 22 + 5);

    // Leaves room for the first two buttons but not the third, which wraps to a second row at 5 +
    // 22 = 27.
    panel.resize(w1 + w2 + 1, panel.height());
    EXPECT_EQ(panel.ButtonRect(2).topLeft(), QPoint(0, 5 + 22));
    EXPECT_EQ(panel.height(), 5 + 44 + 5);

    panel.resize(10, panel.height()); // each button alone in its row, even when wider
    EXPECT_EQ(panel.ButtonRect(0).topLeft(), QPoint(0, 5));
    EXPECT_EQ(panel.ButtonRect(1).topLeft(), QPoint(0, 27));
    EXPECT_EQ(panel.ButtonRect(2).topLeft(), QPoint(0, 49));
    EXPECT_EQ(panel.height(), 5 + 66 + 5);
}

TEST(TRadioPanel, DeletingTheMiddleButtonClosesTheGap)
{
    TRadioPanel panel;
    panel.resize(600, 10);
    panel.show();
    panel.AddButton(u"A"_s);
    panel.AddButton(u"Bb"_s);
    panel.AddButton(u"Ccc"_s);
    // Checking index 2 before deleting index 1 shows that the checked index follows its button
    // down to 1 and that the remaining button moves left into the gap.
    panel.SetChecked(2);
    panel.DeleteButton(1);
    EXPECT_EQ(panel.Count(), 2);
    EXPECT_EQ(panel.Caption(1), u"Ccc"_s);
    EXPECT_EQ(panel.CheckedIndex(), 1);
    EXPECT_EQ(panel.ButtonRect(1).topLeft(), QPoint(expectedWidth(panel, u"A"_s), 0));
}

// A click of the mouse, the arrows and Space check a button and report it; setting the check
// from the program reports nothing.
TEST(TRadioPanel, ClickAndKeysReportTheButton)
{
    TRadioPanel panel;
    panel.resize(300, 30);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (const QString &caption : {u"One"_s, u"Two"_s, u"Three"_s})
        panel.AddButton(caption);
    QList<int> clicked;
    QObject listener;  // destroyed before clicked, taking the connection with it
    QObject::connect(&panel, &TCustomRadioPanel::OnChange, &listener,
                     [&clicked, &panel](TCustomRadioPanel *sender, int index) {
                         EXPECT_EQ(sender, &panel);
                         clicked.append(index);
                     });
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, centreOf(panel, 1));
    EXPECT_EQ(clicked, QList<int>{1});
    EXPECT_EQ(panel.CheckedIndex(), 1);
    panel.setFocus();
    QTest::keyClick(&panel, Qt::Key_Right);
    QTest::keyClick(&panel, Qt::Key_Right); // past the last it stays
    QTest::keyClick(&panel, Qt::Key_Up);
    QTest::keyClick(&panel, Qt::Key_Space);
    // Right reports 2, the second Right on the last button reports nothing, Up goes back to 1, and
    // Space reports 1 again although it is already checked.
    EXPECT_EQ(clicked, (QList<int>{1, 2, 1, 1}));
    panel.SetChecked(0);
    EXPECT_EQ(panel.CheckedIndex(), 0);
    EXPECT_EQ(clicked.size(), 4);
}

TEST(TRadioPanel, UpdateButtonWidthMeasuresTheNewCaption)
{
    TRadioPanel panel;
    panel.AddButton(u"A"_s);
    panel.SetCaption(0, u"A much longer caption"_s);
    // SetCaption alone is not relied on to resize the button. UpdateButtonWidth remeasures it from
    // the new caption.
    panel.UpdateButtonWidth(0);
    EXPECT_EQ(panel.ButtonRect(0).width(), expectedWidth(panel, u"A much longer caption"_s));
}

// A tab read from a file may hold any number of items. The buttons are no widgets (a widget
// each once crashed the painter with thousands of them), the panel grows to MaxShownRows rows
// and scrolls the rest, and the checked button is scrolled into view, shown and clickable.
TEST(TRadioPanel, ManyButtonsAreNoWidgetsAndScrollPastTheRowsShown)
{
    constexpr int count = 5000;
    TRadioPanel panel;
    panel.resize(400, 10);
    panel.SetTopMargin(5);
    panel.SetBottomMargin(5);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (int i = 0; i < count; ++i)
        panel.AddButton(u"Item %1"_s.arg(i + 1));
    // The viewport has no widget children, so the buttons are painted rather than made of widgets.
    EXPECT_TRUE(panel.viewport()->findChildren<QWidget *>().isEmpty());
    // The height stops at MaxShownRows rows plus the margins.
    EXPECT_EQ(panel.height(), 5 + TCustomRadioPanel::MaxShownRows * 22 + 5);
    EXPECT_TRUE(panel.verticalScrollBar()->isVisible());
    EXPECT_GT(panel.ButtonRect(count - 1).top(), panel.height());

    panel.SetChecked(count - 1);
    const QRect last = panel.ButtonRect(count - 1);
    // Checking the last button must scroll it wholly into the viewport, which means ButtonRect is
    // in viewport coordinates after scrolling.
    EXPECT_TRUE(panel.viewport()->rect().contains(last)) << last.top() << " " << last.bottom();
    const QImage shown = panel.viewport()->grab().toImage();
    // A pixel inside the last button must differ from the viewport's top-right pixel.
    EXPECT_NE(shown.pixel(last.topLeft() + QPoint(8, 11)), shown.pixel(QPoint(panel.viewport()->width() - 1, 0)))
        << "the last button is painted";

    QSignalSpy changes(&panel, &TCustomRadioPanel::OnChange);
    // Checking 4998 from code reports nothing, so the spy's single report comes from the click on
    // 4999. The signal's second argument carries the index.
    panel.SetChecked(count - 2);
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, centreOf(panel, count - 1));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(1).toInt(), count - 1);
}
