/*
 * Reads and writes a whole exam file in file order. Read builds a fresh document and turns stream
 * errors into a format error. Write stamps the dates and writes the same records back. SaveToFile
 * passes Write through SafeSave. m_wasSaved separates a first save, which sets Created, from later
 * ones.
 */
#include "ExamDocument.h"

#include "DocumentHost.h"
#include "OXAExceptions.h"
#include "OXAStream.h"
#include "SafeSave.h"

#include <QIODevice>

// m_exams is declared before m_sections, so it already exists when the sections take its pointer.
ExamDocument::ExamDocument(IDocumentHost *host)
    : m_styles(EmptyStylesPayload())
    , m_exams(std::make_unique<TExamCollection>(host))
    , m_sections(std::make_unique<TSectionCollection>(host, m_exams.get()))
{
}

std::unique_ptr<ExamDocument> ExamDocument::Read(QIODevice &stream, IDocumentHost *host)
{
    auto document = std::make_unique<ExamDocument>(host);
    try {
        document->readRecords(stream);
    } catch (const EReadError &) {
        // Only EReadError is translated; the other format exceptions pass through, and the
        // unique_ptr frees the half-read document.
        throw EIncorrectFileFormat();
    }
    // A document that was read counts as saved, so its next save keeps the Created date from the
    // file.
    document->m_wasSaved = true;
    return document;
}

void ExamDocument::readRecords(QIODevice &stream)
{
    TOXALoader loader(stream);
    if (IDocumentHost *host = m_exams->Document())
        loader.SetOnProgress([host](qint64 size, qint64 position) { host->LoadProgress(size, position); });
    loader.ReadHeader();
    m_properties = ReadFileProperties(stream);
    loader.ReadRawBlock(m_rawBlock);
    m_styles = loader.ReadStyles();
    m_description = loader.ReadDescription();
    m_sections->ReadFromStream(stream);
    // Exams need the file kind from the properties record, which is why the properties are read
    // first.
    m_exams->ReadFromStream(stream, m_properties.FileKind);
    loader.ReadTrailer();
}

void ExamDocument::Write(QIODevice &stream, DateStamp stamp)
{
    if (stamp == DateStamp::Save) {
        const auto [date, time] = CurrentFileDateTime();
        // Only a document that was never saved or read gets a Created stamp.
        if (!m_wasSaved) {
            m_properties.CreatedDate = date;
            m_properties.CreatedTime = time;
        }
        m_properties.ModifiedDate = date;
        m_properties.ModifiedTime = time;
    }
    TOXAWriter writer(stream);
    writer.WriteHeader();
    WriteFileProperties(stream, m_properties);
    writer.WriteRawBlock(m_rawBlock);
    writer.WriteStyles(m_styles);
    writer.WriteDescription(m_description);
    m_sections->WriteToStream(stream);
    m_exams->WriteToStream(stream);
    writer.WriteTrailer();
    // This is set after every successful write, also with KeepAsRead, so a later Save leaves
    // Created alone.
    m_wasSaved = true;
}

void ExamDocument::SaveToFile(const QString &path, DateStamp stamp)
{
    SafeSave save(path);
    save.Write([this, stamp](QIODevice &stream) { Write(stream, stamp); });
    save.Commit();
}
