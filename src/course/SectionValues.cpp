/*
 * Reads single settings values through IniFile and checks each one, returning the caller's
 * fallback for anything unusable. number() does the parsing shared by the decimal and whole
 * readers. decimalText writes a number back as text.
 */
#include "course/SectionValues.h"

#include "app/IniFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace ditmora::course {

namespace {

std::optional<double> number(const app::IniFile& ini, const char* section, const char* key)
{
    bool found = false;
    std::string text = ini.value(section, key, &found);
    if (!found)
        return std::nullopt;
    // Only plain spaces are trimmed from either end. A tab stays in place, so from_chars cannot
    // reach the end and the value is refused.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::size_t first = text.find_first_not_of(' ');
    // A value of nothing but spaces counts as missing.
    if (first == std::string::npos)
        return std::nullopt;
    double value = 0.0;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole trimmed text must be read, so "1.5x" is refused. Infinity and NaN are refused by
    // isfinite.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

double decimalInRange(const app::IniFile& ini, const char* section, const char* key, double lo, double hi,
                      double fallback)
{
    const std::optional<double> v = number(ini, section, key);
    return (v && *v >= lo && *v <= hi) ? *v : fallback;
}

int wholeInRange(const app::IniFile& ini, const char* section, const char* key, int lo, int hi, int fallback)
{
    const std::optional<double> v = number(ini, section, key);
    // "3.0" is taken as 3, while "3.5" gives the fallback. The range check comes before the cast,
    // so the cast never sees a value outside int.
    return (v && *v == std::floor(*v) && *v >= lo && *v <= hi) ? static_cast<int>(*v) : fallback;
}

bool flagValue(const app::IniFile& ini, const char* section, const char* key, bool fallback)
{
    // Only exactly "1" or "0" count; "true" or " 1" gives the fallback.
    const std::string v = ini.value(section, key);
    if (v == "1")
        return true;
    if (v == "0")
        return false;
    return fallback;
}

std::string lowerWord(const app::IniFile& ini, const char* section, const char* key)
{
    std::string v = ini.value(section, key);
    // Lowers each byte on its own, casting through unsigned char as tolower needs.
    for (char& ch : v)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v;
}

std::string decimalText(double v)
{
    char buffer[32];
    // to_chars with no format writes the shortest text that reads back as the same double; 32
    // bytes hold that for any double. If it fails anyway, the result is "0".
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace ditmora::course
