/*
 * Makes the suite's file dialogs list files without opening them and turns each chosen path into
 * the names it stands for. The icon provider answers icons and type texts from QFileInfo's root
 * and folder flags and from the MIME database matched on the extension alone. NameOnlyFileTypes
 * owns one as a child of the widget it serves, which is how PrepareFileDialog and
 * UseNameOnlyFileTypes install it. RunOpenDialog prepares, runs and resolves in that order.
 */
#include "FileDialogs.h"

#include "MessageService.h"
#include "OXAMessageDialog.h"

#include <FileNameText.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

using namespace Qt::Literals::StringLiterals;

QIcon NameOnlyFileIconProvider::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(QAbstractFileIconProvider::Drive);
    if (info.isDir())
        return icon(QAbstractFileIconProvider::Folder);
    return icon(QAbstractFileIconProvider::File);
}

QString NameOnlyFileIconProvider::type(const QFileInfo &info) const
{
    if (info.isRoot())
        return u"Drive"_s;
    if (info.isDir())
        return u"Folder"_s;
    // MatchExtension consults the name only; a name without a known extension gets the database's
    // default type, application/octet-stream.
    const QMimeType type = m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // The comment is the readable description; the bare MIME name stands in when it has none.
    return type.comment().isEmpty() ? type.name() : type.comment();
}

NameOnlyFileTypes::NameOnlyFileTypes(QObject *owner)
    : QObject(owner)
{
}

void PrepareFileDialog(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The new object is the dialog's child, so the dialog deletes it.
    dialog.setIconProvider((new NameOnlyFileTypes(&dialog))->provider());
}

void UseNameOnlyFileTypes(QWidget &widget)
{
    const QList<QFileSystemModel *> models = widget.findChildren<QFileSystemModel *>();
    // Without a file list no provider object is made.
    if (models.isEmpty())
        return;
    NameOnlyFileIconProvider *provider = (new NameOnlyFileTypes(&widget))->provider();
    for (QFileSystemModel *model : models)
        model->setIconProvider(provider);
}

QStringList RunOpenDialog(QFileDialog &dialog)
{
    PrepareFileDialog(dialog);
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return {};
    QStringList chosen = dialog.selectedFiles();
    // One refused path drops the whole choice, answered like a cancel.
    for (QString &path : chosen) {
        const std::optional<QString> named = NamedFileOrRefuse(dialog.parentWidget(), path);
        if (!named)
            return {};
        path = *named;
    }
    return chosen;
}

std::optional<QString> NamedFileOrRefuse(QWidget *owner, const QString &path)
{
    const ChosenFileName named = ResolveChosenFileName(path);
    if (!named.Refusal)
        return named.Path;
    ErrorBox(owner, *named.Refusal);
    return std::nullopt;
}
