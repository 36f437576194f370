/*
 * A modal dialog for a case study: the constructor builds the Close button and the question view
 * at 615 by 456, and placeControls keeps the button at the bottom right with the view, or the tab
 * widget once EnableTabs has run, filling the room above it on every resize. EnableTabs moves
 * rvCaseStudy into a first tab captioned with the current title, so SetCaseStudyTitle must come
 * before it. Each exhibit tab that follows wraps its picture in a scroll box, and exhibit tabs
 * added before EnableTabs are dropped.
 */
#include "CaseStudyFormUnit.h"

#include "QuestionView.h"

#include <OXAComponents.h>
#include <StoredPictureView.h>

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

TCaseStudyForm::TCaseStudyForm(QWidget *parent) : TUIStateForm(parent)
{
    setObjectName(u"CaseStudyForm"_s);
    setWindowTitle(u"Case Study"_s);
    // Keeps the system menu and Close button and strips the context help button from the title
    // bar.
    setWindowFlags((windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
                   & ~Qt::WindowContextHelpButtonHint);

    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setFont(QFont(u"Arial"_s));
    cmdClose->setDefault(true);
    cmdClose->resize(75, 23);
    // Close ends the dialog as accepted.
    connect(cmdClose, &QPushButton::clicked, this, [this] { accept(); });

    rvCaseStudy = new QuestionView(this);
    rvCaseStudy->setObjectName(u"rvCaseStudy"_s);
    rvCaseStudy->setFrameShape(QFrame::NoFrame);

    // placeControls reads width() and height(), so the final size is set before it runs.
    resize(615, 456);
    FormCreate();
    placeControls();
}

void TCaseStudyForm::FormCreate()
{
    m_hasTabs = false;
}

void TCaseStudyForm::EnableTabs(bool value)
{
    // The first call with true builds the tabs; any later call returns here, so the first tab's
    // caption is the title as it stood then.
    if (!value || m_hasTabs)
        return;
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"pcCaseStudy"_s);
    QFont bold = m_pages->tabBar()->font();
    bold.setBold(true);
    m_pages->tabBar()->setFont(bold);
    m_pages->setUsesScrollButtons(false);
    auto *first = new QWidget;
    m_pages->addTab(first, m_caseStudyTitle);
    auto *layout = new QVBoxLayout(first);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view is reparented into the first page, and from here on placeControls sizes the tab
    // widget instead of the view.
    layout->addWidget(rvCaseStudy);
    m_hasTabs = true;
    placeControls();
    m_pages->show();
}

void TCaseStudyForm::AddExhibitTab(const QImage &picture, const QString &title)
{
    // Without tabs there is nowhere to put the exhibit, and the picture is not kept.
    if (!m_pages)
        return;
    auto *image = new QLabel;
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QPixmap::fromImage(picture));
    image->adjustSize();
    addPictureTab(image, title);
}

void TCaseStudyForm::AddExhibitTab(std::shared_ptr<PictureBudget> pictures, int picture, const QString &title)
{
    if (m_pages)
        addPictureTab(new StoredPictureView(std::move(pictures), picture), title);
}

void TCaseStudyForm::addPictureTab(QWidget *image, const QString &title)
{
    Q_ASSERT(m_pages);
    auto *sheet = new QWidget;
    m_pages->addTab(sheet, title);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scrollBox = new TFlatScrollBox;
    layout->addWidget(scrollBox);
    scrollBox->SetCtl3D(false);
    scrollBox->SetBorderStyle(TBorderStyle::bsSingle);
    scrollBox->viewport()->setBackgroundRole(QPalette::Base);
    scrollBox->setAlignment(Qt::AlignCenter);
    scrollBox->setWidget(image);
}

void TCaseStudyForm::FormActivate()
{
    if (rvCaseStudy->isVisible() && rvCaseStudy->isEnabled())
        rvCaseStudy->setFocus();
}

void TCaseStudyForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    FormActivate();
}

void TCaseStudyForm::placeControls()
{
    // At the starting size 615 by 456 with a 75 by 23 button, the button lands at 535, 425; the
    // tabs then get 425 - 11 = 414 in height, while the bare view gets 456 - 39 = 417.
    cmdClose->move(width() - 5 - cmdClose->width(), height() - 8 - cmdClose->height());
    if (m_pages)
        m_pages->setGeometry(5, 4, width() - 10, cmdClose->y() - 7 - 4);
    else
        rvCaseStudy->setGeometry(5, 4, width() - 10, height() - 4 - 35);
}

void TCaseStudyForm::resizeEvent(QResizeEvent *event)
{
    TUIStateForm::resizeEvent(event);
    placeControls();
}
