#include "WhatsThisHelp.h"

#include <HelpSystem.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <QWidgetAction>

namespace {

int actionHelpContext(const QAction *action)
{
    return action ? action->property("HelpContext").toInt() : 0;
}

// The item a menu window drops down from, and the menu window holding that item (none when the
// item sits on the menu bar or a toolbar, or when the menu pops up on its own).
std::pair<QAction *, QMenu *> parentItemOf(QMenu *menu)
{
    QAction *own = menu->menuAction();
    for (QObject *holder : own->associatedObjects()) {
        if (auto *parentMenu = qobject_cast<QMenu *>(holder); parentMenu && parentMenu != menu)
            return {own, parentMenu};
        if (qobject_cast<QMenuBar *>(holder))
            return {own, nullptr};
    }
    if (auto *button = qobject_cast<QToolButton *>(menu->parentWidget()); button && button->menu() == menu)
        return {button->defaultAction(), nullptr};
    return {nullptr, nullptr};
}

// The child of the toolbar that holds the widget (the widget itself when it is one).
QWidget *toolbarChild(QToolBar *toolbar, QWidget *widget)
{
    while (widget && widget->parentWidget() != toolbar)
        widget = widget->parentWidget();
    return widget;
}

} // namespace

std::optional<int> WhatsThisHelpContext(WhatsThisPlace place, std::span<const int> itemAndParents)
{
    switch (place) {
    case WhatsThisPlace::Other:
        return std::nullopt;
    case WhatsThisPlace::Item:
        for (int context : itemAndParents)
            if (context > 0)
                return context;
        return 0;
    case WhatsThisPlace::EmptyItemArea:
    case WhatsThisPlace::Dock:
    case WhatsThisPlace::MenuBar:
        return 0;
    }
    return std::nullopt;
}

WhatsThisTarget WhatsThisTargetAt(QWidget *widget, const QPoint &position)
{
    WhatsThisTarget target;
    if (!widget)
        return target;
    if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
        target.place = WhatsThisPlace::MenuBar;
        target.menuBarItem = bar->actionAt(position);
        return target;
    }
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        QAction *item = menu->actionAt(position);
        if (!item || item->isSeparator()) {
            target.place = WhatsThisPlace::EmptyItemArea;
            return target;
        }
        target.place = WhatsThisPlace::Item;
        target.itemAndParents.append(actionHelpContext(item));
        for (QMenu *level = menu; level;) {
            const auto [parentItem, parentMenu] = parentItemOf(level);
            if (!parentItem)
                break;
            target.itemAndParents.append(actionHelpContext(parentItem));
            level = parentMenu;
        }
        return target;
    }
    if (auto *toolbar = qobject_cast<QToolBar *>(widget)) {
        target.place = WhatsThisPlace::EmptyItemArea;
        if (QWidget *child = toolbar->childAt(position))
            return WhatsThisTargetAt(child, child->mapFrom(toolbar, position));
        return target;
    }
    if (auto *toolbar = qobject_cast<QToolBar *>(widget->parentWidget())) {
        // An item of a toolbar: a button of an action, or a control placed on the toolbar.
        QWidget *child = toolbarChild(toolbar, widget);
        target.place = WhatsThisPlace::Item;
        if (auto *button = qobject_cast<QToolButton *>(child); button && button->defaultAction())
            target.itemAndParents.append(actionHelpContext(button->defaultAction()));
        else if (QAction *item = toolbar->actionAt(child->geometry().center());
                 item && !qobject_cast<QWidgetAction *>(item))
            target.itemAndParents.append(actionHelpContext(item));
        else if (child->objectName() == u"qt_toolbar_ext_button")
            target.place = WhatsThisPlace::EmptyItemArea;
        else
            target.itemAndParents.append(HelpSystem::helpContext(child));
        return target;
    }
    // The window itself shows only around its toolbars: the docks holding them.
    if (qobject_cast<QMainWindow *>(widget))
        target.place = WhatsThisPlace::Dock;
    return target;
}

WhatsThisMain::WhatsThisMain(QWidget *mainWindow)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
{
    qApp->installEventFilter(this);
}

bool WhatsThisMain::belongsToMainWindow(const QWidget *widget) const
{
    for (; widget; widget = widget->parentWidget())
        if (widget == m_mainWindow)
            return true;
    return false;
}

bool WhatsThisMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        return menuClick(watched, static_cast<QMouseEvent *>(event));
    if (event->type() != QEvent::WhatsThis && event->type() != QEvent::QueryWhatsThis)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !QWhatsThis::inWhatsThisMode() || !belongsToMainWindow(widget))
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const WhatsThisTarget target = WhatsThisTargetAt(widget, help->pos());
    const std::optional<int> context = WhatsThisHelpContext(target.place, target.itemAndParents);
    if (!context)
        return false;
    if (event->type() == QEvent::QueryWhatsThis) {
        event->setAccepted(*context > 0 || target.menuBarItem);
        return true;
    }
    event->accept();
    answer(widget, help->globalPos(), target, *context);
    return true;
}

// Menu windows keep their clicks from the mode's own handling (they answer on release with
// the item's text alone); here a click on an item answers by the rule instead.
bool WhatsThisMain::menuClick(QObject *watched, QMouseEvent *event)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu || event->button() != Qt::LeftButton || !QWhatsThis::inWhatsThisMode() || !belongsToMainWindow(menu))
        return false;
    const QPoint position = event->position().toPoint();
    if (!menu->rect().contains(position))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const WhatsThisTarget target = WhatsThisTargetAt(menu, position);
        answer(menu, event->globalPosition().toPoint(), target,
               WhatsThisHelpContext(target.place, target.itemAndParents).value_or(0));
    }
    return true;
}

void WhatsThisMain::answer(QWidget *widget, const QPoint &globalPosition, const WhatsThisTarget &target, int context)
{
    if (target.menuBarItem && target.menuBarItem->menu()) {
        // The menu bar has no help of its own: its menu drops down, still in the mode.
        static_cast<QMenuBar *>(widget)->setActiveAction(target.menuBarItem);
        return;
    }
    for (QWidget *popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget *next = QApplication::activePopupWidget();
        popup = next != popup ? next : nullptr; // one that stays open ends the walk
    }
    QWhatsThis::leaveWhatsThisMode();
    if (context > 0)
        HelpSystem::showWhatsThis(m_mainWindow, globalPosition, context);
}
