/*
 * Gives the window's named actions icons from a table that pairs each action's object name with a
 * standard icon-theme name; CommandIcon receives that name together with the action's current
 * icon. Actions the window lacks are skipped, so the table may list commands a given window does
 * not have, and several commands share one theme name. The two case-study "new" commands get the
 * testlet picture instead.
 */
#include "CommandPictures.h"

#include "ExplorerNode.h"

#include <CommandIcons.h>

#include <QAction>
#include <QObject>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each command with the standard name of what it does.
constexpr std::pair<const char16_t *, const char16_t *> standardNames[] = {
    {u"acFileNew", u"document-new"},
    {u"acFileNewStandard", u"document-new"},
    {u"acToolbarNewStandard", u"document-new"},
    {u"acFileOpen", u"document-open"},
    {u"acFileSave", u"document-save"},
    {u"acFileSaveAs", u"document-save-as"},
    {u"acFilePrint", u"document-print"},
    {u"acFilePrintPreview", u"document-print-preview"},
    {u"acFileProperties", u"document-properties"},
    {u"acEditUndo", u"edit-undo"},
    {u"acEditRedo", u"edit-redo"},
    {u"acEditCut", u"edit-cut"},
    {u"acEditCopy", u"edit-copy"},
    {u"acEditPaste", u"edit-paste"},
    {u"acEditDelete", u"edit-delete"},
    {u"acEditSelectAll", u"edit-select-all"},
    {u"acEditFind", u"edit-find"},
    {u"acEditReplace", u"edit-find-replace"},
    {u"acEditInsertImage", u"insert-image"},
    {u"acExamMoveUp", u"go-up"},
    {u"acExamMoveDown", u"go-down"},
    {u"acExamPrevItem", u"go-previous"},
    {u"acExamNextItem", u"go-next"},
    {u"acGoToItemNumber", u"go-jump"},
    {u"acViewProperties", u"document-properties"},
    {u"acExamProperties", u"document-properties"},
    {u"acHelpContents", u"help-browser"},
    {u"acFontBold", u"format-text-bold"},
    {u"acFontItalic", u"format-text-italic"},
    {u"acFontUnderline", u"format-text-underline"},
    {u"acParaAlignLeft", u"format-justify-left"},
    {u"acParaAlignCenter", u"format-justify-center"},
    {u"acParaAlignRight", u"format-justify-right"},
    {u"acParaAlignJustify", u"format-justify-fill"},
    {u"acParaDecreaseIndent", u"format-indent-less"},
    {u"acParaIncreaseIndent", u"format-indent-more"},
};

} // namespace

void SetCommandPictures(QObject &window)
{
    // findChild searches all descendants by object name and returns null when there is no match.
    auto action = [&window](const QString &name) { return window.findChild<QAction *>(name); };
    for (const auto &[name, standardName] : standardNames) {
        QAction *command = action(QString::fromUtf16(name));
        // Missing actions are left alone; the icon is replaced only on actions that exist.
        if (command)
            command->setIcon(CommandIcon(QString::fromUtf16(standardName), command->icon()));
    }
    // A case-study file is a folder of testlets: its commands show the testlet's picture.
    for (const QString &name : {u"acFileNewCaseStudy"_s, u"acToolbarNewCaseStudy"_s}) {
        if (QAction *command = action(name))
            command->setIcon(DesignerImage(ExplorerImages::Testlet));
    }
}
