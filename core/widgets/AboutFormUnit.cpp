/*
 * Builds the About box in code: a bold title with the version, the notice, two link labels, the
 * wrapped warning and a default OK button, laid out and then fixed to a width and the height the
 * layout needs at that width. The link labels show the maker's web and e-mail addresses as anchors
 * whose target is ignored; each click calls a handler that hands the address to the help layer and
 * shows an error box when that fails. ShowAboutBox runs the form modally through the message
 * service.
 */
#include "AboutFormUnit.h"

#include "MessageService.h"
#include "OXAMessageDialog.h"

#include <ApplicationTitle.h>
#include <MakerContact.h>

#include <HelpSystem.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// An application that sets no version is shown as version "1.0".
QString versionText()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? u"1.0"_s : version;
}

QFrame *createLogo(QWidget *parent)
{
    // A fixed 64 by 64 sunken panel; the style sheet's selector names the panel's object name, so
    // the gradient paints this frame alone and not any child put on it.
    auto *logo = new QFrame(parent);
    logo->setObjectName(u"pnlLogo"_s);
    logo->setFixedSize(64, 64);
    logo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    logo->setStyleSheet(u"QFrame#pnlLogo { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                        u"stop:0 #1f4e8c, stop:1 #6fa3e0); }"_s);
    return logo;
}

} // namespace

TAboutForm::TAboutForm(QWidget *parent)
    : TUIStateForm(parent)
{
    setObjectName(u"AboutForm"_s);
    setWindowTitle(u"About "_s + ApplicationTitle());

    stAppName = new QLabel(ApplicationTitle() + u' ' + versionText(), this);
    stAppName->setObjectName(u"stAppName"_s);
    QFont bold = stAppName->font();
    bold.setBold(true);
    stAppName->setFont(bold);
    auto *notice = new QLabel(u"Copyright \u00A9 Orvanta. All rights reserved."_s, this);
    // Both links must exist before the connections at the end, which use these member pointers.
    stWebLink = createLink(u"stWebLink"_s, makerWebSiteAddress());
    stEmailLink = createLink(u"stEmailLink"_s, makerEmailAddress());
    stWarning = new QLabel(u"Warning: this computer program is protected by copyright law and international "
                           u"treaties. Unauthorized reproduction or distribution of this program, or any "
                           u"portion of it, may result in severe civil and criminal penalties, and will be "
                           u"prosecuted to the"_s,
                           this);
    stWarning->setObjectName(u"stWarning"_s);
    stWarning->setText(stWarning->text() + u" maximum extent possible under the law."_s);
    stWarning->setWordWrap(true);
    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // As the default button, OK takes the Enter key.
    cmdOK->setDefault(true);

    auto *links = new QGridLayout;
    links->addWidget(new QLabel(u"Web:"_s, this), 0, 0);
    links->addWidget(stWebLink, 0, 1);
    links->addWidget(new QLabel(u"E-mail:"_s, this), 1, 0);
    links->addWidget(stEmailLink, 1, 1);
    links->setColumnStretch(1, 1);
    auto *text = new QVBoxLayout;
    text->addWidget(stAppName);
    text->addWidget(notice);
    text->addLayout(links);
    auto *top = new QHBoxLayout;
    top->addWidget(createLogo(this), 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(stWarning);
    layout->addLayout(buttons);
    // The wrapped warning needs the height it takes at the box's own width; a plain fixed width
    // lets the layout measure it at its natural width and squeeze the lines above it.
    constexpr int boxWidth = 380;
    setFixedSize(boxWidth, layout->totalHeightForWidth(boxWidth));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // The anchor's "#" target is dropped; each handler opens the address it reads itself.
    connect(stWebLink, &QLabel::linkActivated, this, [this] { stWebLinkClick(); });
    connect(stEmailLink, &QLabel::linkActivated, this, [this] { stEmailLinkClick(); });
}

QLabel *TAboutForm::createLink(const QString &objectName, const QString &text)
{
    // Parented to the form, which owns the label; the caller places it in a layout.
    auto *link = new QLabel(this);
    link->setObjectName(objectName);
    // The text is shown as it stands; the click handlers build the links themselves.
    link->setText(u"<a href=\"#\" style=\"color: palette(link); text-decoration: underline;\">%1</a>"_s
                      .arg(text.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

void TAboutForm::stWebLinkClick()
{
    // On failure the error box is raised over this form.
    if (!HelpSystem::openWebLink(makerWebSiteAddress()))
        ErrorBox(this, u"Could not start your Internet Browser."_s);
}

void TAboutForm::stEmailLinkClick()
{
    if (!HelpSystem::openEmailLink(makerEmailAddress()))
        ErrorBox(this, u"Could not start your e-mail client application."_s);
}

void ShowAboutBox(QWidget *owner)
{
    // The form lives on the stack, so it is destroyed once execDialog returns after the box
    // closes.
    TAboutForm dialog(owner);
    messageService().execDialog(dialog);
}
