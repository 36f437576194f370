/*
 * Builds the designer frame for a file's properties: a two-page widget with a tab strip along its
 * bottom. The first page holds the title, number and version edits, two integer fields and a
 * description editor; the second holds a section list with New, Rename and Delete buttons.
 * IntegerField pairs a line edit with up-down buttons and sends typing, Enter, Escape, arrow keys
 * and focus loss through an IntegerFieldState, emitting Changed when that state reports a change.
 * The frame passes control changes to a modified notifier, which is silenced while setters hold
 * m_isLoading, and sends section edits through PropertiesRules checks into the document's section
 * collection.
 */
#include "PropertiesFrameUnit.h"

#include "FrameCollection.h"
#include "SectionListModel.h"

#include <AnsiItemDelegate.h>
#include <AnsiTextValidator.h>
#include <FlatBorderReportView.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <OXAMessageDialog.h>
#include <OXASections.h>
#include <OXATabSet.h>
#include <PagedTextUndo.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The digits an integer edit takes from the keyboard.
constexpr int typedDigits = 4;
// Height of the tab strip; layoutPages keeps this many pixels at the bottom of the contents for it
// and gives the rest to the pages.
constexpr int tabStripHeight = 20;
// Tab indexes, in the order SetTabs gets the captions: Properties first, Sections second.
constexpr int propertiesTab = 0;

constexpr int sectionsTab = 1;
// x of the labels and of the edits in the fixed layout of the properties page; labelLeft is also
// the side margin of the page's full-width controls.
constexpr int labelLeft = 8;
constexpr int editLeft = 140;

// A grey, bold, white-text bar 22 px high across the top of a page; layoutPages widens the
// properties one to the page width.
QLabel *captionBar(const QString &text, QWidget *parent)
{
    // The leading space keeps the caption text off the bar's left edge.
    auto *bar = new QLabel(u" "_s + text, parent);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    QFont font = bar->font();
    font.setBold(true);
    bar->setFont(font);
    bar->setFixedHeight(22);
    return bar;
}

// A text field of the properties record, which stores it in the single-byte code page.
QLineEdit *lineEdit(QWidget *parent, const QString &name, int typingLimit)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The limit holds for typing: a text the file holds is shown and saved whole.
    AnsiTextValidator::Attach(edit, typingLimit);
    return edit;
}

// Places the label at labelLeft, 3 px below the row's top so it lines up with a 22-px edit on the
// same row. The buddy makes the label's & shortcut focus that edit.
QLabel *label(const QString &text, QWidget *buddy, QWidget *parent, int top)
{
    auto *result = new QLabel(text, parent);
    result->setBuddy(buddy);
    result->move(labelLeft, top + 3);
    result->adjustSize();
    return result;
}

} // namespace

// ---- the integer fields ---------------------------------------------------------------------

IntegerField::IntegerField(qint32 minimum, qint32 maximum, qint32 position, QWidget *parent)
    : QObject(parent)
    , m_state(minimum, maximum, position)
    , m_edit(new QLineEdit(parent))
    , m_upDown(new QWidget(parent))
{
    // Typing is limited to typedDigits (4) digits, so a typed value reaches at most 9999; longer
    // numbers come only from SetText or SetPosition.
    AnsiTextValidator::AttachNumber(m_edit, typedDigits);
    m_edit->setText(QString::number(position));
    // The filter catches Enter, Escape, Up, Down and focus loss before the edit sees them; see
    // eventFilter.
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &IntegerField::textChanged);
    auto *layout = new QVBoxLayout(m_upDown);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Two buttons share the up-down widget: up adds 1 and down subtracts 1. Auto-repeat keeps
    // stepping while a button is held, and NoFocus means a click leaves the focus in the edit, so
    // it raises no focus-out commit.
    for (const auto &[arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto *button = new QToolButton(m_upDown);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { Step(delta); });
    }
}

// The state keeps the value. showPosition then rewrites the edit under m_isSettingText, so the
// rewrite never reaches textChanged and no Changed is emitted for a value the program sets.
void IntegerField::SetPosition(qint32 value)
{
    m_state.SetPosition(value);
    showPosition(false);
}

void IntegerField::SetText(const QString &text)
{
    // The length limit holds for typing; a number the program shows (the time total of a
    // case-study file) is shown whole, not cut to its first digits.
    m_edit->setText(text);
}

// The edit and its buttons are enabled together, so a disabled field can be neither typed into nor
// stepped.
void IntegerField::SetEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    m_upDown->setEnabled(enabled);
}

// Only text the program is not writing itself counts. SetText does not raise m_isSettingText, so
// its text is judged here just like typing. Changed is emitted only when the state says the text
// made a change.
void IntegerField::textChanged(const QString &text)
{
    if (m_isSettingText)
        return;
    if (m_state.TextChanged(text))
        Q_EMIT Changed();
}

// The flag is held around setText so that textChanged ignores this rewrite. selectAll lets the
// next keystroke replace the whole number.
void IntegerField::showPosition(bool selectAll)
{
    m_isSettingText = true;
    m_edit->setText(QString::number(m_state.Position()));
    m_isSettingText = false;
    if (selectAll)
        m_edit->selectAll();
}

// The state judges the edit's text. When it is accepted, the kept position is written back; the
// text is selected after Enter, so the next typing replaces it, but not on leaving. A rejected
// value warns and returns false.
bool IntegerField::Commit(bool isLeaving)
{
    const InputVerdict verdict = m_state.Commit(m_edit->text());
    if (verdict.isAccepted) {
        showPosition(!isLeaving);
        return true;
    }
    // Leaving an edit that is hidden or disabled (the time limit after SetFileKind(1), for one)
    // shows the kept position again without a message box, because the author can no longer fix
    // the typing there.
    if (isLeaving && !(m_edit->isVisible() && m_edit->isEnabled())) {
        showPosition(false);
        return false;
    }
    WarningBox(m_edit, verdict.warning);
    // After a warning on leaving, the focus goes back to the edit so the bad value is corrected
    // before the author moves on.
    if (isLeaving)
        m_edit->setFocus();
    return false;
}

// Steps from the kept position, not from the edit's text, so unfinished typing is dropped by a
// button or arrow step.
void IntegerField::Step(int delta)
{
    if (!m_state.Step(m_state.Position() + delta)) {
        // A step out of the range writes the position back and returns to the edit.
        showPosition(true);
        m_edit->setFocus();
        return;
    }
    showPosition(false);
    Q_EMIT Changed();
}

// Enter commits while the caret stays in the edit, Escape drops the typing by showing the kept
// position, and Up or Down steps by one. Returning true keeps these keys from the edit. Any other
// focus loss commits as leaving.
bool IntegerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Commit(false);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                showPosition(true);
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                Step(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A message box taking the focus is no leaving of the edit.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                Commit(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- the frame ------------------------------------------------------------------------------

TPropertiesFrame::TPropertiesFrame(const IFrameDocumentState &state, IPropertiesDocument &document,
                                   TRVStyle &styles, QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_document(document)
    , m_styles(styles)
{
    // Both pages are built before the tab strip because showPage and layoutPages touch both.
    // SetFileKind(0) comes last: it lays out every control and so needs all of them to exist.
    setObjectName(u"PropertiesFrame"_s);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    pnlProperties = createPropertiesPage();
    pnlSections = createSectionsPage();
    tsProperties = new TOXATabSet(this);
    tsProperties->setObjectName(u"tsProperties"_s);
    tsProperties->setFixedHeight(tabStripHeight);
    tsProperties->SetTabs({u"Properties"_s, u"Sections"_s});
    tsProperties->SetStartMargin(-2);
    tsProperties->SetSoftTop(true);
    tsProperties->SetTabIndex(propertiesTab);
    // The OnChange flag is left alone, so a page switch is never refused.
    connect(tsProperties, &TOXATabSet::OnChange, this, [this](int newTab, bool &) { showPage(newTab); });
    showPage(propertiesTab);
    SetFileKind(0);
}

QWidget *TPropertiesFrame::createPropertiesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"pnlProperties"_s);
    page->setAutoFillBackground(true);
    m_propertiesCaption = captionBar(u"Properties"_s, page);
    m_propertiesCaption->move(0, 0);
    auto *text = new QLabel(u"On this page you can set the main properties and the exam description. The exam "
                            "description will be shown immediately before beginning the exam and may be used for "
                            "displaying some additional information."_s,
                            page);
    text->setObjectName(u"stProperties"_s);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stProperties = text;

    // Typing limits of 250, 20 and 10 characters. The rows on this page are fixed, 26 px apart
    // from y 78: title, number, version, passing score (156), time limit (182).
    txtExamTitle = lineEdit(page, u"txtExamTitle"_s, 250);
    txtExamTitle->setGeometry(editLeft, 78, 360, 22);
    label(u"&Title:"_s, txtExamTitle, page, 78);
    txtExamNumber = lineEdit(page, u"txtExamNumber"_s, 20);
    txtExamNumber->setGeometry(editLeft, 104, 140, 22);
    label(u"&Number:"_s, txtExamNumber, page, 104);
    txtFileVersion = lineEdit(page, u"txtFileVersion"_s, 10);
    txtFileVersion->setGeometry(editLeft, 130, 80, 22);
    label(u"File &version:"_s, txtFileVersion, page, 130);
    // The passing score ranges from 1 to 1000. The up-down sits just right of the 48-px edit, 16
    // px wide.
    m_passingScore = new IntegerField(1, 1000, 0, page);
    m_passingScore->Edit()->setObjectName(u"txtPassingScore"_s);
    m_passingScore->Edit()->setGeometry(editLeft, 156, 48, 22);
    m_passingScore->UpDown()->setGeometry(editLeft + 48, 156, 16, 22);
    label(u"Passing &score:"_s, m_passingScore->Edit(), page, 156);
    // The time limit ranges from 5 to 1200 and starts at 120. Its label is kept so that
    // SetFileKind can grey it together with the field.
    m_timeLimit = new IntegerField(5, 1200, 120, page);
    m_timeLimit->Edit()->setObjectName(u"txtTimeLimit"_s);
    m_timeLimit->Edit()->setGeometry(editLeft, 182, 48, 22);
    m_timeLimit->UpDown()->setGeometry(editLeft + 48, 182, 16, 22);
    lblTimeLimit = label(u"&Time limit (minutes):"_s, m_timeLimit->Edit(), page, 182);
    chkShowDescription = new QCheckBox(u"Show &description before beginning exam"_s, page);
    chkShowDescription->setObjectName(u"chkShowDescription"_s);
    chkShowDescription->adjustSize();

    // The case-study hint sits at y 206, between the time limit and the checkbox. SetFileKind
    // shows it only for kind 1 and then moves the checkbox down to 231 to make room.
    pnlComment = new TFlatPanel(page);
    pnlComment->setObjectName(u"pnlCaseStudyHint"_s);
    pnlComment->setAutoFillBackground(true);
    QPalette palette = pnlComment->palette();
    palette.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
    pnlComment->setPalette(palette);
    auto *commentLayout = new QHBoxLayout(pnlComment);
    commentLayout->setContentsMargins(4, 1, 4, 1);
    auto *icon = new QLabel(pnlComment);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    commentLayout->addWidget(icon);
    commentLayout->addWidget(new QLabel(
        u"For case study based exams use Time Limit property of each testlet and question set."_s, pnlComment), 1);

    // The filter lets a FocusIn on the editor reach m_descriptionEnter.
    rveDescription = new RichTextEditor(m_styles, page);
    rveDescription->setObjectName(u"rveDescription"_s);
    rveDescription->document()->setUndoRedoEnabled(true);
    rveDescription->installEventFilter(this);
    // Placed at top 0 for now; SetFileKind moves the label to 231 or 252.
    lblDescription = label(u"&Description:"_s, rveDescription, page, 0);
    // Hidden until a description is shown paged. Its editRequested hands the wanted selection to
    // editPagedDescription.
    m_pagedDescription = new RichTextPagedView(m_styles, page);
    m_pagedDescription->setObjectName(u"pgDescription"_s);
    m_pagedDescription->hide();

    // Every control reports through notifyModified, which stays silent while a setter is loading a
    // value.
    for (QLineEdit *edit : {txtExamTitle, txtExamNumber, txtFileVersion})
        connect(edit, &QLineEdit::textChanged, this, [this] { notifyModified(); });
    connect(chkShowDescription, &QCheckBox::clicked, this, [this] { notifyModified(); });
    connect(rveDescription->document(), &QTextDocument::contentsChanged, this, [this] { notifyModified(); });
    connect(m_pagedDescription, &RichTextPagedView::editRequested, this,
            [this](qsizetype start, qsizetype end) { editPagedDescription(start, end); });
    // Undo puts the stored bytes back through putDescription with the caret as both ends, leaving
    // an empty selection at the caret.
    m_descriptionUndo = new PagedTextUndo(*m_pagedDescription, [this](const QByteArray &bytes, qsizetype caret) {
        putDescription(bytes, caret, caret);
    });
    connect(m_passingScore, &IntegerField::Changed, this, [this] { notifyModified(); });
    // Time limit changes mark the file modified only for kind 0. For a case study the field shows
    // the block total and is disabled.
    connect(m_timeLimit, &IntegerField::Changed, this, [this] {
        if (m_fileKind == 0)
            notifyModified();
    });
    return page;
}

// Unlike the properties page, this page is managed by layouts: caption, text, then the list with a
// column of buttons on its right.
QWidget *TPropertiesFrame::createSectionsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"pnlSections"_s);
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(captionBar(u"Sections"_s, page));
    auto *text = new QLabel(u"Sections allow you to group questions according to exam topics. A question can "
                            "belong to only one section. To assign it to a section, use the Section property of "
                            "the question. To edit the section list, use the New, Rename and Delete buttons."_s,
                            page);
    text->setObjectName(u"stSections"_s);
    text->setWordWrap(true);
    text->setContentsMargins(labelLeft, 4, labelLeft, 4);
    layout->addWidget(text);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(labelLeft, 0, labelLeft, 0);
    lvSections = new FlatBorderReportView(page);
    lvSections->setObjectName(u"lvSections"_s);
    // The model reaches the collection through the lambda on each call, so it always reads the
    // document's current list. Each finished in-place edit goes to EndSectionEdit.
    m_sectionModel = new SectionListModel([this]() -> TSectionCollection & { return m_document.SectionList(); },
                                          [this](int row, const QString &typed) { EndSectionEdit(row, typed); },
                                          lvSections);
    lvSections->setModel(m_sectionModel);
    // Names in column 0 are edited through AnsiItemDelegate. Column 1 keeps a fixed 70 px while
    // column 0 takes the rest of the width.
    lvSections->setItemDelegateForColumn(0, new AnsiItemDelegate(lvSections));
    lvSections->header()->setStretchLastSection(false);
    lvSections->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvSections->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    lvSections->header()->resizeSection(1, 70);
    lvSections->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No click or key opens an editor by itself; editing starts only through explicit edit() calls
    // from AddSection and RenameSection.
    lvSections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSections->installEventFilter(this);
    row->addWidget(lvSections, 1);
    auto *buttons = new QVBoxLayout;
    btnSectionAdd = new QPushButton(u"&New"_s, page);
    btnSectionRename = new QPushButton(u"&Rename"_s, page);
    btnSectionDelete = new QPushButton(u"&Delete"_s, page);
    for (QPushButton *button : {btnSectionAdd, btnSectionRename, btnSectionDelete})
        buttons->addWidget(button);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    connect(btnSectionAdd, &QPushButton::clicked, this, &TPropertiesFrame::AddSection);
    connect(btnSectionRename, &QPushButton::clicked, this, &TPropertiesFrame::RenameSection);
    connect(btnSectionDelete, &QPushButton::clicked, this, &TPropertiesFrame::DeleteSection);
    // Rename and Delete follow the selection. The first call disables them, since nothing is
    // selected yet.
    connect(lvSections->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPropertiesFrame::updateSectionButtons);
    updateSectionButtons();
    return page;
}

QWidget *TPropertiesFrame::CommentPanel() const
{
    return pnlComment;
}

// Silent while loading or when no notifier has been set.
void TPropertiesFrame::notifyModified()
{
    if (!m_isLoading && m_modified)
        m_modified();
}

void TPropertiesFrame::showPage(int tab)
{
    pnlProperties->setVisible(tab == propertiesTab);
    pnlSections->setVisible(tab == sectionsTab);
    layoutPages();
}

// The page area is the contents minus the strip, and the strip is placed under it. With contents
// 400 px high at top 0, the pages take 380 px, and the strip goes to y = 399 - 20 + 1 = 380, since
// bottom() is inclusive.
void TPropertiesFrame::layoutPages()
{
    const QRect area = contentsRect();
    const QRect page(area.left(), area.top(), area.width(), area.height() - tabStripHeight);
    pnlProperties->setGeometry(page);
    pnlSections->setGeometry(page);
    tsProperties->setGeometry(area.left(), area.bottom() - tabStripHeight + 1, area.width(), tabStripHeight);
    m_propertiesCaption->resize(page.width(), m_propertiesCaption->height());
    stProperties->setGeometry(labelLeft, 28, qMax(40, page.width() - 2 * labelLeft), 44);
    // The description editor keeps its bottom edge; the file kind moves its top.
    const int top = m_fileKind == 1 ? 272 : 251;
    const QRect description(labelLeft, top, qMax(40, page.width() - 2 * labelLeft), qMax(40, page.height() - top - 8));
    rveDescription->setGeometry(description);
    m_pagedDescription->setGeometry(description);
    // The hint is as wide as the page's other wide controls; it is shown or hidden only by
    // SetFileKind.
    pnlComment->setGeometry(labelLeft, 206, qMax(40, page.width() - 2 * labelLeft), 22);
}

void TPropertiesFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutPages();
}

// ---- the accessors ------------------------------------------------------------------------

QString TPropertiesFrame::GetExamNumber() const
{
    return PropertiesRules::TrimProperty(txtExamNumber->text());
}

// std::exchange raises m_isLoading so that the edit's textChanged does not mark the file modified.
// The old value is restored, not false, so a setter called inside a larger load keeps it silent.
void TPropertiesFrame::SetExamNumber(const QString &value)
{
    const bool wasLoading = std::exchange(m_isLoading, true);
    txtExamNumber->setText(PropertiesRules::TrimProperty(value));
    m_isLoading = wasLoading;
}

QString TPropertiesFrame::GetExamTitle() const
{
    return PropertiesRules::TrimProperty(txtExamTitle->text());
}

void TPropertiesFrame::SetExamTitle(const QString &value)
{
    const bool wasLoading = std::exchange(m_isLoading, true);
    txtExamTitle->setText(PropertiesRules::TrimProperty(value));
    m_isLoading = wasLoading;
}

QString TPropertiesFrame::GetFileVersion() const
{
    return PropertiesRules::TrimProperty(txtFileVersion->text());
}

void TPropertiesFrame::SetFileVersion(const QString &value)
{
    const bool wasLoading = std::exchange(m_isLoading, true);
    txtFileVersion->setText(PropertiesRules::TrimProperty(value));
    m_isLoading = wasLoading;
}

// The integer getters return the kept position, not the edit's text, so uncommitted typing is not
// read.
qint32 TPropertiesFrame::GetPassingScore() const
{
    return m_passingScore->Position();
}

// SetPosition emits no Changed, so, unlike the text setters, it needs no m_isLoading guard.
void TPropertiesFrame::SetPassingScore(qint32 value)
{
    m_passingScore->SetPosition(value);
}

qint32 TPropertiesFrame::GetTimeLimit() const
{
    return m_timeLimit->Position();
}

void TPropertiesFrame::SetTimeLimit(qint32 value)
{
    m_timeLimit->SetPosition(value);
}

bool TPropertiesFrame::GetShowDescription() const
{
    return chkShowDescription->isChecked();
}

void TPropertiesFrame::SetShowDescription(bool value)
{
    const bool wasLoading = std::exchange(m_isLoading, true);
    chkShowDescription->setChecked(value);
    m_isLoading = wasLoading;
}

// Kind 1 (a case study) moves the checkbox down 25 px and the description label 21 px, shows the
// hint and disables the time limit. layoutPages then moves the editor, and ResetView returns to
// the properties tab.
void TPropertiesFrame::SetFileKind(quint8 kind)
{
    m_fileKind = kind;
    const bool isCaseStudy = kind == 1;
    chkShowDescription->move(labelLeft, isCaseStudy ? 231 : 206);
    pnlComment->setVisible(isCaseStudy);
    lblDescription->move(labelLeft, isCaseStudy ? 252 : 231);
    lblTimeLimit->setEnabled(!isCaseStudy);
    m_timeLimit->SetEnabled(!isCaseStudy);
    layoutPages();
    ResetView();
}

// A null menu leaves the editor's context menu as it is. With the menu as context object, the
// connection ends when the menu is destroyed.
void TPropertiesFrame::SetDescriptionPopupMenu(QMenu *menu)
{
    if (!menu)
        return;
    rveDescription->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rveDescription, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &position) { menu->popup(rveDescription->mapToGlobal(position)); });
}

// ---- the frame ------------------------------------------------------------------------------

void TPropertiesFrame::SetVisible(bool value)
{
    if (value && !isVisible() && parentWidget())
        setGeometry(parentWidget()->contentsRect());
    setVisible(value);
    if (value)
        layoutPages();
}

// The frame has no pages or answers of its own: SetActivePage and SetShowAnswer do nothing, and
// these getters read the document state.
quint8 TPropertiesFrame::GetActivePage() const
{
    return m_state.DocumentActivePage();
}

bool TPropertiesFrame::GetShowAnswer() const
{
    return m_state.DocumentShowAnswer();
}

void TPropertiesFrame::ResetView()
{
    tsProperties->SetTabIndex(propertiesTab);
    showPage(propertiesTab);
}

void TPropertiesFrame::ShowEditorPage()
{
    ResetView();
}

// Flag bits: 1 matches case, 2 searches forward (without it the search goes backward), 4 matches
// whole words. For example, flags 6 search forward for whole words, ignoring case. The properties
// tab is shown first so that a hit can be seen.
bool TPropertiesFrame::SearchText(const QString &text, int flags)
{
    QTextDocument::FindFlags find;
    if (flags & 1)
        find |= QTextDocument::FindCaseSensitively;
    if (!(flags & 2))
        find |= QTextDocument::FindBackward;
    if (flags & 4)
        find |= QTextDocument::FindWholeWords;
    if (tsProperties->TabIndex() != propertiesTab)
        ResetView();
    // While Replace All runs through a paged description, the search keeps to its copy. When that
    // copy has no more hits, the run's edit is closed and the search goes on below.
    if (m_pagedReplace.holds()) {
        // Replace All holds the hits in the copy it replaces in; the view shows them when it ends.
        if (m_pagedReplace.findFromSelection(text, find))
            return true;
        closeReplaceRun();
    }
    if (IsDescriptionPaged())
        return searchPagedDescription(text, find);
    QTextDocument &document = *rveDescription->document();
    // The search starts from the selection the replace run gives, so repeated searches move on
    // past the last hit.
    const QTextCursor found = document.find(text, m_replaceRun.selection(*rveDescription), find);
    if (found.isNull())
        return false;
    // Replace All's run holds the hits in the description it replaces in; any other hit is shown.
    if (!m_replaceRun.select(*rveDescription, found))
        rveDescription->setFocus();
    return true;
}

// The item itself is not read: loading only refreshes the section counts and, for a case study,
// the time total.
void TPropertiesFrame::LoadItem(DocumentItem *)
{
    RefreshSectionCounts();
    takeBlockTimeTotal();
}

// Only for a case-study document. The flag keeps the shown total from marking the file modified,
// and SetText leaves the kept limit unchanged.
void TPropertiesFrame::takeBlockTimeTotal()
{
    if (m_document.FileKind() != 1)
        return;
    // The total is shown whole even when it lies out of range; the limit then stays.
    const bool wasLoading = std::exchange(m_isLoading, true);
    m_timeLimit->SetText(QString::number(m_document.GetTotalBlockTimeLimit()));
    m_isLoading = wasLoading;
}

bool TPropertiesFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The enter handler runs on every FocusIn of the description editor, and the event still goes
    // on to the editor.
    if (watched == rveDescription && event->type() == QEvent::FocusIn && m_descriptionEnter)
        m_descriptionEnter(rveDescription);
    // While a name is edited its editor has the keys, so these reach the list only outside it.
    if (watched == lvSections && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F2) {
            RenameSection();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteSection();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- the sections ----------------------------------------------------------------------------

void TPropertiesFrame::AddSectionRow()
{
    // Only the model grows; the section itself lives in the document's collection.
    m_sectionModel->AppendRow();
}

void TPropertiesFrame::ClearSectionRows()
{
    m_sectionModel->Clear();
    updateSectionButtons();
}

void TPropertiesFrame::RefreshSectionCounts()
{
    // One walk over the questions, not one per section: a file may hold many of both.
    m_sectionModel->SetCounts(m_document.Exams().CountsBySection());
}

// Names are kept in collection order, so index i is row i; CheckSectionRename relies on this when
// given row.
QStringList TPropertiesFrame::sectionNames() const
{
    QStringList names;
    const TSectionCollection &sections = m_document.SectionList();
    for (int i = 0; i < sections.Count(); ++i)
        names.append(sections.GetSection(i).Name);
    return names;
}

// Rename and Delete need a current row that is also selected. A current index left after the
// selection was cleared does not count.
void TPropertiesFrame::updateSectionButtons()
{
    const QModelIndex current = lvSections->currentIndex();
    const bool hasSelection = current.isValid() && lvSections->selectionModel()->isSelected(current);
    btnSectionRename->setEnabled(hasSelection);
    btnSectionDelete->setEnabled(hasSelection);
}

// A non-empty limit warning refuses the new section. Otherwise a name not among the existing ones
// is added, and the last row, which is the new one, opens for editing at once.
void TPropertiesFrame::AddSection()
{
    TSectionCollection &sections = m_document.SectionList();
    const QString limit = PropertiesRules::SectionLimitWarning(sections.Count());
    if (!limit.isEmpty()) {
        WarningBox(this, limit);
        return;
    }
    sections.Add(PropertiesRules::NewSectionName(sectionNames()));
    // A list that was not told of the new section (no document behind it) has no row to edit.
    if (m_sectionModel->rowCount() != sections.Count())
        return;
    const QModelIndex row = m_sectionModel->index(sections.Count() - 1, 0);
    lvSections->setCurrentIndex(row);
    lvSections->setFocus();
    lvSections->edit(row);
}

// Opens column 0 of the selected row; the result arrives later through EndSectionEdit.
void TPropertiesFrame::RenameSection()
{
    const QModelIndex current = lvSections->currentIndex();
    if (current.isValid() && lvSections->selectionModel()->isSelected(current))
        lvSections->edit(current.siblingAtColumn(0));
}

// Rows outside the collection are ignored. A warning is shown, with its own caption if it has one,
// and the name changes only on a Rename result. RefreshName always runs, so a refused name shows
// the stored one again.
void TPropertiesFrame::EndSectionEdit(int row, const QString &typed)
{
    TSectionCollection &sections = m_document.SectionList();
    if (row < 0 || row >= sections.Count())
        return;
    const PropertiesRules::SectionRename check = PropertiesRules::CheckSectionRename(sectionNames(), row, typed);
    if (!check.warning.isEmpty()) {
        if (check.caption.isEmpty())
            WarningBox(this, check.warning);
        else
            WarningBoxEx(this, check.caption, check.warning);
    }
    if (check.result == PropertiesRules::SectionRename::Result::Rename)
        sections.Rename(row, check.name);
    m_sectionModel->RefreshName(row);
}

// Asks with the number of questions in the section before deleting. The model row is removed
// before the collection entry, and the same row index is then selected, clamped to the list.
// Deleting row 4 of 5 selects row 3; deleting the only row selects nothing and disables the
// buttons.
void TPropertiesFrame::DeleteSection()
{
    const QModelIndex current = lvSections->currentIndex();
    if (!current.isValid() || !lvSections->selectionModel()->isSelected(current))
        return;
    const int row = current.row();
    TSectionCollection &sections = m_document.SectionList();
    const qint32 count = m_document.Exams().CountInSection(sections.GetSection(row).Id);
    if (WarningYesNoBoxEx(this, PropertiesRules::DeleteSectionCaption, PropertiesRules::DeleteSectionQuestion(count))
        != IDYES)
        return;
    m_sectionModel->RemoveRow(row);
    sections.Delete(row);
    const int next = qMin(row, m_sectionModel->rowCount() - 1);
    if (next >= 0) {
        const QModelIndex nextRow = m_sectionModel->index(next, 0);
        lvSections->setCurrentIndex(nextRow);
        lvSections->selectionModel()->select(nextRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    updateSectionButtons();
}
