#include <PictureDecoder.h>
#include <RtfReader.h>

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

// An RTF file of any bytes: either refused as a whole, or read into paragraphs whose pictures
// are JPEG files that decode within the limits they were read with.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    RtfReadLimits limits;
    limits.pictures = PictureLimits{1024, 1024, 1024 * 1024};
    try {
        const RtfDocument document = ReadRtf(bytes, limits);
        for (const RtfParagraph &paragraph : document.paragraphs) {
            (void)paragraph.plainText();
            for (const RtfRun &run : paragraph.runs) {
                if (run.kind == RtfRun::Kind::Picture
                    && tryDecodePicture(run.jpeg, PictureCoding::Jpeg, limits.pictures).isNull())
                    __builtin_trap();
            }
        }
    } catch (const RtfReadError &) {
    }
    return 0;
}
