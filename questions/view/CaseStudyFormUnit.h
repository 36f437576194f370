#pragma once

#include <UIStateForm.h>

#include <QImage>

#include <memory>

class PictureBudget;
class QPushButton;
class QTabWidget;
class QuestionView;

// The modal viewer of a multiple-choice question's case study: the text in rvCaseStudy and,
// when tabs are enabled, one tab per exhibit beside it. The caller sets the title, enables the
// tabs, adds the exhibit tabs and then fills rvCaseStudy.
class TCaseStudyForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TCaseStudyForm(QWidget *parent = nullptr);

    void SetCaseStudyTitle(const QString &title) { m_caseStudyTitle = title; }
    const QString &CaseStudyTitle() const { return m_caseStudyTitle; }
    // True builds the tab layout (once); false does nothing.
    void EnableTabs(bool value);
    bool HasTabs() const { return m_hasTabs; }
    // Appends a tab captioned title holding a copy of the picture.
    void AddExhibitTab(const QImage &picture, const QString &title);
    // Appends a tab captioned title showing a stored picture, decoded when the tab is shown.
    void AddExhibitTab(std::shared_ptr<PictureBudget> pictures, int picture, const QString &title);

    QPushButton *cmdClose;
    QuestionView *rvCaseStudy;
    QTabWidget *PageControl() const { return m_pages; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void placeControls();
    // A tab of its own scroll box around the widget showing a picture.
    void addPictureTab(QWidget *image, const QString &title);

    QString m_caseStudyTitle;
    bool m_hasTabs = false;
    QTabWidget *m_pages = nullptr;  // child, created by EnableTabs
};
