// Feeds arbitrary bytes to the reading of a stored picture, as a report file's "Data"
// gives it: whatever reads back must be written back the same and either draw or say
// why it cannot.
#include "fuzz/pictures/stored_picture_read.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray stored(reinterpret_cast<const char*>(data), qsizetype(size));
    if (storedpicturefuzz::outcome(stored).startsWith(QLatin1String("broken")))
        std::abort();
    return 0;
}
