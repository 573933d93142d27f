/*
 * Converts settings-file text to integers, booleans and finite doubles, and converts values back
 * to text. Each parser accepts only text that is entirely the value, so a caller can fall back to
 * the key's default. Integer and decimal parsing both rest on std::from_chars. The integer parser
 * first strips one leading plus sign, and the decimal parser first trims spaces.
 */
#include "settings/ValueText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace ditmora::settings {

int parseInteger(const std::string& text, int fallback)
{
    return parseInteger(text).value_or(fallback);
}

std::optional<int> parseInteger(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but not a plus sign.
    if (first != last && *first == '+') {
        ++first;
        // "+-5" is refused here; without this check from_chars would read the minus and accept it.
        if (first != last && *first == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Empty text, a lone "+", a value outside 32 bits such as 2147483648, and trailing text such
    // as "12a" all give nullopt.
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

bool parseBoolean(const std::string& text, bool fallback)
{
    if (text.empty())
        return fallback;
    // Only the first character decides, so "1abc" is true, while "0", "true" and "yes" are false.
    return text.front() == '1';
}

std::optional<double> parseDecimal(const std::string& text)
{
    // Only blanks are trimmed; a tab around the number makes from_chars stop early or fail.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const std::size_t last = text.find_last_not_of(' ');
    double value = 0.0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string lowerCase(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::string decimalText(double v)
{
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    // If the 32-byte buffer were too small, the text written is "0".
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace ditmora::settings
