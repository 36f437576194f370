/*
 * Encodes a bitmap as JPEG into a memory buffer through libjpeg. EncodeJpeg first turns the image
 * into RGB32, then encode feeds its rows to the library as they lie in memory, with a colour space
 * chosen to match RGB32's byte order on this platform. A fatal library error jumps back to the
 * setjmp in encode, so the state lives in one plain heap struct, and the output buffer is freed
 * after the bytes are copied out, whether encoding succeeded or not.
 */
#include "JpegWriter.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace {

// base comes first, so the library's err pointer can be cast back to this struct in
// writeErrorExit.
struct WriteErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Must not return to the library: it jumps straight back to the setjmp in encode.
void writeErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<WriteErrorManager *>(cinfo->err)->jump, 1);
}

void writeSilentMessage(j_common_ptr, int)
{
}

// Plain data only: a longjmp out of the library skips destructors.
struct EncodeState
{
    jpeg_compress_struct cinfo;
    WriteErrorManager error;
    unsigned char *output = nullptr;
    unsigned long outputSize = 0;
};

// A 32-bit bitmap's rows are read as they are: no copy of the picture in another layout.
bool encode(EncodeState &state, const QImage &rgb, int quality)
{
    jpeg_compress_struct &cinfo = state.cinfo;
    cinfo.err = jpeg_std_error(&state.error.base);
    state.error.base.error_exit = writeErrorExit;
    state.error.base.emit_message = writeSilentMessage;
    // After a jump the destination buffer may already exist; EncodeJpeg frees it in either case.
    if (setjmp(state.error.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // The library allocates and grows the buffer itself, and reports its pointer and size through
    // these two fields.
    jpeg_mem_dest(&cinfo, &state.output, &state.outputSize);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    // RGB32 stores 0xffRRGGBB words, which lie in memory as B, G, R, X on little-endian machines
    // and X, R, G, B otherwise; the fourth byte is ignored.
    cinfo.input_components = 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    cinfo.in_color_space = JCS_EXT_BGRX;
#else
    cinfo.in_color_space = JCS_EXT_XRGB;
#endif
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes a non-const row but only reads it.
        auto *row = const_cast<JSAMPLE *>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        return {};
    // Converting to RGB32 gives every row the 4-byte layout that encode declares to the library.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {};
    auto state = std::make_unique<EncodeState>();
    // Quality is clamped, so 0 becomes 1 and 150 becomes 100.
    const bool encoded = encode(*state, rgb, std::clamp(quality, 1, 100));
    QByteArray bytes;
    if (encoded && state->output)
        bytes = QByteArray(reinterpret_cast<const char *>(state->output), qsizetype(state->outputSize));
    std::free(state->output);
    return bytes;
}
