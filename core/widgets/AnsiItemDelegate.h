#pragma once

#include <QStyledItemDelegate>

// The delegate of a list whose names are stored in the single-byte code page: its in-place
// editor refuses, as they are typed or pasted, characters the code page cannot hold.
class AnsiItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
