/*
 * Wires up the main window's commands and connects them to the rich-text formatting controller and
 * the document. The exam-file controller calls the dialog methods to ask the author for a new
 * question or a move target. Each command is a named QAction whose integer "Tag" property tells
 * the shared handler which operation to run. The handlers pass that tag to m_formatControl, which
 * works on whichever RichTextEditor is currently bound to it. In the other direction, the
 * controller reports the formatting at the caret back through callbacks that update the check
 * marks and the font combo boxes. createCommandActions must run before the menus, the toolbars and
 * connectFormatControl, because all of them look actions up by name and use m_formatControl.
 */
#include "MainFormUnit.h"

#include "AddQuestionFormUnit.h"
#include "ExplorerNode.h"
#include "FilePropertiesFormUnit.h"
#include "GoToFormUnit.h"
#include "MoveToFormUnit.h"

#include "OXARVF.h"
#include "WhatsThisHelp.h"

#include <AboutFormUnit.h>
#include <DesignerSeams.h>
#include <FileErrors.h>
#include <HelpSystem.h>
#include <MakerContact.h>
#include <OXAComponents.h>
#include <FileDialogs.h>
#include <MessageService.h>
#include <OXAMain.h>
#include <OXAMessageDialog.h>
#include <PictureDecoder.h>
#include <QuestionTableEditor.h>
#include <ReadLockedFile.h>
#include <RVDocumentBridge.h>
#include <RichTextEditor.h>
#include <StoredDateTime.h>

#include <QAction>
#include <QApplication>
#include <RVColors.h>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWhatsThis>

using namespace Qt::Literals::StringLiterals;

// ---- the dialogs the document controller asks for -------------------------------------------

std::optional<NewQuestionChoice> TAppMainForm::ChooseNewQuestion(bool isCaseStudyFile)
{
    // When a replacement has been installed in m_dialogs, it answers instead of the modal form, so
    // the choice can be supplied without showing a window.
    if (m_dialogs.ChooseNewQuestion)
        return m_dialogs.ChooseNewQuestion(this, isCaseStudyFile);
    // Cancelling the form gives nullopt, so the caller adds nothing.
    TAddQuestionForm dialog(this);
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return NewQuestionChoice{dialog.GetQuestionKind(), dialog.GetWithCaseStudy()};
}

std::optional<MoveTarget> TAppMainForm::ChooseMoveTarget(TExamCollection &exams, TExam *exam, TQuestionSet *block,
                                                         bool examsOnly,
                                                         const std::function<bool(const MoveTarget &)> &accepts)
{
    if (m_dialogs.ChooseMoveTarget)
        return m_dialogs.ChooseMoveTarget(this, exams, exam, block, examsOnly, accepts);
    // Only a case-study file has blocks, so the form shows a block column only in that case.
    const bool isCaseStudyFile = m_examFile->FileKind() == 1;
    // Turns the form's indexes into objects. An exam index out of range gives a default
    // MoveTarget. The block is filled in only for a case-study exam with a block index in range,
    // so a blockIndex of -1 always leaves Block empty.
    auto targetOf = [&exams](int examIndex, int blockIndex) {
        MoveTarget target;
        if (examIndex < 0 || examIndex >= exams.Count())
            return target;
        target.Exam = exams.GetExam(examIndex);
        if (auto *caseStudy = dynamic_cast<TCaseStudyExam *>(target.Exam);
            caseStudy && blockIndex >= 0 && blockIndex < caseStudy->BlockCount())
            target.Block = caseStudy->GetBlock(blockIndex);
        return target;
    };
    TMoveToForm dialog(exams, isCaseStudyFile, this);
    dialog.ShowBlocks = !examsOnly;
    // The form asks this for each row it offers. With no accepts callback, every row is allowed.
    // When only exams are wanted, the block index is passed as -1, so the callback sees whole
    // exams only.
    dialog.Accepts = [&](int examIndex, int blockIndex) {
        return !accepts || accepts(targetOf(examIndex, examsOnly ? -1 : blockIndex));
    };
    // Preselects the current exam and block so the form opens at the item being moved.
    if (exam)
        dialog.SetExamIndex(exam->Index());
    if (block)
        dialog.SetQuestionSetIndex(block->Index());
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Uses the same conversion as the check above, so the answer matches what the form allowed.
    return targetOf(dialog.GetExamIndex(), examsOnly ? -1 : dialog.GetQuestionSetIndex());
}

// ---- Go To ---------------------------------------------------------------------------------

void TAppMainForm::acGoToItemNumberExecute()
{
    // Asks for an exam, a block and a question number, then selects the matching tree node.
    TExamCollection &exams = m_examFile->Exams();
    const bool isCaseStudyFile = m_examFile->FileKind() == 1;
    TGoToForm dialog(exams, isCaseStudyFile, this);
    TExam *exam = nullptr;
    TQuestionSet *block = nullptr;
    DocumentItem *item = nullptr;
    // The preselection follows the tree selection: a question gives its owner, a block gives
    // itself and its exam, an exam gives itself, and with nothing selected the first exam is used.
    if (ExplorerNode *node = m_examFile->GetSelectedNode())
        item = node->Item();
    if (auto *question = dynamic_cast<TQuestion *>(item)) {
        // A question that belongs to a question set reaches its exam through that set, not
        // directly.
        if (question->OwnerKind() == TQuestion::Owner::QuestionSet) {
            block = question->QuestionSet();
            exam = block->Exam();
        } else {
            exam = question->Exam();
        }
    } else if (auto *chosenBlock = dynamic_cast<TQuestionSet *>(item)) {
        block = chosenBlock;
        exam = block->Exam();
    } else if (auto *chosenExam = dynamic_cast<TExam *>(item)) {
        exam = chosenExam;
    } else if (exams.Count() > 0) {
        exam = exams.GetExam(0);
    }
    if (exam) {
        dialog.SetExamIndex(exam->Index());
        // Block indexes matter only in case-study files. If no block comes from the selection, the
        // first block is preselected when the exam has one.
        if (isCaseStudyFile) {
            auto *caseStudy = dynamic_cast<TCaseStudyExam *>(exam);
            if (block)
                dialog.SetQuestionSetIndex(block->Index());
            else if (caseStudy && caseStudy->BlockCount() > 0)
                dialog.SetQuestionSetIndex(0);
        }
    }
    // A cancelled form, or an exam index outside the collection, selects nothing.
    if (messageService().execDialog(dialog) != QDialog::Accepted || dialog.ExamIndex < 0
        || dialog.ExamIndex >= exams.Count())
        return;
    TExam *target = exams.GetExam(dialog.ExamIndex);
    TQuestionSet *targetBlock = nullptr;
    if (auto *caseStudy = dynamic_cast<TCaseStudyExam *>(target);
        caseStudy && dialog.QuestionSetIndex >= 0 && dialog.QuestionSetIndex < caseStudy->BlockCount())
        targetBlock = caseStudy->GetBlock(dialog.QuestionSetIndex);
    // Selection falls back step by step: exam node, then block node, then question node. For
    // example, QuestionIndex 5 in a block of 3 questions leaves the block itself selected.
    ExplorerNode *node = target->Node();
    if (targetBlock)
        node = targetBlock->Node();
    if (dialog.QuestionIndex >= 0) {
        const int count = targetBlock ? targetBlock->Count() : target->Count();
        if (dialog.QuestionIndex < count)
            node = (targetBlock ? targetBlock->GetQuestion(dialog.QuestionIndex)
                                : target->GetQuestion(dialog.QuestionIndex))
                       ->Node();
    }
    m_examFile->SelectNode(node);
    // Focus moves to the tree only if it can take focus, so the keyboard stays where it was when
    // the tree is hidden or disabled.
    if (m_examTree->isVisible() && m_examTree->isEnabled())
        m_examTree->setFocus();
}

// ---- File Properties -------------------------------------------------------------------------

void TAppMainForm::acFilePropertiesExecute()
{
    TFilePropertiesForm dialog(this);
    dialog.setWindowTitle(u"Properties: "_s + m_examFile->GetTitleName());
    // An untitled document shows an empty file name rather than a placeholder name.
    dialog.txtFileName->setText(m_examFile->Untitled() ? QString() : m_examFile->FileName());
    m_examFile->FillStatistics(*dialog.lvStatistics);
    IPropertiesAccess &properties = m_examFile->Properties();
    dialog.txtFileVersion->setText(properties.GetFileVersion());
    dialog.txtTitle->setText(properties.GetExamTitle());
    dialog.txtNumber->setText(properties.GetExamNumber());
    dialog.txtTimeLimit->setText(QString::number(properties.GetTimeLimit()));
    dialog.txtPassingScore->setText(QString::number(properties.GetPassingScore()));
    dialog.txtExamType->setText(m_examFile->FileKind() == 1 ? u"Case Study Based Exam"_s : u"Standard Exam"_s);
    dialog.txtCreated->setText(StoredDateTimeText(m_examFile->CreatedDate(), m_examFile->CreatedTime()));
    dialog.txtModified->setText(StoredDateTimeText(m_examFile->ModifiedDate(), m_examFile->ModifiedTime()));
    dialog.SetStoredPassword(m_examFile->HasPassword(), m_examFile->Password());
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return;
    // Once accepted, the password choice is always written back and the file is marked modified,
    // even if nothing was changed.
    const PasswordChoice choice = dialog.Choice();
    m_examFile->SetPassword(choice.use, choice.Result());
    m_examFile->MarkModified();
}

// ---- the editing, formatting, find and print and help actions ------------------------------------

namespace {

// Reads the operation number that createCommandActions stored on the action. An action without one
// gives 0.
int tagOf(const QAction *action)
{
    return action->property("Tag").toInt();
}

// The small pictures of the formatting commands, drawn: a letter in its style, or lines for the
// alignments, lists and indents.
QIcon formattingIcon(const QString &name)
{
    // Draws each icon into a transparent 16×16 pixmap. A name that matches no branch gives an
    // empty, transparent icon.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    // Only sets the painter's font. The caller draws the glyph afterwards, so the size chosen here
    // applies to that drawText call.
    auto letter = [&painter](const QString &text, bool bold, bool italic, bool underline, int size = 11) {
        QFont font(u"Arial"_s);
        font.setPixelSize(size);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        painter.setFont(font);
        return font;
    };
    // Draws one horizontal line per span, 3 pixels apart. For example, align-left draws rows at y
    // = 3, 6, 9 and 12, alternating between full width (1–14) and short (1–9).
    auto lines = [&painter](const std::initializer_list<std::pair<int, int>> &spans, int firstY = 3) {
        int y = firstY;
        for (const auto &[from, to] : spans) {
            painter.drawLine(from, y, to, y);
            y += 3;
        }
    };
    if (name == u"acFontBold"_s) {
        letter(u"B"_s, true, false, false, 13);
        painter.drawText(picture.rect(), Qt::AlignCenter, u"B"_s);
    } else if (name == u"acFontItalic"_s) {
        letter(u"I"_s, false, true, false, 13);
        painter.drawText(picture.rect(), Qt::AlignCenter, u"I"_s);
    } else if (name == u"acFontUnderline"_s) {
        letter(u"U"_s, false, false, true, 13);
        painter.drawText(picture.rect(), Qt::AlignCenter, u"U"_s);
    } else if (name == u"acFontSuperscript"_s || name == u"acFontSubscript"_s) {
        // A base "x" with a smaller "2" drawn at y 0 for superscript or y 8 for subscript.
        letter(u"x"_s, false, false, false, 12);
        painter.drawText(QRect(0, 2, 10, 14), Qt::AlignCenter, u"x"_s);
        letter(u"2"_s, false, false, false, 8);
        painter.drawText(QRect(9, name == u"acFontSuperscript"_s ? 0 : 8, 7, 8), Qt::AlignCenter, u"2"_s);
    } else if (name == u"acParaAlignLeft"_s) {
        lines({{1, 14}, {1, 9}, {1, 14}, {1, 9}});
    } else if (name == u"acParaAlignCenter"_s) {
        lines({{1, 14}, {4, 11}, {1, 14}, {4, 11}});
    } else if (name == u"acParaAlignRight"_s) {
        lines({{1, 14}, {6, 14}, {1, 14}, {6, 14}});
    } else if (name == u"acParaAlignJustify"_s) {
        lines({{1, 14}, {1, 14}, {1, 14}, {1, 14}});
    } else if (name == u"acParaNumbering"_s || name == u"acParaBullets"_s) {
        // Lines start at x 6 so the left column stays free for the markers: 2×2 squares for
        // bullets, digits 1–3 for numbering, one per row 3 pixels apart.
        lines({{6, 14}, {6, 14}, {6, 14}}, 4);
        letter(QString(), false, false, false, 6);
        for (int row = 0; row < 3; ++row) {
            if (name == u"acParaBullets"_s)
                painter.fillRect(1, 3 + 3 * row, 2, 2, Qt::black);
            else
                painter.drawText(QRect(0, 1 + 3 * row, 5, 6), Qt::AlignCenter, QString::number(row + 1));
        }
    } else if (name == u"acParaIncreaseIndent"_s || name == u"acParaDecreaseIndent"_s) {
        // The two middle lines are indented. The arrow at y 7 points right (tip at x 5) to
        // increase the indent and left (tip at x 1) to decrease it.
        lines({{1, 14}, {7, 14}, {7, 14}, {1, 14}});
        const bool more = name == u"acParaIncreaseIndent"_s;
        const QPoint tip = more ? QPoint(5, 7) : QPoint(1, 7);
        const QPoint back = more ? QPoint(1, 7) : QPoint(5, 7);
        painter.drawLine(back, tip);
        painter.drawLine(tip, QPoint(3, 5));
        painter.drawLine(tip, QPoint(3, 9));
    }
    return QIcon(picture);
}

} // namespace

void TAppMainForm::createCommandActions()
{
    // Each action carries a "Tag" that its handler reads back through tagOf. The triggered handler
    // runs inside runGuarded, so a failing command is handled there instead of escaping the event
    // loop.
    auto add = [this](const QString &name, const QString &caption, const QKeySequence &shortcut, int help, int tag,
                      std::function<void(QAction *)> handler) {
        QAction *created = createAction(name, caption, shortcut, help, nullptr);
        created->setProperty("Tag", tag);
        if (handler)
            connect(created, &QAction::triggered, this, [this, created, handler] {
                runGuarded([created, handler] { handler(created); });
            });
        return created;
    };
    // Adapts a handler that takes no arguments to the handler signature, which receives the
    // sending action.
    auto run = [](std::function<void()> work) { return [work](QAction *) { work(); }; };

    // File: the work of these lives with the document's find and print commands.
    add(u"acFilePageSetup"_s, u"Page Set&up..."_s, {}, 0, 0, run([this] { m_examFile->PageSetup(); }));
    // These three are enabled or disabled by refreshCommandActions according to whether a document
    // is open and whether preview mode is on.
    add(u"acFilePrintPreview"_s, u"Print Pre&view"_s, {}, 102, 0, run([this] { m_examFile->PrintPreview(); }));
    add(u"acFilePrint"_s, u"&Print..."_s, QKeySequence(u"Ctrl+P"_s), 105, 0,
        run([this] { m_examFile->Print(); }));

    // Edit
    auto text = [this](QAction *sender) { acTextOperationExecute(sender); };
    // The tags 1–7 of the edit actions select the operation in ExecuteTextOperation.
    add(u"acEditUndo"_s, u"&Undo"_s, QKeySequence(u"Ctrl+Z"_s), 109, 1, text);
    QAction *redo = add(u"acEditRedo"_s, u"&Redo"_s, {}, 110, 7, text);
    // The empty first entry is the primary shortcut, so the key listed second still works as an
    // alternate. Style edit and size edit below use the same pattern.
    redo->setShortcuts({QKeySequence(), QKeySequence(u"Shift+Ctrl+Z"_s)});
    add(u"acEditCut"_s, u"&Cut"_s, QKeySequence(u"Ctrl+X"_s), 106, 2, text);
    add(u"acEditCopy"_s, u"&Copy"_s, QKeySequence(u"Ctrl+C"_s), 107, 3, text);
    add(u"acEditPaste"_s, u"&Paste"_s, QKeySequence(u"Ctrl+V"_s), 108, 4, text);
    add(u"acEditDelete"_s, u"&Delete"_s, {}, 0, 5, text);
    add(u"acEditSelectAll"_s, u"Select A&ll"_s, QKeySequence(u"Ctrl+A"_s), 0, 6, text);
    add(u"acEditFind"_s, u"&Find..."_s, QKeySequence(u"Ctrl+F"_s), 111, 0, run([this] { m_examFile->Find(); }));
    add(u"acEditFindNext"_s, u"Find &Next"_s, QKeySequence(Qt::Key_F3), 0, 0,
        run([this] { m_examFile->FindNext(); }));
    add(u"acEditReplace"_s, u"&Replace..."_s, QKeySequence(u"Ctrl+H"_s), 112, 0,
        run([this] { m_examFile->Replace(); }));
    add(u"acEditInsertImage"_s, u"Insert Picture From File..."_s, {}, 319, 0,
        run([this] { acEditInsertImageExecute(); }));

    // Formatting
    auto font = [this](QAction *sender) { acFontStyleExecute(sender); };
    auto para = [this](QAction *sender) { acParaStyleExecute(sender); };
    auto list = [this](QAction *sender) { acParaListStyleExecute(sender); };
    // The font tags (2–6 for bold, italic, underline, superscript and subscript) are passed to
    // ApplyFontCommand along with the new check state.
    add(u"acFontBold"_s, u"&Bold"_s, QKeySequence(u"Ctrl+B"_s), 100, 2, font);
    add(u"acFontItalic"_s, u"&Italic"_s, QKeySequence(u"Ctrl+I"_s), 101, 3, font);
    add(u"acFontUnderline"_s, u"&Underline"_s, QKeySequence(u"Ctrl+U"_s), 307, 4, font);
    // All four alignments share tag 1, and the increase and decrease indents use tags 2 and 3.
    // acParaStyleExecute works out which alignment is meant from the check marks.
    add(u"acParaAlignLeft"_s, u"Align Left"_s, QKeySequence(u"Ctrl+L"_s), 314, 1, para);
    add(u"acParaAlignCenter"_s, u"Align Center"_s, QKeySequence(u"Ctrl+E"_s), 316, 1, para);
    add(u"acParaAlignRight"_s, u"Align Right"_s, QKeySequence(u"Ctrl+R"_s), 315, 1, para);
    add(u"acParaAlignJustify"_s, u"Align Justify"_s, QKeySequence(u"Ctrl+J"_s), 317, 1, para);
    add(u"acParaNumbering"_s, u"Numbering"_s, {}, 308, 0, list);
    add(u"acParaBullets"_s, u"Bullets"_s, {}, 309, 1, list);
    add(u"acParaDecreaseIndent"_s, u"Decrease Indent"_s, {}, 310, 3, para);
    add(u"acParaIncreaseIndent"_s, u"Increase Indent"_s, {}, 311, 2, para);
    add(u"acFontSuperscript"_s, u"Superscript"_s, {}, 312, 5, font);
    add(u"acFontSubscript"_s, u"Subscript"_s, {}, 313, 6, font);
    // Moves the keyboard to the style box and selects its text, so typing replaces the name shown.
    QAction *styleEdit = add(u"acFontStyleEdit"_s, u"Font Style"_s, {}, 0, 0, run([this] {
        tbfFontStyle->setFocus(Qt::ShortcutFocusReason);
        tbfFontStyle->lineEdit()->selectAll();
    }));
    styleEdit->setShortcuts({QKeySequence(), QKeySequence(u"Ctrl+Shift+F"_s)});
    QAction *sizeEdit = add(u"acFontSizeEdit"_s, u"Font Size"_s, {}, 0, 0, run([this] {
        tbfFontSize->setFocus(Qt::ShortcutFocusReason);
        tbfFontSize->lineEdit()->selectAll();
    }));
    sizeEdit->setShortcuts({QKeySequence(), QKeySequence(u"Ctrl+Shift+P"_s)});
    add(u"acFontMonoWidth"_s, u"Monospaced Font"_s, QKeySequence(u"Ctrl+M"_s), 0, 1,
        run([this] { acFontMonoWidthExecute(); }));
    add(u"acMergePara"_s, u"Merge Paragraphs"_s, QKeySequence(u"Ctrl+D"_s), 0, 0, run([this] { acMergeParaExecute(); }));

    // These actions show a state, so they are checkable. fontStateChanged and the other state
    // callbacks set their check marks.
    for (const char16_t *name : {u"acFontBold", u"acFontItalic", u"acFontUnderline", u"acParaAlignLeft",
                                 u"acParaAlignCenter", u"acParaAlignRight", u"acParaAlignJustify", u"acParaNumbering",
                                 u"acParaBullets", u"acFontSuperscript", u"acFontSubscript", u"acFontMonoWidth"})
        action(QString::fromUtf16(name))->setCheckable(true);
    // The "GroupIndex" property lets refreshCommandActions know which group was created exclusive,
    // so it can restore that policy after forcing an uncheck.
    auto group = [this](int index, std::initializer_list<const char16_t *> names, bool exclusive) {
        auto *actions = new QActionGroup(this);
        actions->setExclusionPolicy(exclusive ? QActionGroup::ExclusionPolicy::Exclusive
                                              : QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (const char16_t *name : names) {
            QAction *member = action(QString::fromUtf16(name));
            member->setProperty("GroupIndex", index);
            actions->addAction(member);
        }
    };
    // Alignment is exclusive: exactly one stays checked. The list and vertical-shift groups allow
    // none to be checked, but never both.
    group(1, {u"acParaAlignLeft", u"acParaAlignCenter", u"acParaAlignRight", u"acParaAlignJustify"}, true);
    group(2, {u"acParaNumbering", u"acParaBullets"}, false);
    group(3, {u"acFontSuperscript", u"acFontSubscript"}, false);
    // Gives the exclusive group a checked member from the start, so acParaStyleExecute always
    // finds an alignment.
    action(u"acParaAlignLeft"_s)->setChecked(true);

    // Help
    add(u"acHelpContents"_s, u"&Contents"_s, QKeySequence(Qt::Key_F1), 113, 0,
        run([this] { HelpSystem::showHelpContext(this, 0); }));
    action(u"acHelpContents"_s)->setToolTip(u"Orvanta Help"_s);
    add(u"acHelpWhatIs"_s, u"What's &This?"_s, QKeySequence(Qt::SHIFT | Qt::Key_F1), 0, 0,
        run([] { QWhatsThis::enterWhatsThisMode(); }));
    // The object is parented to the window, which owns and destroys it.
    new WhatsThisMain(this); // answers the mode's clicks on toolbars, menus, docks and the menu bar
    add(u"acHelpTutorial"_s, u"&Quick Start"_s, {}, 0, 0,
        run([this] { HelpSystem::showHelpPage(this, u"html/tutorial_take_an_exam.html"_s); }));
    add(u"acHelpHomePage"_s, u"Orvanta on the Web"_s, {}, 0, 0, run([this] {
        // If the link cannot be opened, an error box is shown instead of failing silently.
        if (!HelpSystem::openWebLink(makerWebSiteAddress()))
            ErrorBox(this, u"Could not start your Internet Browser."_s);
    }));
    add(u"acHelpAbout"_s, u"About Orvanta Designer"_s, {}, 114, 0, run([this] { ShowAboutBox(this); }));

    for (const char16_t *name : {u"acFontBold", u"acFontItalic", u"acFontUnderline", u"acParaAlignLeft",
                                 u"acParaAlignCenter", u"acParaAlignRight", u"acParaAlignJustify", u"acParaNumbering",
                                 u"acParaBullets", u"acParaDecreaseIndent", u"acParaIncreaseIndent",
                                 u"acFontSuperscript", u"acFontSubscript"}) {
        const QString actionName = QString::fromUtf16(name);
        action(actionName)->setIcon(formattingIcon(actionName));
    }
    // The toolbar's own captions of two alignments.
    action(u"acParaAlignCenter"_s)->setIconText(u"Center"_s);
    action(u"acParaAlignJustify"_s)->setIconText(u"Justify"_s);

    // A context menu for text, refreshed just before it opens so its enabled states match the
    // current editor and selection.
    mnuText = new QMenu(this);
    mnuText->setObjectName(u"mnuText"_s);
    mnuText->addAction(action(u"acEditUndo"_s));
    mnuText->addSeparator();
    mnuText->addActions({action(u"acEditCut"_s), action(u"acEditCopy"_s), action(u"acEditPaste"_s)});
    mnuText->addSeparator();
    mnuText->addAction(action(u"acEditSelectAll"_s));
    mnuText->addSeparator();
    mnuText->addAction(action(u"acEditInsertImage"_s));
    connect(mnuText, &QMenu::aboutToShow, this, [this] { refreshActions(); });

    // The controller must exist before connectFormatControl and the refresh methods run, since
    // they dereference it unchecked.
    m_formatControl = std::make_unique<TRVFControl>(rvsMain);
    m_formatControl->BoxOwner = this;
}

void TAppMainForm::createEditMenu()
{
    QMenu *edit = menuBar()->addMenu(u"&Edit"_s);
    edit->addActions({action(u"acEditUndo"_s), action(u"acEditRedo"_s)});
    edit->addSeparator();
    edit->addActions(
        {action(u"acEditCut"_s), action(u"acEditCopy"_s), action(u"acEditPaste"_s), action(u"acEditDelete"_s)});
    edit->addSeparator();
    edit->addAction(action(u"acEditSelectAll"_s));
    edit->addSeparator();
    edit->addActions({action(u"acEditFind"_s), action(u"acEditFindNext"_s), action(u"acEditReplace"_s)});
    edit->addSeparator();
    edit->addAction(action(u"acEditInsertImage"_s));
}

void TAppMainForm::createHelpMenu()
{
    // Help menu entries share the actions created above, so shortcuts and enabled states stay the
    // same wherever an action appears.
    QMenu *help = menuBar()->addMenu(u"&Help"_s);
    help->addActions({action(u"acHelpContents"_s), action(u"acHelpWhatIs"_s), action(u"acHelpTutorial"_s)});
    help->addSeparator();
    help->addAction(action(u"acHelpHomePage"_s));
    help->addSeparator();
    help->addAction(action(u"acHelpAbout"_s));
}

void TAppMainForm::createCommandToolbars()
{
    // A style or size may be chosen or typed; what is typed never becomes a new item.
    for (QComboBox *box : {tbfFontStyle, tbfFontSize}) {
        // Editable, so a name or size can be typed; acceptTypedItem matches the typed text to an
        // item.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    tbfFontStyle->setToolTip(u"Font Style (Ctrl+Shift+F)"_s);
    HelpSystem::setHelpContext(tbfFontStyle, 115);
    tbfFontSize->setToolTip(u"Font Size (Ctrl+Shift+P)"_s);
    HelpSystem::setHelpContext(tbfFontSize, 116);
    FormattingToolbar->addSeparator();
    FormattingToolbar->addActions({action(u"acFontBold"_s), action(u"acFontItalic"_s), action(u"acFontUnderline"_s)});
    FormattingToolbar->addSeparator();
    FormattingToolbar->addActions({action(u"acParaAlignLeft"_s), action(u"acParaAlignCenter"_s),
                                   action(u"acParaAlignRight"_s), action(u"acParaAlignJustify"_s)});
    FormattingToolbar->addSeparator();
    FormattingToolbar->addActions({action(u"acParaNumbering"_s), action(u"acParaBullets"_s),
                                   action(u"acParaDecreaseIndent"_s), action(u"acParaIncreaseIndent"_s)});
    FormattingToolbar->addSeparator();
    FormattingToolbar->addActions({action(u"acFontSuperscript"_s), action(u"acFontSubscript"_s)});
    // Called here because the callbacks it installs use the combo boxes configured above.
    connectFormatControl();
}

void TAppMainForm::connectFormatControl()
{
    TRVFControl &control = *m_formatControl;
    // The controller reports the formatting at the caret through these three callbacks, which
    // update the check marks and the boxes.
    control.OnFontState = [this](const TFontInfo &font) { fontStateChanged(font); };
    control.OnParaState = [this](quint8 alignment) { paraStateChanged(alignment); };
    control.OnListState = [this](bool numbering, bool bullets) { listStateChanged(numbering, bullets); };
    // Lets the controller read which size item the box currently shows.
    control.OnGetFontSizeIndex = [this] { return tbfFontSize->currentIndex(); };
    // The selection of an editor without focus shows in the button face, except while a combo
    // box of the toolbar is being edited: then the text to format stays visibly selected.
    auto showSelection = [this](bool highlighted) {
        RichTextEditor *editor = m_formatControl->Editor();
        if (!editor)
            return;
        QPalette colors = editor->palette();
        // Only the Inactive roles change, so the look of an editor that has focus is untouched.
        colors.setColor(QPalette::Inactive, QPalette::Highlight,
                        highlighted ? colors.color(QPalette::Active, QPalette::Highlight) : toQColor(clBtnFace));
        colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                        highlighted ? colors.color(QPalette::Active, QPalette::HighlightedText)
                                    : toQColor(clWindowText));
        editor->setPalette(colors);
    };
    // Each new binding resets the highlight and schedules a refresh of the command states for the
    // new editor.
    control.OnBound = [this, showSelection] {
        showSelection(false);
        scheduleRefresh();
    };
    // True when the keyboard is in either font box, including the line edit inside the box.
    auto isFontBox = [this](QWidget *widget) {
        return hasKeyboard(tbfFontStyle, widget) || hasKeyboard(tbfFontSize, widget);
    };
    // Tied to the controller: the window's teardown changes the focus after the controller is gone.
    connect(qApp, &QApplication::focusChanged, m_formatControl.get(),
            [showSelection, isFontBox](QWidget *, QWidget *now) { showSelection(isFontBox(now)); });
    // The same test is handed to the controller, so it can check whether the focus has moved into
    // a font box.
    control.KeepsBinding = isFontBox;
    // Choosing an item, also with the arrow keys, applies it and leaves the keyboard in the box,
    // so that the next arrow chooses again and the Enter that accepts never reaches the text.
    connect(tbfFontStyle, &QComboBox::activated, this, [this](int index) { applyFontStyleBox(index); });
    connect(tbfFontSize, &QComboBox::activated, this, [this](int index) { applyFontSizeBox(index); });
    // Typed text is taken when Enter accepts it; an accepted style or size gives the keyboard back
    // to the text it formats.
    connect(tbfFontStyle->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A negative result from acceptTypedItem makes the apply call do nothing, but the keyboard
        // still returns to the text.
        applyFontStyleBox(acceptTypedItem(*tbfFontStyle));
        giveKeyboardBackToText();
    });
    connect(tbfFontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        applyFontSizeBox(acceptTypedItem(*tbfFontSize));
        giveKeyboardBackToText();
    });
}

bool TAppMainForm::hasKeyboard(const QComboBox *box, const QWidget *focused)
{
    // A null focus widget counts as outside. Checking the ancestor chain covers the line edit
    // inside an editable combo box.
    return focused && (focused == box || box->isAncestorOf(focused));
}

void TAppMainForm::giveKeyboardBackToText()
{
    RichTextEditor *editor = m_formatControl->Editor();
    // Focus is not moved to a disabled editor, and it is not set again when the editor already has
    // it.
    if (editor && editor->isEnabled() && !editor->hasFocus())
        editor->setFocus();
}

int TAppMainForm::acceptTypedItem(QComboBox &box)
{
    // The item the text names, without regard to case; the completion of the box fills in the
    // rest of a name while it is typed.
    const int index = box.findText(box.lineEdit()->text().trimmed(), Qt::MatchFixedString);
    // The box's own change signals stay quiet while the index or text is reset, so only the
    // caller's apply call acts on the choice.
    const QSignalBlocker quiet(box);
    if (index >= 0)
        box.setCurrentIndex(index);
    else
        // Text that names no item changes nothing: the box shows its item again.
        box.setEditText(box.itemText(box.currentIndex()));
    return index;
}

void TAppMainForm::applyFontStyleBox(int index)
{
    runGuarded([this, index] {
        // An index of -1 (no item found) applies nothing. For the style box, the item index itself
        // is the font command passed to the controller.
        if (index >= 0)
            m_formatControl->ApplyFontCommand(index, true);
    });
}

void TAppMainForm::applyFontSizeBox(int index)
{
    runGuarded([this, index] {
        // The index is only checked for being non-negative. The command sent is fcSize, and the
        // controller can read the chosen item through OnGetFontSizeIndex.
        if (index >= 0)
            m_formatControl->ApplyFontCommand(TRVFControl::fcSize, true);
    });
}

void TAppMainForm::bindFormatting(QWidget *editor)
{
    // Widgets other than rich-text editors leave the current binding as it is.
    auto *richText = qobject_cast<RichTextEditor *>(editor);
    if (!richText)
        return;
    const bool isNew = m_formatControl->Editor() != richText;
    // A table editor's operation tag comes from its current cell (CurrentTag), not from the
    // widget's own property.
    int tag = richText->property("Tag").toInt();
    if (auto *table = qobject_cast<QuestionTableEditor *>(richText))
        tag = table->CurrentTag();
    m_formatControl->BindEditor(richText, tag);
    // The signals are connected only when a different editor is bound. UniqueConnection also
    // prevents doubled refreshes if the same editor is bound again later.
    if (isNew) {
        connect(richText, &QTextEdit::selectionChanged, this, &TAppMainForm::scheduleRefresh, Qt::UniqueConnection);
        connect(richText, &QTextEdit::undoAvailable, this, &TAppMainForm::scheduleRefresh, Qt::UniqueConnection);
        connect(richText, &QTextEdit::redoAvailable, this, &TAppMainForm::scheduleRefresh, Qt::UniqueConnection);
    }
    scheduleRefresh();
}

void TAppMainForm::bindFocusedEditor()
{
    // Nothing is bound in preview mode 1, or before the controller has been created.
    if (m_previewMode == 1 || !m_formatControl)
        return;
    auto *editor = qobject_cast<RichTextEditor *>(QApplication::focusWidget());
    // Only a visible, writable editor inside the work panel that is not already bound is taken up.
    if (!editor || editor == m_formatControl->Editor() || editor->isReadOnly() || !editor->isVisible()
        || !m_workPanel->isAncestorOf(editor))
        return;
    bindFormatting(editor);
    refreshActions();
}

// ---- the formatting state at the caret -----------------------------------------------------------

void TAppMainForm::fontStateChanged(const TFontInfo &font)
{
    // A box the keyboard is in shows the author's choice, not the state at the caret: the caret
    // may stand before the word the choice formatted, and Enter applies what the box shows.
    auto showItem = [](QComboBox *box, int index) {
        // The box is changed only when it shows a different item and the keyboard is not in it.
        if (box->currentIndex() != index && !hasKeyboard(box, QApplication::focusWidget()))
            box->setCurrentIndex(index);
    };
    // Font names other than these two leave the style box and the monospace check mark as they
    // are.
    if (font.FontName == u"Arial"_s) {
        showItem(tbfFontStyle, 0);
        action(u"acFontMonoWidth"_s)->setChecked(false);
    } else if (font.FontName == u"Courier New"_s) {
        showItem(tbfFontStyle, 1);
        action(u"acFontMonoWidth"_s)->setChecked(true);
    }
    // Each check mark reflects one bit of the style flags, so any combination of bold, italic and
    // underline can be shown at once.
    action(u"acFontBold"_s)->setChecked(font.Style & RVFontStyle::fsBold);
    action(u"acFontItalic"_s)->setChecked(font.Style & RVFontStyle::fsItalic);
    action(u"acFontUnderline"_s)->setChecked(font.Style & RVFontStyle::fsUnderline);
    action(u"acFontSuperscript"_s)->setChecked(font.VShift == 30);
    action(u"acFontSubscript"_s)->setChecked(font.VShift == -30);
    // Sizes other than 8, 10 and 12 leave the size box unchanged.
    if (font.Size == 8)
        showItem(tbfFontSize, 0);
    else if (font.Size == 10)
        showItem(tbfFontSize, 1);
    else if (font.Size == 12)
        showItem(tbfFontSize, 2);
}

void TAppMainForm::paraStateChanged(quint8 alignment)
{
    // Ordered to match the numbers acParaStyleExecute sends: 0 left, 1 right, 2 center, 3 justify.
    // For example, a report of 2 checks Center. Values of 4 or more check nothing.
    static const char16_t *names[] = {u"acParaAlignLeft", u"acParaAlignRight", u"acParaAlignCenter",
                                      u"acParaAlignJustify"};
    if (alignment < 4)
        action(QString::fromUtf16(names[alignment]))->setChecked(true);
}

void TAppMainForm::listStateChanged(bool inNumbering, bool inBullets)
{
    action(u"acParaNumbering"_s)->setChecked(inNumbering);
    action(u"acParaBullets"_s)->setChecked(inBullets);
}

// ---- the shared handlers ---------------------------------------------------------------------------

void TAppMainForm::acTextOperationExecute(QAction *sender)
{
    // The tag stored on the action selects the operation; for example, Cut carries tag 2.
    m_formatControl->ExecuteTextOperation(tagOf(sender));
}

void TAppMainForm::acFontStyleExecute(QAction *sender)
{
    // The check state has already been toggled by the click, so it says whether the style is being
    // turned on or off.
    m_formatControl->ApplyFontCommand(tagOf(sender), sender->isChecked());
}

void TAppMainForm::acParaStyleExecute(QAction *sender)
{
    // By the time triggered fires, the clicked alignment is already the checked one in the
    // exclusive group. So this value is the new alignment for an alignment action, and the current
    // alignment for the indent actions. Left is 0 when nothing else is checked.
    quint8 alignment = 0;
    if (action(u"acParaAlignRight"_s)->isChecked())
        alignment = 1;
    else if (action(u"acParaAlignCenter"_s)->isChecked())
        alignment = 2;
    else if (action(u"acParaAlignJustify"_s)->isChecked())
        alignment = 3;
    m_formatControl->ApplyParaCommand(tagOf(sender), alignment);
}

void TAppMainForm::acParaListStyleExecute(QAction *sender)
{
    // For Numbering (tag 0) and Bullets (tag 1), the check state says whether the list is being
    // switched on or off.
    m_formatControl->ApplyListCommand(sender->isChecked(), tagOf(sender));
}

void TAppMainForm::acFontMonoWidthExecute()
{
    // The check mark has already been toggled: checked applies Courier, unchecked applies Arial.
    m_formatControl->ApplyFontCommand(action(u"acFontMonoWidth"_s)->isChecked() ? TRVFControl::fcCourier
                                                                                 : TRVFControl::fcArial,
                                      true);
}

void TAppMainForm::acMergeParaExecute()
{
    m_formatControl->MergeParagraphs();
}

void TAppMainForm::acEditInsertImageExecute()
{
    QString fileName;
    {
        QFileDialog dialog(this, u"Insert Picture"_s);
        dialog.setObjectName(u"InsertImageDialog"_s);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({u"All (*.gif *.jpg *.jpeg)"_s, u"GIF Image File (*.gif)"_s,
                               u"JPEG Image File (*.jpg *.jpeg)"_s});
        dialog.selectFile(QString());
        const QStringList chosen = RunOpenDialog(dialog);
        // An empty list means the dialog was cancelled.
        if (chosen.isEmpty())
            return;
        fileName = chosen.first();
    }
    // The dialog is gone before the picture goes in: taking a long text into its editor first
    // may take a while, and an open file dialog keeps watching its folder meanwhile.
    InsertPictureFile(fileName);
}

bool TAppMainForm::InsertPictureFile(const QString &fileName)
{
    RichTextEditor *editor = m_formatControl->Editor();
    // Nothing is inserted unless an editor is bound and the controller reports that formatting is
    // possible.
    if (!m_formatControl->CanFormat() || !editor)
        return false;
    // Only the file suffix, compared without case, decides the format. The content is checked
    // below by decoding it.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    QByteArray className;
    PictureCoding coding = PictureCoding::Gif;
    if (suffix == u"gif"_s) {
        className = "TGIFImage";
    } else if (suffix == u"jpg"_s || suffix == u"jpeg"_s) {
        className = "TJPEGImage";
        coding = PictureCoding::Jpeg;
    } else {
        ErrorBox(this, u"Unsupported image file format."_s);
        return false;
    }
    QByteArray bytes;
    try {
        // A file that is not a regular file, or fails with an input/output error, gets its own
        // message and stops the insert here.
        bytes = readBoundedFile(fileName);
    } catch (const ENotRegularFile &error) {
        ErrorBox(this, error.Message());
        return false;
    } catch (const EFOpenError &) {
        // A file that cannot be opened is told as one that cannot be decoded.
    } catch (const EInOutError &error) {
        ErrorBox(this, error.Message());
        return false;
    }
    // Empty bytes, whether from an open failure or an empty file, or bytes that do not decode, all
    // produce the same "cannot open" message.
    if (bytes.isEmpty() || tryDecodePicture(bytes, coding).isNull()) {
        ErrorBox(this, CannotOpenFileText(fileName, u"Invalid file format or corrupted file."_s));
        return false;
    }
    // A text the editor shows only in part is taken whole first, as for a typed key; the author
    // may decline, and then nothing goes in. A long question cell takes it into an editor of its
    // own, which the formatting controller is bound to from then on.
    if (!editor->prepareEditAtCaret())
        return false;
    // The bound editor is read again because preparing the edit may have moved the binding to
    // another editor.
    editor = m_formatControl->Editor();
    if (editor == nullptr)
        return false;
    QTextCursor cursor = editor->textCursor();
    // A caret where the editor cannot take an edit is refused before anything is inserted.
    if (!editor->canEditAtCursor(cursor)) {
        ErrorBox(this, u"Invalid file format or corrupted file."_s);
        return false;
    }
    // The bytes go in as they were loaded; the picture is never coded anew.
    const int paraNo = cursor.block().blockFormat().property(RVTextProperty::ParaNo).toInt();
    insertRVItemAsShown(cursor, RVItem::makePicture(className, bytes, paraNo, RVItemOption::ContinuesParagraph),
                        rvsMain);
    // The editor takes the cursor as the insertion left it.
    editor->setTextCursor(cursor);
    return true;
}

// ---- preview mode and the update rules of the editing commands ---------------------------------------

void TAppMainForm::refreshCommandActions(bool preview, bool open)
{
    const TRVFControl &control = *m_formatControl;
    // Enables or disables one action by name. With uncheck set, a disabled action also loses its
    // check mark.
    auto enable = [this](const char16_t *name, bool enabled, bool uncheck = false) {
        QAction *target = action(QString::fromUtf16(name));
        target->setEnabled(enabled);
        if (!enabled && uncheck && target->isChecked()) {
            // A disabled formatting command shows no state; its group must let go of it.
            QActionGroup *group = target->actionGroup();
            if (group)
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            target->setChecked(false);
            if (group && target->property("GroupIndex").toInt() == 1)
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
    };
    // A bound editor is enough for the edit commands, while the formatting commands also need
    // CanFormat. Preview mode turns both off.
    const bool bound = control.IsBound() && !preview;
    const bool formats = control.CanFormat() && !preview;
    for (const char16_t *name : {u"acFilePageSetup", u"acFilePrintPreview", u"acEditFind", u"acEditFindNext",
                                 u"acEditReplace"})
        enable(name, open && !preview);
    // Print stays enabled in preview mode whenever a document is open; the other document commands
    // need preview mode to be off.
    enable(u"acFilePrint", open);
    enable(u"acEditUndo", bound && control.CanUndo());
    enable(u"acEditRedo", bound && control.CanRedo());
    for (const char16_t *name : {u"acEditCut", u"acEditCopy", u"acEditDelete"})
        enable(name, bound && control.HasSelection());
    enable(u"acEditPaste", bound, true);
    enable(u"acEditSelectAll", bound, true);
    for (const char16_t *name : {u"acFontBold", u"acFontItalic", u"acFontUnderline", u"acParaAlignLeft",
                                 u"acParaAlignCenter", u"acParaAlignRight", u"acParaAlignJustify", u"acParaNumbering",
                                 u"acParaBullets", u"acParaDecreaseIndent", u"acParaIncreaseIndent",
                                 u"acFontSuperscript", u"acFontSubscript", u"acFontStyleEdit", u"acFontSizeEdit",
                                 u"acFontMonoWidth", u"acMergePara", u"acEditInsertImage"})
        enable(name, formats, true);
    lblFontStyle->setEnabled(formats);
    tbfFontStyle->setEnabled(formats);
    tbfFontSize->setEnabled(formats);
    // Index -1 blanks both boxes, so a disabled toolbar shows no stale font or size.
    if (!formats) {
        tbfFontStyle->setCurrentIndex(-1);
        tbfFontSize->setCurrentIndex(-1);
    }
}
