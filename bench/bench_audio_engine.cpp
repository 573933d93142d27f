// The audio engine's own timing, without any GUI in the way:
//  (a) back-to-back buffers: a caller that sleeps until the wake callback and
//      then runs the next buffer at once. The gap on the mixer's clock beyond
//      zero is the "excess" - what the listener hears on top of the silence the
//      buffers contain. Without the sample clock it would be up to a block.
//  (b) stop latency: from stop() to the last non-silent sample that was mixed.
//
// Runs on SDL's dummy driver (real time, the real callback path).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"

using namespace ditmora::audio;
using namespace std::chrono_literals;

namespace {

double framesToMs(double frames)
{
    return frames * 1000.0 / kSampleRate;
}

struct Stats {
    double median = 0, p99 = 0, worst = 0;
};

Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.99))];
    s.worst = v.back();
    return s;
}

// The wake callback as the GUI sees it: a notice from another thread.
class Wake {
public:
    void operator()()
    {
        std::lock_guard lock(mutex_);
        ++count_;
        cv_.notify_all();
    }
    int count()
    {
        std::lock_guard lock(mutex_);
        return count_;
    }
    bool waitBeyond(int seen)
    {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, 5s, [&] { return count_ > seen; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int count_ = 0;
};

// Records, per mixed frame, whether it carried sound.
class SoundLog {
public:
    void add(const std::int16_t* stereo, int frames, std::int64_t first)
    {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < frames; ++i)
            if (stereo[2 * i] != 0 || stereo[2 * i + 1] != 0)
                lastSound_ = first + i;
        end_ = first + frames;
        ++blocks_;
    }
    std::int64_t lastSound()
    {
        std::lock_guard lock(mutex_);
        return lastSound_;
    }
    std::int64_t end()
    {
        std::lock_guard lock(mutex_);
        return end_;
    }

private:
    std::mutex mutex_;
    std::int64_t lastSound_ = -1;
    std::int64_t end_ = 0;
    long blocks_ = 0;
};

void benchGaps(AudioEngine& engine, Wake& wake)
{
    constexpr int kBuffers = 200;
    const std::vector<std::uint8_t> samples(static_cast<std::size_t>(kSampleRate * 30 / 1000), 200);  // 30 ms
    std::vector<double> excess;
    std::vector<double> wakeLate;
    ToneVoice& tone = engine.tone();
    ToneVoice::Placement previous{};
    for (int i = 0; i < kBuffers; ++i) {
        const int seen = wake.count();
        tone.run(samples);
        const auto p = EngineProbe(engine).tonePlacement();
        if (i > 0)
            excess.push_back(framesToMs(static_cast<double>(p.start - previous.end)));
        previous = p;
        if (!wake.waitBeyond(seen)) {
            std::printf("no wake within 5 s: the engine hangs\n");
            std::exit(1);
        }
        // How late the wake came, on the clock: 0 means exactly when due.
        wakeLate.push_back(framesToMs(static_cast<double>(engine.now() + kLatencyFrames - p.end)));
    }
    const Stats e = stats(excess);
    const Stats w = stats(wakeLate);
    std::printf("(a) %d back-to-back 30 ms buffers, next run() right after the wake callback\n", kBuffers);
    std::printf("    gap excess on the clock     median %6.3f ms   p99 %6.3f ms   worst %6.3f ms\n", e.median, e.p99,
                e.worst);
    std::printf("    wake lateness on the clock  median %6.3f ms   p99 %6.3f ms   worst %6.3f ms\n", w.median, w.p99,
                w.worst);
}

void benchStop(AudioEngine& engine, SoundLog& log)
{
    constexpr int kTrials = 25;
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> delayMs(80, 300);
    std::vector<double> latencyMs;
    ToneVoice& tone = engine.tone();
    for (int i = 0; i < kTrials; ++i) {
        tone.run(std::vector<std::uint8_t>(static_cast<std::size_t>(kSampleRate), 220));  // 1 s
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        const std::int64_t stopAt = engine.now();
        tone.stop();
        std::this_thread::sleep_for(120ms);
        latencyMs.push_back(framesToMs(static_cast<double>(log.lastSound() + 1 - stopAt)));
    }
    const Stats s = stats(latencyMs);
    std::printf("(b) stop latency over %d stops: from stop() to the last non-silent frame, on the clock\n", kTrials);
    std::printf("    median %6.3f ms (%.2f blocks)   worst %6.3f ms (%.2f blocks)\n", s.median,
                s.median / framesToMs(kBlockFrames), s.worst, s.worst / framesToMs(kBlockFrames));
}

}  // namespace

int main()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("Mixer block %d frames = %.2f ms; placement latency %lld frames = %.2f ms; noise buffer %d frames = %.2f ms\n",
                kBlockFrames, framesToMs(kBlockFrames), static_cast<long long>(kLatencyFrames),
                framesToMs(static_cast<double>(kLatencyFrames)), kNoiseBufferBytes / 4,
                framesToMs(kNoiseBufferBytes / 4.0));

    Wake wake;
    SoundLog log;
    AudioEngine engine;
    engine.setWakeCallback([&wake] { wake(); });
    EngineProbe(engine).setOutputTap([&log](const std::int16_t* s, int frames, std::int64_t first) { log.add(s, frames, first); });
    if (!engine.open(-1))
        std::printf("no device (%s): running on the silent clock\n", engine.lastError().c_str());
    // Let the clock settle on the device first.
    std::this_thread::sleep_for(1s);

    const auto t0 = std::chrono::steady_clock::now();
    const std::int64_t f0 = log.end();
    benchGaps(engine, wake);
    benchStop(engine, log);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("device consumed %.1f frames per second of steady_clock (nominal %d)\n",
                static_cast<double>(log.end() - f0) / seconds, kSampleRate);
    return 0;
}
