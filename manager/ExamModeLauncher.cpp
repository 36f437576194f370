/*
 * Opens an exam file as far as the Exam Mode dialog. It reads the header and properties, skips the
 * raw block, styles and description in file order to reach the sections index, then fills and runs
 * the dialog. Only when the dialog is accepted does it hand the open reader to the starter. Read
 * and open failures become message boxes and a false result; only a missing file escapes as an
 * exception.
 */
#include "ExamModeLauncher.h"

#include "FileProperties.h"
#include "OXAReaderItemSource.h"
#include "StartExamFormUnit.h"

#include <FileErrors.h>
#include <MessageService.h>
#include <OXAExceptions.h>
#include <OXAMessageDialog.h>
#include <OXAReader.h>

using namespace Qt::Literals::StringLiterals;

ExamModeLauncher::ExamModeLauncher(TOXAManagerMainForm &mainForm)
    : m_mainForm(mainForm)
{
}

bool ExamModeLauncher::OpenExam(const QString &path)
{
    // A folder of that name is no exam file either: it is reported as the Properties command
    // reports it. A pipe or a device is refused by the reader, with its name.
    if (!IsExamFilePresent(path))
        throw EFileNotFound(u"Cannot find the file '%1'. Make sure the path and filename are correct."_s.arg(path));
    // Each caught failure kind gets its own box and then false.
    try {
        return openReadable(path);
    } catch (const EReadError &) {
        WarningBox(&m_mainForm, u"Invalid file format or corrupted file."_s);
    } catch (const EFOpenError &error) {
        ErrorBox(&m_mainForm, OpenErrorText(error, u"Orvanta Designer"_s));
    } catch (const Exception &error) {
        ErrorBox(&m_mainForm, error.Message());
    }
    return false;
}

bool ExamModeLauncher::openReadable(const QString &path)
{
    std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
    // A header value above 1 is refused as an unknown exam type.
    if (reader->ReadHeader() > 1)
        throw EUnknownExamType();
    const ReaderProperties properties = reader->readProperties();
    // These records are skipped only to reach the index; the exam window reads them again when it
    // starts the run.
    reader->SkipRawBlock();
    reader->SkipStyles();
    reader->SkipDescription();
    const std::vector<ExamSection> sections = IndexWithSectionsInUse(*reader);

    TStartExamForm dialog(m_mainForm.Options(), &m_mainForm);
    if (!FillStartExamForm(dialog, *reader, sections, properties.TimeLimit)) {
        WarningBox(&m_mainForm, u"The exam file contains no questions."_s);
        return false;
    }
    // The check borrows the reader and the sections by reference. The dialog runs modally within
    // this call, and the reader is handed on only after that run has returned.
    const TOXAReader &indexed = *reader;
    dialog.SetSelectedSectionsHaveQuestions([&indexed, &sections](const QList<bool> &checked, bool includeNoSection) {
        return SelectedSectionsHaveQuestions(indexed, sections, checked, includeNoSection);
    });
    dialog.SetLastCandidateNameStore([this](const QString &name) { m_mainForm.SetLastCandidateName(name); });
    // On cancel or without a starter, the reader is freed on return, which closes the file.
    if (messageService().execDialog(dialog) != QDialog::Accepted || !m_starter)
        return false;
    return m_starter(path, std::move(reader), dialog.Options());
}

bool SelectedSectionsHaveQuestions(const TOXAReader &reader, const std::vector<ExamSection> &sectionList,
                                   const QList<bool> &sections, bool includeNoSection)
{
    TIntArray ids;
    // The loop stops at the shorter list. For section ids [4, 9], checks [false, true] and
    // includeNoSection set, ids becomes [9, -1].
    for (std::size_t i = 0; i < sectionList.size() && qsizetype(i) < sections.size(); ++i) {
        if (sections.at(qsizetype(i)))
            ids.append(sectionList[i].Id);
    }
    if (includeNoSection)
        ids.append(-1);
    return reader.CountInSections(ids) > 0;
}
