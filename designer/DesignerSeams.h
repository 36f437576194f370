#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QWidget;

// The small interfaces through which the document controller and the frame switch reach the
// parts of the Designer that are built elsewhere: the file's properties (kept by the
// properties frame), the property inspector and the formatting controller of the rich-text
// editors.

// The file's properties as the properties frame keeps them: its controls are the data, the
// document holds no second copy.
class IPropertiesAccess
{
public:
    virtual ~IPropertiesAccess() = default;

    virtual QString GetExamNumber() const = 0;
    virtual void SetExamNumber(const QString &value) = 0;
    virtual QString GetExamTitle() const = 0;
    virtual void SetExamTitle(const QString &value) = 0;
    virtual QString GetFileVersion() const = 0;
    virtual void SetFileVersion(const QString &value) = 0;
    virtual qint32 GetPassingScore() const = 0;
    virtual void SetPassingScore(qint32 value) = 0;
    virtual qint32 GetTimeLimit() const = 0;
    virtual void SetTimeLimit(qint32 value) = 0;
    virtual bool GetShowDescription() const = 0;
    virtual void SetShowDescription(bool value) = 0;
    // 0 standard, 1 case study; also shows the first page.
    virtual void SetFileKind(quint8 kind) = 0;
    // A case-study file's time limit is the sum of its blocks' limits: the limit takes that sum
    // when it lies in range, without a modified mark. Nothing for a standard file.
    virtual void takeBlockTimeTotal() = 0;
    // The description document in the stored rich-text form.
    // throws EWriteError
    virtual QByteArray GetDescription() = 0;
    virtual void SetDescription(const QByteArray &bytes) = 0;
};

// The property inspector as the frame switch uses it: its items, their selection and its
// events. Indexes count the visible items from the top.
class IDesignerInspector
{
public:
    virtual ~IDesignerInspector() = default;

    virtual QWidget *widget() = 0;
    virtual bool HasItems() const = 0;
    virtual int VisibleItemCount() const = 0;
    virtual QString DisplayName(int index) const = 0;
    virtual bool IsCategory(int index) const = 0;
    // -1 when nothing is selected.
    virtual int SelectedIndex() const = 0;
    virtual void SelectItem(int index) = 0;
    virtual void ClearItems() = 0;
    // Forgets the item-selected and category-type-changed handlers of the last frame.
    virtual void ClearEvents() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // True when items are grouped by category, false when sorted by name.
    virtual bool IsCategorized() const = 0;
    virtual void SetCategorized(bool categorized) = 0;
    virtual int Divider() const = 0;
    virtual void SetDivider(int divider) = 0;
    // Closes an open drop-down list without applying a choice.
    virtual void CloseDropDown() = 0;
    // The application became active or inactive: the selection repaints in its colours.
    virtual void Activate() {}
    virtual void Deactivate() {}
};

// The formatting controller of the rich-text editors, as far as the document controller
// drives it.
class IFormatControl
{
public:
    virtual ~IFormatControl() = default;
    // The formatting commands stop working on the editor they were bound to.
    virtual void ForgetEditor() = 0;
};
