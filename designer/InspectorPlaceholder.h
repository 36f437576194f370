#pragma once

#include "DesignerSeams.h"

#include <QPointer>

class QLabel;

// Stands in the "Properties" panel until the property inspector exists: no items, and the
// divider and sort order it is given, so the stored layout survives.
class InspectorPlaceholder : public IDesignerInspector
{
public:
    // The placeholder widget is made inside host, which owns it.
    explicit InspectorPlaceholder(QWidget *host);

    QWidget *widget() override;
    bool HasItems() const override { return false; }
    int VisibleItemCount() const override { return 0; }
    QString DisplayName(int) const override { return QString(); }
    bool IsCategory(int) const override { return false; }
    int SelectedIndex() const override { return -1; }
    void SelectItem(int) override {}
    void ClearItems() override {}
    void ClearEvents() override {}
    void BeginUpdate() override {}
    void EndUpdate() override {}
    bool IsCategorized() const override { return m_isCategorized; }
    void SetCategorized(bool categorized) override { m_isCategorized = categorized; }
    int Divider() const override { return m_divider; }
    void SetDivider(int divider) override { m_divider = divider; }
    void CloseDropDown() override {}

private:
    QPointer<QLabel> m_widget;
    bool m_isCategorized = true;
    int m_divider = 50;
};
