#include <RVFCodec.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A rich-text block of any bytes: either refused as a whole, or read into items that the
// writer turns back into exactly the bytes that were read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RVStyleCounts counts{20, 20, 5};
    const RVReadResult partial = readRVFDocumentPartially(bytes, counts, RVReadOptions{true});
    try {
        const RVDocument document = readRVFDocument(bytes, counts);
        const QByteArray written = writeRVFDocument(document);
        const RVDocument again = readRVFDocument(written, counts);
        if (!(again.items == document.items))
            __builtin_trap();
        (void)documentPlainText(document);
    } catch (const EReadError &) {
    } catch (const EWriteError &) {
    }
    (void)partial;
    return 0;
}
