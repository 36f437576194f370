#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class TabStrip;

// A page control for any number of tabs: a tab strip over one page at a time. The owner keeps
// the pages and hands in the captions; when the current tab changes it puts the page to show
// with ShowPage, so a tab has a widget only once it has been shown.
class TabPageControl : public QWidget
{
    Q_OBJECT

public:
    explicit TabPageControl(QWidget *parent = nullptr);

    TabStrip *Strip() const { return m_strip; }
    // The parent of the pages.
    QWidget *PageArea() const { return m_area; }
    // Shows page (a child of PageArea) in place of the page shown so far; null shows none.
    void ShowPage(QWidget *page);
    QWidget *CurrentPage() const { return m_page; }

    int count() const;
    QString tabText(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TabStrip *m_strip;
    QWidget *m_area;
    QVBoxLayout *m_areaLayout;
    QPointer<QWidget> m_page;
};
