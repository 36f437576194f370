#include <BuiltInStyles.h>
#include <RVPropertyList.h>

#include <Exceptions.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A styles record of any bytes: refused with a read error, or loaded into a table that writes
// a record which loads into the same table again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TRVStyle styles = makeBuiltInStyleTable();
    try {
        loadStylesRecord(styles, bytes);
    } catch (const EReadError &) {
        return 0;
    }
    const QByteArray written = writeStylesRecord(styles);
    TRVStyle again = makeBuiltInStyleTable();
    loadStylesRecord(again, written);
    if (!(again == styles) || writeStylesRecord(again) != written)
        __builtin_trap();
    return 0;
}
