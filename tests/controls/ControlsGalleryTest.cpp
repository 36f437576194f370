/*
 * Builds one of each custom control offscreen and gives it sample content. It saves a PNG of each
 * control in a folder under the temporary directory and expects each grab and save to succeed. The
 * test passes when the pictures are written; it does not judge how they look.
 */
#include <OXAComponents.h>
#include <OXAProgressBar.h>
#include <RadioPanel.h>
#include <TreeViewEx.h>

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Renders each control offscreen into /tmp/oxa-controls-gallery so its look can be checked.
TEST(ControlsGallery, RendersEachControlToAPicture)
{
    const QString folder = QDir::temp().filePath(u"oxa-controls-gallery"_s);
    QDir().mkpath(folder);
    // Polished before the grab so the style's fonts and palette are in place. An empty grab or a
    // failed save is reported with the picture's name.
    const auto save = [&](QWidget &widget, const QString &name) {
        widget.ensurePolished();
        const QPixmap picture = widget.grab();
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name + u".png"_s)));
    };

    TOXATabSet tabs;
    tabs.resize(320, 21);
    tabs.SetTabs({u"Question"_s, u"Answer"_s, u"Preview"_s});
    tabs.SetTabIndex(1);
    save(tabs, u"TOXATabSet"_s);
    // The same tab set is saved a second time with soft top and dithered background turned on.
    tabs.SetSoftTop(true);
    tabs.SetDitherBackground(true);
    save(tabs, u"TOXATabSet-softtop"_s);

    TOXAProgressBar progress;
    progress.resize(150, 16);
    progress.SetPosition(65);
    save(progress, u"TOXAProgressBar"_s);

    TFlatPanel panel;
    panel.resize(160, 60);
    panel.SetCaption(u"Flat panel"_s);
    panel.SetBorderStyle(TBorderStyle::bsSingle);
    panel.SetCtl3D(false);
    panel.SetShowBottomWhiteLine(true);
    save(panel, u"TFlatPanel"_s);

    TRadioPanel radios;
    radios.resize(260, 10);
    radios.SetTopMargin(5);
    radios.SetBottomMargin(5);
    for (const auto &caption : {u"Overview"_s, u"Existing Environment"_s, u"Requirements"_s, u"Questions"_s})
        radios.AddButton(caption);
    radios.SetChecked(1);
    save(radios, u"TRadioPanel"_s);

    TTreeViewEx tree;
    tree.resize(260, 200);
    PVirtualNode network = tree.AddNode(nullptr, amAddChildLast, false, 0, true, false, -1, u"Network"_s);
    tree.AddNode(network, amAddChildLast, true, 1, false, false, -1,
                 u"A router that joins the two segments and filters the traffic between them"_s);
    tree.AddNode(network, amAddChildLast, true, 2, false, false, -1, u"Switch"_s);
    tree.AddNode(nullptr, amAddChildLast, false, 3, false, true, -1, u"Servers"_s);
    tree.AddNode(nullptr, amAddChildLast, false, 4, false, false, -1, u"Clients"_s);
    // The tree is drawn with RenderContent, not through the save helper, so it gets no polish step
    // and no null check of its own; only the save is checked.
    const QImage treePicture = tree.RenderContent();
    EXPECT_TRUE(treePicture.save(QDir(folder).filePath(u"TTreeViewEx.png"_s)));

    TFlatBorderListView list;
    list.resize(200, 80);
    list.SetCtl3D(false);
    list.setHeaderLabels({u"Title"_s, u"Size"_s});
    // The item is made with the list as its parent, which owns it, so it needs no delete.
    new QTreeWidgetItem(&list, QStringList{u"Exhibit 1"_s, u"12 KB"_s});
    save(list, u"TFlatBorderListView"_s);

    // The three buttons are laid out in one plain widget and saved together as a single picture.
    QWidget buttons;
    auto *layout = new QHBoxLayout(&buttons);
    auto *up = new TOXASpeedButton(&buttons);
    auto *down = new TOXASpeedButton(&buttons);
    down->SetSpeedButtonType(TOXASpeedButtonType::vstDown);
    auto *xp = new TXPSpeedButton(&buttons);
    xp->setText(u"Move Up"_s);
    xp->SetFlat(false);
    QPixmap glyph(32, 16);
    glyph.fill(Qt::darkGreen);
    xp->SetGlyph(glyph);
    xp->SetNumGlyphs(2);
    xp->setFixedSize(90, 26);
    layout->addWidget(up);
    layout->addWidget(down);
    layout->addWidget(xp);
    buttons.resize(160, 40);
    save(buttons, u"SpeedButtons"_s);
}
