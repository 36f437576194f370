#include "RadioPanel.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QScopedValueRollback>

TCustomRadioPanel::TCustomRadioPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

int TCustomRadioPanel::buttonWidth(const QString &caption) const
{
    return QFontMetrics(font()).horizontalAdvance(QString(caption).remove(u'&')) + 26;
}

QRadioButton *TCustomRadioPanel::AddButton(const QString &caption)
{
    auto *button = new QRadioButton(caption, this);
    button->hide();
    button->setProperty("Tag", 1);
    button->resize(buttonWidth(caption), m_rowHeight);
    connect(button, &QRadioButton::clicked, this, [this, button] { Q_EMIT OnChange(this, button); });
    m_buttons.push_back(button);
    ArrangeButtons();
    button->show();
    return button;
}

void TCustomRadioPanel::DeleteButton(int index)
{
    if (index < 0 || index >= Count())
        return;
    QRadioButton *button = m_buttons.at(std::size_t(index));
    m_buttons.erase(m_buttons.begin() + index);
    button->hide();
    button->deleteLater();
    ArrangeButtons();
}

void TCustomRadioPanel::ClearButtons()
{
    for (QRadioButton *button : m_buttons) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
}

void TCustomRadioPanel::UpdateButtonWidth(int index)
{
    if (index < 0 || index >= Count())
        return;
    QRadioButton *button = m_buttons.at(std::size_t(index));
    button->resize(buttonWidth(button->text()), m_rowHeight);
}

void TCustomRadioPanel::SetTopMargin(int value)
{
    m_topMargin = value;
    ArrangeButtons();
}

void TCustomRadioPanel::SetBottomMargin(int value)
{
    m_bottomMargin = value;
    ArrangeButtons();
}

void TCustomRadioPanel::ArrangeButtons()
{
    // Setting the height below resizes the panel, which would arrange again.
    const QScopedValueRollback<bool> guard(m_isArranging, true);
    const int clientWidth = contentsRect().width();
    int x = 0;
    int y = m_topMargin;
    bool isRowEmpty = true;
    for (QRadioButton *button : m_buttons) {
        if (!isRowEmpty && x + button->width() > clientWidth) {
            y += m_rowHeight;
            x = 0;
        }
        button->move(x, y);
        x += button->width();
        isRowEmpty = false;
    }
    if (!m_buttons.empty()) {
        const int newHeight = m_buttons.back()->geometry().bottom() + 1 + m_bottomMargin;
        setMinimumHeight(newHeight);
        setMaximumHeight(newHeight);
        resize(width(), newHeight);
    }
}

void TCustomRadioPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (!m_isArranging)
        ArrangeButtons();
}
