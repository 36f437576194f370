#include <RadioPanel.h>

#include <QFontMetrics>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int expectedWidth(const TRadioPanel &panel, const QString &caption)
{
    return QFontMetrics(panel.font()).horizontalAdvance(caption) + 26;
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
    ASSERT_LE(w1 + w2 + w3, 600);
    EXPECT_EQ(panel.Button(0)->geometry(), QRect(0, 5, w1, 22));
    EXPECT_EQ(panel.Button(1)->pos(), QPoint(w1, 5));
    EXPECT_EQ(panel.Button(2)->pos(), QPoint(w1 + w2, 5));
    EXPECT_EQ(panel.height(), 5 + 22 + 5);
    EXPECT_EQ(panel.Button(0)->property("Tag").toInt(), 1);

    panel.resize(w1 + w2 + 1, panel.height());
    EXPECT_EQ(panel.Button(2)->pos(), QPoint(0, 5 + 22));
    EXPECT_EQ(panel.height(), 5 + 44 + 5);

    panel.resize(10, panel.height()); // each button alone in its row, even when wider
    EXPECT_EQ(panel.Button(0)->pos(), QPoint(0, 5));
    EXPECT_EQ(panel.Button(1)->pos(), QPoint(0, 27));
    EXPECT_EQ(panel.Button(2)->pos(), QPoint(0, 49));
    EXPECT_EQ(panel.height(), 5 + 66 + 5);
}

TEST(TRadioPanel, DeletingTheMiddleButtonClosesTheGap)
{
    TRadioPanel panel;
    panel.resize(600, 10);
    panel.show();
    panel.AddButton(u"A"_s);
    QRadioButton *middle = panel.AddButton(u"Bb"_s);
    QRadioButton *last = panel.AddButton(u"Ccc"_s);
    panel.DeleteButton(1);
    EXPECT_EQ(panel.Count(), 2);
    EXPECT_EQ(panel.Button(1), last);
    EXPECT_EQ(last->pos(), QPoint(expectedWidth(panel, u"A"_s), 0));
    EXPECT_FALSE(middle->isVisible());
}

TEST(TRadioPanel, ClickReportsTheButton)
{
    TRadioPanel panel;
    panel.resize(300, 30);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.AddButton(u"One"_s);
    QRadioButton *second = panel.AddButton(u"Two"_s);
    QList<QRadioButton *> clicked;
    QObject listener;  // destroyed before clicked, taking the connection with it
    QObject::connect(&panel, &TCustomRadioPanel::OnChange, &listener,
                     [&clicked, &panel](TCustomRadioPanel *sender, QRadioButton *button) {
                         EXPECT_EQ(sender, &panel);
                         clicked.append(button);
                     });
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, second->height() / 2));
    EXPECT_EQ(clicked, QList<QRadioButton *>{second});
    EXPECT_TRUE(second->isChecked());
}

TEST(TRadioPanel, UpdateButtonWidthMeasuresTheNewCaption)
{
    TRadioPanel panel;
    QRadioButton *button = panel.AddButton(u"A"_s);
    button->setText(u"A much longer caption"_s);
    panel.UpdateButtonWidth(0);
    EXPECT_EQ(button->width(), expectedWidth(panel, u"A much longer caption"_s));
}
