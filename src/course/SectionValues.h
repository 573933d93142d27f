#pragma once

#include <string>

namespace ditmora::app {
class IniFile;
}

namespace ditmora::course {

// Range-checked reading of one value of a section, for the windows that keep
// their own section of the settings file: a value that is missing, out of
// range or garbage gives the fallback and leaves the others alone.

// A decimal number in [lo, hi].
double decimalInRange(const app::IniFile& ini, const char* section, const char* key, double lo, double hi,
                      double fallback);
// A whole number in [lo, hi].
int wholeInRange(const app::IniFile& ini, const char* section, const char* key, int lo, int hi, int fallback);
// "1" or "0".
bool flagValue(const app::IniFile& ini, const char* section, const char* key, bool fallback);
// The value in lower case ("" when missing).
std::string lowerWord(const app::IniFile& ini, const char* section, const char* key);

// The shortest text that reads back as the same number.
std::string decimalText(double value);

}  // namespace ditmora::course
