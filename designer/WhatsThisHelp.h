#pragma once

#include <QList>
#include <QObject>

#include <optional>
#include <span>

class QAction;
class QMouseEvent;
class QPoint;
class QWidget;

// Where a "What's this?" click landed, as far as the main window's help rule is concerned.
enum class WhatsThisPlace {
    Other,         // any other control: its own help context, else its parents' (the usual rule)
    Item,          // an item of a toolbar or of a dropped-down menu window
    EmptyItemArea, // a toolbar or menu window, but no item under the point
    Dock,          // the area holding the toolbars
    MenuBar,
};

// The help context of a "What's this?" click on the main window. For an item of a toolbar or of a
// dropped-down menu, the item's own context, else the one of the nearest parent item that has one
// (itemAndParents lists the item first, then its parent items outward; 0 means "none"). A dock,
// the menu bar and a toolbar or menu away from any item give 0. Other places are not decided
// here: the result is empty and the control's own context applies.
std::optional<int> WhatsThisHelpContext(WhatsThisPlace place, std::span<const int> itemAndParents);

// The place and the chain of help contexts (the "HelpContext" property of the actions) under a
// point of a widget of the main window.
struct WhatsThisTarget
{
    WhatsThisPlace place = WhatsThisPlace::Other;
    QList<int> itemAndParents;
    QAction *menuBarItem = nullptr; // the menu bar's item under the point
};
WhatsThisTarget WhatsThisTargetAt(QWidget *widget, const QPoint &position);

// The main window's "What's this?" handler (WhatsThisMain). While the mode is on it answers the
// clicks on toolbars, menus, docks and the menu bar by the rule above: a context with a text pops
// it up, a context of 0 shows nothing. A click on the menu bar drops its menu down so that the
// menu's items can be asked about. Other controls keep their own "What's this?" texts.
class WhatsThisMain : public QObject
{
    Q_OBJECT

public:
    explicit WhatsThisMain(QWidget *mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToMainWindow(const QWidget *widget) const;
    bool menuClick(QObject *watched, QMouseEvent *event);
    void answer(QWidget *widget, const QPoint &globalPosition, const WhatsThisTarget &target, int context);

    QWidget *m_mainWindow;
};
