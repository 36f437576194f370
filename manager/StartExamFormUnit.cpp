/*
 * The "Exam Mode" dialog, where the candidate name, the timer and one of three modes are chosen:
 * the selected exam (0), questions from checked sections (1) or a number of questions from the
 * whole file (2). FillStartExamForm fills it from a TOXAReader before it is shown, and the first
 * show selects mode 0 and the first exam. OK goes through done, which runs FormCloseQuery to check
 * the chosen mode; FormClose then copies the controls into m_options on accept and on cancel
 * alike. Two NumberBox objects pair each number edit with its up-down; leaving an edit schedules a
 * check, and closing cancels any check still pending.
 */
#include "StartExamFormUnit.h"

#include "HistoryScan.h"
#include "NumberBox.h"
#include "UpDown.h"

#include <AnsiTextValidator.h>
#include <ChoiceLabel.h>
#include <HelpSystem.h>
#include <OXAMessageDialog.h>
#include <OXAReader.h>
#include <StoredText.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A row of the section list that is no section (the "There are no sections" line).
constexpr int GroupRowRole = Qt::UserRole + 1;

QLineEdit *numberEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Digits only, however they come; the number the file gives is shown whole.
    AnsiTextValidator::AttachNumber(edit, 4);
    edit->setAlignment(Qt::AlignRight);
    // Wide enough for the four digits the validator allows, right-aligned like a number.
    edit->setFixedWidth(48);
    return edit;
}

UpDown *upDown(QWidget *parent, const QString &name, int minimum, int maximum, int position)
{
    // The range is set before the position.
    auto *control = new UpDown(parent);
    control->setObjectName(name);
    control->SetMin(minimum);
    control->SetMax(maximum);
    control->SetPosition(position);
    return control;
}

bool isSectionRow(const QListWidgetItem *item)
{
    // Rows without the role read false and count as sections, the "(none)" row included; only the
    // "no sections" line sets it.
    return !item->data(GroupRowRole).toBool();
}

// What a candidate name from the settings gives the name's box, which holds one line of what the
// history holds: its first line, without the characters the history's code page cannot hold (a
// name holding one would be refused only as the exam ends), cut to the longest name.
QString shownCandidateName(const QString &stored)
{
    // Example: "Ann\r\nSmith" keeps only "Ann". The text is normalized to composed form before the
    // characters the code page cannot hold are dropped, and only then is it cut to length.
    qsizetype lineEnd = 0;
    while (lineEnd < stored.size() && stored.at(lineEnd) != u'\r' && stored.at(lineEnd) != u'\n')
        ++lineEnd;
    return StorablePart(stored.left(lineEnd).normalized(QString::NormalizationForm_C)).left(LongestCandidateName);
}

} // namespace

TStartExamForm::TStartExamForm(const TManagerOptions &options, QWidget *parent)
    : TUIStateForm(parent)
    , m_managerOptions(options)
{
    setObjectName(u"StartExamForm"_s);
    setWindowTitle(u"Exam Mode"_s);
    // An 11-pixel Tahoma font for the whole dialog, set before the controls are made so they
    // inherit it.
    QFont windowFont(u"Tahoma"_s);
    windowFont.setPixelSize(11);
    setFont(windowFont);
    // Signals are connected only after every control they name exists.
    createControls();
    connectSignals();
    setFixedSize(514, 392);

    // A name from settings made elsewhere is cut to what the history holds.
    txtCandidateName->setText(
        shownCandidateName(options.ResetCandidateName ? options.DefaultCandidateName : options.LastCandidateName));
    // With the timer locked, its checkbox is disabled too, so chkTimerOnClick can never turn these
    // back on.
    const bool canChangeTimer = !options.DisableTimerChange;
    for (QWidget *control : {static_cast<QWidget *>(chkTimerOn), static_cast<QWidget *>(stTimeLimit),
                             static_cast<QWidget *>(udTimeLimit), static_cast<QWidget *>(txtTimeLimit)})
        control->setEnabled(canChangeTimer);
}

TStartExamForm::~TStartExamForm()
{
    // Disconnected here, before the controls are destroyed, so an application-wide focus change
    // during teardown cannot reach focusChanged.
    disconnect(m_focusConnection);
}

void TStartExamForm::createControls()
{
    stCandidateName = new QLabel(u"&Candidate name:"_s, this);
    txtCandidateName = new QLineEdit(this);
    txtCandidateName->setObjectName(u"txtCandidateName"_s);
    // The name goes into the score history and the options, both in the single-byte code page,
    // and the history holds at most so many characters of it: a longer name pasted is refused
    // whole, with a word, as a character typed past the limit is.
    AnsiTextValidator::Attach(txtCandidateName, LongestCandidateName)->TellRefusalsAs(u"A candidate name"_s);
    stCandidateName->setBuddy(txtCandidateName);
    HelpSystem::setHelpContext(txtCandidateName, 505);

    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    HelpSystem::setHelpContext(cmdOK, 400);
    HelpSystem::setHelpContext(cmdCancel, 401);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(stCandidateName);
    nameRow->addWidget(txtCandidateName, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(createExamModeGroup(), 1);
    layout->addWidget(createTimerGroup());
    layout->addLayout(buttons);

    // Made after both groups, which create the edits and up-downs these boxes pair.
    m_timeLimit = new NumberBox(txtTimeLimit, udTimeLimit, this);
    m_questionCount = new NumberBox(txtQuestionCount, udQuestionCount, this);
    // An up-down stands beside its edit at the edit's height, its two arrows halving it.
    udTimeLimit->setFixedHeight(txtTimeLimit->sizeHint().height());
    udQuestionCount->setFixedHeight(txtQuestionCount->sizeHint().height());
    // Tab walks the dialog from top to bottom: the buttons, made first, come last.
    setTabOrder(txtTimeLimit, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

QGroupBox *TStartExamForm::createExamModeGroup()
{
    gbExamMode = new QGroupBox(u"Exam Mode"_s, this);
    gbExamMode->setObjectName(u"gbExamMode"_s);
    optSelectedExam = new QRadioButton(u"Take selected &exam:"_s, gbExamMode);
    optSelectedExam->setObjectName(u"optSelectedExam"_s);
    cmbSelectedExam = new QComboBox(gbExamMode);
    cmbSelectedExam->setObjectName(u"cmbSelectedExam"_s);
    optSelectedSections = new QRadioButton(u"Take questions from selected &sections only:"_s, gbExamMode);
    optSelectedSections->setObjectName(u"optSelectedSections"_s);
    lvSectionList = new QListWidget(gbExamMode);
    lvSectionList->setObjectName(u"lvSectionList"_s);
    // The list stays disabled until the sections mode is chosen.
    lvSectionList->setFrameShape(QFrame::Box);
    lvSectionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvSectionList->setUniformItemSizes(true);
    lvSectionList->setEnabled(false);
    cmdSelectAll = new QPushButton(u"Select &All"_s, gbExamMode);
    cmdSelectAll->setObjectName(u"cmdSelectAll"_s);
    cmdDeselectAll = new QPushButton(u"&Deselect All"_s, gbExamMode);
    cmdDeselectAll->setObjectName(u"cmdDeselectAll"_s);
    optQuestionsCount = new QRadioButton(u"Take"_s, gbExamMode);
    optQuestionsCount->setObjectName(u"optQuestionsCount"_s);
    txtQuestionCount = numberEdit(gbExamMode, u"txtQuestionCount"_s);
    txtQuestionCount->setText(u"30"_s);
    txtQuestionCount->setEnabled(false);
    // Starts at 30 questions with a range of 0 to 1200; SetQuestionCount later replaces the
    // maximum and the position.
    udQuestionCount = upDown(gbExamMode, u"udQuestionCount"_s, 0, 1200, 30);
    udQuestionCount->setEnabled(false);
    stRandomQuestions = new QLabel(u"questions from entire exam &file"_s, gbExamMode);
    stRandomQuestions->setObjectName(u"stRandomQuestions"_s);
    // The label's mnemonic moves focus to the radio button, and clicks on it are caught by
    // eventFilter.
    stRandomQuestions->setBuddy(optQuestionsCount);
    stRandomQuestions->installEventFilter(this);

    HelpSystem::setHelpContext(optSelectedExam, 513);
    HelpSystem::setHelpContext(cmbSelectedExam, 511);
    HelpSystem::setHelpContext(optSelectedSections, 514);
    HelpSystem::setHelpContext(lvSectionList, 512);
    HelpSystem::setHelpContext(cmdSelectAll, 509);
    HelpSystem::setHelpContext(cmdDeselectAll, 510);
    HelpSystem::setHelpContext(optQuestionsCount, 515);
    HelpSystem::setHelpContext(txtQuestionCount, 508);
    HelpSystem::setHelpContext(udQuestionCount, 508);
    HelpSystem::setHelpContext(stRandomQuestions, 515);

    auto *sectionButtons = new QVBoxLayout;
    sectionButtons->addWidget(cmdSelectAll);
    sectionButtons->addWidget(cmdDeselectAll);
    sectionButtons->addStretch();
    auto *sectionRow = new QHBoxLayout;
    sectionRow->addWidget(lvSectionList, 1);
    sectionRow->addLayout(sectionButtons);
    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(2);
    countRow->addWidget(optQuestionsCount);
    countRow->addWidget(txtQuestionCount);
    countRow->addWidget(udQuestionCount);
    countRow->addSpacing(4);
    countRow->addWidget(stRandomQuestions);
    countRow->addStretch();

    auto *layout = new QGridLayout(gbExamMode);
    layout->addWidget(optSelectedExam, 0, 0);
    layout->addWidget(cmbSelectedExam, 0, 1);
    layout->addWidget(optSelectedSections, 1, 0, 1, 2);
    layout->addLayout(sectionRow, 2, 0, 1, 2);
    layout->addLayout(countRow, 3, 0, 1, 2);
    // The section list gets any spare height, and the second column gets any spare width.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    return gbExamMode;
}

QGroupBox *TStartExamForm::createTimerGroup()
{
    gbTimer = new QGroupBox(u"Timer"_s, this);
    gbTimer->setObjectName(u"gbTimer"_s);
    chkTimerOn = new QCheckBox(u"&Timer on"_s, gbTimer);
    chkTimerOn->setObjectName(u"chkTimerOn"_s);
    chkTimerOn->setChecked(true);
    stTimeLimit = new QLabel(u"Time &limit (minutes):"_s, gbTimer);
    stTimeLimit->setObjectName(u"stTimeLimit"_s);
    txtTimeLimit = numberEdit(gbTimer, u"txtTimeLimit"_s);
    // Time limits range from 4 to 1200 minutes, starting at 5; the edit stays empty until
    // SetTimeLimit.
    udTimeLimit = upDown(gbTimer, u"udTimeLimit"_s, 4, 1200, 5);
    stTimeLimit->setBuddy(txtTimeLimit);
    HelpSystem::setHelpContext(chkTimerOn, 507);
    HelpSystem::setHelpContext(txtTimeLimit, 506);
    HelpSystem::setHelpContext(udTimeLimit, 506);

    auto *layout = new QHBoxLayout(gbTimer);
    layout->setSpacing(2);
    layout->addWidget(chkTimerOn);
    layout->addSpacing(24);
    layout->addWidget(stTimeLimit);
    layout->addSpacing(4);
    layout->addWidget(txtTimeLimit);
    layout->addWidget(udTimeLimit);
    layout->addStretch();
    return gbTimer;
}

void TStartExamForm::connectSignals()
{
    connect(optSelectedExam, &QRadioButton::clicked, this, [this] { optSelectedExamClick(); });
    connect(optSelectedSections, &QRadioButton::clicked, this, [this] { optSelectedSectionsClick(); });
    connect(optQuestionsCount, &QRadioButton::clicked, this, [this] { optQuestionsCountClick(); });
    connect(chkTimerOn, &QCheckBox::clicked, this, [this] { chkTimerOnClick(); });
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAllClick(); });
    connect(cmdDeselectAll, &QPushButton::clicked, this, [this] { cmdDeselectAllClick(); });
    // activated fires only on a user choice, not on setCurrentIndex, so FormShow calls
    // cmbSelectedExamChange itself.
    connect(cmbSelectedExam, &QComboBox::activated, this, [this] { cmbSelectedExamChange(); });
    // OK and Cancel both end in done, which performs the checks.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Kept so that the destructor can break this application-wide connection.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget *old, QWidget *now) { focusChanged(old, now); });
}

void TStartExamForm::SetExamKind(quint8 kind)
{
    m_examKind = kind;
    // Kind 0 is the standard exam; any other kind disables the section and count options, hides
    // the time limit entry and clears the question count.
    const bool isStandard = kind == 0;
    optSelectedSections->setEnabled(isStandard);
    optQuestionsCount->setEnabled(isStandard);
    stRandomQuestions->setEnabled(isStandard);
    txtTimeLimit->setVisible(isStandard);
    udTimeLimit->setVisible(isStandard);
    if (!isStandard)
        txtQuestionCount->clear();
    setWindowTitle(isStandard ? u"Exam Mode for Standard Exam"_s : u"Exam Mode for Case Study Based Exam"_s);
}

void TStartExamForm::SetTimeLimit(qint32 minutes)
{
    udTimeLimit->SetPosition(minutes);
    // Edit and up-down are set together so that they agree.
    txtTimeLimit->setText(QString::number(minutes));
}

void TStartExamForm::SetQuestionCount(qint32 count)
{
    // The maximum follows the file: with 1500 questions it becomes 1500, above the starting 1200,
    // and the position goes to the top.
    udQuestionCount->SetMax(count);
    udQuestionCount->SetPosition(count);
    txtQuestionCount->setText(QString::number(count));
}

void TStartExamForm::AddExam(qint32 examIndex, qint32 timeLimit)
{
    // Combo items and m_examEntries grow together, so a combo index also indexes the entries.
    cmbSelectedExam->addItem(u"Exam "_s + ExamLabel(examIndex));
    m_examEntries.push_back({examIndex, timeLimit});
}

void TStartExamForm::AddSection(const QString &name)
{
    auto *item = new QListWidgetItem(name, lvSectionList);
    // Checkable section rows start unchecked, each 16 pixels high.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, 16));
}

int TStartExamForm::Mode() const
{
    if (optSelectedExam->isChecked())
        return 0;
    // Only when neither of the first two options is checked is the count mode returned.
    return optSelectedSections->isChecked() ? 1 : 2;
}

void TStartExamForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    // Only the first non-spontaneous show sets the dialog up; window-system shows and later shows
    // leave the user's choices alone.
    if (event->spontaneous() || m_isShown)
        return;
    m_isShown = true;
    FormShow();
    if (CanTakeFocus(cmbSelectedExam))
        cmbSelectedExam->setFocus(Qt::OtherFocusReason);
}

void TStartExamForm::FormShow()
{
    // Checking the button does not emit clicked, so setMode is called directly.
    optSelectedExam->setChecked(true);
    setMode(0);
    if (!m_examEntries.empty()) {
        cmbSelectedExam->setCurrentIndex(0);
        cmbSelectedExamChange();
    }
    // With no rows at all, a bold placeholder that can neither be checked nor selected is added,
    // and the sections option is disabled.
    if (lvSectionList->count() == 0) {
        auto *row = new QListWidgetItem(u"There are no sections in the exam."_s, lvSectionList);
        row->setFlags(Qt::ItemIsEnabled);
        row->setData(GroupRowRole, true);
        QFont font = row->font();
        font.setBold(true);
        row->setFont(font);
        optSelectedSections->setEnabled(false);
    }
}

void TStartExamForm::setMode(int mode)
{
    const bool isSectionsMode = mode == 1;
    const bool isCountMode = mode == 2;
    // The current row is remembered only when the list was enabled, that is, when sections mode is
    // really being left. Example: row 3 current, switch to count mode, and row 3 is current again
    // on return.
    if (!isSectionsMode && lvSectionList->isEnabled()) {
        m_rememberedSectionRow = lvSectionList->currentRow();
        lvSectionList->setCurrentRow(-1);
        lvSectionList->clearSelection();
    }
    cmbSelectedExam->setEnabled(mode == 0);
    lvSectionList->setEnabled(isSectionsMode);
    cmdSelectAll->setEnabled(isSectionsMode);
    cmdDeselectAll->setEnabled(isSectionsMode);
    if (isSectionsMode && m_rememberedSectionRow >= 0)
        lvSectionList->setCurrentRow(m_rememberedSectionRow);
    txtQuestionCount->setEnabled(isCountMode);
    udQuestionCount->setEnabled(isCountMode);
}

void TStartExamForm::stRandomQuestionsClick()
{
    // Ignored when the option is disabled, as for a case-study exam.
    if (!optQuestionsCount->isEnabled())
        return;
    optQuestionsCount->setChecked(true);
    optQuestionsCountClick();
}

void TStartExamForm::chkTimerOnClick()
{
    const bool isOn = chkTimerOn->isChecked();
    txtTimeLimit->setEnabled(isOn);
    stTimeLimit->setEnabled(isOn);
    udTimeLimit->setEnabled(isOn);
}

void TStartExamForm::checkAllSections(bool checked)
{
    for (int row = 0; row < lvSectionList->count(); ++row) {
        QListWidgetItem *item = lvSectionList->item(row);
        // The placeholder row is never checked; the "(none)" row is.
        if (isSectionRow(item))
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TStartExamForm::cmbSelectedExamChange()
{
    const int entry = cmbSelectedExam->currentIndex();
    // Only case-study exams (kind 1), whose time limit entry is hidden, show the exam's own limit
    // in the label, for example "Time &limit (minutes): 90".
    if (m_examKind != 1 || entry < 0)
        return;
    stTimeLimit->setText(u"Time &limit (minutes): %1"_s.arg(m_examEntries.at(std::size_t(entry)).TimeLimit));
}

void TStartExamForm::focusChanged(QWidget *old, QWidget *now)
{
    // Leaving an edit for another control of this dialog checks its value; a focus that moves
    // to a message box or another window is no exit.
    if (!now || now->window() != this)
        return;
    for (NumberBox *box : {m_timeLimit, m_questionCount}) {
        // A box whose edit just lost the focus gets its check scheduled; moving within the same
        // edit does nothing.
        if (old == box->edit() && now != box->edit())
            box->ScheduleExit();
    }
}

bool TStartExamForm::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on the label acts as a click on it and is consumed.
    if (watched == stRandomQuestions && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        stRandomQuestionsClick();
        return true;
    }
    return TUIStateForm::eventFilter(watched, event);
}

QList<bool> TStartExamForm::checkedSectionRows() const
{
    // One entry per section row in list order; the "(none)" row, when present, is the last.
    QList<bool> rows;
    for (int row = 0; row < lvSectionList->count(); ++row) {
        const QListWidgetItem *item = lvSectionList->item(row);
        if (isSectionRow(item))
            rows.append(item->checkState() == Qt::Checked);
    }
    return rows;
}

bool TStartExamForm::isNoneRowChecked() const
{
    const QList<bool> rows = checkedSectionRows();
    // FillStartExamForm adds "(none)" after every section, so the last entry is that row.
    return m_hasNoneRow && !rows.isEmpty() && rows.last();
}

bool TStartExamForm::FormCloseQuery()
{
    // Pending checks are cancelled first so that they cannot run on top of the close checks below.
    m_timeLimit->CancelPendingExit();
    m_questionCount->CancelPendingExit();
    switch (Mode()) {
    case 0:
        return closeQuerySelectedExam();
    case 1:
        return closeQuerySections();
    default:
        return closeQueryQuestionCount();
    }
}

bool TStartExamForm::closeQuerySelectedExam()
{
    if (cmbSelectedExam->currentIndex() < 0) {
        InformationBox(this, u"Please select an exam."_s);
        if (CanTakeFocus(cmbSelectedExam))
            cmbSelectedExam->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Both boxes are checked (and corrected where they cannot take the focus) before either
    // decides.
    m_timeLimit->EditExit();
    m_questionCount->EditExit();
    // A box whose text still differs from its up-down's position after EditExit keeps the dialog
    // open.
    if (m_timeLimit->edit()->text().trimmed() != QString::number(udTimeLimit->Position())
        || m_questionCount->edit()->text().trimmed() != QString::number(udQuestionCount->Position()))
        return false;
    // The name is handed on only when it is not reset on every start and a store has been set.
    if (!m_managerOptions.ResetCandidateName && m_nameStore)
        m_nameStore(txtCandidateName->text().trimmed());
    return true;
}

bool TStartExamForm::closeQuerySections()
{
    const QList<bool> rows = checkedSectionRows();
    if (!rows.contains(true)) {
        WarningBox(this, u"Please select at least one section."_s);
        return false;
    }
    // Example: rows [false, true, true] with a "(none)" row give sections [false, true] and a
    // checked none row. A checked "(none)" alone passes the first test.
    QList<bool> sections = rows;
    if (m_hasNoneRow && !sections.isEmpty())
        sections.removeLast();
    if (m_sectionsCheck && !m_sectionsCheck(sections, isNoneRowChecked())) {
        WarningBoxEx(this, u"Exam Mode"_s, u"The selected sections contain no questions."_s);
        return false;
    }
    return true;
}

bool TStartExamForm::closeQueryQuestionCount()
{
    const QString count = txtQuestionCount->text().trimmed();
    // The trimmed text is written back, so spaces around the number never decide the comparison.
    txtQuestionCount->setText(count);
    if (count == QString::number(udQuestionCount->Position()))
        return true;
    m_questionCount->EditExit();
    return false;
}

void TStartExamForm::FormClose()
{
    // Runs on cancel too, so m_options always reflects the controls as they were left.
    m_options.CandidateName = txtCandidateName->text().trimmed();
    m_options.Mode = quint8(Mode());
    const int entry = cmbSelectedExam->currentIndex();
    // With no exam selected, the index is 0.
    m_options.ExamIndex = entry >= 0 ? m_examEntries.at(std::size_t(entry)).ExamIndex : 0;
    QList<bool> sections = checkedSectionRows();
    m_options.IncludeNoSection = isNoneRowChecked();
    if (m_hasNoneRow && !sections.isEmpty())
        sections.removeLast();
    m_options.Sections = sections;
    m_options.QuestionCount = udQuestionCount->Position();
    m_options.TimerOn = chkTimerOn->isChecked();
    m_options.TimeLimit = udTimeLimit->Position();
}

void TStartExamForm::done(int result)
{
    // Only OK is checked; cancel always closes.
    if (result == Accepted && !FormCloseQuery())
        return;
    // On the cancel path these are the only cancellations of pending checks.
    m_timeLimit->CancelPendingExit();
    m_questionCount->CancelPendingExit();
    FormClose();
    TUIStateForm::done(result);
}

std::vector<ExamSection> SectionsWithQuestions(const TOXAReader &reader, const QList<ReaderSection> &sections)
{
    // Keeps the reader's order, drops sections without questions, and gives each a third field of
    // 0.
    std::vector<ExamSection> result;
    for (const ReaderSection &section : sections) {
        if (reader.HasQuestionsInSection(section.Id))
            result.push_back({section.Id, section.Name, 0});
    }
    return result;
}

bool FillStartExamForm(TStartExamForm &form, const TOXAReader &reader, const std::vector<ExamSection> &sections,
                       qint32 timeLimit)
{
    const quint8 kind = reader.FileKind();
    const bool isStandard = kind == 0;
    // The kind is set first, so a case-study exam never gets a question count.
    form.SetExamKind(kind);
    form.SetTimeLimit(timeLimit);
    if (isStandard)
        form.SetQuestionCount(reader.TotalQuestionCount());
    for (int exam = 0; exam < reader.ExamCount(); ++exam) {
        // Exams without content get no combo item, so combo and reader indexes can differ: with
        // exam 0 empty and exam 1 filled, item 0 maps to exam 1.
        const bool hasContent = isStandard ? reader.QuestionCount(exam, -1) > 0 : reader.BlockCount(exam) > 0;
        if (hasContent)
            form.AddExam(exam, reader.ExamTimeLimit(exam));
    }
    for (const ExamSection &section : sections)
        form.AddSection(section.Name);
    // "(none)" is added only when some section is listed and CountSectionQuestions for -1 is
    // positive, and always after the sections.
    if (!sections.empty() && CountSectionQuestions(reader, -1) > 0) {
        form.AddSection(u"(none)"_s);
        form.SetHasNoneRow(true);
    }
    // False when the file has no exams, or is a standard file with no questions.
    return reader.ExamCount() > 0 && (!isStandard || reader.TotalQuestionCount() > 0);
}
