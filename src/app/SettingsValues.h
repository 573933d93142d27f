#pragma once

#include <string>

namespace ditmora::app {

// How values are read from and written to the settings file. A hand-edited or
// damaged value never fails the load: it gives the key's default.

// Decimal with an optional sign, within 32 bits; anything else (empty, text,
// a number that does not fit) gives `fallback`.
int parseInteger(const std::string& text, int fallback);

// Empty gives `fallback`; otherwise true exactly when the first character is '1'.
bool parseBoolean(const std::string& text, bool fallback);

inline std::string booleanText(bool value)
{
    return value ? "1" : "0";
}

}  // namespace ditmora::app
