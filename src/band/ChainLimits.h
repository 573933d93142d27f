#pragma once

#include "morse/Timing.h"

namespace ditmora::band {

inline constexpr int kRateHz = morse::kSampleRateHz;
inline constexpr double kRate = static_cast<double>(kRateHz);

// The chain works on blocks of at most this many frames (a longer call is cut
// into such blocks); every scratch buffer is made this long once, when the
// chain is configured.
inline constexpr int kMaxBlockFrames = 1024;

}  // namespace ditmora::band
