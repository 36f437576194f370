/*
 * A modal dialog that shows each exhibit picture on its own tab, inside an unframed scroll area,
 * and then sizes itself to them. Each AddExhibit call builds the tab through addPictureTab and
 * records the tab's widgets with the picture's natural size in m_exhibits. FitToPictures hands
 * those sizes and the screen metrics to MultipleExhibitsSizing, then applies the client size, each
 * tab's image size and border it returns. Exhibits must be added before FitToPictures, which sizes
 * only the tabs already recorded.
 */
#include "MultiplyExhibitFormUnit.h"

#include <StoredPictureView.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

// The screen metrics are read once here; SetScreenMetrics can replace them before FitToPictures
// uses them.
TMultiplyExhibitForm::TMultiplyExhibitForm(QWidget *parent)
    : TUIStateForm(parent), m_metrics(CurrentScreenMetrics())
{
    setObjectName(u"MultiplyExhibitForm"_s);
    setWindowTitle(u"Exhibit"_s);

    cmdClose = new QPushButton(u"&Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setDefault(true);
    cmdClose->resize(75, 23);
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });

    pcExhibit = new QTabWidget(this);
    pcExhibit->setObjectName(u"pcExhibit"_s);
    QFont bold = pcExhibit->tabBar()->font();
    bold.setBold(true);
    pcExhibit->tabBar()->setFont(bold);

    // Until FitToPictures runs, the dialog keeps this client size, which is the layout the margins
    // in placeControls are measured from.
    setClientSize(QSize(549, 380));
}

void TMultiplyExhibitForm::AddExhibit(const QImage &picture, const QString &title)
{
    auto *image = new QLabel;
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QPixmap::fromImage(picture));
    // The picture's own pixel size is recorded as the tab's natural size.
    addPictureTab(image, picture.size(), title);
}

void TMultiplyExhibitForm::AddExhibit(std::shared_ptr<PictureBudget> pictures, int picture, const QString &title)
{
    auto *image = new StoredPictureView(std::move(pictures), picture);
    // The stored view's size hint stands in as the natural size, because the picture itself is
    // decoded only when the tab is shown.
    addPictureTab(image, image->sizeHint(), title);
}

void TMultiplyExhibitForm::addPictureTab(QWidget *image, QSize pictureSize, const QString &title)
{
    auto *sheet = new QWidget;
    pcExhibit->addTab(sheet, title);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scrollBox = new QScrollArea;
    layout->addWidget(scrollBox);
    scrollBox->setFrameShape(QFrame::NoFrame);
    // With resizing off, the image keeps the size it is given, so a picture larger than the tab
    // scrolls instead of being squeezed into the viewport.
    scrollBox->setWidgetResizable(false);
    scrollBox->setWidget(image);
    image->resize(pictureSize);
    m_exhibits.push_back({sheet, scrollBox, image, pictureSize});
}

void TMultiplyExhibitForm::FitToPictures()
{
    if (m_exhibits.empty())
        return;
    QList<QSize> sizes;
    for (const Exhibit &exhibit : m_exhibits)
        sizes.append(exhibit.pictureSize);
    // The returned tabs follow the order of sizes, which is the order of m_exhibits, so index i
    // applies to the i-th exhibit.
    const MultipleExhibitSizing sizing = MultipleExhibitsSizing(sizes, m_metrics.workArea, m_metrics.screen);
    setClientSize(sizing.client);
    for (size_t i = 0; i < m_exhibits.size(); ++i) {
        m_exhibits[i].image->resize(sizing.tabs[qsizetype(i)].image);
        m_exhibits[i].scrollBox->setFrameShape(sizing.tabs[qsizetype(i)].border ? QFrame::Box : QFrame::NoFrame);
    }
}

void TMultiplyExhibitForm::setClientSize(QSize client)
{
    // A dialog border: the user cannot resize it; it opens in the middle of the screen.
    setFixedSize(client);
    // The dialog is moved after setFixedSize so that frameGeometry already reflects the new size
    // when it is centred.
    move(DesktopCentredPosition(frameGeometry().size()));
    placeControls();
}

void TMultiplyExhibitForm::placeControls()
{
    // The page control keeps its margins to the client edges as laid out at 549 x 380.
    pcExhibit->setGeometry(6, 4, width() - 12, height() - 40);
    // For example, at 549 x 380 the page control spans 537 x 340 from (6, 4), and a 75 x 23 button
    // sits at (468, 351).
    cmdClose->move(width() - 6 - cmdClose->width(), height() - 6 - cmdClose->height());
}

void TMultiplyExhibitForm::resizeEvent(QResizeEvent *event)
{
    TUIStateForm::resizeEvent(event);
    // The base handler runs first; the controls are then placed again for any other size change as
    // well.
    placeControls();
}
