#pragma once

#include "ImportParser.h"

#include <RVDocument.h>

#include <QString>
#include <QStringList>

#include <optional>

// Where the wizard's final import goes: the document controller adds the parsed questions to
// the open document, or to a new one named after the source, and steps the wizard's progress.
class IImportTarget
{
public:
    virtual ~IImportTarget() = default;
    // The parts are written against styles, whose added styles the target finds or appends in
    // its own table. throws what adding the questions may raise
    virtual void ImportQuestions(const QByteArray &description, const TImportArray &questions,
                                 const TRVStyle &styles, const QString &name, const ImportProgress &progress) = 0;
};

// The message for an import that ran out of memory.
QString importOutOfMemoryText();

// The import wizard without its window: the six pages, what each shows, the rules for moving
// between them, the parse on entering the preview and the final import. The dialog shows this
// state and turns its buttons into calls here; tests drive it without a screen.
class ImportWizardState
{
public:
    static constexpr int PageCount = 6;

    ImportWizardState();

    int Page() const { return m_page; }
    QString Caption() const;
    QString HeaderTitle() const;
    QString HeaderComment() const;
    bool IsBackEnabled() const { return !m_isBusy && m_page > 1; }
    bool IsNextEnabled() const { return !m_isBusy; }
    bool IsCancelEnabled() const { return !m_isBusy; }
    QString NextText() const;
    // False while the wizard parses or imports.
    bool CanClose() const { return !m_isBusy; }
    bool IsBusy() const { return m_isBusy; }
    bool IsImported() const { return m_isImported; }

    // Page 2.
    ImportSourceKind SourceKind() const { return m_settings.SourceKind; }
    void SetSourceKind(ImportSourceKind kind) { m_settings.SourceKind = kind; }
    // Page 3.
    const QString &FileName() const { return m_settings.FileName; }
    void SetFileName(const QString &name) { m_settings.FileName = name; }
    QString FileFilter() const;
    // Page 4.
    bool ImportDescription() const { return m_settings.ImportDescription; }
    void SetImportDescription(bool value) { m_settings.ImportDescription = value; }
    TImportDelimiterKind DelimiterKind() const { return m_settings.DelimiterKind; }
    void SetDelimiterKind(TImportDelimiterKind kind) { m_settings.DelimiterKind = kind; }

    // Next: answers the warning that keeps the wizard on page 3, or nothing. Entering page 5
    // from page 4 parses the source with progress; a parse error passes on after the page and
    // buttons are restored, with what was parsed so far listed (nothing when memory ran out:
    // it is given back at once). On page 6 it imports into the target.
    // throws what parsing or importing raises
    std::optional<QString> Next(IImportTarget &target, const ImportProgress &progress = {});
    void Back();

    // Page 5: "Description" (when one was parsed and is imported) and "Question n".
    const QStringList &Items() const { return m_items; }
    RVDocument PreviewOf(int itemIndex) const;
    const ImportParser &Parser() const { return m_parser; }
    // The warning the preview brings when the source goes on past the highest question number
    // the delimiter can hold, or nothing.
    std::optional<QString> ParseWarning() const;

private:
    std::optional<QString> leaveSourceFilePage();
    void enterSourceFilePage();
    void parse(const ImportProgress &progress);
    void showPreview(const ImportProgress &progress);
    void import(IImportTarget &target, const ImportProgress &progress);

    int m_page = 1;
    ImportSettings m_settings;
    std::optional<ImportSourceKind> m_fileKindSetUp;
    bool m_isBusy = false;
    bool m_isImporting = false;
    bool m_isPreparing = false;
    bool m_isImported = false;
    ImportParser m_parser;
    QStringList m_items;
};
