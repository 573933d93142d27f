// The version file an update server (or anything posing as one) answers with.
// Besides "no crash": the joined version never holds a line end and never grows
// beyond the answer.
#include "update/VersionFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string version = ditmora::update::joinVersionLines(bytes);
    if (version.size() > size || version.find_first_of("\r\n") != std::string::npos)
        std::abort();
    return 0;
}
