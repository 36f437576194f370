/*
 * Keeps the Exhibits dialog's ordered records and converts them to and from the stored exhibits
 * list, picture files and row texts. Load and ReadPictureFile fill records with each picture's
 * undecoded bytes, plus a size from its header or from a test decode. Block and WriteTo serialize
 * the records back in list order. StoredPictures hands the showable ones to a picture budget for
 * the preview.
 */
#include "ExhibitEditorState.h"

#include <Exceptions.h>
#include <FileErrors.h>
#include <OXAUtils.h>
#include <PictureBudget.h>
#include <QuestionLayouts.h>
#include <ReadLockedFile.h>
#include <SafeSave.h>
#include <StoredText.h>


#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Maps the stored format byte to a picture coding; any byte other than GIF or JPEG has none.
std::optional<PictureCoding> codingOf(quint8 format)
{
    switch (format) {
    case quint8(ExhibitFormat::Gif):
        return PictureCoding::Gif;
    case quint8(ExhibitFormat::Jpeg):
        return PictureCoding::Jpeg;
    default:
        return std::nullopt;
    }
}

// An unknown format gives an invalid QSize, which makes the record's HasPicture false.
QSize headerSize(const QByteArray &bytes, quint8 format)
{
    const std::optional<PictureCoding> coding = codingOf(format);
    return coding ? StoredPictureSize(bytes, *coding) : QSize();
}

} // namespace

QString ExhibitEditorState::SizeText(qint64 bytes)
{
    // Rounded half to even in kilobytes: 1536 bytes is 1.5 and shows "2 KB"; 2560 bytes is 2.5 and
    // also shows "2 KB".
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
    // Cleared first, so a count of zero or less, or an unreadable stream, leaves no records.
    m_records.clear();
    if (count <= 0)
        return;
    const std::optional<ExhibitList> list = ReadExhibitList(stream, count);
    if (!list.has_value())
        throw EReadError();
    QList<ExhibitRecord> records;
    for (const Exhibit &exhibit : list->Exhibits)
        records.append({exhibit.Title, exhibit.Format, exhibit.Picture, headerSize(exhibit.Picture, exhibit.Format)});
    m_records = records;
}

ExhibitRecord ExhibitEditorState::ReadPictureFile(const QString &path)
{
    // The kind comes from the file name alone, before any byte is read.
    const std::optional<PictureFormat> kind = PictureFormatOfFileName(path);
    if (!kind.has_value())
        throw Exception(u"Unsupported image file format."_s);
    ExhibitRecord record;
    try {
        record.Bytes = readBoundedFile(path);
    } catch (const ENotRegularFile &) {
        throw;
    } catch (const EFOpenError &error) {
        throw Exception(error.Message());
    }
    record.Format = quint8(*kind == PictureFormat::Gif ? ExhibitFormat::Gif : ExhibitFormat::Jpeg);
    // The title is stored in the code page: a file named in another script gives the part of its
    // name the file can hold, perhaps nothing.
    record.Title = StorablePart(ExtractFileTitle(path));
    // Decoded once to refuse a file that cannot be shown; only its size is kept.
    try {
        // The full decode must succeed, but only the width and height are kept; a failure is
        // reported with the path.
        record.Size = DecodeExhibit(Exhibit{record.Title, record.Format, record.Bytes}).size();
    } catch (const Exception &error) {
        throw Exception(CannotOpenFileText(path, error.Message()));
    }
    return record;
}

bool ExhibitEditorState::Rename(int index, const QString &title)
{
    // A title of only whitespace counts as empty and is refused.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return false;
    m_records[index].Title = trimmed;
    return true;
}

QString ExhibitEditorState::ResolutionText(int index) const
{
    const QSize size = m_records.at(index).Size;
    // An invalid size's negative sides show as 0, giving "0 x 0" for an unreadable header.
    return u"%1 x %2"_s.arg(qMax(size.width(), 0)).arg(qMax(size.height(), 0));
}

std::shared_ptr<PictureBudget> ExhibitEditorState::StoredPictures(QStringList &titles) const
{
    auto pictures = std::make_shared<PictureBudget>();
    titles.clear();
    for (const ExhibitRecord &record : m_records) {
        // Records without a size are skipped, so titles[i] names picture i of the budget.
        if (!record.HasPicture())
            continue;
        pictures->add(record.Bytes, codingOf(record.Format).value_or(PictureCoding::Gif));
        titles.append(record.Title);
    }
    return pictures;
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
    // The block is built before the stream is touched, so a throwing write leaves the stream and
    // count as they were.
    QByteArray block = Block();
    stream = std::move(block);
    count = Count();
}

void ExhibitEditorState::SaveBytes(int index, const QString &path) const
{
    SafeSave save(path);
    const QByteArray &bytes = m_records.at(index).Bytes;
    // A failed write is reported with the file's name and the system's reason.
    save.Write([&bytes](QIODevice &device) { device.write(bytes); });
    save.Commit();
}
