/*
 * Checks that the designer's property inspector, status bar and comment panel are large enough for
 * their longest texts. The fixture installs the program's font faces and shows the main window at
 * 1000×700. It then opens a writable copy of Sample.oxa in the temporary home, and on teardown it
 * puts back the application font. selectQuestion picks a question of the first exam and repaints
 * the inspector so its row rectangles are current. expectNameFits and expectPanelFits then compare
 * the width each text is given with QFontMetrics::horizontalAdvance of that text.
 */
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <DesignerPropertyGrid.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FontFaces.h>
#include <MessageService.h>
#include <PropertyGrid.h>
#include <PropertyGridItems.h>
#include <TempHome.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The Designer with the faces the program installs, on a copy of the sample file, its panels at
// their designed sizes.
class LayoutFitTest : public ::testing::Test
{
protected:
    // previousFont is initialised as a member before this body runs InstallFontFaces, so it holds
    // the font that applied before the test.
    LayoutFitTest()
    {
        SetApplicationTitle(u"Orvanta Designer"_s);
        InstallFontFaces();
        window = std::make_unique<TAppMainForm>(QStringList());
        window->resize(1000, 700);
        window->show();
        // Waiting for exposure makes the geometry real before the file is opened and widths are
        // measured.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QString copy = home.path() + u"/Sample.oxa"_s;
        EXPECT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa"), copy));
        // Made owner read-write so the opened copy is not treated as read-only.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        window->ExamFile().OpenFile(copy);
        QCoreApplication::processEvents();
    }
    // The No answer is queued before close; the window is destroyed before the application font is
    // restored.
    ~LayoutFitTest() override
    {
        messages.queueAnswer(IDNO);
        window->close();
        window.reset();
        QApplication::setFont(previousFont);
    }

    // Selects question number (from 1) of exam A.
    void selectQuestion(int number)
    {
        // ChildNode(0) of the root is exam A; number is 1-based, so selectQuestion(8) picks child
        // 7.
        ExplorerNode *exam = window->ExamFile().RootNode()->ChildNode(0);
        window->ExamFile().SelectNode(exam->ChildNode(number - 1));
        QCoreApplication::processEvents();
        // Repainting now updates the item rectangles read by expectNameFits.
        window->PropertyInspector().Inspector()->repaint();
    }

    // Whether the inspector's row of that name shows the whole name.
    void expectNameFits(const QString &name)
    {
        SCOPED_TRACE(name.toStdString());
        DesignerInspector &inspector = window->PropertyInspector();
        // Only the first visible row whose display name matches is checked; if none matches the
        // test fails with "no such row".
        for (int row = 0; row < inspector.VisibleItemCount(); ++row) {
            if (inspector.DisplayName(row) != name)
                continue;
            // Compares the name cell's rectangle, not the whole row, with the text's advance in
            // the inspector's font.
            const QRect text = inspector.Inspector()->VisibleItems(row)->Rects(iprName);
            EXPECT_GE(text.width(), QFontMetrics(inspector.Inspector()->font()).horizontalAdvance(name));
            return;
        }
        ADD_FAILURE() << "no such row";
    }

    void expectPanelFits(int panel, const QString &text)
    {
        SCOPED_TRACE(text.toStdString());
        window->SetStatusText(panel, text);
        // Panels are found by object name, e.g. panel 1 is "sbMainPanel1"; the text is set first
        // so the label shows it.
        auto *label = window->findChild<QLabel *>(u"sbMainPanel"_s + QString::number(panel));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(text));
    }

    QFont previousFont = QApplication::font();
    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    std::unique_ptr<TAppMainForm> window;
};

} // namespace

TEST_F(LayoutFitTest, InspectorShowsTheLongestPropertyNamesWhole)
{
    selectQuestion(1);
    for (const QString &name : {u"Allow Shuffle Choices"_s, u"Last Choice Letter"_s, u"Number of Choices"_s})
        expectNameFits(name);
    // Question 8 of the sample is expected to show the text-answer properties checked below.
    selectQuestion(8);
    for (const QString &name : {u"Trim User's Response"_s, u"Ignore Multiple Spaces"_s, u"Number of Answers"_s})
        expectNameFits(name);
}

TEST_F(LayoutFitTest, StatusPanelsHoldTheirLongestTexts)
{
    selectQuestion(6);
    EXPECT_EQ(window->StatusText(1), u"Build List and Reorder"_s);
    expectPanelFits(1, window->StatusText(1));
    // The two texts for panel 0 are long examples of its position text, written in by hand.
    expectPanelFits(0, u" Question Set 1    Question 5 of 9"_s);
    expectPanelFits(0, u" Testlet 10    Question 12 of 15"_s);
}

TEST_F(LayoutFitTest, CommentPanelShowsThePropertyNameAndThreeLinesOfItsDescription)
{
    selectQuestion(1);
    auto *name = window->findChild<QLabel *>(u"lblPropertyName"_s);
    auto *description = window->findChild<QLabel *>(u"lblPropertyDesc"_s);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(description, nullptr);
    // With the comment panel at 60 pixels, the name label must take one font height and the
    // description at least three line spacings.
    ASSERT_EQ(window->findChild<QWidget *>(u"pnlComment"_s)->height(), 60);
    EXPECT_GE(name->height(), name->fontMetrics().height());
    EXPECT_GE(description->height(), 3 * description->fontMetrics().lineSpacing());
}
