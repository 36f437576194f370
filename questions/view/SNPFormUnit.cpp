/*
 * Provides the Select and Place dialog and the free functions that size and place it. TSNPForm
 * shows a picture in an ImageView32 with a bordered area above and an OK/Reset bar below. An
 * SNPState built over the view's model does the work: loading, resetting and tracking the mouse.
 * The form forwards loads and mouse events to it and refreshes the cursor after each event.
 * SNPClientSizing turns a picture size into a fixed client size, using scroll bars only when the
 * picture cannot fit the work area. FormShow sets the title and enables Reset from the state each
 * time the dialog is shown.
 */
#include "SNPFormUnit.h"

#include <OXAMessageDialog.h>
#include <OXAQuestions.h>

#include <ImageView32.h>

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Margin in pixels around the picture inside pnlBorder, and at the sides of the button bar.
constexpr int borderWidth = 7;
constexpr int buttonPanelHeight = 34;
constexpr int bevelHeight = 2;
constexpr int screenMargin = 10;
// Room the window manager's frame takes around the client (title bar and borders).
constexpr QSize windowFrameAllowance(8, 31);


} // namespace

// For a 600x400 picture on a 1920x1040 work area with 17-pixel bars, wanted is 614x450 and largest
// is 1892x989, giving 614x450 with no scrolling. A 2000x1500 picture gives 2031x1567, bounded to
// 1892x989 with scrolling.
SNPFormSizing SNPClientSizing(QSize picture, QSize workArea, int scrollBarExtent)
{
    const QSize chrome(2 * borderWidth, buttonPanelHeight + bevelHeight + 2 * borderWidth);
    // A negative picture size is clamped to zero before the chrome is added.
    const QSize wanted = picture.expandedTo(QSize(0, 0)) + chrome;
    const QSize largest = (workArea - QSize(2 * screenMargin, 2 * screenMargin) - windowFrameAllowance)
                              .expandedTo(chrome + QSize(scrollBarExtent + 1, scrollBarExtent + 1));
    if (wanted.width() <= largest.width() && wanted.height() <= largest.height())
        return {wanted, false};
    // The scroll bars take their room beside the picture, as far as the screen allows.
    const QSize withBars = wanted + QSize(scrollBarExtent, scrollBarExtent);
    return {withBars.boundedTo(largest), true};
}

QPoint SNPFormPosition(const QRect &mainWindow, QSize dialog, const QRect &workArea)
{
    // Centres the dialog on the main window. For example, a window at (100, 50) sized 800x600 and
    // a 614x450 dialog give (193, 125).
    int x = mainWindow.left() + mainWindow.width() - mainWindow.width() / 2 - dialog.width() / 2;
    int y = mainWindow.top() + mainWindow.height() - mainWindow.height() / 2 - dialog.height() / 2;
    const int rightLimit = workArea.left() + workArea.width() - screenMargin;
    const int bottomLimit = workArea.top() + workArea.height() - screenMargin;
    if (x + dialog.width() > rightLimit)
        x = rightLimit - dialog.width();
    if (y + dialog.height() > bottomLimit)
        y = bottomLimit - dialog.height();
    // The left and top limits are applied last, so they win when the dialog is larger than the
    // work area.
    return {std::max(x, workArea.left() + screenMargin), std::max(y, workArea.top() + screenMargin)};
}

TSNPForm::TSNPForm(QWidget *parent)
    : TUIStateForm(parent)
    , pnlBorder(new QFrame(this))
    , scrQuestion(new ImageView32(pnlBorder))
    , bvlLine(new QFrame(this))
    , pnlButtons(new QWidget(this))
    , cmdReset(new QPushButton(u"&Reset"_s, pnlButtons))
    , cmdOK(new QPushButton(u"OK"_s, pnlButtons))
    , m_metrics(CurrentScreenMetrics())
    , m_state(std::make_unique<SNPState>(scrQuestion->Model()))
{
    setObjectName(u"SNPForm"_s);
    setWindowTitle(u"Select and Place"_s);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The form's background uses the palette's base colour, matching the picture area.
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);

    pnlBorder->setObjectName(u"pnlBorder"_s);
    auto *border = new QVBoxLayout(pnlBorder);
    border->setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    border->addWidget(scrQuestion);
    scrQuestion->setObjectName(u"scrQuestion"_s);
    scrQuestion->SetBorder(false);
    // Scroll bars stay off until SetClientSize decides they are needed.
    scrQuestion->SetScrollBars(false);
    scrQuestion->SetColor(colours.color(QPalette::Base));

    bvlLine->setObjectName(u"bvlLine"_s);
    bvlLine->setFrameShape(QFrame::HLine);
    bvlLine->setFrameShadow(QFrame::Sunken);
    bvlLine->setFixedHeight(bevelHeight);

    pnlButtons->setObjectName(u"pnlButtons"_s);
    pnlButtons->setFixedHeight(buttonPanelHeight);
    cmdReset->setObjectName(u"cmdReset"_s);
    cmdReset->setFixedSize(75, 23);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setFixedSize(75, 23);
    cmdOK->setDefault(true);
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(borderWidth, 0, borderWidth, 0);
    buttons->addStretch();
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdOK);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlBorder, 1);
    layout->addWidget(bvlLine);
    layout->addWidget(pnlButtons);

    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdResetClick(); });
    // OK is also the cancel button: Escape closes the dialog with the same result.
    connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(scrQuestion, &ImageView32::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                scrQuestionMouseDown(button, point);
            });
    connect(scrQuestion, &ImageView32::OnMouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                scrQuestionMouseMove(point);
            });
    connect(scrQuestion, &ImageView32::OnMouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                scrQuestionMouseUp(button, point);
            });

    // Before any picture is loaded the form is 625x421. The chrome is subtracted here because
    // SNPClientSizing adds it back.
    SetClientSize(625 - 2 * borderWidth, 421 - buttonPanelHeight - bevelHeight - 2 * borderWidth);
}

TSNPForm::~TSNPForm() = default;

void TSNPForm::SetClientSize(int width, int height)
{
    // Asks the style for the scroll bar thickness, so SNPClientSizing reserves the right amount of
    // room.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrQuestion);
    const SNPFormSizing sizing = SNPClientSizing(QSize(width, height), m_metrics.workArea, extent);
    scrQuestion->SetScrollBars(sizing.scrolls);
    // A fixed size keeps the user from resizing the form.
    setFixedSize(sizing.client);
}

void TSNPForm::Clear()
{
    m_state->Clear();
}

void TSNPForm::LoadPicture(const QByteArray &picture, quint8 format)
{
    // An empty picture leaves the previous background and size untouched.
    if (picture.isEmpty())
        return;
    m_state->LoadPicture(picture, format);
    const QImage &background = m_state->Background();
    SetClientSize(background.width(), background.height());
    // A new picture is shown from its top-left corner.
    scrQuestion->Model().SetScrollPosition(QPoint(0, 0));
}

void TSNPForm::LoadObjects(const QByteArray &questionData)
{
    m_state->LoadObjects(questionData);
}

void TSNPForm::LoadCorrectAnswer(const QByteArray &answerData)
{
    m_state->LoadCorrectAnswer(answerData);
}

void TSNPForm::LoadResponse(QIODevice &stream)
{
    m_state->LoadResponse(stream);
}

void TSNPForm::Reset()
{
    m_state->Reset();
}

void TSNPForm::cmdResetClick()
{
    // Changes are discarded only when the user answers Yes.
    if (WarningYesNoBoxEx(this, windowTitle(),
                          u"Are you sure you want to remove all changes you have made to this question?"_s)
        == IDYES)
        Reset();
}

void TSNPForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    // Title and Reset are refreshed on every show, because the mode and read-only state may change
    // between shows.
    FormShow();
}

void TSNPForm::FormShow()
{
    QString caption = m_state->Mode() == PointAndShotType ? u"Point and Shot"_s : u"Select and Place"_s;
    // Reset is disabled whenever the state is read-only.
    cmdReset->setEnabled(!m_state->ReadOnly());
    if (m_state->ReadOnly())
        caption += u" - "_s + u"Your Response"_s;
    setWindowTitle(caption);
    scrQuestion->setFocus(Qt::OtherFocusReason);
}

void TSNPForm::scrQuestionMouseDown(Qt::MouseButton button, QPoint viewPoint)
{
    m_state->MouseDown(button, viewPoint);
    // The cursor is refreshed after every mouse event, since the state may pick a different one.
    showStateCursor();
}

void TSNPForm::scrQuestionMouseMove(QPoint viewPoint)
{
    m_state->MouseMove(viewPoint);
    showStateCursor();
}

void TSNPForm::scrQuestionMouseUp(Qt::MouseButton button, QPoint viewPoint)
{
    m_state->MouseUp(button, viewPoint);
    showStateCursor();
}

void TSNPForm::showStateCursor()
{
    scrQuestion->viewport()->setCursor(m_state->Cursor());
}
