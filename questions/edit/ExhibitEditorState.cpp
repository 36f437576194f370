#include "ExhibitEditorState.h"

#include <Exceptions.h>
#include <OXAUtils.h>
#include <QuestionLayouts.h>
#include <SafeSave.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

QString ExhibitEditorState::SizeText(qint64 bytes)
{
    return u"%1 KB"_s.arg(RoundHalfEven(bytes, 1024));
}

QString ExhibitEditorState::FormatText(quint8 format)
{
    switch (format) {
    case quint8(ExhibitFormat::Gif):
        return u"GIF"_s;
    case quint8(ExhibitFormat::Jpeg):
        return u"JPEG"_s;
    default:
        return u"-"_s;
    }
}

void ExhibitEditorState::Load(const QByteArray &stream, qint32 count)
{
    m_records.clear();
    if (count <= 0)
        return;
    const std::optional<ExhibitList> list = ReadExhibitList(stream, count);
    if (!list.has_value())
        throw EReadError();
    QList<ExhibitRecord> records;
    for (const Exhibit &exhibit : list->Exhibits) {
        ExhibitRecord record{exhibit.Title, exhibit.Format, exhibit.Picture, QImage()};
        try {
            record.Picture = DecodeExhibit(exhibit);
        } catch (const Exception &) {
            // Kept with its bytes; shown without a picture.
        }
        records.append(record);
    }
    m_records = records;
}

ExhibitRecord ExhibitEditorState::ReadPictureFile(const QString &path)
{
    const std::optional<PictureFormat> kind = PictureFormatOfFileName(path);
    if (!kind.has_value())
        throw Exception(u"Unsupported image file format."_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    ExhibitRecord record;
    record.Bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError();
    record.Format = quint8(*kind == PictureFormat::Gif ? ExhibitFormat::Gif : ExhibitFormat::Jpeg);
    record.Title = ExtractFileTitle(path);
    record.Picture = DecodeExhibit(Exhibit{record.Title, record.Format, record.Bytes});
    return record;
}

bool ExhibitEditorState::Rename(int index, const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return false;
    m_records[index].Title = trimmed;
    return true;
}

QString ExhibitEditorState::ResolutionText(int index) const
{
    const QImage &picture = m_records.at(index).Picture;
    return u"%1 x %2"_s.arg(picture.width()).arg(picture.height());
}

QByteArray ExhibitEditorState::Block() const
{
    ExhibitList list;
    for (const ExhibitRecord &record : m_records)
        list.Exhibits.append(Exhibit{record.Title, record.Format, record.Bytes});
    return WriteExhibitList(list);
}

void ExhibitEditorState::WriteTo(QByteArray &stream, qint32 &count) const
{
    QByteArray block = Block();
    stream = std::move(block);
    count = Count();
}

void ExhibitEditorState::SaveBytes(int index, const QString &path) const
{
    SafeSave save(path);
    const QByteArray &bytes = m_records.at(index).Bytes;
    if (save.Device().write(bytes) != bytes.size())
        throw EWriteError();
    save.Commit();
}
