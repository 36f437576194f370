/*
 * The import wizard's dialog, which shows an ImportWizardState and turns its buttons into calls on
 * it. The constructor builds a header, six stacked pages, a progress row and the buttons. Each
 * Back or Next click copies every control into the state through readPage, calls the state, then
 * redraws the caption, page, buttons and Next text through showState. Leaving page 4 (the parse)
 * and leaving page 6 (the import) disable the controls and pass progress callbacks that drive the
 * label and bar and let events run at most every 50 ms. Cancel and closing the window do nothing
 * while the state is busy.
 */
#include "ImportWizardFormUnit.h"

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <HelpSystem.h>
#include <FileDialogs.h>
#include <MessageService.h>
#include <OXAMessageDialog.h>
#include <RichTextView.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// The page the Help button opens; the Help button stays enabled on every page, since showState
// never touches it.
const QString helpPage = u"html/designer_import_wizard.html"_s;
const QString moreInformation = u"For more information, click Help."_s;
// The shortest time between two calls to QCoreApplication::processEvents from the progress
// callbacks. For example, callbacks arriving every millisecond still let events run only about
// twenty times a second.
constexpr qint64 eventInterval = 50; // milliseconds

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QWidget *newPage(const QString &name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 12, 16, 8);
    return page;
}

// "Text Files (*.txt)|*.txt" as a file dialog's name filter.
QString nameFilter(const QString &filter)
{
    // Keeps the text before the first '|': "Text Files (*.txt)|*.txt" gives "Text Files (*.txt)",
    // from which the dialog takes the pattern in parentheses. A filter without '|' comes back
    // whole.
    return filter.section(u'|', 0, 0);
}

} // namespace

// m_previewStyles starts as the built-in style table, and the preview view is built with it.
// showItem replaces it with the parser's styles before each document is shown.
TImportWizardForm::TImportWizardForm(IImportTarget &target, QWidget *parent)
    : TUIStateForm(parent), m_target(target), m_previewStyles(makeBuiltInStyleTable())
{
    setObjectName(u"ImportWizardForm"_s);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto *header = new QWidget(this);
    header->setObjectName(u"pnlHeader"_s);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerLayout = new QVBoxLayout(header);
    stCaption = new QLabel(header);
    stCaption->setObjectName(u"stCaption"_s);
    QFont bold = stCaption->font();
    bold.setBold(true);
    stCaption->setFont(bold);
    stCaptionComment = new QLabel(header);
    stCaptionComment->setObjectName(u"stCaptionComment"_s);
    stCaptionComment->setIndent(16);
    headerLayout->addWidget(stCaption);
    headerLayout->addWidget(stCaptionComment);
    layout->addWidget(header);

    // The pages are added in wizard order, so a page's stack index is its number minus one, as
    // showState's setCurrentIndex(page - 1) expects.
    pnlParent = new QStackedWidget(this);
    pnlParent->setObjectName(u"pnlParent"_s);
    pnlParent->addWidget(createOverviewPage());
    pnlParent->addWidget(createSourceTypePage());
    pnlParent->addWidget(createSourceFilePage());
    pnlParent->addWidget(createSettingsPage());
    pnlParent->addWidget(createPreviewPage());
    pnlParent->addWidget(createReadyPage());
    layout->addWidget(pnlParent, 1);

    auto *progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(16, 0, 16, 0);
    stProgressComment = new QLabel(u"Importing:"_s, this);
    stProgressComment->setObjectName(u"stProgressComment"_s);
    // A placeholder range; the progress callback that receives a maximum sets the real one when a
    // parse or import starts.
    pbImportStatus = new QProgressBar(this);
    pbImportStatus->setObjectName(u"pbImportStatus"_s);
    pbImportStatus->setRange(0, 100);
    pbImportStatus->setValue(0);
    pbImportStatus->setTextVisible(false);
    progressRow->addWidget(stProgressComment);
    progressRow->addWidget(pbImportStatus, 1);
    layout->addLayout(progressRow);

    createButtons();
    resize(520, 400);
    // Called last, once every widget exists, because it sets the header, page, buttons and Next
    // text from the state's first page.
    showState();
}

QWidget *TImportWizardForm::createOverviewPage()
{
    QWidget *page = newPage(u"TImportWizardStep1"_s, this);
    page->layout()->addWidget(wrappedLabel(
        u"This wizard will help you import questions from formatted text or RTF files. For more information on "
        "how to format source file for import, click Help."_s,
        page));
    page->layout()->addWidget(wrappedLabel(u"Click Next to continue."_s, page));
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    return page;
}

QWidget *TImportWizardForm::createSourceTypePage()
{
    QWidget *page = newPage(u"TImportWizardStep2"_s, this);
    page->layout()->addWidget(new QLabel(u"Import questions from:"_s, page));
    rbTXT = new QRadioButton(u"&Text file (*.txt)"_s, page);
    rbTXT->setObjectName(u"rbTXT"_s);
    rbTXT->setChecked(true);
    rbRTF = new QRadioButton(u"&Rich Text Format file (*.rtf)"_s, page);
    rbRTF->setObjectName(u"rbRTF"_s);
    page->layout()->addWidget(rbTXT);
    page->layout()->addWidget(rbRTF);
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    page->layout()->addWidget(new QLabel(moreInformation, page));
    return page;
}

QWidget *TImportWizardForm::createSourceFilePage()
{
    QWidget *page = newPage(u"TImportWizardStep3"_s, this);
    page->layout()->addWidget(
        wrappedLabel(u"Click Browse and locate the file from which you want to import questions."_s, page));
    auto *row = new QHBoxLayout;
    txtImportFileName = new QLineEdit(page);
    txtImportFileName->setObjectName(u"txtImportFileName"_s);
    cmdBrowse = new QPushButton(u"&Browse"_s, page);
    cmdBrowse->setObjectName(u"cmdBrowse"_s);
    // Browse never takes the Enter key, so Enter in the file name box still goes to the default
    // Next button.
    cmdBrowse->setAutoDefault(false);
    row->addWidget(txtImportFileName, 1);
    row->addWidget(cmdBrowse);
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    page->layout()->addWidget(new QLabel(moreInformation, page));
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { browse(); });
    return page;
}

QWidget *TImportWizardForm::createSettingsPage()
{
    QWidget *page = newPage(u"TImportWizardStep4"_s, this);
    chkImportDescription =
        new QCheckBox(u"Parse text located above the first question as an exam file &description"_s, page);
    chkImportDescription->setObjectName(u"chkImportDescription"_s);
    chkImportDescription->setChecked(true);
    page->layout()->addWidget(chkImportDescription);
    auto *group = new QGroupBox(u"Question delimiter "_s, page);
    auto *groupLayout = new QVBoxLayout(group);
    rbNumber = new QRadioButton(u"&Number with a dot (for example: \"1.\", \"2.\")"_s, group);
    rbNumber->setObjectName(u"rbNumber"_s);
    rbNumber->setChecked(true);
    rbPrefixedNumber = new QRadioButton(u"Q-prefixed number with a &dot (for example: \"Q1.\", \"Q2.\")"_s, group);
    rbPrefixedNumber->setObjectName(u"rbPrefixedNumber"_s);
    rbPrefixedNumberAtSeparateLine = new QRadioButton(
        u"Q-prefixed number without a dot on a &separate line (for example: \"Q1\", \"Q2\")"_s, group);
    rbPrefixedNumberAtSeparateLine->setObjectName(u"rbPrefixedNumberAtSeparateLine"_s);
    groupLayout->addWidget(rbNumber);
    groupLayout->addWidget(rbPrefixedNumber);
    groupLayout->addWidget(rbPrefixedNumberAtSeparateLine);
    page->layout()->addWidget(group);
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    page->layout()->addWidget(new QLabel(moreInformation, page));
    return page;
}

QWidget *TImportWizardForm::createPreviewPage()
{
    QWidget *page = newPage(u"TImportWizardStep5"_s, this);
    auto *row = new QHBoxLayout;
    auto *itemsColumn = new QVBoxLayout;
    lbItems = new QListWidget(page);
    lbItems->setObjectName(u"lbItems"_s);
    auto *itemsLabel = new QLabel(u"&Items:"_s, page);
    itemsLabel->setBuddy(lbItems);
    itemsColumn->addWidget(itemsLabel);
    itemsColumn->addWidget(lbItems, 1);
    auto *previewColumn = new QVBoxLayout;
    rvPreview = new RichTextView(m_previewStyles, page);
    rvPreview->setObjectName(u"rvPreview"_s);
    auto *previewLabel = new QLabel(u"&Preview:"_s, page);
    previewLabel->setBuddy(rvPreview);
    previewColumn->addWidget(previewLabel);
    previewColumn->addWidget(rvPreview, 1);
    row->addLayout(itemsColumn, 1);
    row->addLayout(previewColumn, 3);
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row, 1);
    // Only a user's selection reaches showItem through this signal; next blocks it while filling
    // the list and calls showItem once itself.
    connect(lbItems, &QListWidget::currentRowChanged, this, [this](int row) { showItem(row); });
    return page;
}

QWidget *TImportWizardForm::createReadyPage()
{
    QWidget *page = newPage(u"TImportWizardStep6"_s, this);
    page->layout()->addWidget(wrappedLabel(
        u"The Import Wizard has enough information to start importing the questions. If you want to review or "
        "change any settings, click Back."_s,
        page));
    page->layout()->addWidget(wrappedLabel(u"To begin importing questions, click Import."_s, page));
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    return page;
}

void TImportWizardForm::createButtons()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    cmdBack = new QPushButton(u"< &Back"_s, this);
    cmdBack->setObjectName(u"cmdBack"_s);
    cmdNext = new QPushButton(this);
    cmdNext->setObjectName(u"cmdNext"_s);
    cmdNext->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdHelp = new QPushButton(u"&Help"_s, this);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    // Only Next is a default button, so Enter moves forward whichever of these buttons has focus.
    for (QPushButton *button : {cmdBack, cmdCancel, cmdHelp})
        button->setAutoDefault(false);
    row->addStretch(1);
    row->addWidget(cmdBack);
    row->addWidget(cmdNext);
    row->addSpacing(8);
    row->addWidget(cmdCancel);
    row->addWidget(cmdHelp);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    connect(cmdBack, &QPushButton::clicked, this, [this] { back(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { next(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { HelpSystem::showHelpPage(this, helpPage); });
}

// The label and bar follow every step; the window repaints and takes input a few times a
// second, since letting pending events run after each of a million lines would cost more than
// the lines.
ImportProgress TImportWizardForm::progress()
{
    // The callbacks may be called after the dialog's widgets are gone; QPointer turns a deleted
    // label or bar into null, and each callback then does nothing.
    QPointer<QLabel> label = stProgressComment;
    QPointer<QProgressBar> bar = pbImportStatus;
    struct Shown
    {
        int position = 0;
    };
    // Held in shared pointers so that every copy of the lambdas inside ImportProgress shares one
    // last drawn position and one timer.
    auto shown = std::make_shared<Shown>();
    auto lastEvents = std::make_shared<QElapsedTimer>();
    lastEvents->start();
    // Lets the window repaint and take input during the long call; the buttons are already
    // disabled, and reject and closeEvent refuse to close while busy.
    auto processEvents = [lastEvents] {
        if (lastEvents->elapsed() >= eventInterval) {
            QCoreApplication::processEvents();
            lastEvents->restart();
        }
    };
    return ImportProgress{[label, processEvents](const QString &text) {
                              if (label) {
                                  label->setText(text);
                                  processEvents();
                              }
                          },
                          [bar, shown](int maximum) {
                              if (!bar)
                                  return;
                              *shown = {};
                              // Nothing or one step to go: a bar without a range would run
                              // as "busy" for good, so it shows as done.
                              if (maximum <= 0) {
                                  bar->setRange(0, 1);
                                  bar->setValue(1);
                                  return;
                              }
                              bar->setRange(0, maximum);
                          },
                          [bar, shown, processEvents](int position) {
                              if (!bar)
                                  return;
                              // A bar draws a thousandth at most; setting it for every line of
                              // millions would cost more than reading them.
                              const int step = std::max(1, bar->maximum() / 1000);
                              // The bar is set when the position goes back (a new pass), when it
                              // moves a full step, or when it reaches the end, so it never stops
                              // short of full. For example, a maximum of 5,000,000 gives a step of
                              // 5000 and about 1000 redraws, while a maximum of 300 gives a step
                              // of 1 and a redraw at every position.
                              if (position < shown->position || position - shown->position >= step
                                  || position >= bar->maximum()) {
                                  bar->setValue(position);
                                  shown->position = position;
                              }
                              processEvents();
                          }};
}

// Copies what the page's controls hold into the state.
void TImportWizardForm::readPage()
{
    // Reads every page's controls whatever the page, since all of them exist from the start. Any
    // delimiter not selected by the two prefixed buttons counts as Number.
    m_state.SetSourceKind(rbRTF->isChecked() ? ImportSourceKind::Rtf : ImportSourceKind::Text);
    m_state.SetFileName(txtImportFileName->text());
    m_state.SetImportDescription(chkImportDescription->isChecked());
    m_state.SetDelimiterKind(rbPrefixedNumberAtSeparateLine->isChecked() ? TImportDelimiterKind::PrefixedNumberAtSeparateLine
                             : rbPrefixedNumber->isChecked()             ? TImportDelimiterKind::PrefixedNumber
                                                                          : TImportDelimiterKind::Number);
}

void TImportWizardForm::next()
{
    readPage();
    const int page = m_state.Page();
    // Only these two steps run long: leaving page 4 parses the source, and leaving page 6 imports
    // it.
    if (page == 4 || page == ImportWizardState::PageCount) {
        // The header tells what runs; the buttons are off until it is done.
        pnlParent->setEnabled(false);
        if (page == ImportWizardState::PageCount)
            pnlParent->currentWidget()->hide();
        stCaption->setText(page == 4 ? u"Preparing Preview"_s : u"Import in Progress"_s);
        stCaptionComment->setText(page == 4 ? u"The wizard is preparing the import preview."_s
                                            : u"Please wait while the wizard imports the questions."_s);
        for (QPushButton *button : {cmdBack, cmdNext, cmdCancel})
            button->setEnabled(false);
        if (page == 4) {
            // Cleared before the parse so that items from an earlier parse do not stay on screen
            // while the new one runs.
            rvPreview->clearDocument();
            lbItems->clear();
        }
        // Draws the disabled controls and the new header now, before Next blocks the event loop.
        repaint();
        QCoreApplication::processEvents();
    }
    std::optional<QString> warning;
    QString error;
    try {
        // Errors are collected here and shown only after showState has restored the page and
        // buttons, so the message box appears over a usable dialog.
        warning = m_state.Next(m_target, progress());
    } catch (const Exception &exception) {
        error = exception.Message();
    } catch (const std::bad_alloc &) {
        error = importOutOfMemoryText();
    } catch (const std::exception &exception) {
        error = QString::fromLocal8Bit(exception.what());
    }
    pnlParent->setEnabled(true);
    showState();
    if (page == 4) {
        // The list is filled even when the parse failed, showing what was parsed so far. Blocking
        // signals stops addItems and setCurrentRow from calling showItem, and showItem then runs
        // once for the chosen row, or for -1 when the list is empty.
        const QSignalBlocker blocker(lbItems);
        lbItems->addItems(m_state.Items());
        lbItems->setCurrentRow(m_state.Items().isEmpty() ? -1 : 0);
        showItem(lbItems->currentRow());
        lbItems->setFocus();
    }
    // The order is: an error, then the page 3 warning, then the parse warning only after a parse
    // that succeeded, then closing once the import is done. Each of the first two ends the step.
    if (!error.isEmpty()) {
        ErrorBox(this, error);
        return;
    }
    if (warning) {
        WarningBoxEx(this, u"Import Wizard"_s, *warning);
        // The warning keeps the wizard on page 3, so the focus goes back to the file name to be
        // corrected.
        txtImportFileName->setFocus();
        return;
    }
    if (page == 4) {
        if (const std::optional<QString> parseWarning = m_state.ParseWarning())
            WarningBoxEx(this, u"Import Wizard"_s, *parseWarning);
    }
    // A finished import closes the dialog with an accepted result.
    if (m_state.IsImported())
        accept();
}

void TImportWizardForm::back()
{
    // Reads the controls first, so settings changed on this page are kept when the page is left
    // backwards.
    readPage();
    m_state.Back();
    showState();
}

void TImportWizardForm::browse()
{
    // The dialog starts from the trimmed file name and only lets an existing file be chosen. Its
    // filter follows the source kind, which the state holds once page 2 has been left.
    QFileDialog dialog(this, u"Browse"_s, txtImportFileName->text().trimmed());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(m_state.FileFilter()));
    const QStringList chosen = RunOpenDialog(dialog);
    // A cancelled dialog returns nothing and leaves the typed name as it was.
    if (!chosen.isEmpty())
        txtImportFileName->setText(chosen.constFirst());
}

void TImportWizardForm::showItem(int row)
{
    rvPreview->clearDocument();
    // A row of -1 (an empty or cleared list) leaves the preview empty.
    if (row < 0)
        return;
    // The parts refer to the styles the source's colours added.
    m_previewStyles = m_state.Parser().Styles();
    // The row is an index into the state's Items, whose first entry may be "Description".
    rvPreview->setRVDocument(m_state.PreviewOf(row));
}

void TImportWizardForm::showState()
{
    const int page = m_state.Page();
    setWindowTitle(m_state.Caption());
    stCaption->setText(m_state.HeaderTitle());
    stCaptionComment->setText(m_state.HeaderComment());
    pnlParent->setCurrentIndex(page - 1);
    pnlParent->currentWidget()->show();
    cmdBack->setEnabled(m_state.IsBackEnabled());
    cmdNext->setEnabled(m_state.IsNextEnabled());
    cmdCancel->setEnabled(m_state.IsCancelEnabled());
    cmdNext->setText(m_state.NextText());
    // Page 3's file name box is refilled from the state and takes focus, both on arriving and
    // after its warning.
    if (page == 3) {
        txtImportFileName->setText(m_state.FileName());
        txtImportFileName->setFocus();
    }
}

void TImportWizardForm::reject()
{
    // The Cancel button calls this; while a parse or import runs, it does nothing.
    if (m_state.CanClose())
        TUIStateForm::reject();
}

void TImportWizardForm::closeEvent(QCloseEvent *event)
{
    // processEvents during progress can deliver a close request in the middle of a parse or
    // import; it is ignored until the state can close.
    if (!m_state.CanClose()) {
        event->ignore();
        return;
    }
    TUIStateForm::closeEvent(event);
}
