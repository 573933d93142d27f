#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ditmora::player {

// The practice vocabulary beyond single characters. Every table is constant,
// indexed from 0, and read by index only: the random sets draw an index, the
// custom selection pages through index ranges. Code and meaning tables with the
// same size are paired by index.

// Q codes in alphabetical order, with a short meaning for each.
extern const std::array<std::string_view, 35> QcodeTable;
extern const std::array<std::string_view, 35> QcodeMeaningTable;

// CW abbreviations: alphabetical, then those beginning with a digit, then "?".
// The order matters: the custom selection pages the table by index ranges.
// A meaning may be empty; several senses are numbered "1) ... 2) ...".
extern const std::array<std::string_view, 317> AbvTable;
extern const std::array<std::string_view, 317> AbvMeaningTable;

// Common words, rig makers, antennas and English/Italian word endings.
// "LONG WIRE" is the one entry holding a space.
extern const std::array<std::string_view, 42> ConjTable;

// A meaning of the tables above in the user's language; the tables hold the
// English, which stays when no translation has the meaning.
std::string meaningInUserLanguage(std::string_view meaning);

// Amateur call signs; each has a digit after its first character.
extern const std::array<std::string_view, 4449> CallTable;

// Spoken names of the characters "!" to "Z"; index = code - 33.
extern const std::array<std::string_view, 58> SpokenNames;

// Spoken name of a character code; "" outside 33..90 (and for '<' and '>').
std::string_view spokenName(int code);

}  // namespace ditmora::player
