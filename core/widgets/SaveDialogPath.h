#pragma once

#include <QString>

class QFileDialog;

// The file a save dialog was left with, as the user typed it. Qt's dialog hands back a typed
// path with its ".." removed as text, which names another file when the step before ".." is a
// link to a folder ("w/dl/../report.pdf" would become "w/report.pdf"); the writer resolves the
// typed path as the system does. A plain name, or nothing typed, is the dialog's own answer.
// Empty when nothing was chosen.
QString ChosenSavePath(const QFileDialog &dialog);
// Shows dialog as the suite's save dialog (PrepareFileDialog, a name that need not exist yet)
// through the message service and answers ChosenSavePath, as the names it stands for
// (NamedFileOrRefuse); empty when cancelled, and when the path may lead to a look-alike of the
// name chosen (an error box says so). Where the file the save will write exists, the user is
// asked about that file, found as the system finds it; a No shows the dialog again.
QString RunSaveDialog(QFileDialog &dialog);
// The question asked before the file at path (as the system finds it) is replaced.
QString ReplaceQuestion(const QString &path);
