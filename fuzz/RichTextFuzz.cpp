#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <memory>

// A rich-text block of any bytes: either refused as a whole, or read into items that the
// writer turns back into a document that reads as the same items. What could be read is also
// shown through the QTextDocument bridge and taken back, as a view does.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TRVStyle styles = makeBuiltInStyleTable();
    styles.TextStyles().resize(20);
    styles.ParaStyles().resize(20);
    const RVStyleCounts counts = styleCountsOf(styles);
    const RVReadResult partial = readRVFDocumentPartially(bytes, counts, RVReadOptions{true});
    if (partial.document.items.size() < 200) {
        QTextDocument shown;
        loadRVDocument(shown, partial.document, styles);
        (void)saveRVDocument(shown, styles);
    }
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
    return 0;
}
