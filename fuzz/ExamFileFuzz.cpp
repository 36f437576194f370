#include <ExamDocument.h>
#include <OXAExceptions.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as an exam file. Every outcome but a clean read or one of our own
// exceptions is a fault; a document that was read must write back and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    std::unique_ptr<ExamDocument> document;
    try {
        document = ExamDocument::Read(input);
    } catch (const Exception &) {
        return 0;
    }
    QBuffer output;
    output.open(QIODevice::ReadWrite);
    document->Write(output, ExamDocument::DateStamp::KeepAsRead);
    output.seek(0);
    (void)ExamDocument::Read(output);
    return 0;
}
