/*
 * Edits a caller's string list as lines of plain text in a dialog, with the line count shown above
 * the text. The list is held by reference, so it must outlive the dialog. Accept writes the lines
 * back. With auto update, each text change writes them at once and then calls the handler set
 * through setAutoUpdateHandler. resizeEvent lays out the box, label, text and buttons by hand.
 */
#include "SLEditorFormUnit.h"

#include <AnsiPlainTextEdit.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int margin = 10;
// Box height at the default dialog height of 305; resizeEvent grows or shrinks the box with the
// dialog from there.
constexpr int boxHeight = 230;
constexpr int buttonGap = 5;

} // namespace

TSLEditorForm::TSLEditorForm(QWidget *parent, QStringList &strings, bool autoUpdate)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_strings(strings)
    , m_autoUpdate(autoUpdate)
    , m_box(new QGroupBox(this))
    , m_count(new QLabel(m_box))
    , m_memo(new AnsiPlainTextEdit(m_box))
    , m_ok(new QPushButton(u"&OK"_s, this))
    , m_cancel(new QPushButton(u"Cancel"_s, this))
{
    setObjectName(u"SLEditorForm"_s);
    setWindowTitle(u"String list editor"_s);
    m_memo->setObjectName(u"Memo"_s);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setTabChangesFocus(true);
    m_ok->setObjectName(u"OKButton"_s);
    m_cancel->setObjectName(u"CancelButton"_s);
    m_ok->setDefault(true);
    // Bound to the overridden accept, so OK writes the lines back; Cancel keeps only what auto
    // update has already written.
    connect(m_ok, &QPushButton::clicked, this, &TSLEditorForm::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TSLEditorForm::reject);
    m_memo->setPlainText(strings.join(u'\n'));
    m_count->setText(LineCountText(int(linesOf(m_memo->toPlainText()).size())));
    // Connected after the text is filled, so the initial setPlainText neither calls memoChanged
    // nor writes the list.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { memoChanged(); });
    resize(435, 305);
    setMinimumSize(2 * margin + m_ok->sizeHint().width() + m_cancel->sizeHint().width() + 3 * margin,
                   3 * margin + m_ok->sizeHint().height() + 80);
}

QString TSLEditorForm::LineCountText(int count)
{
    return count == 1 ? u"1 line"_s : QString::number(count) + u" lines"_s;
}

QStringList TSLEditorForm::linesOf(const QString &text)
{
    // Empty text gives no lines, and a trailing newline ends the last line rather than starting
    // one: "a\nb\n" splits to a, b and an empty string, and dropping the empty one gives 2.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

void TSLEditorForm::memoChanged()
{
    const QStringList lines = linesOf(m_memo->toPlainText());
    m_count->setText(LineCountText(int(lines.size())));
    if (m_autoUpdate) {
        m_strings = lines;
        // A copy is called, so the handler may replace m_autoUpdated without destroying the
        // function that is running.
        if (const std::function<void()> handler = m_autoUpdated)
            handler();
    }
}

void TSLEditorForm::accept()
{
    m_strings = linesOf(m_memo->toPlainText());
    QDialog::accept();
}

void TSLEditorForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int buttonHeight = m_ok->sizeHint().height();
    const int buttonTop = height() - buttonGap - buttonHeight;
    const QSize cancel = m_cancel->sizeHint();
    m_cancel->setGeometry(width() - margin - cancel.width(), buttonTop, cancel.width(), buttonHeight);
    const QSize ok = m_ok->sizeHint();
    m_ok->setGeometry(m_cancel->x() - margin - ok.width(), buttonTop, ok.width(), buttonHeight);
    // The box keeps its margins on every side as the dialog grows.
    const int bottomSpace = 305 - margin - boxHeight;
    // At height 305, bottomSpace is 305 - 10 - 230 = 65, so the box is height - 75 but never under
    // 60; the text sits 30 below the box top and one margin above its bottom.
    m_box->setGeometry(margin, margin, width() - 2 * margin, std::max(60, height() - margin - bottomSpace));
    m_count->setGeometry(margin, margin, m_box->width() - 2 * margin, m_count->sizeHint().height());
    m_memo->setGeometry(margin, 30, m_box->width() - 2 * margin, std::max(20, m_box->height() - 30 - margin));
}
