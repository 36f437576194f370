/*
 * Builds the modal viewer window: a frame filling the space above the buttons holds a single
 * TScoreReportFrame with no margins, and a right-aligned row holds the Close button.
 */
#include "ScoreReportViewerUnit.h"

#include "ScoreReportFrameUnit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TScoreReportViewer::TScoreReportViewer(QWidget *parent)
    : TUIStateForm(parent)
{
    setObjectName(u"ScoreReportViewer"_s);
    setWindowTitle(u"Score Report Viewer"_s);
    resize(720, 560);

    auto *layout = new QVBoxLayout(this);
    pnlOwner = new QFrame(this);
    pnlOwner->setObjectName(u"pnlOwner"_s);
    layout->addWidget(pnlOwner, 1);
    auto *ownerLayout = new QVBoxLayout(pnlOwner);
    ownerLayout->setContentsMargins(0, 0, 0, 0);
    m_scoreReport = new TScoreReportFrame(pnlOwner);
    ownerLayout->addWidget(m_scoreReport);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setDefault(true);
    buttons->addWidget(cmdClose);
    // Close is the default button and rejects the dialog, so Enter closes it too.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}
