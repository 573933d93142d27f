#pragma once

#include <cstdint>

namespace ditmora {

// Colours are kept as 0x00BBGGRR values (red in the low byte), the form in which
// the colour tables and the settings file store them.
using WinColor = std::uint32_t;

inline constexpr WinColor kBlack = 0x000000;
inline constexpr WinColor kNavy = 0x800000;
inline constexpr WinColor kRed = 0x0000FF;
inline constexpr WinColor kGrey = 0x808080;

}  // namespace ditmora
