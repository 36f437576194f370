#pragma once

#include "ExhibitSizing.h"

#include <UIStateForm.h>

#include <QImage>

class QLabel;
class QPushButton;
class TFlatScrollBox;

// The modal viewer of one exhibit picture. The caller creates it, fills it with SetPicture,
// shows it modally and frees it; the dialog keeps its own copy of the picture.
class TExhibitForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TExhibitForm(QWidget *parent = nullptr);

    // Sizes the dialog to the picture against the work area and shows a copy of it.
    void SetPicture(const QImage &picture);
    // Tests and hosts may size against other metrics than the primary screen's.
    void SetScreenMetrics(const ScreenMetrics &metrics) { m_metrics = metrics; }

    QPushButton *cmdClose;
    TFlatScrollBox *scrlHoster;
    QLabel *imgExhibit;

private:
    void cmdCloseClick();
    void setClientSize(QSize client);
    void placeControls();

    ScreenMetrics m_metrics;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
