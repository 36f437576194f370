/*
 * Tests reading and writing whole exam files through ExamDocument, byte for byte, with
 * newFileBody, readBytes, writeDocument and readError as shared helpers. readError turns a read
 * into its exception message, or "(read)" on success, so every case compares one string. The cases
 * cover the header bytes, the trailing length record, the properties and password records, the
 * exam kind checks, round trips and damaged copies of generated files, the styles record counts,
 * SafeSave's replace-on-commit, date stamping, and FileLock's exclusive and shared modes.
 */
#include <ExamDocument.h>
#include <FileLock.h>
#include <MakerContact.h>
#include <OXAFile.h>
#include <OXAMain.h>
#include <OXAStream.h>
#include <SafeSave.h>

#include "ByteBuilder.h"
#include "ExamFileGenerator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The records after the header of a new standard file without password, up to the exams.
ByteBuilder newFileBody(int fileKind = 0)
{
    // Field order must match what a new ExamDocument writes: file kind, number, title, two
    // integers, version, four floats, two booleans, then the data, styles, description and
    // sections records.
    ByteBuilder bytes;
    bytes.byte(fileKind).string("000-000", true).string("Untitled Exam", true).int32(800).int32(120)
        .string("1.0", true).float64(0).float64(0).float64(0).float64(0).boolean(false).boolean(false)
        .int32(0)                           // plain data block
        .block(QByteArray(8, '\0'), true)   // styles: two zero counts
        .int32(0)                           // description
        .int32(0);                          // sections
    return bytes;
}

std::unique_ptr<ExamDocument> readBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ExamDocument::Read(buffer);
}

QByteArray writeDocument(ExamDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // KeepAsRead keeps Write from stamping dates, so the output depends only on the model and can
    // be compared byte for byte; SaveStampsDates shows that the default mode does stamp.
    document.Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

QString readError(const QByteArray &bytes)
{
    try {
        readBytes(bytes);
    } catch (const Exception &error) {
        return error.Message();
    }
    // Success gives this marker, so callers compare one string for success and failure alike.
    return u"(read)"_s;
}

const QString corrupt = u"Invalid file format or corrupted file."_s;

} // namespace

TEST(OXAFile, NewStandardFileBytes)
{
    ExamDocument document;
    const QByteArray bytes = writeDocument(document);
    // The last int32(0) is an exam count of zero, following the records up to the exams from
    // newFileBody.
    const QByteArray expected = withTrailer(ByteBuilder().bytes({0x85, 0xA8, 1, 1}).raw(newFileBody()).int32(0));
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    // The styles record of a file without added styles, as stored.
    EXPECT_TRUE(bytes.contains(ByteBuilder::hex("08000000 0001020304050607")));
    auto read = readBytes(bytes);
    EXPECT_EQ(read->Exams().Count(), 0);
    EXPECT_EQ(CountAddedStyles(read->Styles()).TextStyles, 0);
}

TEST(OXAFile, HeaderVersions)
{
    // Every header case shares the same body and trailer, so only the four leading bytes decide
    // the outcome.
    const QByteArray body = ByteBuilder().raw(newFileBody()).int32(0);
    const QString newer = u"This file was created with a newer version of Orvanta than you have. Please download "
                          u"the latest version from the Orvanta Software Web site at "_s
        + makerWebSiteAddress() + u"."_s;
    struct Case
    {
        std::initializer_list<int> header;
        QString result;
    };
    // Last two bytes 1 1, 1 0, 0 9 and 0 11 read; 1 2, 2 0 and 0 12 give the newer-version
    // message; a change to either of the first two bytes is corrupt.
    const Case cases[] = {
        {{0x85, 0xA8, 1, 1}, u"(read)"_s},  {{0x85, 0xA8, 1, 0}, u"(read)"_s},
        {{0x85, 0xA8, 0, 9}, u"(read)"_s},  {{0x85, 0xA8, 0, 11}, u"(read)"_s},
        {{0x85, 0xA8, 1, 2}, newer},        {{0x85, 0xA8, 2, 0}, newer},
        {{0x85, 0xA8, 0, 12}, newer},       {{0x85, 0xA9, 1, 1}, corrupt},
        {{0x84, 0xA8, 1, 1}, corrupt},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = withTrailer(ByteBuilder().bytes(c.header).raw(body));
        SCOPED_TRACE(bytes.left(4).toHex().constData());
        EXPECT_EQ(readError(bytes), c.result);
    }
    // The second byte is refused before any version byte is needed.
    EXPECT_EQ(readError(ByteBuilder::hex("85A9")), corrupt);
}

TEST(OXAFile, Trailer)
{
    const QByteArray content = ByteBuilder().bytes({0x85, 0xA8, 1, 1}).raw(newFileBody()).int32(0);
    // The trailer holds the length of everything before it: bytes after it are accepted, but a
    // length one too high or too low, or no trailer at all, is corrupt.
    const qint32 offset = qint32(content.size());
    EXPECT_EQ(readError(ByteBuilder().raw(content).int32(offset).raw("more bytes")), u"(read)"_s);
    EXPECT_EQ(readError(ByteBuilder().raw(content).int32(offset + 1)), corrupt);
    EXPECT_EQ(readError(ByteBuilder().raw(content).int32(offset - 1)), corrupt);
    EXPECT_EQ(readError(content), corrupt);
}

TEST(OXAFile, PropertiesRecordAndPasswordBlock)
{
    TFileProperties properties;
    properties.ExamTitle = u"  Padded  "_s;
    properties.HasPassword = true;
    properties.Password = u"abc"_s;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteFileProperties(buffer, properties);
    // The password is a scrambled string, scrambled once more as a block payload.
    const QByteArray inner = ByteBuilder().string("abc", true);
    // The password block is the last record, right after a true HasPassword flag.
    EXPECT_TRUE(buffer.data().endsWith(ByteBuilder().boolean(true).block(inner, true).data()));
    EXPECT_TRUE(buffer.data().contains(ByteBuilder().string("Padded", true).data()));

    buffer.seek(0);
    const TFileProperties read = ReadFileProperties(buffer);
    EXPECT_TRUE(read.HasPassword);
    EXPECT_EQ(read.Password, u"abc"_s);
    // The title was already stored without its blanks, as the contains check above shows, so it
    // reads back trimmed.
    EXPECT_EQ(read.ExamTitle, u"Padded"_s);
    // The reader must consume exactly what the writer produced, no more and no less.
    EXPECT_TRUE(buffer.atEnd());

    for (int kind : {2, 255}) {
        QByteArray bytes = ByteBuilder().bytes({0x85, 0xA8, 1, 1}).raw(newFileBody()).int32(0);
        // Byte 4 is the file kind, right after the four header bytes; kinds 2 and 255 are refused
        // as corrupt.
        bytes[4] = char(kind);
        EXPECT_EQ(readError(withTrailer(bytes)), corrupt) << kind;
    }
}

TEST(OXAFile, PropertiesTrimBlanksAndControlCharactersOnly)
{
    // Number, title and version lose blanks and control characters at both ends; any other
    // character, a no-break space included, is part of the text and is kept.
    TFileProperties properties;
    properties.ExamNumber = u"\u0001 70-100\t"_s;
    properties.ExamTitle = u"\u00A0Exam\u00A0"_s;
    properties.FileVersion = u"\r\n2.0\u001F"_s;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteFileProperties(buffer, properties);
    buffer.seek(0);
    const TFileProperties read = ReadFileProperties(buffer);
    EXPECT_EQ(read.ExamNumber, u"70-100"_s);
    EXPECT_EQ(read.ExamTitle, u"\u00A0Exam\u00A0"_s);
    EXPECT_EQ(read.FileVersion, u"2.0"_s);
}

TEST(OXAFile, ExamOfOtherKindThanFileIsCorrupt)
{
    // An exam with kind byte 1 in a kind-0 file is corrupt, the same exam in a kind-1 file reads,
    // and an unknown kind 2 gets its own message instead of the corrupt one.
    const QByteArray caseStudyInStandard =
        withTrailer(ByteBuilder().bytes({0x85, 0xA8, 1, 1}).raw(newFileBody(0)).int32(1).byte(1).int32(0));
    EXPECT_EQ(readError(caseStudyInStandard), corrupt);
    const QByteArray matching =
        withTrailer(ByteBuilder().bytes({0x85, 0xA8, 1, 1}).raw(newFileBody(1)).int32(1).byte(1).int32(0));
    EXPECT_EQ(readError(matching), u"(read)"_s);
    const QByteArray unknownKind =
        withTrailer(ByteBuilder().bytes({0x85, 0xA8, 1, 1}).raw(newFileBody(0)).int32(1).byte(2).int32(0));
    EXPECT_EQ(readError(unknownKind), u"Unknown exam type."_s);
}

TEST(OXAFile, GeneratedFilesRoundTripByteForByte)
{
    for (quint8 kind : {0, 1}) {
        SCOPED_TRACE(kind);
        // The generated file holds a password, an accented title, two sections and added styles,
        // so a byte-equal rewrite covers all those records.
        const QByteArray bytes = ExamFileGenerator::makeFile(kind);
        auto document = readBytes(bytes);
        EXPECT_EQ(document->Properties().Password, u"Secret"_s);
        EXPECT_EQ(document->Properties().ExamTitle, u"Caf\u00e9 exam"_s);
        EXPECT_EQ(document->Sections().Count(), 2);
        const TAddedStyleCounts counts = CountAddedStyles(document->Styles());
        EXPECT_EQ(counts.TextStyles, 2);
        EXPECT_EQ(counts.ParaStyles, 1);
        EXPECT_EQ(writeDocument(*document), bytes);
    }
}

TEST(OXAFile, DamagedFilesAreRefusedAsCorrupt)
{
    for (quint8 kind : {0, 1}) {
        const QByteArray bytes = ExamFileGenerator::makeFile(kind);
        // Every proper prefix, the empty file included, must be refused with the corrupt message
        // and never read.
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            const QString message = readError(bytes.left(length));
            ASSERT_EQ(message, corrupt) << "cut at " << length;
        }
        // Flipped bits may still give a readable file; they must never give anything but a
        // clean refusal.
        for (qsizetype offset = 0; offset < bytes.size(); offset += 3) {
            QByteArray flipped = bytes;
            // XOR 0x40 flips one bit, tried in every third byte of the file.
            flipped[offset] = char(flipped[offset] ^ 0x40);
            const QString message = readError(flipped);
            EXPECT_TRUE(message == u"(read)"_s || message == corrupt || message.startsWith(u"Unknown "_s)
                        || message.startsWith(u"This file was created"_s))
                << qPrintable(message);
        }
    }
}

TEST(OXAFile, StylesRecordCounts)
{
    QBuffer payload;
    payload.open(QIODevice::WriteOnly);
    // The payload is a text style count, one style list, then a paragraph style count; the counts
    // are reported as stored, even the negative -3.
    WriteInteger(payload, 1);
    payload.write(ExamFileGenerator::styleList("one"));
    WriteInteger(payload, -3);
    const TAddedStyleCounts counts = CountAddedStyles(payload.data());
    EXPECT_EQ(counts.TextStyles, 1);
    EXPECT_EQ(counts.ParaStyles, -3);

    // A style list without the expected signature fails with EReadError's own message, not the
    // corrupt-file one.
    QByteArray noSignature = ByteBuilder().int32(1).raw("TPF1").byte(0).int32(0);
    try {
        CountAddedStyles(noSignature);
        FAIL();
    } catch (const EReadError &error) {
        EXPECT_EQ(error.Message(), u"Invalid stream format"_s);
    }
    // A count of 1000 with nothing behind it is refused as an incorrect file format.
    EXPECT_THROW(CountAddedStyles(ByteBuilder().int32(1000).int32(0)), EIncorrectFileFormat);
}

TEST(SafeSave, ReplacesOnlyOnCommit)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"exam.oxa"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    {
        // Writes go to the device SafeSave hands out; without a commit the target keeps its old
        // contents, and no other file is left in the folder.
        SafeSave save(path);
        save.Device().write("half written");
        // No commit: as when an exception leaves the save.
    }
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("old contents"));
    check.close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"exam.oxa"_s});

    auto document = ExamFileGenerator::makeDocument(1);
    // SaveToFile does replace the target with exactly the generated bytes, again leaving exam.oxa
    // as the only file.
    document->SaveToFile(path, ExamDocument::DateStamp::KeepAsRead);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), ExamFileGenerator::makeFile(1));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"exam.oxa"_s});

    // A target in a folder that does not exist makes the constructor throw EWriteError.
    EXPECT_THROW(SafeSave(folder.filePath(u"missing/folder/exam.oxa"_s)), EWriteError);
}

TEST(SafeSave, SaveStampsDates)
{
    ExamDocument document;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Write without a stamp mode stamps the document's own properties: created and modified dates
    // become equal, and the time stays a fraction below 1.
    document.Write(buffer);
    EXPECT_GT(document.Properties().CreatedDate, 40000);
    EXPECT_EQ(document.Properties().CreatedDate, document.Properties().ModifiedDate);
    EXPECT_LT(document.Properties().ModifiedTime, 1.0);
}

TEST(FileLock, ExclusiveAndShared)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"exam.oxa"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileLock designer;
    // An exclusive lock blocks shared ones until unlocked; shared locks coexist and keep a new
    // exclusive lock out; a file that does not exist cannot be locked.
    ASSERT_TRUE(designer.Lock(path, FileLock::Mode::Exclusive));
    FileLock manager;
    EXPECT_FALSE(manager.Lock(path, FileLock::Mode::Shared));
    EXPECT_FALSE(manager.ErrorString().isEmpty());
    designer.Unlock();
    EXPECT_TRUE(manager.Lock(path, FileLock::Mode::Shared));
    FileLock second;
    EXPECT_TRUE(second.Lock(path, FileLock::Mode::Shared));
    EXPECT_FALSE(designer.Lock(path, FileLock::Mode::Exclusive));
    EXPECT_FALSE(FileLock().Lock(folder.filePath(u"none.oxa"_s), FileLock::Mode::Shared));
}
