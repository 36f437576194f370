#pragma once

#include "OXAExams.h"
#include "OXAFile.h"
#include "OXASections.h"

#include <QByteArray>

#include <memory>

class IDocumentHost;
class QIODevice;

// A whole exam file in memory: its properties, the plain data block, the styles record and
// the description (kept as bytes), the sections and the exams. Reads and writes the records
// in file order. Used wherever a file is read or written without the Designer's document
// controller: the command-line tool, checks and measurements.
class ExamDocument
{
public:
    // How Write stamps the dates of the properties record.
    enum class DateStamp {
        Save,       // Modified becomes now; Created becomes now when never saved before
        KeepAsRead, // both pairs as they are
    };

    explicit ExamDocument(IDocumentHost *host = nullptr);
    ExamDocument(const ExamDocument &) = delete;
    ExamDocument &operator=(const ExamDocument &) = delete;

    // Reads a whole file into a new document; the caller owns it. Every stream error is
    // reported as a corrupt file.
    // throws EIncorrectFileFormat, ENextFileFormatVersion, EUnknownExamType,
    // EUnknownQuestionType, EUnknownQBlockType
    [[nodiscard]] static std::unique_ptr<ExamDocument> Read(QIODevice &stream, IDocumentHost *host = nullptr);
    // throws EWriteError
    void Write(QIODevice &stream, DateStamp stamp = DateStamp::Save);
    // Saves through a temporary file in the same folder that replaces path only when
    // complete; a failure leaves the old file as it was. throws EWriteError
    void SaveToFile(const QString &path, DateStamp stamp = DateStamp::Save);

    TFileProperties &Properties() { return m_properties; }
    const TFileProperties &Properties() const { return m_properties; }
    QByteArray &RawBlock() { return m_rawBlock; }
    const QByteArray &RawBlock() const { return m_rawBlock; }
    QByteArray &Styles() { return m_styles; }
    const QByteArray &Styles() const { return m_styles; }
    QByteArray &Description() { return m_description; }
    const QByteArray &Description() const { return m_description; }
    TSectionCollection &Sections() { return *m_sections; }
    const TSectionCollection &Sections() const { return *m_sections; }
    TExamCollection &Exams() { return *m_exams; }
    const TExamCollection &Exams() const { return *m_exams; }

private:
    void readRecords(QIODevice &stream);

    TFileProperties m_properties;
    QByteArray m_rawBlock;
    QByteArray m_styles;
    QByteArray m_description;
    std::unique_ptr<TExamCollection> m_exams;
    std::unique_ptr<TSectionCollection> m_sections;
    bool m_wasSaved = false;
};
