/*
 * Builds the stock editor for an item and, only when it is a QLineEdit, gives it an
 * AnsiTextValidator parented to that edit.
 */
#include "AnsiItemDelegate.h"

#include "AnsiTextValidator.h"

#include <QLineEdit>

QWidget *AnsiItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setValidator(new AnsiTextValidator(line));
    return editor;
}
