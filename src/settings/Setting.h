#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ditmora::settings {

class IniFile;

// One stored choice of the user: where it lives in the settings file, what it
// holds, its default and the values it may take. A value the file holds that
// does not fit gives the declared default (or, where declared, the nearest
// value in range); a missing one gives the default. A declaration is a plain
// value: a reader whose range depends on another setting copies it and narrows
// the copy.

// How a whole number is spelled in the file.
enum class Digits : std::uint8_t {
    Integer,  // an optional sign and decimal digits, within 32 bits
    Number,   // any decimal number of whole value ("12", " 12 ", "12.0")
};

// What a number outside the range reads as.
enum class OutOfRange : std::uint8_t { Default, Clamp };

struct WholeSetting {
    const char* section;
    const char* key;
    int fallback;
    int min = INT_MIN;
    int max = INT_MAX;
    OutOfRange outOfRange = OutOfRange::Default;
    Digits digits = Digits::Number;
    // When not empty, the only values taken.
    std::span<const int> choices = {};
    // A word that stands for a value outside the range (any letter case).
    const char* word = nullptr;
    int wordValue = 0;
};

struct DecimalSetting {
    const char* section;
    const char* key;
    double fallback;
    double min;
    double max;
    const char* word = nullptr;  // as for WholeSetting
    double wordValue = 0.0;
};

// How on and off are spelled.
enum class FlagSpelling : std::uint8_t {
    Exact,           // "1" or "0"; anything else is the default
    FirstCharacter,  // on when the text begins with '1'; empty is the default
};

struct FlagSetting {
    const char* section;
    const char* key;
    bool fallback;
    FlagSpelling spelling = FlagSpelling::Exact;
    // Keys match in any letter case, so an entry keeps the spelling it has in
    // the file when set; these are written in the spelling declared here.
    bool respell = false;
};

// One of a list of words; the value is its place in the list.
struct WordSetting {
    const char* section;
    const char* key;
    std::span<const char* const> words;
    int fallback;
    bool anyCase = true;
};

// Text kept as it is; missing is empty.
struct TextSetting {
    const char* section;
    const char* key;
};

// A list of text pairs in numbered keys (`first`0, `second`0, `first`1, ...),
// ending at the first empty `first`.
struct PairListSetting {
    const char* section;
    const char* first;
    const char* second;
    int slotCount;
};

using TextPairs = std::vector<std::pair<std::string, std::string>>;

int read(const IniFile& ini, const WholeSetting& s);
double read(const IniFile& ini, const DecimalSetting& s);
bool read(const IniFile& ini, const FlagSetting& s);
int read(const IniFile& ini, const WordSetting& s);
std::string read(const IniFile& ini, const TextSetting& s);
TextPairs read(const IniFile& ini, const PairListSetting& s);

// Values are written as given (a number outside the range too): what the user
// sees is what is kept, and the next read judges it. A word's place outside
// its list writes nothing.
void write(IniFile& ini, const WholeSetting& s, int value);
void write(IniFile& ini, const DecimalSetting& s, double value);
void write(IniFile& ini, const FlagSetting& s, bool value);
void write(IniFile& ini, const WordSetting& s, int value);
void write(IniFile& ini, const TextSetting& s, const std::string& value);
// Dense from slot 0, at most `slotCount` pairs; every slot past the list is cleared.
void write(IniFile& ini, const PairListSetting& s, const TextPairs& value);

}  // namespace ditmora::settings
