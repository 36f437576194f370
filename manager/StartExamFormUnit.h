#pragma once

#include "ExamTable.h"
#include "ManagerOptions.h"

#include <UIStateForm.h>

#include <QList>

#include <functional>
#include <vector>

class NumberBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TOXAReader;
struct ReaderSection;
class UpDown;

// The Exam Mode dialog: before every exam the candidate confirms a name, chooses one exam of the
// file, the questions of chosen sections or a number of questions from the whole file, and
// whether the clock runs with what limit. The exam window fills it from the open file, runs it
// and builds the exam from Options() after OK.
class TStartExamForm : public TUIStateForm
{
    Q_OBJECT

public:
    // Whether any question of the file lies in the checked sections (the "(none)" row standing
    // for the questions without section).
    using SectionsCheck = std::function<bool(const QList<bool> &sections, bool includeNoSection)>;
    // Stores the name typed for the next start.
    using NameStore = std::function<void(const QString &name)>;

    // FormCreate: the candidate name and the timer controls follow the options.
    TStartExamForm(const TManagerOptions &options, QWidget *parent);
    ~TStartExamForm() override;

    // Filling, in this order.
    void SetExamKind(quint8 kind);
    void SetTimeLimit(qint32 minutes);
    void SetQuestionCount(qint32 count);
    void AddExam(qint32 examIndex, qint32 timeLimit);
    void AddSection(const QString &name);
    // The last row added is the "(none)" row.
    void SetHasNoneRow(bool value) { m_hasNoneRow = value; }
    void SetSelectedSectionsHaveQuestions(SectionsCheck check) { m_sectionsCheck = std::move(check); }
    void SetLastCandidateNameStore(NameStore store) { m_nameStore = std::move(store); }

    // The result; valid after the dialog closed with OK.
    const TStartExamOptions &Options() const { return m_options; }

    // Handlers.
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void optSelectedExamClick() { setMode(0); }
    void optSelectedSectionsClick() { setMode(1); }
    void optQuestionsCountClick() { setMode(2); }
    void stRandomQuestionsClick();
    void chkTimerOnClick();
    void cmdSelectAllClick() { checkAllSections(true); }
    void cmdDeselectAllClick() { checkAllSections(false); }
    void cmbSelectedExamChange();

    int Mode() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ExamEntry
    {
        qint32 ExamIndex = 0;
        qint32 TimeLimit = 0;
    };

    void createControls();
    QGroupBox *createExamModeGroup();
    QGroupBox *createTimerGroup();
    void connectSignals();
    void setMode(int mode);
    void checkAllSections(bool checked);
    void focusChanged(QWidget *old, QWidget *now);
    bool closeQuerySelectedExam();
    bool closeQuerySections();
    bool closeQueryQuestionCount();
    QList<bool> checkedSectionRows() const;
    bool isNoneRowChecked() const;

    TManagerOptions m_managerOptions;
    quint8 m_examKind = 0;
    std::vector<ExamEntry> m_examEntries;
    bool m_hasNoneRow = false;
    int m_rememberedSectionRow = -1;
    bool m_isShown = false;
    TStartExamOptions m_options;
    SectionsCheck m_sectionsCheck;
    NameStore m_nameStore;

    QLabel *stCandidateName = nullptr;
    QLineEdit *txtCandidateName = nullptr;
    QGroupBox *gbExamMode = nullptr;
    QRadioButton *optSelectedExam = nullptr;
    QComboBox *cmbSelectedExam = nullptr;
    QRadioButton *optSelectedSections = nullptr;
    QListWidget *lvSectionList = nullptr;
    QPushButton *cmdSelectAll = nullptr;
    QPushButton *cmdDeselectAll = nullptr;
    QRadioButton *optQuestionsCount = nullptr;
    QLineEdit *txtQuestionCount = nullptr;
    UpDown *udQuestionCount = nullptr;
    QLabel *stRandomQuestions = nullptr;
    QGroupBox *gbTimer = nullptr;
    QCheckBox *chkTimerOn = nullptr;
    QLabel *stTimeLimit = nullptr;
    QLineEdit *txtTimeLimit = nullptr;
    UpDown *udTimeLimit = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    NumberBox *m_timeLimit = nullptr;
    NumberBox *m_questionCount = nullptr;
    // The application's focus changes; cut in the destructor, before the number boxes go.
    QMetaObject::Connection m_focusConnection;
};

// The file's sections that have questions, in file order (read from the reader's index).
std::vector<ExamSection> SectionsWithQuestions(const TOXAReader &reader, const QList<ReaderSection> &sections);

// Fills the dialog from an indexed exam file: the kind, the time limit, the question count of a
// standard file, one entry per exam that has questions (or blocks), one row per section and the
// "(none)" row when some question has no section. False when the file offers nothing to take
// ("The exam file contains no questions."): the dialog must not be shown then.
bool FillStartExamForm(TStartExamForm &form, const TOXAReader &reader, const std::vector<ExamSection> &sections,
                       qint32 timeLimit);
