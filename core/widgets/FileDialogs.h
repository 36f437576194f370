#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QFileDialog;
class QWidget;

// The icons and types of the files a file dialog lists, told by their names alone. Qt's own
// provider reads a file whose name does not tell its type, and some files of the system never
// answer a read (/proc/kmsg is a regular file of size 0 that waits for kernel messages): one
// listed in a folder the user opened or typed froze the program. A folder, a link to one or a
// drive is told by what the system says of the name; nothing is ever opened.
class NameOnlyFileIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

private:
    QMimeDatabase m_types;
};

// A provider owned by the dialog it serves (a child of it, so it outlives the dialog's file
// list, which goes with the dialog's own children before it).
class NameOnlyFileTypes : public QObject
{
    Q_OBJECT

public:
    explicit NameOnlyFileTypes(QObject *owner);
    NameOnlyFileIconProvider *provider() { return &m_provider; }

private:
    NameOnlyFileIconProvider m_provider;
};

// Makes dialog one of the suite's file dialogs: Qt's own widgets (the desktop's dialog may
// read the files it lists), types and icons told by names only, and the same for the file
// completer of a print dialog's own file field.
void PrepareFileDialog(QFileDialog &dialog);
// Gives every file list below widget (a print dialog's completer) types and icons by name only.
void UseNameOnlyFileTypes(QWidget &widget);

// Shows dialog, prepared as above, through the message service and answers the files chosen,
// each as the names it stands for (NamedFileOrRefuse); nothing when it is cancelled, or when a
// chosen path may lead to a look-alike of the name chosen (the box owned by the dialog's parent).
QStringList RunOpenDialog(QFileDialog &dialog);

// A path chosen in a file dialog, which lists names as text, as the names it stands for: a
// name shown with U+FFFD is the entry of its folder that reads so, whose name may be bytes that
// are not valid text. Nothing, after an error box owned by owner, where two entries of a folder
// read the same, so the path may lead to another file than the one the user saw.
std::optional<QString> NamedFileOrRefuse(QWidget *owner, const QString &path);
