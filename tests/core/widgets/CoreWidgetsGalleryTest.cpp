/*
 * Runs the message boxes, the password prompt and the About box under one application title,
 * saving a picture of each through saveScreenshot. Each box is shown through its real function and
 * inspected from a zero-delay timer, which checks its text and buttons and then closes it. Each
 * form is checked for children outside its window, squeezed labels and overlapping controls.
 */
#include <AboutFormUnit.h>
#include <ApplicationTitle.h>
#include <EnterPasswordFormUnit.h>
#include <OXAMessageDialog.h>

#include <Screenshots.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Shows the message boxes, the password prompt and the About box as a person sees them. The
// pictures are written only when OXA_SCREENSHOT_DIR names a folder; the checks run always.
namespace {

void saveShot(QWidget &widget, const QString &name)
{
    // The grab is passed as a callable, so the widget is only captured when saveScreenshot calls
    // it.
    saveScreenshot(name, [&widget] { return widget.grab(); });
}

// Every child widget that is shown lies wholly inside its window, no label is squeezed below the
// height its text needs, and no two shown labels, edits or buttons overlap.
void expectNothingClippedOrOverlapping(QWidget &window)
{
    QList<QWidget *> controls;
    for (QWidget *child : window.findChildren<QWidget *>()) {
        // Hidden children and separate windows such as popups are not part of the window's face,
        // so they are left out of both checks.
        if (!child->isVisibleTo(&window) || child->isWindow())
            continue;
        if (!qobject_cast<QLabel *>(child) && !qobject_cast<QLineEdit *>(child)
            && !qobject_cast<QAbstractButton *>(child))
            continue;
        // mapTo turns the child's own origin into window coordinates, so children nested in
        // layouts or frames are placed correctly.
        const QRect area(child->mapTo(&window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(window.rect().contains(area))
            << child->metaObject()->className() << " " << child->objectName().toStdString() << " at "
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height() << " outside "
            << window.width() << "x" << window.height();
        if (const auto *label = qobject_cast<QLabel *>(child)) {
            // A word-wrapped label needs the height of its text at its actual width, not its size
            // hint's height.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : label->sizeHint().height();
            EXPECT_GE(label->height(), needed) << "label squeezed: " << label->text().toStdString();
        }
        controls.append(child);
    }
    // Each pair is compared once, since j always starts after i; for n controls that is n(n-1)/2
    // checks, 10 for five controls.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect a(controls[i]->mapTo(&window, QPoint(0, 0)), controls[i]->size());
            const QRect b(controls[j]->mapTo(&window, QPoint(0, 0)), controls[j]->size());
            EXPECT_FALSE(a.intersects(b)) << controls[i]->metaObject()->className() << " and "
                                          << controls[j]->metaObject()->className() << " overlap";
        }
    }
}

// Shows a modal box with the text through the real service, photographs it once it is up and
// closes it; the box must have come up with that text and every button inside it.
void shootBox(const QString &name, const QString &text, const std::function<int(const QString &)> &show)
{
    bool isShot = false;
    // show() blocks in the modal box's own event loop, so a zero-delay timer set beforehand fires
    // while the box is up. If the active modal widget is not a QMessageBox, nothing happens and
    // the check after show() fails.
    QTimer::singleShot(0, qApp, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        saveShot(*box, name);
        isShot = true;
        EXPECT_EQ(box->text(), text);
        EXPECT_FALSE(box->buttons().isEmpty());
        for (QAbstractButton *button : box->buttons())
            EXPECT_TRUE(box->rect().contains(QRect(button->mapTo(box, QPoint(0, 0)), button->size())));
        // Ends the modal loop so show() returns.
        box->done(0);
    });
    show(text);
    EXPECT_TRUE(isShot) << name.toStdString();
}

class CoreWidgetsGallery : public ::testing::Test
{
protected:
    // Sets the title the About box is named after, which the final check of AboutBox reads.
    void SetUp() override { SetApplicationTitle(u"Orvanta Designer"_s); }
    void TearDown() override { SetApplicationTitle(QString()); }
};

} // namespace

TEST_F(CoreWidgetsGallery, MessageBoxes)
{
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    shootBox(u"box-warning-yes-no-cancel"_s, u"Save changes to \"Network Basics.oxa\"?"_s,
             [&](const QString &text) { return WarningYesNoCancelBox(&owner, text); });
    shootBox(u"box-error"_s, u"Could not start your Internet Browser."_s,
             [&](const QString &text) { return ErrorBox(&owner, text); });
    shootBox(u"box-information"_s, u"Search string not found."_s,
             [&](const QString &text) { return InformationBox(&owner, text); });
    shootBox(u"box-warning-long"_s,
             u"The password is incorrect. Please retype the password. "
             u"Letters in passwords must be typed using correct case."_s,
             [&](const QString &text) { return WarningBox(&owner, text); });
    shootBox(u"box-warning-default-no"_s, u"Do you want to end the exam?"_s,
             [&](const QString &text) { return WarningYesNoBoxDefaultNo(&owner, text); });
}

TEST_F(CoreWidgetsGallery, PasswordPromptOfBothPrograms)
{
    TEnterPasswordForm designer;
    // A long path puts the prompt's layout to the test with a file name far wider than usual.
    designer.SetFileName(u"/home/candidate/Documents/Exams/Networking/Fundamentals of routed networks.oxa"_s);
    designer.show();
    saveShot(designer, u"password-designer"_s);
    expectNothingClippedOrOverlapping(designer);

    TEnterPasswordForm manager;
    // The second prompt is given no file name and UseAdministratorTexts instead; both layouts face
    // the same checks.
    manager.UseAdministratorTexts();
    manager.show();
    saveShot(manager, u"password-manager"_s);
    expectNothingClippedOrOverlapping(manager);
}

TEST_F(CoreWidgetsGallery, AboutBox)
{
    TAboutForm about;
    about.show();
    saveShot(about, u"about"_s);
    expectNothingClippedOrOverlapping(about);
    EXPECT_EQ(about.windowTitle(), u"About Orvanta Designer"_s);
}
