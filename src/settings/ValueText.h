#pragma once

#include <optional>
#include <string>

namespace ditmora::settings {

// How values are spelled in the settings file. A hand-edited or damaged value
// never fails the load: it gives the key's default.

// Decimal with an optional sign, within 32 bits; anything else (empty, text,
// a number that does not fit) gives `fallback`.
int parseInteger(const std::string& text, int fallback);
std::optional<int> parseInteger(const std::string& text);

// Empty gives `fallback`; otherwise true exactly when the first character is '1'.
bool parseBoolean(const std::string& text, bool fallback);

// A finite decimal number, blanks around it allowed; nothing otherwise.
std::optional<double> parseDecimal(const std::string& text);

// The value in lower case.
std::string lowerCase(std::string text);

inline std::string booleanText(bool value)
{
    return value ? "1" : "0";
}

// The shortest text that reads back as the same number.
std::string decimalText(double value);

}  // namespace ditmora::settings
