#pragma once

#include "AuthoringRules.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;
class TQuestion;

// What the question authoring frames need of the program that hosts them: its main window
// (owner of message boxes), the document's sections, the status bar, the labels under the
// property inspector, the formatting controller and the exhibit editor. The Designer hands
// one in through the frame's class; the frames never look for a main window themselves.
class IAuthoringHost
{
public:
    IAuthoringHost(const IAuthoringHost &) = delete;
    IAuthoringHost &operator=(const IAuthoringHost &) = delete;

    // The window that owns the frames' message boxes and the multiple-choice preview's boxes.
    virtual QWidget *MainWindow() const = 0;
    // The document's sections in order, read one at a time: a file may hold millions, and a
    // list of them all would cost a copy of each.
    virtual int SectionCount() const = 0;
    // index within 0..SectionCount() - 1.
    virtual AuthoringSection SectionAt(int index) const = 0;
    // The status bar's section panel.
    virtual void SetStatusSection(const QString &text) = 0;
    // The labels under the inspector (`lblPropertyName`, `lblPropertyDesc`).
    virtual void SetPropertyLabels(const QString &name, const QString &description) = 0;
    // The formatting controller forgets its editor (`TRVFControl.Detach`).
    virtual void DetachFormatting() = 0;
    // The document selects again the inspector item it remembered.
    virtual void RestoreInspectorSelection() = 0;
    // Opens the exhibit editor modally, owned by owner, on an exhibits stream and its count
    // (a question's or a testlet's); on OK it has replaced both and answers true, on Cancel
    // (or a stream it cannot read) both are left as they were.
    virtual bool EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count) = 0;

protected:
    IAuthoringHost() = default;
    virtual ~IAuthoringHost() = default;
};
