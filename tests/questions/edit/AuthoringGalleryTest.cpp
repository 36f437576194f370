/*
 * Screenshot tests: each loads a real authoring frame with a fixture question owned by an exam,
 * then saves grabs of its editing page and its preview page. The frames get a fake host and
 * inspector, so no main window or property grid is involved.
 */
#include "AuthoringFakes.h"
#include "AuthoringFixtures.h"

#include <FillInTheBlankFrameUnit.h>
#include <TextQuestionFrameUnit.h>

#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionTableEditor.h>
#include <QuestionViewFrame.h>
#include <Screenshots.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace AuthoringFixtures;

namespace {

// Shows the frame in a window of a person's size, on both pages, and grabs each page.
void shootFrame(QuestionAuthoringFrame &frame, QWidget &window, const QString &name)
{
    // A fixed size keeps the screenshots comparable between runs.
    window.resize(620, 560);
    frame.SetVisible(true);
    window.show();
    // Grabs are taken only once the window is really on screen; on failure the helper returns at
    // once.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    saveScreenshot(name, [&window] { return window.grab(); });
    // Page 2 shows the preview, checked to be visible before its grab. Page 0 is restored
    // afterwards.
    frame.SetActivePage(2);
    QApplication::processEvents();
    EXPECT_TRUE(frame.Preview()->isVisible());
    saveScreenshot(name + u"-preview"_s, [&window] { return window.grab(); });
    frame.SetActivePage(0);
}

} // namespace

TEST(AuthoringGallery, MultipleChoiceFrames)
{
    RecordingMessageService messages;
    const ScopedMessageService scoped(messages);
    // Runs once without and once with a case study; the case-study question has answer letters BD,
    // the other C.
    for (const bool hasCaseStudy : {false, true}) {
        FakeAuthoringHost host;
        FakeInspector inspector;
        QWidget window;
        // The window owns the frame and deletes it when the loop iteration ends.
        auto *frame = new TTextQuestionFrame(&window);
        frame->SetHost(&host);
        frame->SetInspector(&inspector);
        TExam exam(0);
        std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(hasCaseStudy ? 1 : 0, 5,
                                                                           hasCaseStudy ? "BD" : "C", hasCaseStudy);
        TMultipleChoiceQuestion *shown = question.get();
        // The exam takes ownership of the question; shown keeps a raw pointer for LoadItem.
        exam.AddQuestion(std::move(question));
        frame->LoadItem(shown);
        shootFrame(*frame, window, hasCaseStudy ? u"text-question-case-study"_s : u"text-question"_s);
        // Loading and showing the frame must not have asked the message service anything.
        EXPECT_TRUE(messages.requests().isEmpty());
    }
}

TEST(AuthoringGallery, FillInTheBlankFrame)
{
    FakeAuthoringHost host;
    FakeInspector inspector;
    QWidget window;
    auto *frame = new TFillInTheBlankFrame(&window);
    frame->SetHost(&host);
    frame->SetInspector(&inspector);
    TExam exam(0);
    std::unique_ptr<TFillInTheBlankQuestion> question = blankQuestion({u"Paris"_s, u"Paris, France"_s});
    TFillInTheBlankQuestion *shown = question.get();
    exam.AddQuestion(std::move(question));
    frame->LoadItem(shown);
    shootFrame(*frame, window, u"fill-in-the-blank"_s);
}
