/*
 * Builds the modeless Find or Replace dialog in code and binds its widgets to a FindOptions held
 * by reference, handing button clicks to the handlers it was given. Each typed edit or toggled
 * option copies every widget value back into the options through storeOptions. LoadOptions goes
 * the other way; it runs at construction, on each show and after each handler, so options the
 * handlers changed show again. UpdateButtons turns the action buttons on or off from the find text
 * and canSearch, and is checked again on activation changes and before each run.
 */
#include "FindDialogs.h"

#include "FindReplaceState.h"

#include <OXAMessageDialog.h>

#include <Exceptions.h>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

FindReplaceDialog::FindReplaceDialog(Mode mode, FindOptions &options, Handlers handlers, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_options(options)
    , m_handlers(std::move(handlers))
{
    setObjectName(mode == Mode::Find ? u"FindDialog"_s : u"ReplaceDialog"_s);
    setWindowTitle(mode == Mode::Find ? u"Find"_s : u"Replace"_s);
    setModal(false);
    // createControls must come first: LoadOptions reads the widgets it creates, and in Find mode
    // the replace widgets stay null, which later code tests for.
    createControls();
    LoadOptions();
}

void FindReplaceDialog::createControls()
{
    auto *fields = new QGridLayout;
    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(u"txtFindWhat"_s);
    auto *lblFindWhat = new QLabel(u"Fi&nd what:"_s, this);
    lblFindWhat->setBuddy(txtFindWhat);
    fields->addWidget(lblFindWhat, 0, 0);
    fields->addWidget(txtFindWhat, 0, 1);
    if (m_mode == Mode::Replace) {
        txtReplaceWith = new QLineEdit(this);
        txtReplaceWith->setObjectName(u"txtReplaceWith"_s);
        auto *lblReplaceWith = new QLabel(u"Re&place with:"_s, this);
        lblReplaceWith->setBuddy(txtReplaceWith);
        fields->addWidget(lblReplaceWith, 1, 0);
        fields->addWidget(txtReplaceWith, 1, 1);
    }
    chkWholeWord = new QCheckBox(u"Match &whole word only"_s, this);
    chkWholeWord->setObjectName(u"chkWholeWord"_s);
    chkMatchCase = new QCheckBox(u"Match &case"_s, this);
    chkMatchCase->setObjectName(u"chkMatchCase"_s);
    auto *direction = new QGroupBox(u"Direction"_s, this);
    optUp = new QRadioButton(u"&Up"_s, direction);
    optUp->setObjectName(u"optUp"_s);
    optDown = new QRadioButton(u"&Down"_s, direction);
    optDown->setObjectName(u"optDown"_s);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(optUp);
    directionLayout->addWidget(optDown);
    auto *checks = new QVBoxLayout;
    checks->addWidget(chkWholeWord);
    checks->addWidget(chkMatchCase);
    auto *options = new QHBoxLayout;
    options->addLayout(checks);
    options->addWidget(direction);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addStretch();

    // No button becomes default by taking focus, so Enter always presses Find Next, the one
    // default button.
    auto makeButton = [this](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        return button;
    };
    auto *buttons = new QVBoxLayout;
    cmdFindNext = makeButton(u"cmdFindNext"_s, u"&Find Next"_s);
    cmdFindNext->setDefault(true);
    buttons->addWidget(cmdFindNext);
    if (m_mode == Mode::Replace) {
        cmdReplace = makeButton(u"cmdReplace"_s, u"&Replace"_s);
        cmdReplaceAll = makeButton(u"cmdReplaceAll"_s, u"Replace &All"_s);
        buttons->addWidget(cmdReplace);
        buttons->addWidget(cmdReplaceAll);
    }
    cmdCancel = makeButton(u"cmdCancel"_s, u"Cancel"_s);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // textEdited fires only on typing, not on setText, but toggled below also fires on setChecked,
    // which is why LoadOptions puts its copy back.
    connect(txtFindWhat, &QLineEdit::textEdited, this, [this] {
        storeOptions();
        UpdateButtons();
    });
    if (txtReplaceWith)
        connect(txtReplaceWith, &QLineEdit::textEdited, this, [this] { storeOptions(); });
    // A toggle copies the whole dialog, not just the changed box; switching Up to Down fires
    // toggled on both radio buttons.
    for (QAbstractButton *option : {static_cast<QAbstractButton *>(chkWholeWord),
                                    static_cast<QAbstractButton *>(chkMatchCase),
                                    static_cast<QAbstractButton *>(optUp), static_cast<QAbstractButton *>(optDown)})
        connect(option, &QAbstractButton::toggled, this, [this] { storeOptions(); });
    // Every action goes through run, which checks the buttons again before calling the handler.
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { run(m_handlers.findNext); });
    if (cmdReplace) {
        connect(cmdReplace, &QPushButton::clicked, this, [this] { run(m_handlers.replace); });
        connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { run(m_handlers.replaceAll); });
    }
    connect(cmdCancel, &QPushButton::clicked, this, &FindReplaceDialog::reject);
}

void FindReplaceDialog::LoadOptions()
{
    // Setting the boxes echoes into the options one box at a time; the values read first are
    // put back whole afterwards.
    const FindOptions values = m_options;
    txtFindWhat->setText(values.FindWhat);
    if (txtReplaceWith)
        txtReplaceWith->setText(values.ReplaceWith);
    chkWholeWord->setChecked(values.WholeWord);
    chkMatchCase->setChecked(values.MatchCase);
    // The two radio buttons share a group box and exclude each other; with Down false, checking
    // optUp clears optDown.
    optDown->setChecked(values.Down);
    optUp->setChecked(!values.Down);
    m_options = values;
    UpdateButtons();
}

// ReplaceWith is left alone in Find mode, since that dialog has no field for it.
void FindReplaceDialog::storeOptions()
{
    m_options.FindWhat = txtFindWhat->text();
    if (txtReplaceWith)
        m_options.ReplaceWith = txtReplaceWith->text();
    m_options.WholeWord = chkWholeWord->isChecked();
    m_options.MatchCase = chkMatchCase->isChecked();
    m_options.Down = optDown->isChecked();
}

void FindReplaceDialog::UpdateButtons()
{
    // An empty find text switches the buttons off whatever canSearch says; a missing canSearch
    // counts as searchable.
    const bool isUsable = !txtFindWhat->text().isEmpty() && (!m_handlers.canSearch || m_handlers.canSearch());
    cmdFindNext->setEnabled(isUsable);
    if (cmdReplace) {
        cmdReplace->setEnabled(isUsable);
        cmdReplaceAll->setEnabled(isUsable);
    }
}

void FindReplaceDialog::run(const std::function<void()> &work)
{
    // Find Next's state stands for all three actions, since UpdateButtons gives them the same
    // value.
    UpdateButtons();
    // A button switched off since (the document closed, the preview shown) does nothing.
    if (!cmdFindNext->isEnabled() || !work)
        return;
    // An Exception from the handler is shown in a box over this dialog and the options are still
    // reloaded; any other exception leaves without reloading.
    try {
        work();
    } catch (const Exception &error) {
        ErrorBox(this, error.Message());
    }
    LoadOptions();
}

// Cancel, Escape and closing the window all reach here, so the closed handler runs once per close.
void FindReplaceDialog::reject()
{
    if (m_handlers.closed)
        m_handlers.closed();
    QDialog::reject();
}

void FindReplaceDialog::changeEvent(QEvent *event)
{
    // Coming back to the dialog checks again whether the document can be searched now.
    if (event->type() == QEvent::ActivationChange)
        UpdateButtons();
    QDialog::changeEvent(event);
}

void FindReplaceDialog::showEvent(QShowEvent *event)
{
    LoadOptions();
    QDialog::showEvent(event);
}
