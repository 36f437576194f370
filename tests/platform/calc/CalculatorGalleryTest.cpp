#include <Calquin.h>
#include <SciCalcWindow.h>

#include <Screenshots.h>

#include <QFontMetrics>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The calculator as a candidate sees it over a question. The pictures are written only when
// OXA_SCREENSHOT_DIR names a folder; the checks run always.
namespace {

void saveShot(QWidget &widget, const QString &name)
{
    saveScreenshot(u"calculator-"_s + name, [&widget] { return widget.grab(); });
}

} // namespace

TEST(CalculatorGallery, LongResultsAndTheMemoryMarkAreShownWhole)
{
    QWidget parent;
    parent.resize(400, 400);
    parent.show();
    ASSERT_NE(LoadCalc(&parent, 390, 10, 133), 0);
    auto *calculator = qobject_cast<SciCalcWindow *>(FindCalc(&parent));
    ASSERT_NE(calculator, nullptr);
    saveShot(*calculator, u"start"_s);

    for (const QString &key : {u"1"_s, u"/"_s, u"7"_s, u"="_s, u"MS"_s, u"\u00B1"_s})
        calculator->PressKey(key);
    saveShot(*calculator, u"result"_s);
    auto *display = calculator->findChild<QLineEdit *>(u"edtDisplay"_s);
    ASSERT_NE(display, nullptr);
    const int textWidth = QFontMetrics(display->font()).horizontalAdvance(display->text());
    EXPECT_LE(textWidth, display->contentsRect().width() - 4) << display->text().toStdString();
}
