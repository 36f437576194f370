#pragma once

#include "PropertyGridItems.h"

class TJvInspectorRegister;
class TSelectedStringList;

// Text: the variable's text as it stands.
class TJvInspectorStringItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    void SetDisplayValue(const QString &value) override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
};

// A whole number; the typed text is trimmed, and text that is no number leaves the value.
class TJvInspectorIntegerItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    void SetDisplayValue(const QString &value) override;
    QString editorValueText() const override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
};

// One of an enumeration's names, chosen from a list.
class TJvInspectorEnumItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    // Throws EInspectorItem "Invalid property value '%s'." for a name not in the enumeration.
    void SetDisplayValue(const QString &value) override;
    void GetValueList(QStringList &strings) override;
    void SetFlags(TInspectorItemFlags value) override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
};

// False or True: changed through the list, stepping and double clicks only.
class TJvInspectorBooleanItem : public TJvInspectorEnumItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    void SetFlags(TInspectorItemFlags value) override;
    void NameDoubleClick() override;
    bool ShowAsCheckbox() const { return m_showAsCheckbox; }
    // Ends editing, stores, repaints and starts editing again when the row was being edited.
    void SetShowAsCheckbox(bool value);
    void InitEdit() override;
    bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick) override;
    // The check box, 13 by 13 pixels two pixels right of the value text's left, centred in the
    // row (empty while the row is not painted).
    QRect checkboxRect() const;
    static constexpr int checkboxSize = 13;

protected:
    using TJvInspectorEnumItem::TJvInspectorEnumItem;

private:
    void toggle();

    bool m_showAsCheckbox = false;
};

// One single-byte character; typing takes one capital letter A to Z.
class TJvInspectorCharItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    // Throws EConvertError for two or more characters that are not "#" and a number.
    void SetDisplayValue(const QString &value) override;
    void InitEdit() override;
    bool EditKeyPress(QChar &character) override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
};

// The chosen entry of a TSelectedStringList.
class TJvInspectorSelListItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    // Throws EStringListError when nothing is chosen.
    QString DisplayValue() const override;
    void SetDisplayValue(const QString &value) override;
    void GetValueList(QStringList &strings) override;
    void SetFlags(TInspectorItemFlags value) override;
    void NameDoubleClick() override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;

private:
    TSelectedStringList *list() const;
};

// A floating-point number.
class TJvInspectorFloatItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    void SetDisplayValue(const QString &value) override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
};

// A 64-bit whole number.
class TJvInspectorInt64Item : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    void SetDisplayValue(const QString &value) override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
};

// The registrations of the item kinds by type kind, then by type.
void RegisterInspectorItemKinds(TJvInspectorRegister &registry);
