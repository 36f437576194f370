#include "RichTextPagedView.h"

#include "RichTextView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isNavigation(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Keys that change text: they ask for the editor.
bool isEditing(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo))
        return true;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return modifiers == Qt::NoModifier && !event.text().isEmpty() && event.text().front().isPrint();
}

} // namespace

RichTextPagedView::RichTextPagedView(TRVStyle &styles, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    m_note = new QLabel(u"This text is long, so it is shown a part at a time."_s, this);
    m_note->setObjectName(u"lblPagedNote"_s);
    bar->addWidget(m_note, 1);
    m_edit = new QPushButton(u"&Edit"_s, this);
    m_edit->setObjectName(u"btnPagedEdit"_s);
    bar->addWidget(m_edit);
    layout->addLayout(bar);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_page = new RichTextView(styles, this);
    m_page->setObjectName(u"rvPage"_s);
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_page->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_page->installEventFilter(this);
    m_page->viewport()->installEventFilter(this);
    row->addWidget(m_page, 1);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(u"sbPages"_s);
    row->addWidget(m_scrollBar);
    layout->addLayout(row, 1);
    setFocusProxy(m_page);

    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) { showAt(value); });
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) { onAction(action); });
    connect(m_edit, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(selectionStart(), selectionEnd()); });
}

RichTextPagedView::~RichTextPagedView() = default;

void RichTextPagedView::setDocument(std::unique_ptr<RVPagedDocument> document)
{
    m_document = std::move(document);
    const qsizetype size = m_document ? m_document->plainText().size() : 0;
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, int(std::min<qsizetype>(size, std::numeric_limits<int>::max())));
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(int(std::min<qsizetype>(size / 100 + 1, PageCharacters)));
    m_start = -1;
    showAt(0);
}

void RichTextPagedView::clearDocument()
{
    setDocument(nullptr);
}

void RichTextPagedView::showAt(qsizetype position)
{
    const qsizetype start = m_document ? m_document->stepAt(position) : 0;
    if (m_scrollBar->value() != start) {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setValue(int(std::min<qsizetype>(start, std::numeric_limits<int>::max())));
    }
    if (start == m_start)
        return;
    m_start = start;
    m_page->setRVDocument(m_document ? m_document->page(start, PageParagraphs, PageCharacters) : RVDocument());
}

void RichTextPagedView::moveBy(int steps)
{
    if (!m_document)
        return;
    qsizetype position = m_start;
    for (; steps > 0; --steps)
        position = m_document->nextStep(position);
    for (; steps < 0; ++steps)
        position = m_document->previousStep(position);
    showAt(position);
}

// The scroll bar's arrows and the clicks beside its handle move by steps, not characters.
void RichTextPagedView::onAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: moveBy(1); break;
    case QAbstractSlider::SliderSingleStepSub: moveBy(-1); break;
    case QAbstractSlider::SliderPageStepAdd: moveBy(PageSteps); break;
    case QAbstractSlider::SliderPageStepSub: moveBy(-PageSteps); break;
    default: return;
    }
    m_scrollBar->setSliderPosition(m_scrollBar->value());
}

qsizetype RichTextPagedView::caretPosition() const
{
    return m_start + m_page->textCursor().position();
}

qsizetype RichTextPagedView::selectionStart() const
{
    return m_start + m_page->textCursor().selectionStart();
}

qsizetype RichTextPagedView::selectionEnd() const
{
    return m_start + m_page->textCursor().selectionEnd();
}

void RichTextPagedView::selectRange(qsizetype position, qsizetype length)
{
    if (!m_document)
        return;
    showAt(position);
    const int last = m_page->document()->characterCount() - 1;
    QTextCursor cursor(m_page->document());
    cursor.setPosition(int(std::clamp<qsizetype>(position - m_start, 0, last)));
    cursor.setPosition(int(std::clamp<qsizetype>(position - m_start + length, 0, last)), QTextCursor::KeepAnchor);
    m_page->setTextCursor(cursor);
}

bool RichTextPagedView::handleKey(const QKeyEvent &event)
{
    if (isEditing(event)) {
        Q_EMIT editRequested(selectionStart(), selectionEnd());
        // The editor that took the document over gets the key too.
        QWidget *target = QApplication::focusWidget();
        if (!m_document && target && target != m_page) {
            QKeyEvent again(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                            ushort(event.count()));
            QCoreApplication::sendEvent(target, &again);
        }
        return true;
    }
    if (!isNavigation(event.key()) || event.modifiers() & Qt::ShiftModifier)
        return false;
    const bool isControl = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Up: moveBy(-1); break;
    case Qt::Key_Down: moveBy(1); break;
    case Qt::Key_PageUp: moveBy(-PageSteps); break;
    case Qt::Key_PageDown: moveBy(PageSteps); break;
    case Qt::Key_Home:
        if (!isControl)
            return false;
        showAt(0);
        break;
    case Qt::Key_End:
        if (!isControl)
            return false;
        showAt(m_document ? m_document->plainText().size() : 0);
        break;
    default: return false;
    }
    return true;
}

bool RichTextPagedView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<const QKeyEvent &>(*event));
    if (watched == m_page->viewport() && event->type() == QEvent::Wheel) {
        const auto &wheel = static_cast<const QWheelEvent &>(*event);
        moveBy(-wheel.angleDelta().y() * WheelSteps / 120);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
