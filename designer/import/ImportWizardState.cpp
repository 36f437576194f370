/*
 * Drives the import wizard through its numbered pages. Next checks the source file when leaving
 * page 3, parses the source on page 4 and imports on the last page; Back only steps back. Parsing
 * fills the parser and the preview item list and moves to page 5, and PreviewOf maps a list index
 * back to the description or a question. m_isBusy is set by scoped rollbacks for the whole of a
 * parse or import, so Next and Back do nothing while progress callbacks let events run. The header
 * texts follow m_isPreparing and m_isImporting.
 */
#include "ImportWizardState.h"

#include "ImportedQuestions.h"

#include <FileErrors.h>
#include <OXAExams.h>
#include <OXAUtils.h>
#include <ReadLockedFile.h>

#include <QFileInfo>
#include <QScopedValueRollback>

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

struct PageHeader
{
    const char16_t *title;
    const char16_t *comment;
};

// The entries are indexed by page minus 1, so their order must follow the pages Next uses: 3
// selects the file, 4 holds the settings, 5 shows the preview.
constexpr PageHeader pageHeaders[ImportWizardState::PageCount]{
    {u"Overview", u"Import Wizard allows you to import questions from text files."},
    {u"Select Source File Type", u"Select the type of file you want to import."},
    {u"Select Source File", u"Select the source file for import."},
    {u"Import Settings", u"Select the settings you want to use."},
    {u"Import Preview", u"Preview allows you to view the questions that will be imported."},
    {u"Ready to Import", u"Wizard is ready to begin import."},
};

// Trims characters up to U+0020 at both ends, as the parser's line tests do.
QString trimLow(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 0x20)
        ++start;
    while (end > start && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString importOutOfMemoryText()
{
    return u"There is not enough memory to import this file."_s;
}

ImportWizardState::ImportWizardState()
{
}

QString ImportWizardState::Caption() const
{
    // For example, page 3 reads "Step 3 of " followed by PageCount.
    return u"Import Wizard - Step %1 of %2"_s.arg(m_page).arg(PageCount);
}

QString ImportWizardState::HeaderTitle() const
{
    if (m_isPreparing)
        return u"Preparing Preview"_s;
    if (m_isImporting)
        return u"Import in Progress"_s;
    return QString::fromUtf16(pageHeaders[m_page - 1].title);
}

QString ImportWizardState::HeaderComment() const
{
    if (m_isPreparing)
        return u"The wizard is preparing the import preview."_s;
    if (m_isImporting)
        return u"Please wait while the wizard imports the questions."_s;
    return QString::fromUtf16(pageHeaders[m_page - 1].comment);
}

QString ImportWizardState::NextText() const
{
    return m_page == PageCount ? u"Import"_s : u"&Next >"_s;
}

QString ImportWizardState::FileFilter() const
{
    return m_settings.SourceKind == ImportSourceKind::Rtf ? u"Rich Text Format Files (*.rtf)|*.rtf"_s
                                                          : u"Text Files (*.txt)|*.txt"_s;
}

void ImportWizardState::enterSourceFilePage()
{
    // A changed source kind clears the file name, so a name picked for the other filter is not
    // kept. The same kind keeps the name across Back and Next.
    if (m_fileKindSetUp != m_settings.SourceKind) {
        m_settings.FileName.clear();
        m_fileKindSetUp = m_settings.SourceKind;
    }
}

std::optional<QString> ImportWizardState::leaveSourceFilePage()
{
    // The trimmed name is stored back so the parse reads the file that was checked. The checks run
    // in order, and the first failure returns its warning while the page stays.
    m_settings.FileName = trimLow(m_settings.FileName);
    if (m_settings.FileName.isEmpty())
        return u"Please select a file to import."_s;
    const QFileInfo file(m_settings.FileName);
    if (!file.exists() || file.isDir())
        return u"Selected file does not exist."_s;
    try {
        checkNotSpecialFile(m_settings.FileName);
    } catch (const ENotRegularFile &error) {
        return error.Message();
    }
    // The same limit loadImportSource enforces, applied before any reading.
    if (file.size() > MaxImportSourceSize)
        return importSourceTooLargeText();
    return std::nullopt;
}

std::optional<QString> ImportWizardState::Next(IImportTarget &target, const ImportProgress &progress)
{
    // A Next that arrives from events run during a parse or import is ignored.
    if (m_isBusy)
        return std::nullopt;
    switch (m_page) {
    case 3:
        if (std::optional<QString> warning = leaveSourceFilePage())
            return warning;
        break;
    case 4:
        // The page is not advanced here; showPreview sets page 5, even when the parse throws.
        parse(progress);
        return std::nullopt;
    case PageCount:
        import(target, progress);
        return std::nullopt;
    default:
        break;
    }
    ++m_page;
    // Page 3 is entered from page 2 by Next or from page 4 by Back, and both paths run
    // enterSourceFilePage.
    if (m_page == 3)
        enterSourceFilePage();
    return std::nullopt;
}

void ImportWizardState::Back()
{
    if (m_isBusy || m_page <= 1)
        return;
    --m_page;
    if (m_page == 3)
        enterSourceFilePage();
}

void ImportWizardState::parse(const ImportProgress &progress)
{
    // Both are cleared so that a parse after Back does not add to the previous items.
    m_items.clear();
    m_parser.clear();
    m_parser.SetSettings(m_settings);
    QScopedValueRollback busy(m_isBusy, true);
    QScopedValueRollback preparing(m_isPreparing, true);
    try {
        m_parser.ParseImportSource(progress);
    } catch (const std::bad_alloc &) {
        m_parser.clear();
        showPreview(progress);
        throw;
    } catch (...) {
        // The preview page shows what was parsed before the error passes on.
        showPreview(progress);
        throw;
    }
    showPreview(progress);
}

void ImportWizardState::showPreview(const ImportProgress &progress)
{
    // The description, when present, takes item 0 and shifts every question caption by one;
    // PreviewOf undoes that shift.
    if (m_parser.HasDescription())
        m_items.append(u"Description"_s);
    for (std::size_t i = 0; i < m_parser.Questions().size(); ++i)
        m_items.append(QuestionCaption(int(i)));
    if (progress.SetLabel)
        progress.SetLabel(u"Importing:"_s);
    if (progress.SetPosition)
        progress.SetPosition(0);
    m_page = 5;
}

void ImportWizardState::import(IImportTarget &target, const ImportProgress &progress)
{
    QScopedValueRollback busy(m_isBusy, true);
    QScopedValueRollback importing(m_isImporting, true);
    if (progress.SetPosition)
        progress.SetPosition(0);
    // The description is passed only when the current settings import it; otherwise empty bytes
    // are passed.
    const QByteArray description = m_settings.ImportDescription ? m_parser.Description() : QByteArray();
    target.ImportQuestions(description, m_parser.Questions(), m_parser.Styles(), ExtractFileTitle(m_settings.FileName),
                           progress);
    if (progress.SetPosition)
        progress.SetPosition(0);
    m_isImported = true;
}

std::optional<QString> ImportWizardState::ParseWarning() const
{
    const std::optional<ImportOverflow> &overflow = m_parser.Overflow();
    if (!overflow)
        return std::nullopt;
    // Lines longer than 40 characters are cut to 40 and end in an ellipsis.
    constexpr qsizetype shownLength = 40;
    QString line = overflow->line.left(shownLength);
    if (overflow->line.size() > shownLength)
        line += u"\u2026"_s;
    return u"The source goes on past the highest question number the delimiter can hold. From line %1 "
           "(\"%2\") on, the lines are imported as part of Question %3."_s
        .arg(QString::number(overflow->lineNumber), line, QString::number(overflow->questionCount));
}

RVDocument ImportWizardState::PreviewOf(int itemIndex) const
{
    // An index outside the item list gives an empty document.
    if (itemIndex < 0 || itemIndex >= m_items.size())
        return {};
    const bool hasDescription = m_parser.HasDescription();
    if (hasDescription && itemIndex == 0)
        return BuildDescriptionPreview(m_parser.Description(), m_parser.Styles());
    // With a description, item 3 is question index 2.
    const std::size_t question = std::size_t(itemIndex - (hasDescription ? 1 : 0));
    if (question >= m_parser.Questions().size())
        return {};
    return BuildImportPreview(m_parser.Questions()[question], m_parser.Styles());
}
