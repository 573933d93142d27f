#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "audio/SpscRing.h"

namespace ditmora::audio {
namespace {

// Values come out in the order they went in, across the ring's wrap; a full
// ring refuses the next value and keeps what it holds; clear() empties it.
TEST(SpscRing, KeepsOrderRefusesWhenFullAndClears)
{
    SpscRing<int, 4> ring;
    int out = 0;
    EXPECT_FALSE(ring.pop(out));
    int next = 0;
    int expected = 0;
    for (int round = 0; round < 5; ++round) {
        while (ring.push(next))
            ++next;
        EXPECT_EQ(next - expected, 4) << "round " << round;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(ring.pop(out));
            EXPECT_EQ(out, expected++);
        }
    }
    ring.clear();
    EXPECT_TRUE(ring.empty());
    EXPECT_FALSE(ring.pop(out));
    EXPECT_TRUE(ring.push(99));
    ASSERT_TRUE(ring.pop(out));
    EXPECT_EQ(out, 99);
}

// One thread pushes, another pops: every value arrives once, in order.
TEST(SpscRing, HandsValuesBetweenThreads)
{
    SpscRing<std::int64_t, 64> ring;
    constexpr std::int64_t kCount = 200000;
    std::thread producer([&] {
        for (std::int64_t i = 0; i < kCount;) {
            if (ring.push(i))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    std::int64_t expected = 0;
    std::int64_t value = 0;
    while (expected < kCount) {
        if (ring.pop(value)) {
            ASSERT_EQ(value, expected);
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_TRUE(ring.empty());
}

}  // namespace
}  // namespace ditmora::audio
