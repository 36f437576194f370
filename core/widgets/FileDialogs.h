#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QObject>
#include <QString>
#include <QStringList>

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

// Shows dialog, prepared as above, through the message service and answers the files chosen;
// nothing when it is cancelled, or when a chosen path may lead to a look-alike of the name
// chosen (RefuseLookAlikeNames, the box owned by the dialog's parent).
QStringList RunOpenDialog(QFileDialog &dialog);

// Refuses, in an error box owned by owner, a path chosen in a file dialog that may lead to
// another file than the one the user saw (a name that is not valid text reads like another
// one in the list). True when it was refused.
bool RefuseLookAlikeName(QWidget *owner, const QString &path);
// The same for each of several paths; true when one was refused (the box names the first).
bool RefuseLookAlikeNames(QWidget *owner, const QStringList &paths);
