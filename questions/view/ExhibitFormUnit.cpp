/*
 * Shows one picture in a fixed-size dialog centred on the primary screen, with a scroll box above
 * a Close button. SetPicture asks SingleExhibitSizing for the client size, the image size and the
 * border flag, then applies them. setClientSize fixes the size, centres the window and calls
 * placeControls. placeControls keeps a 7-pixel margin around the scroll box and the button, and
 * resizeEvent repeats it.
 */
#include "ExhibitFormUnit.h"

#include <OXAComponents.h>

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TExhibitForm::TExhibitForm(QWidget *parent)
    : TUIStateForm(parent), m_metrics(CurrentScreenMetrics())
{
    setObjectName(u"ExhibitForm"_s);
    setWindowTitle(u"Exhibit"_s);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);

    // Close is the default button, so Enter also closes the dialog.
    cmdClose = new QPushButton(u"&Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setFont(QFont(u"Arial"_s));
    cmdClose->setDefault(true);
    cmdClose->resize(75, 23);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });

    scrlHoster = new TFlatScrollBox(this);
    scrlHoster->setObjectName(u"scrlHoster"_s);
    scrlHoster->SetBorderStyle(TBorderStyle::bsNone);
    scrlHoster->setFrameShape(QFrame::NoFrame);
    // The label keeps the size SetPicture gives it, so a picture larger than the box scrolls
    // instead of shrinking.
    scrlHoster->setWidgetResizable(false);
    scrlHoster->setAlignment(Qt::AlignCenter);

    imgExhibit = new QLabel;
    imgExhibit->setObjectName(u"imgExhibit"_s);
    imgExhibit->setAlignment(Qt::AlignCenter);
    imgExhibit->setAutoFillBackground(false);
    scrlHoster->setWidget(imgExhibit);

    setClientSize(QSize(500, 354));
}

void TExhibitForm::SetPicture(const QImage &picture)
{
    // The sizing subtracts the button height plus the margins, which matches the space
    // placeControls leaves.
    const ExhibitSizing sizing = SingleExhibitSizing(picture.size(), m_metrics.workArea, cmdClose->height());
    setClientSize(sizing.client);
    const bool border = sizing.border;
    // The border appears only when the picture overflows the box, which is when it can scroll.
    scrlHoster->SetBorderStyle(border ? TBorderStyle::bsSingle : TBorderStyle::bsNone);
    imgExhibit->setPixmap(QPixmap::fromImage(picture));
    // The label is at least the size of the box, so its centred alignment keeps a small picture in
    // the middle.
    imgExhibit->resize(sizing.image);
    update();
}

void TExhibitForm::cmdCloseClick()
{
    reject();
}

void TExhibitForm::setClientSize(QSize client)
{
    // A dialog border: the user cannot resize it; it opens in the middle of the screen.
    setFixedSize(client);
    // The frame geometry is used so that the whole outer window is centred, not just the client
    // area.
    move(DesktopCentredPosition(frameGeometry().size()));
    placeControls();
}

void TExhibitForm::placeControls()
{
    // The 21 is three 7-pixel margins: above the box, between the box and the button, and below
    // the button.
    scrlHoster->setGeometry(7, 7, width() - 14, height() - cmdClose->height() - 21);
    cmdClose->move(width() - 7 - cmdClose->width(), height() - 7 - cmdClose->height());
}

void TExhibitForm::resizeEvent(QResizeEvent *event)
{
    TUIStateForm::resizeEvent(event);
    placeControls();
}
