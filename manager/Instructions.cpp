/*
 * Builds the instruction page that the exam window shows for each question kind, and the one-line
 * comment hint for each kind. Each write function sends its sentences through an
 * InstructionsBuilder, which turns plain and bold runs, bullets and numbered steps into the items
 * of an RVDocument on the built-in styles. InstructionsDocument picks the write function by kind
 * byte and takes the finished document. WriteInstructions loads that document into a text view and
 * scrolls the view back to its start. The builder must be filled in page order and taken once, at
 * the end.
 */
#include "Instructions.h"

#include <BuiltInStyles.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <RVDocumentBridge.h>

#include <QScrollBar>
#include <QTextEdit>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// One run of a paragraph: its text and whether it is bold.
struct Run
{
    QString text;
    bool isBold = false;
};

// Shorthand for a run in the bold main text style; plain runs are written as {text}, which leaves
// isBold false.
Run bold(const QString &text)
{
    return {text, true};
}

// Builds an instructions page paragraph by paragraph.
class InstructionsBuilder
{
public:
    // The kind's name in bold, then an empty paragraph.
    void heading(const QString &text)
    {
        paragraph({bold(text)});
        empty();
    }
    // A sentence is one paragraph. The list form lets a sentence mix plain and bold runs, as in
    // the notes that open with a bold "Note: ".
    void sentence(const QString &text) { paragraph({{text}}); }
    void sentence(std::initializer_list<Run> runs) { paragraph(runs); }
    // A single plain run as a bulleted item. Every bullet is a level-0 entry of the Bullets list;
    // the builder never nests bullets.
    void bullet(const QString &text) { bullet({{text}}); }
    void bullet(std::initializer_list<Run> runs) { listItem(RVBuiltIn::Bullets, 0, runs); }
    // Writes one bullet per text, in the given order. The texts are plain only, so a bullet with a
    // bold part must go through bullet(runs).
    void bullets(std::initializer_list<QString> texts)
    {
        for (const QString &text : texts)
            bullet(text);
    }
    // Steps sit at level 0 and sub-steps at level 1 of the Instructions list, so a sub-step
    // appears one level below the step written before it.
    void step(const QString &text) { listItem(RVBuiltIn::Instructions, 0, {{text}}); }
    void subStep(const QString &text) { listItem(RVBuiltIn::Instructions, 1, {{text}}); }
    // "To ..., click the " + the button's name in bold + " button."
    void buttonSentence(const QString &text, const QString &button)
    {
        // For example, buttonSentence("To clear all answers, click the ", "Reset") gives one
        // paragraph of three runs: the plain lead-in, "Reset" in bold, and " button.". The lead-in
        // carries its own trailing space.
        paragraph({{text}, bold(button), {u" button."_s}});
    }
    // An empty paragraph made of one empty run; it is the only spacing the pages put between
    // blocks.
    void empty() { paragraph({{QString()}}); }

    // Call this once, after the last paragraph, because the document is moved out of the builder.
    RVDocument take() { return std::move(m_document); }

private:
    // The first run starts a new paragraph (options 0) and each later run joins it with
    // ContinuesParagraph. An empty list writes nothing.
    void paragraph(std::initializer_list<Run> runs)
    {
        bool isFirst = true;
        for (const Run &run : runs) {
            append(run, isFirst ? 0 : RVItemOption::ContinuesParagraph);
            isFirst = false;
        }
    }

    // A list item is a marker item followed by its runs, all joined to the marker's paragraph. The
    // marker, not the first run, opens the paragraph.
    void listItem(int listNo, int level, std::initializer_list<Run> runs)
    {
        // Steps are numbered from 1: the first step of the page starts the numbering.
        const bool isFirstStep = listNo == RVBuiltIn::Instructions && level == 0 && !m_hasSteps;
        // Only level-0 Instructions items set the flag, so Bullets items and sub-steps never use
        // up the start of the numbering.
        if (listNo == RVBuiltIn::Instructions && level == 0)
            m_hasSteps = true;
        m_document.items.append(RVItem::makeListMarker(listNo, level, 1, isFirstStep, RVBuiltIn::NormalText));
        for (const Run &run : runs)
            append(run, RVItemOption::ContinuesParagraph);
    }

    void append(const Run &run, int options)
    {
        // Bold runs take MainTextBold and the rest take MainText. Both sit on the NormalText
        // paragraph style, as list markers do.
        const int styleNo = run.isBold ? RVBuiltIn::MainTextBold : RVBuiltIn::MainText;
        m_document.items.append(RVItem::makeText(styleNo, RVBuiltIn::NormalText, run.text, true, options));
    }

    // The items written so far, in page order.
    RVDocument m_document;
    // Set by the first level-0 step, so that later steps continue the numbering instead of
    // restarting it.
    bool m_hasSteps = false;
};

// Opens the closing notes after a blank line. Each caller follows it with its notes as bullets.
void additionalNotes(InstructionsBuilder &page)
{
    page.empty();
    page.sentence(u"Additional notes:"_s);
}

// Scroll hints shared by several pages. Each one is used either as a bullet or after a bold "Note:
// ".
const QString questionScrollNote = u"You might need to use the scroll bar to view the entire text of the question."_s;
const QString graphicScrollNote = u"You might need to use the scroll bar to view the entire graphic."_s;
const QString paneScrollNote = u"You might need to use the scroll bars to view the entire contents of either pane."_s;

// Kinds 0 and 1 share this page, so it speaks of both option buttons and check boxes.
void writeMultipleChoice(InstructionsBuilder &page)
{
    page.heading(u"Multiple Choice"_s);
    page.sentence(u"This question asks you to select one or more answers from the answer choices."_s);
    page.sentence(u"You can use three methods to select an answer choice:"_s);
    page.bullets({u"Click the option button or check box next to the answer choice."_s,
                  u"Click the text of the answer choice."_s,
                  u"Press the letter key of the answer choice."_s});
    page.empty();
    page.sentence(u"You can use three methods to clear an option button:"_s);
    page.bullets({u"Click another option button."_s,
                  u"Click the text of another answer choice."_s,
                  u"Press the letter key of another answer choice."_s});
    page.empty();
    page.sentence(u"You can use three methods to clear a check box:"_s);
    page.bullets({u"Click the check box."_s,
                  u"Click the text of the answer choice."_s,
                  u"Press the letter key of the answer choice."_s});
    page.empty();
    page.buttonSentence(u"To clear all answers, click the "_s, u"Reset"_s);
    page.empty();
    page.sentence({bold(u"Note: "_s), {questionScrollNote}});
}

// Kind 2 gives the Select and Place page; any other kind passed here gives the Point and Shot
// page. InstructionsDocument passes only 2 and 3.
void writePictureAnswer(InstructionsBuilder &page, quint8 kind)
{
    const bool isSelectAndPlace = kind == 2;
    const QString name = isSelectAndPlace ? u"Select and Place"_s : u"Point and Shot"_s;
    page.heading(name);
    page.sentence(isSelectAndPlace
                      ? u"This question asks you to drag objects to the appropriate locations within a graphic."_s
                      : u"This question asks you to place the target icon in the appropriate position within a graphic."_s);
    page.sentence(u"To answer, take the following actions:"_s);
    page.bullet({{u"Click the "_s}, bold(name), {u" button."_s}});
    page.bullet(isSelectAndPlace ? u"Drag the objects to the appropriate locations."_s
                                 : u"Click the graphic to move the target icon in the specified position."_s);
    page.empty();
    // Both kinds end with a Reset sentence whose lead-in differs by what Reset restores.
    if (isSelectAndPlace)
        page.buttonSentence(u"To remove all changes you have made to this question, click the "_s, u"Reset"_s);
    else
        page.buttonSentence(u"To place the target icon in the default position, click the "_s, u"Reset"_s);
    additionalNotes(page);
    page.bullets({questionScrollNote, graphicScrollNote});
}

void writeCreateATree(InstructionsBuilder &page)
{
    page.heading(u"Create a Tree"_s);
    page.sentence(u"This question asks you to build a tree structure."_s);
    page.sentence(u"The tree structure shows three levels of nodes:"_s);
    page.bullets({u"Red triangles mark nodes that do not take items."_s,
                  u"Blue squares mark nodes to which you can add items."_s,
                  u"Green circles mark the items that you have already added."_s});
    page.empty();
    page.sentence(u"You can use two methods to add an item to the tree structure:"_s);
    page.bullet(u"Drag the item from the choices in the right pane onto a node of the tree structure in the left pane."_s);
    page.bullet({{u"Select the node, select the item, and then click "_s}, bold(u"Move"_s), {u"."_s}});
    page.empty();
    page.sentence(u"You can use two methods to remove an item from the tree structure:"_s);
    page.bullet(u"Drag the item back to the choices in the right pane."_s);
    page.bullet({{u"Select the item, and then click "_s}, bold(u"Remove"_s), {u"."_s}});
    page.empty();
    page.buttonSentence(u"To remove from the tree structure all of the items that you have added, click the "_s, u"Reset"_s);
    additionalNotes(page);
    page.bullets({paneScrollNote,
                  u"You might not need to use all of the choices."_s,
                  u"You can add choices only to nodes marked with a blue square."_s,
                  u"You can use a choice more than once."_s,
                  u"You can add more than one choice to a node."_s,
                  u"Not every node needs a choice."_s,
                  u"You cannot add or remove the nodes marked with a blue square or a red triangle."_s,
                  u"The shading of the items helps you tell them apart."_s});
    // This note has two bold button names, so it goes through bullet(runs) after the plain notes,
    // because bullets() takes plain texts only.
    page.bullet({{u"Click the minus and plus signs to collapse and expand the tree structure, or click "_s},
                 bold(u"Collapse"_s), {u" and "_s}, bold(u"Expand"_s),
                 {u" to collapse and expand it completely."_s}});
}

// The counts stated in the text match the items written. Adding has two plain bullets plus one
// with a bold Move. Removing has two plain bullets, one with a bold Remove and one for the DELETE
// key.
void writeBuildList(InstructionsBuilder &page)
{
    page.heading(u"Build List and Reorder"_s);
    page.sentence(u"This question asks you to perform two tasks:"_s);
    page.bullets({u"Build an answer list from the choices."_s,
                  u"Arrange the items of the answer list in the appropriate order."_s});
    page.empty();
    page.sentence(u"You can use three methods to add an item to the answer list:"_s);
    page.bullets({u"Drag the item from the choices in the right pane to the answer list in the left pane."_s,
                  u"Double-click the item."_s});
    page.bullet({{u"Select the item, and then click "_s}, bold(u"Move"_s), {u"."_s}});
    page.empty();
    page.sentence(u"You can use four methods to remove an item from the answer list:"_s);
    page.bullets({u"Drag the item back to the choices in the right pane."_s, u"Double-click the item."_s});
    page.bullet({{u"Select the item, and then click "_s}, bold(u"Remove"_s), {u"."_s}});
    page.bullet(u"Select the item, and then press the DELETE key."_s);
    page.empty();
    page.buttonSentence(u"To remove all items from the answer list, click the "_s, u"Reset"_s);
    page.empty();
    page.sentence(u"You can use two methods to reorder items in the answer list:"_s);
    page.bullets({u"Drag each item to its place in the answer list."_s,
                  u"Select an item, and then click the up or down arrow button."_s});
    additionalNotes(page);
    page.bullets({paneScrollNote,
                  u"You might not need to use all of the choices."_s,
                  u"The shading of the items helps you tell them apart."_s,
                  u"Some questions ask you only to reorder a given list; others ask you only to build a list "
                  u"in which the order does not matter."_s});
}

// The only page with numbered steps. Its first step call starts the Instructions numbering, and
// the three sub-steps written after the second step sit one level below that step.
void writeDropAndConnect(InstructionsBuilder &page)
{
    page.heading(u"Drop and Connect"_s);
    page.sentence(u"This question asks you to create relationships between objects by placing connectors "
                  u"between them."_s);
    page.sentence(u"To create a relationship, take the following actions:"_s);
    page.step(u"Drag two objects from the choices to a free area of the screen."_s);
    page.step(u"Select the objects."_s);
    page.subStep(u"Click the first object. Its color changes to show that it is selected."_s);
    page.subStep(u"Hold down the SHIFT key and click the second object. You can select at most two objects "
                 u"at a time."_s);
    page.subStep(u"Clicking another object moves the selection to that object."_s);
    page.step(u"Select the connector that you want to place between the objects."_s);
    page.empty();
    // Written as a sentence rather than a bullet; the bold menu command sits among the paragraph's
    // runs.
    page.sentence({{u"The connector points from the first object to the second object. To change its direction, "
                    u"right-click the text of the connector and click "_s},
                   bold(u"Reverse Connection"_s), {u"."_s}});
    page.empty();
    page.sentence(u"You can use two methods to remove a connector:"_s);
    page.bullet({{u"Right-click the text of the connector and click "_s}, bold(u"Delete"_s), {u"."_s}});
    page.bullet(u"Select the text of the connector and press the DELETE key."_s);
    page.empty();
    page.buttonSentence(u"To remove from the screen all of the relationships that you have created, click the "_s,
                        u"Reset"_s);
    additionalNotes(page);
    page.bullets({paneScrollNote,
                  u"You might not need to use all of the choices."_s,
                  u"You can use a connector more than once."_s,
                  u"Moving connected objects keeps their relationships."_s,
                  u"Only objects that have connectors to other objects are scored."_s,
                  u"The shading in the connector list helps you tell the items apart."_s});
}

// Unlike most pages, no blank line comes before the Reset sentence here.
void writeFillInTheBlank(InstructionsBuilder &page)
{
    page.heading(u"Fill in the Blank"_s);
    page.sentence(u"This question asks you to type your answer in the text box. More than one answer might be "
                  u"correct, but type only one."_s);
    page.buttonSentence(u"To clear the text box, click the "_s, u"Reset"_s);
    additionalNotes(page);
    page.bullet(questionScrollNote);
}

// Three separate sentences, each its own paragraph, then the Reset sentence with no blank line
// before it.
void writeHotArea(InstructionsBuilder &page)
{
    page.heading(u"Hot Area"_s);
    page.sentence(u"This question asks you to answer by selecting elements within a graphic."_s);
    page.sentence(u"The elements that you can select have a border and are shaded when the mouse pointer "
                  u"moves over them."_s);
    page.sentence(u"Click an element to select it; its area turns gray. Click it again to clear the selection."_s);
    page.buttonSentence(u"To remove all selections, click the "_s, u"Reset"_s);
    additionalNotes(page);
    page.bullets({questionScrollNote, graphicScrollNote, u"You can use the splitter bar to resize the panes."_s});
}

} // namespace

// The hint depends on QuestionKind alone, except for kind 1, which also asks the question object.
// When a kind-1 question is a TMultipleChoiceQuestion whose CheckNumberOfSelected holds, the count
// is the size of GetAnswerDataText: an answer text of 3 characters gives "Select 3 choices.". A
// failed cast or a false check gives "Select all that apply.".
QString GetCommentLine(const TQuestion &question)
{
    switch (question.QuestionKind()) {
    case 0:
        return u"Select the best choice."_s;
    case 1: {
        const auto *choice = dynamic_cast<const TMultipleChoiceQuestion *>(&question);
        if (choice && choice->CheckNumberOfSelected())
            return u"Select %1 choices."_s.arg(GetAnswerDataText(question).size());
        return u"Select all that apply."_s;
    }
    case 2:
        return u"To answer, click the Select and Place button."_s;
    case 3:
        return u"To answer, click the Point and Shot button."_s;
    case 8:
        return u"Type your response in the text box."_s;
    // Kinds 4, 5, 7, 9 and every other value have no comment line and get an empty string.
    default:
        return QString();
    }
}

// Each call writes into a fresh builder, so pages never share state such as the step numbering.
// Kind 6 and unknown kinds leave the builder empty, which gives an empty document.
RVDocument InstructionsDocument(quint8 kind)
{
    InstructionsBuilder page;
    switch (kind) {
    case 0:
    case 1:
        writeMultipleChoice(page);
        break;
    case 2:
    case 3:
        writePictureAnswer(page, kind);
        break;
    case 4:
        writeCreateATree(page);
        break;
    case 5:
        writeBuildList(page);
        break;
    case 7:
        writeDropAndConnect(page);
        break;
    case 8:
        writeFillInTheBlank(page);
        break;
    case 9:
        writeHotArea(page);
        break;
    default:
        break;
    }
    return page.take();
}

void WriteInstructions(QTextEdit &view, const TRVStyle &styles, quint8 kind)
{
    loadRVDocument(*view.document(), InstructionsDocument(kind), styles);
    // Text written through the document leaves the view's cursor behind the last word, and a view
    // shown with that cursor scrolls to it: the heading would be out of sight.
    view.moveCursor(QTextCursor::Start);
    // Both bars are also set to 0, so the page shows from the left edge of its first line.
    view.verticalScrollBar()->setValue(0);
    view.horizontalScrollBar()->setValue(0);
}
