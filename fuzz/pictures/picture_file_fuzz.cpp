// Feeds arbitrary bytes to the picture-file reading of the picture editor: what it takes
// must load as a picture, and writing it out under another format must not fail hard.
#include "core/picture.h"
#include "properties/picture_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const picturefile::Decoded decoded = picturefile::fromFileBytes(bytes);
    if (decoded.bytes.isEmpty() == decoded.error.isEmpty())
        std::abort(); // either a picture or a reason, never both or neither
    if (decoded.bytes.isEmpty())
        return 0;
    TPicture picture;
    if (!picture.loadFromData(decoded.bytes))
        std::abort();
    picturefile::forFileName(decoded.bytes, QStringLiteral("copy.bmp"));
    picturefile::suffixOf(decoded.bytes);
    return 0;
}
