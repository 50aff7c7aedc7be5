// Feeds arbitrary bytes to the client dataset file reader: it reads a table or raises an
// error, and a table it reads has one value per field in every record and writes back to
// a document that reads to the same values.
#include "data/client/cds_data_file.h"

#include "core/error.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// NaN never equals itself; compare values as the file writes them instead.
bool sameValues(const TFileTable& a, const TFileTable& b)
{
    return cdsdatafile::write(a) == cdsdatafile::write(b);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::shared_ptr<TFileTable> table;
    try {
        table = cdsdatafile::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EVelError&) {
        return 0;
    }
    if (table->values.size() != size_t(table->rowCount) * size_t(table->defs.size()))
        __builtin_trap();
    const std::shared_ptr<TFileTable> again = cdsdatafile::read(cdsdatafile::write(*table));
    if (!sameValues(*table, *again))
        __builtin_trap();
    return 0;
}
