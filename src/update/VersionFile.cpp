/*
 * Strips every CR and LF from the version file's bytes, so "1.2\r\n" becomes "1.2".
 */
#include "update/VersionFile.h"

namespace ditmora::update {

std::string joinVersionLines(std::string_view fileBytes)
{
    std::string joined;
    joined.reserve(fileBytes.size());
    for (char c : fileBytes)
        if (c != '\n' && c != '\r')
            joined += c;
    return joined;
}

}  // namespace ditmora::update
