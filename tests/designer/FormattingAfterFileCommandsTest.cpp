// The formatting commands follow the editor that has the focus whatever file commands came
// before, and formats set at a bare caret add up.
#include "MainFormInputFixture.h"

#include <CasePageUnit.h>
#include <CaseStudyFrameUnit.h>
#include <ExplorerNode.h>
#include <FrameCollection.h>
#include <OXAExams.h>
#include <OXARVF.h>
#include <QuestionTableEditor.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVStyle.h>
#include <RichTextEditor.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

class FormattingAfterFileCommandsTest : public MainFormInputTest
{
protected:
    TCaseStudyExam *caseExam() const { return dynamic_cast<TCaseStudyExam *>(file().Exams().GetExam(0)); }
    TCaseStudyFrame *caseFrame() const { return window->findChild<TCaseStudyFrame *>(); }
    QString path(const QString &name) const { return QDir(home.path()).filePath(name); }

    // Shows a tab of the testlet that is block `block` of the case-study exam and clicks into it.
    RichTextEditor *clickIntoTab(int block, int page)
    {
        clickNode(caseExam()->GetBlock(block)->Node());
        TCaseStudyFrame *frame = caseFrame();
        if (!frame || !frame->isVisible())
            return nullptr;
        frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
        frame->ActivatePage(page);
        QCoreApplication::processEvents();
        RichTextEditor *tab = frame->Page(page).Editor();
        if (!tab || !tab->isVisible())
            return nullptr;
        QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        return tab;
    }
    // The new case-study file's testlet gets two tabs, each typed in with a bold word.
    void addTwoTabsAndType()
    {
        clickNode(caseExam()->GetBlock(0)->Node());
        ASSERT_TRUE(caseFrame() && caseFrame()->isVisible());
        caseFrame()->SelectStripTab(TCaseStudyFrame::caseStudyTab);
        caseFrame()->AddPage(u"Network"_s);
        caseFrame()->AddPage(u"Users"_s);
        QCoreApplication::processEvents();
        for (int page = 0; page < 2; ++page)
            checkFormatting(clickIntoTab(0, page));
    }
    // The question text of the first question of the question set that is block 0.
    RichTextEditor *clickIntoQuestionSetQuestion()
    {
        clickNode(caseExam()->GetBlock(0)->GetQuestion(0)->Node());
        return clickIntoQuestionText();
    }
    // The editor has the focus, the formatting and clipboard commands are on as the window shows
    // them once it is idle, and Ctrl+B bolds.
    void checkFormatting(RichTextEditor *editor)
    {
        ASSERT_NE(editor, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(window->FormatControl().Editor(), editor);
        for (const char *box : {"tbfFontStyle", "tbfFontSize"}) {
            auto *combo = window->findChild<QComboBox *>(QString::fromLatin1(box));
            ASSERT_NE(combo, nullptr) << box;
            EXPECT_TRUE(combo->isEnabled()) << box;
        }
        const auto shownEnabled = [this](const QStringList &names) {
            QCoreApplication::processEvents();
            for (const QString &name : names)
                EXPECT_TRUE(window->action(name)->isEnabled()) << name.toStdString();
        };
        shownEnabled({u"acFontBold"_s, u"acFontItalic"_s, u"acFontUnderline"_s, u"acParaAlignCenter"_s,
                      u"acParaNumbering"_s, u"acParaBullets"_s, u"acEditPaste"_s, u"acEditInsertImage"_s});
        typeAndBold(editor);
        shownEnabled({u"acEditUndo"_s});
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
        shownEnabled({u"acEditCut"_s, u"acEditCopy"_s});
        QTest::keyClick(editor, Qt::Key_End);
    }
    // The stored text of the first tab of the testlet that is block `block`, as text items.
    QList<RVItem> storedTabItems(int block) const
    {
        const auto *testlet = dynamic_cast<const TTestlet *>(caseExam()->GetBlock(block));
        if (!testlet || testlet->TabCount() == 0)
            return {};
        RVStyleCounts counts;
        counts.textStyles = int(window->Styles().TextStyles().size());
        counts.paraStyles = int(window->Styles().ParaStyles().size());
        counts.listStyles = int(window->Styles().ListStyles().size());
        return readRVFDocumentPartially(testlet->GetTab(0)->Content(), counts).document.items;
    }
};

} // namespace

TEST_F(FormattingAfterFileCommandsTest, TheCommandsWorkInTheFocusedEditorAfterAnyOrderOfFileCommands)
{
    // Every step is what the author does with the menus and keys.
    const std::function<void()> newCase = [this] { act(u"acFileNewCaseStudy"_s)->trigger(); };
    const std::function<void()> newStandard = [this] { act(u"acFileNewStandard"_s)->trigger(); };
    const std::function<void()> addTabs = [this] { addTwoTabsAndType(); };
    const std::function<void()> typeInQuestion = [this] {
        clickNode(file().Exams().GetExam(0)->GetQuestion(0)->Node());
        checkFormatting(clickIntoQuestionText());
    };
    const std::function<void()> typeInSampleTab = [this] { checkFormatting(clickIntoTab(1, 0)); };
    int saves = 0;
    const std::function<void()> save = [this, &saves] {
        saveWithCtrlS(path(u"Saved%1.oxa"_s.arg(++saves)));
        EXPECT_FALSE(file().Modified());
    };
    const std::function<void()> openCase = [this] { openWithCtrlO(copyOfSample(u"CaseStudy.oxa"_s, u"Case.oxa"_s)); };
    const std::function<void()> openCaseByTypedName = [this] {
        openWithCtrlO(copyOfSample(u"CaseStudy.oxa"_s, u"Case.oxa"_s), true);
    };
    const std::function<void()> openStandard = [this] {
        openWithCtrlO(copyOfSample(u"Sample.oxa"_s, u"Opened.oxa"_s));
    };
    const std::function<void()> close = [this] {
        messages.queueAnswer(IDNO);
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(focused, Qt::Key_F4, Qt::ControlModifier);
        EXPECT_FALSE(file().IsOpen());
    };
    struct Case
    {
        const char *text;
        std::vector<std::function<void()>> steps;
    };
    const Case cases[] = {
        {"new case study, tabs typed in, saved, another case study opened", {newCase, addTabs, save, openCase}},
        {"the same, closed before the open", {newCase, addTabs, save, close, openCase}},
        {"the same, not saved", {newCase, addTabs, openCase}},
        {"the same, saved, the name typed whole in the open dialog",
         {newCase, addTabs, save, openCaseByTypedName}},
        {"new case study, tabs typed in, saved, a standard file opened", {newCase, addTabs, save, openStandard}},
        {"new standard file typed in, saved, a case study opened", {newStandard, typeInQuestion, save, openCase}},
        {"a case study typed in, saved, a new case study", {openCase, typeInSampleTab, save, newCase}},
        {"two new case studies, each typed in and saved", {newCase, addTabs, save, newCase, addTabs, save, openCase}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.text);
        for (const std::function<void()> &step : testCase.steps) {
            step();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        ASSERT_TRUE(file().IsOpen());
        if (file().FileKind() == 1 && caseExam()->BlockCount() > 1) {
            // The sample: Testlet 2's tabs, then Question Set 1's question text.
            checkFormatting(clickIntoTab(1, 0));
            checkFormatting(clickIntoTab(1, 1));
            checkFormatting(clickIntoQuestionSetQuestion());
            // What was typed in the first tab is stored bold.
            clickNode(file().RootNode());
            bool storedBold = false;
            for (const RVItem &item : storedTabItems(1)) {
                if (item.kind == RVItemKind::Text && item.text.contains(u"Hello"_s))
                    storedBold = window->Styles().textStyle(item.styleNo).Style & RVFontStyle::fsBold;
            }
            EXPECT_TRUE(storedBold);
        } else if (file().FileKind() == 1) {
            addTwoTabsAndType();
        } else {
            typeInQuestion();
        }
        messages.queueAnswer(IDNO);
        act(u"acFileClose"_s)->trigger();
    }
}

// Commands at a caret with no word under it set the format the next text is typed in; each one
// builds on the format the one before set.
TEST_F(FormattingAfterFileCommandsTest, FormatsSetAtABareCaretAddUp)
{
    const struct
    {
        const char *text;
        QList<Qt::Key> keys;
        int style;
    } cases[] = {
        {"Ctrl+B, Ctrl+I", {Qt::Key_B, Qt::Key_I}, RVFontStyle::fsBold | RVFontStyle::fsItalic},
        {"Ctrl+B, Ctrl+I, Ctrl+B", {Qt::Key_B, Qt::Key_I, Qt::Key_B}, RVFontStyle::fsItalic},
        {"Ctrl+U, Ctrl+B", {Qt::Key_U, Qt::Key_B}, RVFontStyle::fsUnderline | RVFontStyle::fsBold},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        newFileWith({});
        clickNode(file().Exams().GetExam(0)->GetQuestion(0)->Node());
        RichTextEditor *editor = clickIntoQuestionText();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, u" AAA "_s);
        const int before = editor->textCursor().position();
        for (const Qt::Key key : c.keys)
            QTest::keyClick(editor, key, Qt::ControlModifier);
        // The toolbar shows the format the text will be typed in.
        EXPECT_EQ(act(u"acFontBold"_s)->isChecked(), bool(c.style & RVFontStyle::fsBold));
        EXPECT_EQ(act(u"acFontItalic"_s)->isChecked(), bool(c.style & RVFontStyle::fsItalic));
        QTest::keyClicks(editor, u"BBB"_s);
        const int typed = editor->textCursor().charFormat().property(RVTextProperty::StyleNo).toInt();
        EXPECT_EQ(window->Styles().textStyle(typed).Style, c.style);
        QTextCursor space(editor->document());
        space.setPosition(before);
        EXPECT_EQ(window->Styles().textStyle(space.charFormat().property(RVTextProperty::StyleNo).toInt()).Style, 0);
        if (c.keys.size() == 2 && c.style == (RVFontStyle::fsBold | RVFontStyle::fsItalic)) {
            // The last style added to the table is the combined one.
            EXPECT_EQ(typed, int(window->Styles().TextStyles().size()) - 1);
            EXPECT_FALSE(window->Styles().textStyle(typed).Standard);
        }
        messages.queueAnswer(IDNO);
        act(u"acFileClose"_s)->trigger();
    }
}
