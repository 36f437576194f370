#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// The records of an exam file that belong to no model object: header, properties, plain data
// block, styles record, description and trailer. The styles record and the description are
// kept here as the payload bytes of their blocks; the rich-text layer parses them.

// The properties record (the document controller reads and writes it between the header
// and the plain data block).
struct TFileProperties
{
    quint8 FileKind = 0;  // 0 standard, 1 case study
    QString ExamNumber = QStringLiteral("000-000");
    QString ExamTitle = QStringLiteral("Untitled Exam");
    qint32 PassingScore = 800;
    qint32 TimeLimit = 120;
    QString FileVersion = QStringLiteral("1.0");
    double CreatedDate = 0;   // whole days since 30 December 1899
    double CreatedTime = 0;   // fraction of a day
    double ModifiedDate = 0;
    double ModifiedTime = 0;
    bool ShowDescription = false;
    bool HasPassword = false;
    QString Password;         // meaningful only when HasPassword
};

// Reads the whole properties record, the password block included when HasPassword is set.
// A FileKind other than 0 or 1 is a corrupt file.
// throws EReadError, EIncorrectFileFormat
TFileProperties ReadFileProperties(QIODevice &stream);
// Writes the record; the three texts are written without blanks and control characters at
// either end. throws EWriteError
void WriteFileProperties(QIODevice &stream, const TFileProperties &properties);

// The current local date and time as the file stores them: {whole days, fraction of a day}.
std::pair<double, double> CurrentFileDateTime();

// The counts of added styles in a styles record payload.
struct TAddedStyleCounts
{
    qint32 TextStyles = 0;
    qint32 ParaStyles = 0;
};
// Reads the two counts, passing over the property lists between them.
// throws EReadError, EIncorrectFileFormat
TAddedStyleCounts CountAddedStyles(const QByteArray &stylesPayload);
// The payload of a styles record without added styles: two zero counts.
QByteArray EmptyStylesPayload();
// Moves past one property list ("TPF0", entries, end byte) without interpreting it.
// throws EReadError ("Invalid stream format" without the signature)
void SkipPropertyList(QIODevice &stream);

// Reads the file-level records from an open stream at its current position.
class TOXALoader
{
public:
    using ProgressHandler = std::function<void(qint64 size, qint64 position)>;

    explicit TOXALoader(QIODevice &stream);
    TOXALoader(const TOXALoader &) = delete;
    TOXALoader &operator=(const TOXALoader &) = delete;

    void SetOnProgress(ProgressHandler handler) { m_onProgress = std::move(handler); }
    void DoProgress() const;

    // throws EIncorrectFileFormat, ENextFileFormatVersion, EReadError
    void ReadHeader();
    // Replaces target with the plain data block's payload. throws EReadError
    void ReadRawBlock(QByteArray &target);
    // The payload of the styles record (unscrambled). throws EReadError
    QByteArray ReadStyles();
    // The description document's bytes (unscrambled). throws EReadError
    QByteArray ReadDescription();
    // throws EIncorrectFileFormat, EReadError
    void ReadTrailer();

private:
    QIODevice &m_stream;
    ProgressHandler m_onProgress;
};

// Writes the file-level records. Creating it empties the stream.
class TOXAWriter
{
public:
    explicit TOXAWriter(QIODevice &stream);
    TOXAWriter(const TOXAWriter &) = delete;
    TOXAWriter &operator=(const TOXAWriter &) = delete;

    // throws EWriteError for each
    void WriteHeader();
    void WriteRawBlock(const QByteArray &source);
    void WriteStyles(const QByteArray &stylesPayload);
    void WriteDescription(const QByteArray &description);
    void WriteTrailer();

private:
    QIODevice &m_stream;
};
