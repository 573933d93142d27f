#include "app/SettingsValues.h"

#include <charconv>
#include <cstdint>

namespace ditmora::app {

int parseInteger(const std::string& text, int fallback)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but not a plus sign.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return fallback;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        return fallback;
    return value;
}

bool parseBoolean(const std::string& text, bool fallback)
{
    if (text.empty())
        return fallback;
    return text.front() == '1';
}

}  // namespace ditmora::app
