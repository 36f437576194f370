#include <WhatsThisHelp.h>

#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <HelpSystem.h>
#include <MessageService.h>
#include <OXARVF.h>
#include <TempHome.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

class PopupShell : public HelpShell
{
public:
    bool openUrl(const QUrl &) override { return true; }
    void notify(QWidget *, const QString &text) override { notices.append(text); }
    void showWhatsThis(const QPoint &, const QString &text, QWidget *) override { popups.append(text); }

    QStringList notices;
    QStringList popups;
};

// A help folder whose topic list knows a few of the window's contexts.
class WhatsThisFixture : public ::testing::Test
{
protected:
    WhatsThisFixture()
    {
        QFile topics(QDir(m_folder.path()).filePath(u"CSHelp.txt"_s));
        EXPECT_TRUE(topics.open(QIODevice::WriteOnly));
        topics.write("104\tSaves the file.\n318\tCreates a new file.\n327\tAdds a question.\n"
                     "7\tThe submenu.\n9\tThe grand menu.\n");
        topics.close();
        useTopics();
    }
    ~WhatsThisFixture() override
    {
        QWhatsThis::leaveWhatsThisMode();
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        HelpSystem::setHelpFolder(QString());
    }

    // The Designer's window points help at its own folder when it is made.
    void useTopics() { HelpSystem::setHelpFolder(m_folder.path()); }

    // Clicks in the mode as the mode itself asks: a help event to the widget under the point.
    bool askAt(QWidget *widget, const QPoint &position)
    {
        QHelpEvent event(QEvent::WhatsThis, position, widget->mapToGlobal(position));
        event.ignore();
        const bool delivered = QApplication::sendEvent(widget, &event);
        return delivered && event.isAccepted();
    }

    QTemporaryDir m_folder;
    PopupShell shell;
    HelpSystem::ScopedShell scope{shell};
};

QAction *addItem(QMenu *menu, const QString &caption, int helpContext)
{
    QAction *item = menu->addAction(caption);
    item->setProperty("HelpContext", helpContext);
    return item;
}

QPoint centreOf(QMenu *menu, QAction *item)
{
    menu->adjustSize();
    return menu->actionGeometry(item).center();
}

// A click on a menu item as the author makes it, the menu dropped down first when it is not.
void clickItem(QMenu *menu, QAction *item)
{
    if (!menu->isVisible())
        menu->popup(QPoint(40, 40));
    QCoreApplication::processEvents();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centreOf(menu, item));
}

} // namespace

TEST(WhatsThisRule, ItemOrNearestParentWithAContextElseNothing)
{
    struct Case
    {
        WhatsThisPlace place;
        std::vector<int> itemAndParents;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {WhatsThisPlace::Item, {104}, 104},
        {WhatsThisPlace::Item, {0, 318}, 318},
        {WhatsThisPlace::Item, {0, 0, 9}, 9},
        {WhatsThisPlace::Item, {5, 7, 9}, 5},
        {WhatsThisPlace::Item, {0, 7, 9}, 7},
        {WhatsThisPlace::Item, {0, 0}, 0},
        {WhatsThisPlace::Item, {}, 0},
        {WhatsThisPlace::EmptyItemArea, {}, 0},
        {WhatsThisPlace::Dock, {}, 0},
        {WhatsThisPlace::MenuBar, {12}, 0},
        {WhatsThisPlace::Other, {12}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WhatsThisHelpContext(c.place, c.itemAndParents), c.expected)
            << static_cast<int>(c.place) << " first " << (c.itemAndParents.empty() ? -1 : c.itemAndParents.front());
}

// A window of our own making: a submenu whose item has no context of its own shows the nearest
// parent item's; the menu bar drops its menu down and stays in the mode.
TEST_F(WhatsThisFixture, MenuItemsFallBackToTheNearestParentItem)
{
    QMainWindow window;
    QMenu *top = window.menuBar()->addMenu(u"&Top"_s);
    QMenu *grand = top->addMenu(u"Grand"_s);
    grand->menuAction()->setProperty("HelpContext", 9);
    QMenu *sub = grand->addMenu(u"Sub"_s);
    QAction *inSub = addItem(sub, u"Plain"_s, 0);
    QAction *ownItem = addItem(grand, u"Own"_s, 327);
    QMenu *sevenSub = top->addMenu(u"Seven"_s);
    sevenSub->menuAction()->setProperty("HelpContext", 7);
    QAction *inSeven = addItem(sevenSub, u"Plain"_s, 0);
    QAction *bare = addItem(top, u"Bare"_s, 0);
    new WhatsThisMain(&window);
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();

    QWhatsThis::enterWhatsThisMode();
    const QPoint onTop = window.menuBar()->actionGeometry(top->menuAction()).center();
    QTest::mouseClick(window.menuBar(), Qt::LeftButton, Qt::NoModifier, onTop);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    EXPECT_TRUE(shell.popups.isEmpty());
    EXPECT_TRUE(top->isVisible()) << "the menu drops down so its items can be asked about";

    clickItem(sub, inSub);
    EXPECT_EQ(shell.popups, QStringList{u"The grand menu."_s});
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_FALSE(top->isVisible()) << "answering closes the menus";

    const struct
    {
        QMenu *menu;
        QAction *item;
        QString popup;
    } items[] = {
        {sevenSub, inSeven, u"The submenu."_s},
        {grand, ownItem, u"Adds a question."_s},
        {top, bare, QString()},
    };
    for (const auto &item : items) {
        shell.popups.clear();
        QWhatsThis::enterWhatsThisMode();
        clickItem(item.menu, item.item);
        EXPECT_EQ(shell.popups, item.popup.isEmpty() ? QStringList() : QStringList{item.popup})
            << item.item->text().toStdString();
        EXPECT_FALSE(item.menu->isVisible());
        EXPECT_FALSE(QWhatsThis::inWhatsThisMode()) << "a context of 0 ends the mode quietly";
    }
    EXPECT_TRUE(shell.notices.isEmpty());

    // Outside the mode a click runs the item.
    shell.popups.clear();
    int runs = 0;
    QObject::connect(inSeven, &QAction::triggered, [&runs] { ++runs; });
    clickItem(sevenSub, inSeven);
    EXPECT_TRUE(shell.popups.isEmpty());
    EXPECT_EQ(runs, 1);
}

// The Designer's window: toolbar buttons, the New button's drop-down, docks and the menu bar.
TEST_F(WhatsThisFixture, DesignerToolbarsDocksAndMenuBar)
{
    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService messageScope{messages};
    SetApplicationTitle(u"Orvanta Designer"_s);
    TAppMainForm window{QStringList()};
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    useTopics();

    auto *standard = window.findChild<QToolBar *>(u"StandardToolbar"_s);
    ASSERT_NE(standard, nullptr);
    QWidget *saveButton = standard->widgetForAction(window.action(u"acFileSave"_s));
    ASSERT_NE(saveButton, nullptr);
    auto *newButton = window.findChild<QToolButton *>(u"tbsFileNew"_s);
    ASSERT_NE(newButton, nullptr);

    window.action(u"acHelpWhatIs"_s)->trigger();
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(saveButton, Qt::LeftButton);
    EXPECT_EQ(shell.popups, QStringList{u"Saves the file."_s});
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());

    // "New Standard Exam" in the New button's drop-down has no context: the button's is shown.
    shell.popups.clear();
    QWhatsThis::enterWhatsThisMode();
    QMenu *newMenu = newButton->menu();
    clickItem(newMenu, window.action(u"acToolbarNewStandard"_s));
    EXPECT_EQ(shell.popups, QStringList{u"Creates a new file."_s});

    // The menu bar drops the Exam menu down; its New Question item answers with its own context.
    shell.popups.clear();
    QWhatsThis::enterWhatsThisMode();
    QAction *examItem = nullptr;
    for (QAction *item : window.menuBar()->actions())
        if (item->text() == u"E&xam"_s)
            examItem = item;
    ASSERT_NE(examItem, nullptr);
    QTest::mouseClick(window.menuBar(), Qt::LeftButton, Qt::NoModifier,
                      window.menuBar()->actionGeometry(examItem).center());
    EXPECT_TRUE(shell.popups.isEmpty());
    ASSERT_TRUE(examItem->menu()->isVisible());
    // A real click on the dropped-down menu, as the mode delivers it.
    QTest::mouseClick(examItem->menu(), Qt::LeftButton, Qt::NoModifier,
                      centreOf(examItem->menu(), window.action(u"acExamNewQuestion"_s)));
    EXPECT_EQ(shell.popups, QStringList{u"Adds a question."_s});

    // The dock holding the toolbars (the window's own area around them) gives none.
    shell.popups.clear();
    QWhatsThis::enterWhatsThisMode();
    EXPECT_TRUE(askAt(&window, QPoint(window.width() - 3, standard->geometry().center().y())));
    EXPECT_TRUE(shell.popups.isEmpty());
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_TRUE(shell.notices.isEmpty());

    // A docked panel keeps its own context (the Exam Explorer's 300 has no text here: the user
    // is not told anything by the rule above, the panel's own "What's this?" applies).
    auto *explorer = window.findChild<QDockWidget *>(u"ExamExplorer"_s);
    ASSERT_NE(explorer, nullptr);
    EXPECT_FALSE(WhatsThisHelpContext(WhatsThisTargetAt(explorer, QPoint(2, 2)).place, {}).has_value());

    window.FormatControl().Detach();
    messages.queueAnswer(IDNO);
    window.close();
}
