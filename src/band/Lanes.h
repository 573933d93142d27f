#pragma once

namespace ditmora::band {

// The chain's per-frame loops run over groups of this many frames with an
// inner loop of fixed length, which the compiler turns into vector operations
// at the build's optimisation level (a loop of unknown length it leaves
// scalar). The pointers such a loop writes through are marked __restrict, so
// no overlap check is needed either.
inline constexpr int kLanes = 8;

// Four floats as one value: GCC and Clang map its arithmetic to SSE/NEON
// registers (or to plain code where there are none). For the loops whose
// shape defeats the compiler's own vectoriser.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 load4(const float* p)
{
    Float4 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, Float4 v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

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
