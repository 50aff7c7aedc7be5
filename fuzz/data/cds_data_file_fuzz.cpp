// Feeds arbitrary bytes to the client dataset file reader, through the file a report names
// as its data file: it reads a table or raises an error, and a table it reads has one
// value per field in every record and writes back to a document that reads to the same
// values. Reading the file gives what reading its bytes gives.
#include "data/client/cds_data_file.h"

#include "core/error.h"
#include "input_file.h"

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
    const QString path = fuzzinput::write(QStringLiteral("data.cds"), data, size);
    if (path.isEmpty())
        return 0;
    std::shared_ptr<TFileTable> table;
    bool bytesRead = true;
    try {
        table = cdsdatafile::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EVelError&) {
        bytesRead = false;
    }
    std::shared_ptr<TFileTable> loaded;
    try {
        loaded = cdsdatafile::load(path);
    } catch (const EVelError&) {
        if (bytesRead)
            __builtin_trap();
        return 0;
    }
    if (!bytesRead || !sameValues(*table, *loaded))
        __builtin_trap();
    if (table->values.size() != size_t(table->rowCount) * size_t(table->defs.size()))
        __builtin_trap();
    const std::shared_ptr<TFileTable> again = cdsdatafile::read(cdsdatafile::write(*table));
    if (!sameValues(*table, *again))
        __builtin_trap();
    return 0;
}
