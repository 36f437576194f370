#include <PictureDecoder.h>

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes to both picture decoders; the first byte picks the coding. Every outcome
// must be a picture or a null image, never a crash, a hang or an unbounded allocation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    PictureLimits limits;
    limits.maxPixels = 4 * 1024 * 1024;
    const QImage image = tryDecodePicture(bytes, (data[0] & 1) ? PictureCoding::Jpeg : PictureCoding::Gif, limits);
    if (!image.isNull())
        (void)image.pixel(0, 0);
    return 0;
}
