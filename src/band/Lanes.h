#pragma once

namespace ditmora::band {

// The chain's per-frame loops run over groups of this many frames with an
// inner loop of fixed length, which the compiler turns into vector operations
// at the build's optimisation level (a loop of unknown length it leaves
// scalar). The pointers such a loop writes through are marked __restrict, so
// no overlap check is needed either.
inline constexpr int kLanes = 8;

// Calls frame(i) for i in [0, n), in groups of kLanes, the rest one by one.
template <typename Frame>
inline void forLanes(int n, Frame&& frame)
{
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (int t = 0; t < kLanes; ++t)
            frame(i + t);
    }
    for (; i < n; ++i)
        frame(i);
}

}  // namespace ditmora::band
