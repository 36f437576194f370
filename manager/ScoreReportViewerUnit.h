#pragma once

#include <UIStateForm.h>

class QFrame;
class QPushButton;
class TScoreReportFrame;

// "Score Report Viewer": the modal window in which the history dialog shows one record's report.
// Its report frame fills the panel and is reused for every record.
class TScoreReportViewer : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TScoreReportViewer(QWidget *parent = nullptr);

    TScoreReportFrame *ScoreReport() const { return m_scoreReport; }

private:
    QFrame *pnlOwner = nullptr;
    QPushButton *cmdClose = nullptr;
    TScoreReportFrame *m_scoreReport = nullptr;
};
