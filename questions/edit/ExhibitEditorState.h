#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class PictureBudget;

// One exhibit of the Exhibits dialog: its title, its format byte, the picture file's bytes as
// they were loaded (written back unchanged) and the picture's size as its header gives it. The
// dialog shows no picture, so none is held decoded: the preview decodes the one it shows. An
// exhibit whose header cannot be read keeps its bytes and has no size.
struct ExhibitRecord
{
    QString Title;
    quint8 Format = 0;
    QByteArray Bytes;
    QSize Size;

    bool HasPicture() const { return Size.isValid(); }
};

// The ordered exhibits the Exhibits dialog edits, without a screen. The caller's stream and
// count change only through WriteTo, which builds the whole block before replacing them.
class ExhibitEditorState
{
public:
    static constexpr int MaxExhibits = 20;

    // Size in kilobytes, halves to even, followed by " KB".
    static QString SizeText(qint64 bytes);
    // "GIF", "JPEG", or "-" for any other format byte.
    static QString FormatText(quint8 format);

    // Reads count exhibits from the stream's start, each picture's size from its header;
    // pictures whose header cannot be read are kept as they are. throws Exception (EReadError and the like) when the stream cannot be read
    void Load(const QByteArray &stream, qint32 count);

    // Reads a GIF or JPEG file by its extension into a new exhibit titled with what the file can
    // store of the file's name (StorablePart), which may be nothing.
    // throws Exception: "Unsupported image file format." for another kind, the reader's
    // message, or the decoder's after the file's name
    static ExhibitRecord ReadPictureFile(const QString &path);

    void Append(const ExhibitRecord &record) { m_records.append(record); }
    void Remove(int index) { m_records.removeAt(index); }
    void Swap(int a, int b) { m_records.swapItemsAt(a, b); }
    // The title trimmed; an empty one is refused (false) and the old title stays.
    bool Rename(int index, const QString &title);

    // The row texts: width and height joined by " x ", the type and the size.
    QString ResolutionText(int index) const;
    QString TypeText(int index) const { return FormatText(m_records.at(index).Format); }
    QString SizeText(int index) const { return SizeText(m_records.at(index).Bytes.size()); }

    // The exhibits block in list order; the count is not part of it.
    QByteArray Block() const;
    // Builds the block aside, then replaces stream and count together.
    void WriteTo(QByteArray &stream, qint32 &count) const;
    // Writes the exhibit's bytes as loaded to the file, replacing it only when all is written.
    // throws EWriteError
    void SaveBytes(int index, const QString &path) const;

    int Count() const { return int(m_records.size()); }
    bool IsFull() const { return Count() >= MaxExhibits; }
    const ExhibitRecord &Record(int index) const { return m_records.at(index); }
    const QList<ExhibitRecord> &Records() const { return m_records; }
    // The exhibits with a picture, in list order, as stored pictures of a new budget (decoded
    // when shown), with their titles.
    std::shared_ptr<PictureBudget> StoredPictures(QStringList &titles) const;

private:
    QList<ExhibitRecord> m_records;
};
