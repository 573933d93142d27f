// New conditions reach the audio thread without a lock, and old chains are
// freed on the settings' side.
#include "band/ChainHandoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ditmora::band {
namespace {

std::unique_ptr<BandChain> chainWith(double snr)
{
    BandSettings s;
    s.noise = true;
    s.snrDb = snr;
    return std::make_unique<BandChain>(s, 600.0, 1);
}

TEST(BandHandoff, TheAudioSidePicksUpEachPublishedChain)
{
    ChainHandoff handoff;
    EXPECT_EQ(handoff.current(), nullptr);
    handoff.publish(chainWith(10.0));
    BandChain* first = handoff.current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->settings().snrDb, 10.0);
    EXPECT_EQ(handoff.current(), first);  // until something new comes
    // Two published before the audio side looks: only the last counts.
    handoff.publish(chainWith(20.0));
    handoff.publish(chainWith(30.0));
    EXPECT_EQ(handoff.current()->settings().snrDb, 30.0);
    // The first chain waits to be freed; a new one waits for that.
    handoff.publish(nullptr);
    EXPECT_TRUE(handoff.current()->clean());
}

// The two sides on two threads, a bounded number of times: every block sees a
// whole chain (the settings it was made with), never a freed one.
TEST(BandHandoff, TwoThreadsNeverShareAChainBeingFreed)
{
    ChainHandoff handoff;
    handoff.publish(chainWith(0.0));
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> block(64, 100.0f);
        while (!done.load()) {
            BandChain* chain = handoff.current();
            const double snr = chain->settings().snrDb;
            EXPECT_GE(snr, 0.0);
            EXPECT_LE(snr, 50.0);
            chain->process(block.data(), 64);
            blocks.fetch_add(1);
        }
    });
    for (int i = 0; i < 300; ++i) {
        handoff.publish(chainWith(i % 51));
        std::this_thread::yield();
    }
    // Let the audio side run a little past the last publication.
    const int seen = blocks.load();
    while (blocks.load() < seen + 10)
        std::this_thread::yield();
    done = true;
    audio.join();
    handoff.collect();
    EXPECT_EQ(handoff.current()->settings().snrDb, 299 % 51);
}

}  // namespace
}  // namespace ditmora::band
