// What the audio thread may rely on: the chain's blocks take no memory, and no
// input, however odd, makes it misbehave.
#include "band/BandChain.h"
#include "band/ChainLimits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace {

// Every allocation of this test program passes here; the tests below count
// those made while the chain runs.
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace ditmora::band {
namespace {

BandSettings everythingOn()
{
    BandSettings s = applyPreset(Preset::ContestWeekend);
    s.fading = Fading::Custom;
    s.customPaths = 2;
    s.customDelayMs = 3.0;
    s.spreadHz = 5.0;
    s.qrmStations = 10;
    s.ritHz = 150.0;
    s.agc = true;
    s.staticRate = 30.0;
    return s;
}

TEST(BandAudioThread, BlocksTakeNoMemory)
{
    const long beforeMaking = allocations.load();
    BandChain chain(everythingOn(), 600.0, 5);
    EXPECT_GT(allocations.load() - beforeMaking, 10);  // made here, all at once
    std::vector<std::int32_t> stereo(2 * 4096, 1000);
    std::vector<float> mono(4096, 1000.0f);
    const long before = allocations.load();
    for (int block = 0; block < 200; ++block) {
        for (int i = 0; i < chain.stations(); ++i) {
            chain.station(i).keys().push(true, 700 + 13 * i);
            chain.station(i).keys().push(false, 500);
        }
        // Odd sizes too, and blocks longer than the chain's own.
        chain.process(stereo.data(), 1 + block * 37 % 4096);
        chain.process(mono.data(), 4096 - block);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

// A pitch or level that makes no sense, and input beyond any 16-bit sum:
// finite output, nothing undefined.
TEST(BandAudioThread, OddInputGivesFiniteSound)
{
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Row {
        double pitch;
        double peak;
    };
    const Row rows[] = {{kNan, BandChain::kFullTone}, {0.0, BandChain::kFullTone}, {-600.0, 1.0},
                        {1e9, BandChain::kFullTone}, {600.0, kNan},              {600.0, -5.0},
                        {600.0, kInf},               {600.0, 0.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.pitch) + " " + std::to_string(r.peak));
        BandChain chain(everythingOn(), r.pitch, 1, r.peak);
        std::vector<std::int32_t> stereo(2 * 3000);
        for (std::size_t i = 0; i < stereo.size(); ++i)
            stereo[i] = (i % 7 == 0) ? std::numeric_limits<std::int32_t>::max() : -2000000000;
        chain.process(stereo.data(), 3000);
        std::vector<float> mono(3000, std::numeric_limits<float>::max());
        mono[5] = std::numeric_limits<float>::infinity();
        chain.process(mono.data(), 3000);
        for (std::size_t i = 0; i < stereo.size(); i += 2)
            ASSERT_EQ(stereo[i], stereo[i + 1]);
        std::vector<float> after(3000, 100.0f);
        chain.process(after.data(), 3000);
        for (const float v : after)
            ASSERT_TRUE(std::isfinite(v));
    }
}

}  // namespace
}  // namespace ditmora::band
