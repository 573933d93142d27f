// How long after mixing a block is heard, by driver and block size. The
// PulseAudio figures are what the server configures for SDL's streams (the
// sink's part as `pactl list sink-inputs` shows it: 5.8 ms for 512-frame
// blocks, 26.4 ms for 2048); the stream's own buffer is the rest of the block.
#include "audio/SdlOutput.h"

#include <gtest/gtest.h>

using ditmora::audio::outputLatencyFrames;

TEST(OutputLatency, ByDriverAndBlock)
{
    struct Case {
        const char* driver;
        int block;
        std::int64_t frames;
    } cases[] = {
        {"dummy", 2048, 0},         {"disk", 512, 0},  // played the moment they are mixed
        {"pulseaudio", 2048, 1465}, // 66.4 ms: the sink is asked for 583 frames (20 ms requests)
        {"pulseaudio", 512, 384},   // 17.4 ms: the sink is asked for a quarter (128-frame requests)
        {"pulseaudio", 256, 192},   {"pulseaudio", 64, 48},
        {"alsa", 2048, 2048},       {"alsa", 256, 256},     {nullptr, 512, 512},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputLatencyFrames(c.driver, c.block), c.frames) << (c.driver ? c.driver : "(none)") << " " << c.block;
}
