/*
 * Turns each kind of declared setting into a value read from an IniFile, and a value back into
 * text written there. A read fetches the stored text, checks the declaration's optional word
 * first, then parses the text and judges it against the range, the choices or the word list,
 * falling back to the declared default. A write stores the value as given; a pair list clears
 * every slot before refilling from slot 0.
 */
#include "settings/Setting.h"

#include "settings/IniFile.h"
#include "settings/ValueText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ditmora::settings {

namespace {

bool isWord(const std::string& text, const char* word)
{
    return word && lowerCase(text) == word;
}

std::string slotKey(const char* stem, int n)
{
    return stem + std::to_string(n);
}

// With Digits::Number, "12.0" gives 12, while "12.5" or a value beyond the int range gives no
// number at all.
std::optional<int> wholeNumber(const std::string& text, Digits digits)
{
    if (digits == Digits::Integer)
        return parseInteger(text);
    const std::optional<double> v = parseDecimal(text);
    if (!v || *v != std::floor(*v) || *v < INT_MIN || *v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

}  // namespace

int read(const IniFile& ini, const WholeSetting& s)
{
    const std::string text = ini.value(s.section, s.key);
    if (isWord(text, s.word))
        return s.wordValue;
    const std::optional<int> v = wholeNumber(text, s.digits);
    // Missing or unreadable text gives the default; under Clamp the default itself is clamped, so
    // a default of 0 with range 5 to 45 reads as 5.
    if (!v)
        return s.outOfRange == OutOfRange::Clamp ? std::clamp(s.fallback, s.min, s.max) : s.fallback;
    // Choices outrank the range: for kSidetoneBlockFrames a stored 100 is not among 64, 128, 256
    // and 512, so it reads as the fallback 256.
    if (!s.choices.empty())
        return std::find(s.choices.begin(), s.choices.end(), *v) != s.choices.end() ? *v : s.fallback;
    if (s.outOfRange == OutOfRange::Clamp)
        return std::clamp(*v, s.min, s.max);
    return *v >= s.min && *v <= s.max ? *v : s.fallback;
}

double read(const IniFile& ini, const DecimalSetting& s)
{
    const std::string text = ini.value(s.section, s.key);
    if (isWord(text, s.word))
        return s.wordValue;
    const std::optional<double> v = parseDecimal(text);
    return v && *v >= s.min && *v <= s.max ? *v : s.fallback;
}

bool read(const IniFile& ini, const FlagSetting& s)
{
    const std::string text = ini.value(s.section, s.key);
    if (s.spelling == FlagSpelling::FirstCharacter)
        return parseBoolean(text, s.fallback);
    // Only "1" and "0" count here; "true" or empty text gives the default.
    return text == "1" ? true : text == "0" ? false : s.fallback;
}

int read(const IniFile& ini, const WordSetting& s)
{
    const std::string text = ini.value(s.section, s.key);
    // With anyCase the stored "Iambic-B" is lowered and matches "iambic-b"; the list's words are
    // compared exactly as declared.
    const std::string wanted = s.anyCase ? lowerCase(text) : text;
    for (std::size_t i = 0; i < s.words.size(); ++i)
        if (wanted == s.words[i])
            return int(i);
    return s.fallback;
}

std::string read(const IniFile& ini, const TextSetting& s)
{
    return ini.value(s.section, s.key);
}

TextPairs read(const IniFile& ini, const PairListSetting& s)
{
    TextPairs pairs;
    // Reading stops at the first empty first-slot, so with sel0 and sel2 set but sel1 missing only
    // one pair is read.
    for (int n = 0; n < s.slotCount; ++n) {
        std::string first = ini.value(s.section, slotKey(s.first, n).c_str());
        if (first.empty())
            break;
        pairs.emplace_back(std::move(first), ini.value(s.section, slotKey(s.second, n).c_str()));
    }
    return pairs;
}

void write(IniFile& ini, const WholeSetting& s, int value)
{
    // A value equal to wordValue is written as the word, e.g. a Koch group length of 0 writes
    // "random".
    ini.setValue(s.section, s.key, s.word && value == s.wordValue ? std::string(s.word) : std::to_string(value));
}

void write(IniFile& ini, const DecimalSetting& s, double value)
{
    ini.setValue(s.section, s.key, s.word && value == s.wordValue ? std::string(s.word) : decimalText(value));
}

void write(IniFile& ini, const FlagSetting& s, bool value)
{
    // Removing first drops an entry spelled in another case, such as "QMark", so that setValue
    // then creates the key in the declared spelling.
    if (s.respell)
        ini.remove(s.section, s.key);
    ini.setValue(s.section, s.key, booleanText(value));
}

void write(IniFile& ini, const WordSetting& s, int value)
{
    if (value >= 0 && std::size_t(value) < s.words.size())
        ini.setValue(s.section, s.key, s.words[std::size_t(value)]);
}

void write(IniFile& ini, const TextSetting& s, const std::string& value)
{
    ini.setValue(s.section, s.key, value);
}

void write(IniFile& ini, const PairListSetting& s, const TextPairs& value)
{
    // Every slot is cleared before refilling, so a shorter list leaves no stale pairs behind;
    // pairs beyond slotCount are not written.
    for (int n = 0; n < s.slotCount; ++n) {
        ini.remove(s.section, slotKey(s.first, n).c_str());
        ini.remove(s.section, slotKey(s.second, n).c_str());
    }
    const int count = std::min(int(value.size()), s.slotCount);
    for (int i = 0; i < count; ++i) {
        ini.setValue(s.section, slotKey(s.first, i).c_str(), value[std::size_t(i)].first);
        ini.setValue(s.section, slotKey(s.second, i).c_str(), value[std::size_t(i)].second);
    }
}

}  // namespace ditmora::settings
