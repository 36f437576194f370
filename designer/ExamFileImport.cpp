#include "ExamFile.h"

#include "ExplorerNode.h"
#include "ExplorerTree.h"
#include "ScopeGuard.h"

#include <ImportedQuestions.h>
#include <MessageService.h>
#include <OXAFile.h>
#include <OXAMain.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <StoredText.h>

#include <QScopedValueRollback>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the explorer's painting for a scope.
class TreeUpdate
{
public:
    explicit TreeUpdate(QWidget &tree)
        : m_tree(tree)
        , m_wasEnabled(tree.updatesEnabled())
    {
        m_tree.setUpdatesEnabled(false);
    }
    ~TreeUpdate() { m_tree.setUpdatesEnabled(m_wasEnabled); }
    TreeUpdate(const TreeUpdate &) = delete;
    TreeUpdate &operator=(const TreeUpdate &) = delete;

private:
    QWidget &m_tree;
    bool m_wasEnabled;
};

} // namespace

void TExamFile::ImportQuestions(const QByteArray &description, const TImportArray &questions, const TRVStyle &styles,
                                const QString &name, const ImportProgress &progress)
{
    if (m_isOpen) {
        {
            const TreeUpdate update(m_tree->View());
            AddImportedQuestions(description, questions, styles, progress);
        }
        MarkModified();
        RefreshCurrentFrame();
        return;
    }

    // A new untitled standard document named after the source.
    m_suppressTreeChange = false;
    m_resetPage = false;
    m_activePage = 0;
    m_fileName = name + u".oxa"_s;
    std::tie(m_createdDate, m_createdTime) = CurrentFileDateTime();
    m_modifiedDate = m_createdDate;
    m_modifiedTime = m_createdTime;
    m_fileKind = 0;
    Properties().SetFileKind(0);
    try {
        {
            const TreeUpdate update(m_tree->View());
            const QScopedValueRollback ignore(m_ignoreTreeChange, true);
            AddRootNode();
            IPropertiesAccess &properties = Properties();
            properties.SetExamNumber(u"000-000"_s);
            // The file stores the title in its code page: a source named in another script
            // gives the part of its name the file can hold.
            properties.SetExamTitle(StorablePart(name));
            properties.SetTimeLimit(120);
            properties.SetFileVersion(u"1.0"_s);
            properties.SetPassingScore(800);
            properties.SetShowDescription(false);
            properties.SetDescription(QByteArray());
            AddImportedQuestions(description, questions, styles, progress);
            m_tree->SetExpanded(m_rootNode, true);
        }
        afterNew(true);
    } catch (const Exception &error) {
        Close();
        m_host.ResumeWorkAreaRedraw();
        showError(error.Message());
    } catch (const std::bad_alloc &) {
        Close();
        m_host.ResumeWorkAreaRedraw();
        showError(importOutOfMemoryText());
    }
}

void TExamFile::AddImportedQuestions(const QByteArray &description, const TImportArray &questions,
                                     const TRVStyle &styles, const ImportProgress &progress)
{
    // The questions are made before the document changes, so that running out of memory on a
    // large import leaves the open document as it was; the styles they add go again with them.
    const std::size_t textStyleCount = m_styles.TextStyles().size();
    const auto restoreStyles = [this, textStyleCount] {
        while (m_styles.TextStyles().size() > textStyleCount)
            m_styles.TextStyles().pop_back();
    };
    std::vector<std::unique_ptr<TMultipleChoiceQuestion>> made;
    QByteArray mappedDescription;
    try {
        const ImportStyleMap styleMap(styles, m_styles);
        made.reserve(questions.size());
        for (const TRVFImportQuestion &item : questions)
            made.push_back(MakeImportedQuestion(styleMap.map(item)));
        mappedDescription = styleMap.map(description);
    } catch (...) {
        restoreStyles();
        throw;
    }

    IPropertiesAccess &properties = Properties();
    const QByteArray oldDescription = properties.GetDescription();
    const bool oldShowDescription = properties.GetShowDescription();
    if (!mappedDescription.isEmpty()) {
        if (progress.SetLabel)
            progress.SetLabel(u"Importing: Description"_s);
        m_host.ProcessPendingMessages();
        properties.SetDescription(mappedDescription);
        properties.SetShowDescription(true);
    }

    if (m_exams->Count() >= maximumExams) {
        WarningBox(m_host.HostWindow(), u"The maximum number of exams is 26 (A-Z)."_s);
        return;
    }
    // Every question goes into the one new exam or testlet, however many there are: the
    // readers take any count, and splitting them would be a choice the user did not make.
    const quint8 examKind = m_fileKind == 1 ? 1 : 0;
    TExam *exam = m_exams->Add(GetExamClass(examKind).Create(examKind));
    try {
        TQuestionSet *testlet = nullptr;
        if (examKind == 1)
            testlet = static_cast<TCaseStudyExam *>(exam)->AddBlock(GetQuestionBlockClass(1).Create(1));
        addImportedQuestionsTo(exam, testlet, made, progress);
        ExplorerNode *node = testlet ? testlet->Node() : exam->Node();
        m_tree->SetExpanded(node, true);
        selectAndFocus(node);
    } catch (...) {
        // The new exam goes with what was added to it; the rest of the document is untouched.
        removeExam(exam);
        properties.SetDescription(oldDescription);
        properties.SetShowDescription(oldShowDescription);
        restoreStyles();
        throw;
    }
}

void TExamFile::addImportedQuestionsTo(TExam *exam, TQuestionSet *testlet,
                                       std::vector<std::unique_ptr<TMultipleChoiceQuestion>> &questions,
                                       const ImportProgress &progress)
{
    const int count = int(questions.size());
    if (progress.SetMaximum)
        progress.SetMaximum(count > 0 ? count - 1 : 0);
    for (int index = 0; index < count; ++index) {
        std::unique_ptr<TMultipleChoiceQuestion> question = std::move(questions[std::size_t(index)]);
        if (testlet)
            testlet->AddQuestion(std::move(question));
        else
            exam->AddQuestion(std::move(question));
        if (progress.SetPosition)
            progress.SetPosition(index);
        if (progress.SetLabel)
            progress.SetLabel(u"Importing: Question "_s + QString::number(index + 1));
        m_host.ProcessPendingMessages();
    }
}
