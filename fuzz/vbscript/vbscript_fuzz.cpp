// Parses and runs arbitrary script text. Runs are bounded by a step limit, so an endless
// loop ends with "Script interrupted"; a crash, hang or leak is a finding.
#include "fuzz/vbscript/script_run.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vbsfuzz::runScript(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
