#pragma once

#include "ExhibitSizing.h"

#include <UIStateForm.h>

#include <QImage>

#include <memory>
#include <vector>

class PictureBudget;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

// The modal viewer of several exhibit pictures, one tab each. The caller adds the exhibits,
// calls FitToPictures, shows the dialog modally and frees it.
class TMultiplyExhibitForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TMultiplyExhibitForm(QWidget *parent = nullptr);

    // Appends a tab captioned title holding a copy of the picture.
    void AddExhibit(const QImage &picture, const QString &title);
    // Appends a tab captioned title showing a stored picture, decoded when the tab is shown.
    void AddExhibit(std::shared_ptr<PictureBudget> pictures, int picture, const QString &title);
    // Sizes the dialog to its largest picture (nothing without tabs).
    void FitToPictures();
    void SetScreenMetrics(const ScreenMetrics &metrics) { m_metrics = metrics; }

    int ExhibitCount() const { return int(m_exhibits.size()); }
    QScrollArea *ExhibitScrollBox(int index) const { return m_exhibits.at(size_t(index)).scrollBox; }
    QWidget *ExhibitImage(int index) const { return m_exhibits.at(size_t(index)).image; }

    QPushButton *cmdClose;
    QTabWidget *pcExhibit;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Exhibit
    {
        QWidget *sheet;
        QScrollArea *scrollBox;
        QWidget *image;
        QSize pictureSize;
    };

    void setClientSize(QSize client);
    void placeControls();
    void addPictureTab(QWidget *image, QSize pictureSize, const QString &title);

    std::vector<Exhibit> m_exhibits;  // the widgets are owned by pcExhibit
    ScreenMetrics m_metrics;
};
