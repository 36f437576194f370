// Shows the long text of a file in the Designer offscreen as an author would: selects the
// first question (its text and explanation in the editor, then its other pages, reading on in
// the preview and pressing Show Answer there) or the first testlet (its case-study tab, then
// "All"). Before that it searches the whole file for a text it does not hold, as Find does;
// last it takes a long cell of the question whole into the editor, as typing there does, types a
// character there and goes to the end of the text (a question whose texts are not long: types into
// its first cell). Find Next runs from the question before that. With "description" it takes the same text
// into the description's editor instead, for comparison. With "undo" it deletes the whole text
// taken into the cell's editor instead of typing (Ctrl+A, Delete), puts it back with Ctrl+Z, then
// deletes it again with Ctrl+Y and puts it back once more, and checks that the cell is saved as
// the bytes it was read from. Prints the seconds of each step and the peak memory so far, and last
// the peak against the file's memory bound. Meant for the files of "HostileFileBench
// --write-long-text"; run it under a memory cap (prlimit --as=...).
//
//     DesignerLongTextHarness FILE.oxa cell|description|undo

#include "DesignerHarness.h"
#include "PictureHarness.h"
#include "ShowAnswerStep.h"

#include <AuthoringFrame.h>
#include <BuiltInStyles.h>
#include <CaseStudyFrameUnit.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FrameCollection.h>
#include <FrameInterface.h>
#include <MainFormUnit.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXASearch.h>
#include <PropertiesFrameUnit.h>
#include <QuestionTableEditor.h>
#include <QuestionViewFrame.h>
#include <RVHelpers.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>

using namespace Qt::Literals::StringLiterals;

namespace {

// Presses and lets go a key on the widget with the focus, as the keyboard does.
void pressKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
}

// Types a character where the focus is, then goes to the end of the text as Ctrl+End does.
void typeAndGoToEnd(StepTimer &timer)
{
    if (QApplication::focusWidget() == nullptr) {
        std::fprintf(stderr, "nothing has the focus\n");
        return;
    }
    pressKey(Qt::Key_X, Qt::NoModifier, u"x"_s);
    timer.step("Typed a character");
    pressKey(Qt::Key_End, Qt::ControlModifier, QString());
    timer.step("Ctrl+End");
}

// Types into the first content cell of a question whose texts are all in the editor itself (none
// is long), as typing into the question text does.
void typeIntoFirstCell(QuestionTableEditor &editor, StepTimer &timer)
{
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const QTextTableCell cell = editor.ContentCellAt(block.position());
        if (!cell.isValid())
            continue;
        editor.setTextCursor(cell.firstCursorPosition());
        editor.setFocus();
        typeAndGoToEnd(timer);
        return;
    }
    std::fprintf(stderr, "no content cell\n");
}

// Deletes the whole text where the focus is and puts it back with Undo, as an author does; then
// Redo and Undo once more. Says whether the cell is saved as the bytes it held before.
void deleteAndUndo(QuestionTableEditor &editor, const QTextTableCell &cell, StepTimer &timer)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const QByteArray before = saveCellDocument(cell, styles);
    timer.step("Saved before");
    pressKey(Qt::Key_A, Qt::ControlModifier, QString());
    pressKey(Qt::Key_Delete, Qt::NoModifier, QString());
    timer.step("Deleted all");
    pressKey(Qt::Key_Z, Qt::ControlModifier, QString());
    timer.step("Undone");
    pressKey(Qt::Key_Y, Qt::ControlModifier, QString());
    timer.step("Redone");
    pressKey(Qt::Key_Z, Qt::ControlModifier, QString());
    timer.step("Undone again");
    const TOXAdit *taken = editor.LongCellEditor(cell);
    const bool isSame = taken != nullptr && saveCellDocument(cell, styles) == before;
    std::printf("%s, %lld bytes\n", isSame ? "Saved as before" : "SAVED DIFFERENTLY", qlonglong(before.size()));
}

// Takes the long text of the cell whole into the description's editor, as typing into a long
// description does.
void takeIntoDescription(TAppMainForm &window, const QByteArray &bytes, StepTimer &timer)
{
    auto *properties = dynamic_cast<TPropertiesFrame *>(&window.ExamFile().Properties());
    if (properties == nullptr) {
        std::fprintf(stderr, "no description\n");
        return;
    }
    window.ExamFile().SelectNode(window.ExamFile().RootNode());
    properties->SetDescription(bytes);
    timer.step("Description shown paged");
    properties->InsertText(QString());
    timer.step(properties->IsDescriptionPaged() ? "Description not taken" : "Description taken whole");
    typeAndGoToEnd(timer);
}

int showLongText(const QStringList &arguments)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *node = openAndFind(window, timer, arguments[0], "question or testlet", [](const ExplorerNode &node) {
        return dynamic_cast<TTestlet *>(node.Item()) != nullptr || dynamic_cast<TQuestion *>(node.Item()) != nullptr;
    });
    if (node == nullptr)
        return 1;
    // A text that is not in the file: Find reads every text of it to the end.
    const TFoundItem found = FindNext(window.ExamFile().Exams(), u"not in the file"_s, nullptr, SearchFlag::Forwards,
                                      makeBuiltInStyleTable(), {});
    timer.step(found.Item == nullptr ? "Searched, not found" : "Searched, found");
    window.ExamFile().SelectNode(node);
    timer.step("Item shown");
    if (auto *frame = dynamic_cast<TCaseStudyFrame *>(window.FrameCollection().ActiveFrame())) {
        frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
        timer.step("Case study shown");
        frame->ActivatePage(0);
        timer.step("Tab shown");
        frame->ActivatePage(-1);
        timer.step("All shown");
        return 0;
    }
    IQuestionDesignerFrame *frame = window.FrameCollection().ActiveFrame();
    if (frame == nullptr) {
        std::fprintf(stderr, "no question editor\n");
        return 1;
    }
    frame->SetActivePage(1);
    timer.step("Second page shown");
    frame->SetActivePage(2);
    timer.step("Third page shown");
    if (auto *authoring = dynamic_cast<QuestionAuthoringFrame *>(frame); authoring && authoring->IsPreviewShown())
        showAnswerInPlace(*authoring->Preview(), timer, 20);
    frame->SetActivePage(0);
    timer.step("Editor shown again");
    // Find Next from the question, as the Find dialog does: a word the file does not hold (every
    // text read to the end), then a word every paragraph holds.
    window.ExamFile().FindText(u"qzxjvw"_s, int(SearchFlag::Forwards));
    timer.step("Find Next, not found");
    window.ExamFile().FindText(u"paragraph"_s, int(SearchFlag::Forwards));
    timer.step("Find Next, found");
    // Typing into a long cell takes its text whole into the editor first (the box's Yes is
    // answered by the harness).
    if (auto *authoring = dynamic_cast<QuestionAuthoringFrame *>(frame)) {
        QuestionTableEditor &editor = *authoring->Editor();
        const QList<int> longCells = editor.LongCellPositions();
        if (longCells.isEmpty()) {
            typeIntoFirstCell(editor, timer);
            return 0;
        }
        const QTextTableCell cell = editor.ContentCellAt(longCells.first());
        if (arguments.at(1) == "description"_L1) {
            TRVStyle styles = makeBuiltInStyleTable();
            const QByteArray bytes = saveCellDocument(cell, styles);
            takeIntoDescription(window, bytes, timer);
            return 0;
        }
        const bool taken = editor.TakeLongCellWhole(cell);
        timer.step(taken ? "Long cell taken whole" : "Long cell not taken");
        if (taken && arguments.at(1) == "undo"_L1)
            deleteAndUndo(editor, cell, timer);
        else if (taken)
            typeAndGoToEnd(timer);
        // The peak of the edits above against the file's bound.
        printMemoryBound(arguments[0]);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "DesignerLongTextHarness FILE.oxa cell|description|undo",
                      [](const QStringList &arguments, HarnessMessages &) { return showLongText(arguments); });
}
