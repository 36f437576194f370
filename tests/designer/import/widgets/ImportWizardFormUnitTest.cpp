/*
 * Drives TImportWizardForm, the dialog over the wizard state, with real clicks under QTest.
 * Buttons and fields are found by object name, messages go to a RecordingMessageService, and each
 * page is saved as a screenshot. RecordingTarget stands in for the destination. When given the
 * form, it tries to close the dialog from inside ImportQuestions, showing that an import in
 * progress cannot be closed. It reports progress through the label callback when one is set.
 */
#include <ImportWizardFormUnit.h>
#include <MessageService.h>
#include <RichTextView.h>
#include <Screenshots.h>
#include <NonRegularFiles.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

class RecordingTarget : public IImportTarget
{
public:
    void ImportQuestions(const QByteArray &, const TImportArray &questions, const TRVStyle &, const QString &name,
                         const ImportProgress &progress) override
    {
        names.append(name);
        count = int(questions.size());
        // Closing is refused while the import runs.
        if (form) {
            // Both reject and Escape are tried, and isVisible afterwards shows whether either took
            // effect.
            form->reject();
            QTest::keyClick(form, Qt::Key_Escape);
            wasOpenDuringImport = form->isVisible();
        }
        // The label callback may be empty, so it is called only when set.
        if (progress.SetLabel)
            progress.SetLabel(u"Importing: Question 1"_s);
    }

    QStringList names;
    int count = -1;
    TImportWizardForm *form = nullptr;
    bool wasOpenDuringImport = false;
};

// Null when no push button has that object name.
QPushButton *button(QWidget &form, const QString &name)
{
    return form.findChild<QPushButton *>(name);
}

} // namespace

TEST(TImportWizardForm, ImportsATextFileThroughItsPages)
{
    QTemporaryDir dir;
    QFile source(dir.filePath(u"Quiz.txt"_s));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("Networking quiz\n1. Which is connectionless?\nA. TCP\nB. UDP\nAnswer: B\nDatagrams.\n");
    source.close();

    RecordingMessageService messages;
    // For this scope messages go to messages, whose texts and requests the test reads.
    ScopedMessageService scoped(messages);
    RecordingTarget target;
    TImportWizardForm form(target);
    // Set after construction, since the form is built from the target.
    target.form = &form;
    form.show();
    // Clicks and grabs wait until the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), u"Import Wizard - Step 1 of 6"_s);
    EXPECT_FALSE(button(form, u"cmdBack"_s)->isEnabled());
    saveScreenshot(u"import-wizard-1"_s, [&form] { return form.grab().toImage(); });

    QPushButton *next = button(form, u"cmdNext"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    saveScreenshot(u"import-wizard-2"_s, [&form] { return form.grab().toImage(); });
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), u"Import Wizard - Step 3 of 6"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    // Next with the name field empty shows this text under the caption "Import Wizard".
    EXPECT_EQ(messages.texts(), QStringList{u"Please select a file to import."_s});
    EXPECT_EQ(messages.requests().constLast().caption, u"Import Wizard"_s);
    auto *fileName = form.findChild<QLineEdit *>(u"txtImportFileName"_s);
    fileName->setText(source.fileName());
    saveScreenshot(u"import-wizard-3"_s, [&form] { return form.grab().toImage(); });
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), u"Import Wizard - Step 4 of 6"_s);
    saveScreenshot(u"import-wizard-4"_s, [&form] { return form.grab().toImage(); });

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), u"Import Wizard - Step 5 of 6"_s);
    auto *items = form.findChild<QListWidget *>(u"lbItems"_s);
    // The description row, then one row per question, with the description row current; choosing
    // row 1 loads that question's preview.
    ASSERT_EQ(items->count(), 2);
    EXPECT_EQ(items->item(1)->text(), u"Question 1"_s);
    EXPECT_EQ(items->currentRow(), 0);
    items->setCurrentRow(1);
    auto *preview = form.findChild<RichTextView *>(u"rvPreview"_s);
    EXPECT_TRUE(preview->toPlainText().contains(u"Answer: B"_s));
    EXPECT_EQ(form.findChild<QLabel *>(u"stCaption"_s)->text(), u"Import Preview"_s);
    saveScreenshot(u"import-wizard-5"_s, [&form] { return form.grab().toImage(); });

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(next->text(), u"Import"_s);
    saveScreenshot(u"import-wizard-6"_s, [&form] { return form.grab().toImage(); });
    QTest::mouseClick(next, Qt::LeftButton);
    // The last click imports under the base name "Quiz". The dialog stayed open during the call
    // and afterwards ends as accepted.
    EXPECT_EQ(target.names, QStringList{u"Quiz"_s});
    EXPECT_EQ(target.count, 1);
    EXPECT_TRUE(target.wasOpenDuringImport);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(TImportWizardForm, BackFromTheLastPageRestoresNext)
{
    RecordingTarget target;
    TImportWizardForm form(target);
    // The kind is set on the state and again with the RTF radio button on page 2; Back from page 3
    // must restore page 2's title and Next's caption.
    form.State().SetSourceKind(ImportSourceKind::Rtf);
    QPushButton *next = button(form, u"cmdNext"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    form.findChild<QRadioButton *>(u"rbRTF"_s)->setChecked(true);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(button(form, u"cmdBack"_s), Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), u"Import Wizard - Step 2 of 6"_s);
    EXPECT_EQ(next->text(), u"&Next >"_s);
}

// A pipe chosen as the source is refused on the source page with a box that names it; the
// wizard stays there with its buttons usable.
TEST(TImportWizardForm, APipeAsTheSourceIsRefusedWithItsName)
{
    QTemporaryDir dir;
    const SpecialFile pipe = makeSpecialFiles(dir.path(), u"Quiz.txt"_s).front();
    RecordingMessageService messages;
    ScopedMessageService scoped(messages);
    RecordingTarget target;
    TImportWizardForm form(target);
    form.show();
    QPushButton *next = button(form, u"cmdNext"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    form.findChild<QLineEdit *>(u"txtImportFileName"_s)->setText(pipe.path);
    QTest::mouseClick(next, Qt::LeftButton);
    // The box shows the refusal the pipe gives. The form stays on page 3 with Next and Cancel
    // enabled, and the target is never called.
    EXPECT_EQ(messages.texts(), QStringList{pipe.refusal()});
    EXPECT_EQ(form.windowTitle(), u"Import Wizard - Step 3 of 6"_s);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(button(form, u"cmdCancel"_s)->isEnabled());
    EXPECT_TRUE(target.names.isEmpty());
}
