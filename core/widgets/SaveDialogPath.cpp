#include "SaveDialogPath.h"

#include "FileDialogs.h"
#include "MessageService.h"

#include <ResolvedTarget.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

QString ChosenSavePath(const QFileDialog &dialog)
{
    const QString chosen = dialog.selectedFiles().value(0);
    const auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
    const QString typed = edit ? edit->text().trimmed() : QString();
    // Only a typed path can hold a step back; a name alone is taken as the dialog took it.
    if (chosen.isEmpty() || !typed.contains(u'/') || typed.startsWith(u'"') || typed.startsWith(u'~'))
        return chosen;
    QString path = typed.startsWith(u'/') ? typed : dialog.directory().absolutePath() + u'/' + typed;
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (!name.isEmpty() && !name.contains(u'.') && !dialog.defaultSuffix().isEmpty())
        path += u'.' + dialog.defaultSuffix();
    return path;
}

namespace {

// Whether the file the save will write may be replaced: it does not exist yet, or the user says
// so when asked about that very file. A path the save cannot write (a pipe, a folder, a name that
// leads nowhere) passes without a question: the save refuses it and says why.
bool mayReplace(QFileDialog &dialog, const QString &chosen)
{
    QString reason;
    const ResolvedTarget target = ResolvedTarget::Resolve(chosen, reason);
    struct stat info {};
    if (!target.IsValid() || ::fstatat(target.Folder(), target.Name().constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(info.st_mode))
        return true;
    const QString text = ReplaceQuestion(target.Path());
    const unsigned flags = MessageBoxFlags::YesNo | MessageBoxFlags::IconWarning | MessageBoxFlags::DefaultButton2;
    return messageService().showMessageBox(&dialog, text, dialog.windowTitle(), flags) == IDYES;
}

} // namespace

QString ReplaceQuestion(const QString &path)
{
    return u"%1 already exists.\nDo you want to replace it?"_s.arg(path);
}

QString RunSaveDialog(QFileDialog &dialog)
{
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog's own question is about the file its cleaned text names, which is another one
    // where a step back follows a linked folder: the question is asked here, about the file the
    // save will write, and a No shows the dialog again.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (messageService().execDialog(dialog) == QDialog::Accepted) {
        const std::optional<QString> chosen = NamedFileOrRefuse(dialog.parentWidget(), ChosenSavePath(dialog));
        if (!chosen)
            return {};
        if (mayReplace(dialog, *chosen))
            return *chosen;
    }
    return {};
}
