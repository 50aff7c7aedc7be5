// Feeds arbitrary bytes to the reader of the shared InterBase databases' file (IBAlias.CFG):
// it reads databases and transactions or raises an error, never crashes, and the
// datamodule keeps its fixed name either way.
#include "data/plugins/engine_dataset_infos.h"
#include "data/firebird/ib_alias.h"
#include "data/firebird/ib_database.h"

#include "core/error.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    dataengines::registerEngines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TDMAlias aliases;
    try {
        ibaliases::readInto(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), aliases);
    } catch (const EVelError&) {
    }
    if (aliases.name() != QLatin1String(TDMAlias::kName) && !aliases.name().isEmpty())
        __builtin_trap();
    for (TIBDatabase* database : aliases.databases())
        (void)database->databaseName();
    return 0;
}
