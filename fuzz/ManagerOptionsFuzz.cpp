#include <ManagerOptions.h>

#include <Exceptions.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// An options value of any bytes: refused, or read into options that write a value which
// reads back as the same options.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray value(reinterpret_cast<const char *>(data), qsizetype(size));
    const TManagerOptions defaults = DefaultManagerOptions(QStringLiteral("/opt/orvanta"));
    const std::optional<DecodedOptions> decoded = DecodeOptionsValue(value, defaults);
    if (!decoded)
        return 0;
    TManagerOptions options = decoded->options;
    if (options.TextSize < 0 || options.TextSize > 3)
        __builtin_trap();
    // Stand the stored password in for its hash: hashing is not what is tested here.
    options.isAdminPasswordHashed = !options.AdminPassword.isEmpty();
    QByteArray written;
    try {
        written = EncodeOptionsValue(options);
    } catch (const Exception &) {
        return 0;   // an older layout grown past the readable size
    }
    const std::optional<DecodedOptions> again = DecodeOptionsValue(written, defaults);
    if (!again || !(again->options == options) || again->version != CurrentOptionsVersion)
        __builtin_trap();
    return 0;
}
