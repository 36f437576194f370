#pragma once

#include <QAbstractScrollArea>

class PreviewPages;

// The print preview control: one page of a PreviewPages at a time on a grey ground, the paper
// white with its margins drawn dotted, at a zoom in percent of the paper's real size or
// fitted to the width or to the whole of the view. The mouse wheel scrolls 40 pixels a step.
class PagePreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode { Custom, PageWidth, FullPage };

    explicit PagePreview(QWidget *parent);

    // The pages shown (not owned; null shows none); page 1 is shown, scrolled to its top.
    // throws as PreviewPages::Page
    void SetPages(PreviewPages *pages);
    PreviewPages *Pages() const { return m_pages; }
    int PageCount() const;
    // From 1; 0 without pages.
    int CurrentPage() const { return m_current; }
    // Shows the page (from 1, kept within the pages), scrolled to its top.
    // throws as PreviewPages::Page
    void SetCurrentPage(int page);
    ZoomMode GetZoomMode() const { return m_mode; }
    void SetZoomMode(ZoomMode mode);
    // Custom zoom: 1 shows the paper at its real size.
    void SetZoomFactor(qreal factor);
    // The zoom in effect, also when fitted.
    qreal ZoomFactor() const;
    void ScrollToTop();

Q_SIGNALS:
    void OnZoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Screen pixels per pixel of the page drawings.
    qreal scale() const;
    // The paper's place in the whole scrolled area, in screen pixels.
    QRectF paperOnScreen() const;
    void updateScrollBars();

    PreviewPages *m_pages = nullptr;
    int m_current = 0;
    ZoomMode m_mode = ZoomMode::Custom;
    qreal m_zoom = 1.0;
};
