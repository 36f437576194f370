/*
 * Decodes JPEG data held in memory through libjpeg into an RGB32 QImage, or reads only its header
 * size. Each run keeps every object the library touches in one plain, heap-allocated state struct,
 * because fatal library errors leave through errorExit by longjmp back to the setjmp in decode or
 * readHeader, skipping destructors. The public functions free the malloc'ed buffers after the jump
 * and turn the recorded outcome into a message: too large, a library error code, or invalid data.
 * Picture limits are checked twice, once on the header size and once on the scaled output size.
 * CMYK and YCCK data are converted row by row into the same byte order used for other colour
 * spaces.
 */
#include "JpegReader.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Progressive files can hold thousands of tiny scans that take minutes to decode; real pictures
// use a dozen at most.
constexpr int MaxScans = 500;
// Passed to the library's memory manager as its limit on memory use.
constexpr long MaxLibraryMemory = 512L * 1024 * 1024;

// base comes first, so the library's err pointer can be cast back to the whole ErrorManager in the
// callbacks.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    // The library's message code; -1 marks the scan limit, and 0 means no error was recorded.
    int code = 0;
    char text[JMSG_LENGTH_MAX] = {};
};

// The library requires this handler never to return: it records the code and text, then jumps back
// to the setjmp of the running decode.
void errorExit(j_common_ptr cinfo)
{
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    manager->code = manager->base.msg_code;
    (*cinfo->err->format_message)(cinfo, manager->text);
    std::longjmp(manager->jump, 1);
}

// Warnings are dropped; only fatal errors, through errorExit, end a decode.
void silentMessage(j_common_ptr, int)
{
}

struct ProgressMonitor
{
    jpeg_progress_mgr base;
    const char *failure = nullptr;
};

// Called by the library while it decodes. Passing MaxScans stops the decode with code -1, which
// readJpeg reports as "Invalid JPEG image." because only positive codes are shown as library
// errors.
void progress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto *decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > MaxScans) {
        auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
        manager->code = -1;
        std::snprintf(manager->text, sizeof manager->text, "too many scans");
        std::longjmp(manager->jump, 1);
    }
}

// Plain data only: everything that lives across setjmp must be trivially destructible, because
// a longjmp skips destructors.
struct DecodeState
{
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    ProgressMonitor monitor;
    unsigned char *pixels = nullptr;     // malloc'ed; handed to the QImage on success
    unsigned char *cmykRow = nullptr;    // malloc'ed
    int width = 0;
    int height = 0;
    bool tooLarge = false;
    bool cmyk = false;
    bool invertedCmyk = false;
};

void freePixels(void *pixels)
{
    std::free(pixels);
}

// The rounded product value * factor / 255, for example (200 * 128 + 127) / 255 = 100.
inline unsigned char scaleByte(int value, int factor)
{
    return static_cast<unsigned char>((value * factor + 127) / 255);
}

// Writes blue, green, red and an opaque fourth byte, the same byte order as the JCS_EXT_BGRX
// output used for other pictures. Plain CMYK holds ink amounts and is flipped first: cyan 0 with
// black 0 becomes 255 and 255, giving red 255.
void convertCmykRow(const unsigned char *source, unsigned char *target, int width, bool inverted)
{
    for (int x = 0; x < width; ++x) {
        int c = source[4 * x], m = source[4 * x + 1], y = source[4 * x + 2], k = source[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Inverted (Adobe) values: each channel already holds 255 - ink.
        target[4 * x] = scaleByte(y, k);
        target[4 * x + 1] = scaleByte(m, k);
        target[4 * x + 2] = scaleByte(c, k);
        target[4 * x + 3] = 255;
    }
}

// Returns true when the picture was decoded into state.pixels.
bool decode(DecodeState &state, const unsigned char *data, unsigned long size,
            const PictureLimits &limits, int scaleDenominator)
{
    jpeg_decompress_struct &cinfo = state.cinfo;
    cinfo.err = jpeg_std_error(&state.error.base);
    state.error.base.error_exit = errorExit;
    state.error.base.emit_message = silentMessage;
    // setjmp returns non-zero only after a longjmp from errorExit or progress; the buffers already
    // allocated stay in the state for readJpeg to free.
    if (setjmp(state.error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MaxLibraryMemory;
    state.monitor.base.progress_monitor = progress;
    cinfo.progress = &state.monitor.base;
    jpeg_mem_src(&cinfo, data, size);
    // With TRUE, data that holds only tables and no picture is a fatal error.
    jpeg_read_header(&cinfo, TRUE);

    // The header size is compared as unsigned first, so a width too large for an int is rejected
    // before it is cast for pictureSizeAllowed.
    if (cinfo.image_width > JDIMENSION(limits.maxWidth) || cinfo.image_height > JDIMENSION(limits.maxHeight)
        || !pictureSizeAllowed(int(cinfo.image_width), int(cinfo.image_height), limits)) {
        state.tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // CMYK and YCCK are both decoded as CMYK and converted by hand; every other colour space is
    // asked for directly as 4-byte BGRX.
    state.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // A CMYK picture with an Adobe marker is treated as holding inverted values.
    state.invertedCmyk = state.cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = state.cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(scaleDenominator);
    jpeg_start_decompress(&cinfo);

    // The output size already includes the scale factor, so the limits are checked again on it.
    state.width = int(cinfo.output_width);
    state.height = int(cinfo.output_height);
    // A decode whose output does not have 4 components per pixel fails as invalid data; tooLarge
    // is set only when the size itself was rejected.
    if (!pictureSizeAllowed(state.width, state.height, limits) || cinfo.output_components != 4) {
        state.tooLarge = cinfo.output_components == 4;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Four bytes a pixel with no row padding; readJpeg gives the QImage this same stride.
    const size_t stride = size_t(state.width) * 4;
    state.pixels = static_cast<unsigned char *>(std::malloc(stride * size_t(state.height)));
    if (state.cmyk)
        state.cmykRow = static_cast<unsigned char *>(std::malloc(stride));
    if (!state.pixels || (state.cmyk && !state.cmykRow)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Rows are read one at a time, straight into the bitmap or, for CMYK, through the one-row
    // buffer before conversion.
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char *target = state.pixels + stride * cinfo.output_scanline;
        JSAMPROW row = state.cmyk ? state.cmykRow : target;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
        if (state.cmyk)
            convertCmykRow(state.cmykRow, target, state.width, state.invertedCmyk);
    }
    // Rows a truncated file never delivered stay grey, as other viewers show them.
    for (JDIMENSION y = cinfo.output_scanline; y < cinfo.output_height; ++y)
        std::memset(state.pixels + stride * y, 0x80, stride);
    // Aborting rather than finishing ends the decode without the library checking the rest of the
    // data, so a truncated file still returns its bitmap.
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Plain data only, as DecodeState.
struct HeaderState
{
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    int width = 0;
    int height = 0;
};

// Reads only the header; sizes beyond INT_MAX are clamped so the int fields never wrap.
bool readHeader(HeaderState &state, const unsigned char *data, unsigned long size)
{
    jpeg_decompress_struct &cinfo = state.cinfo;
    cinfo.err = jpeg_std_error(&state.error.base);
    state.error.base.error_exit = errorExit;
    state.error.base.emit_message = silentMessage;
    if (setjmp(state.error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MaxLibraryMemory;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    state.width = int(qMin<JDIMENSION>(cinfo.image_width, JDIMENSION(INT_MAX)));
    state.height = int(qMin<JDIMENSION>(cinfo.image_height, JDIMENSION(INT_MAX)));
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

// A failed header read returns a default QSize, which is invalid.
QSize readJpegSize(const QByteArray &bytes)
{
    auto state = std::make_unique<HeaderState>();
    if (!readHeader(*state, reinterpret_cast<const unsigned char *>(bytes.constData()),
                    static_cast<unsigned long>(bytes.size())))
        return {};
    return QSize(state->width, state->height);
}

JpegReadResult readJpeg(const QByteArray &bytes, const PictureLimits &limits)
{
    return readJpeg(bytes, limits, 1);
}

// Only 1, 2, 4 and 8 are accepted scale denominators, checked by the assertion in debug builds.
JpegReadResult readJpeg(const QByteArray &bytes, const PictureLimits &limits, int scaleDenominator)
{
    Q_ASSERT(scaleDenominator == 1 || scaleDenominator == 2 || scaleDenominator == 4 || scaleDenominator == 8);
    JpegReadResult result;
    auto state = std::make_unique<DecodeState>();
    const bool decoded = decode(*state, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                static_cast<unsigned long>(bytes.size()), limits, scaleDenominator);
    // The CMYK row buffer is only needed during the decode and is freed whether it succeeded or
    // not.
    std::free(state->cmykRow);
    if (!decoded) {
        // On failure the pixels are freed here; on success they belong to the QImage built below.
        std::free(state->pixels);
        // The message is chosen in this order: too large, then a positive library code, then the
        // generic text for the scan limit and failures that record no code.
        if (state->tooLarge)
            result.message = u"The JPEG image is too large."_s;
        else if (state->error.code > 0)
            result.message = u"JPEG error #%1"_s.arg(state->error.code);
        else
            result.message = u"Invalid JPEG image."_s;
        return result;
    }
    // The QImage uses the malloc'ed buffer without copying and calls freePixels on it when its
    // last copy is released.
    QImage image(state->pixels, state->width, state->height, state->width * 4, QImage::Format_RGB32,
                 freePixels, state->pixels);
    result.image = image;
    return result;
}
