#include "SaveDialogPath.h"

#include "FileDialogs.h"
#include "MessageService.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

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

QString RunSaveDialog(QFileDialog &dialog)
{
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return {};
    const QString chosen = ChosenSavePath(dialog);
    if (RefuseLookAlikeName(dialog.parentWidget(), chosen))
        return {};
    return chosen;
}
