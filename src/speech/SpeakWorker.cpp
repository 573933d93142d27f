#include "speech/SpeakWorker.h"

#include "audio/AudioEngine.h"
#include "audio/SpeechVoice.h"
#include "speech/EspeakEngine.h"
#include "speech/Resampler.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace ditmora::speech {

namespace {

// The synthesis keeps at most this much ahead of what is due: a long text is not
// made (and held in memory) all at once, and a retired one has made little.
constexpr int kMaxAheadMs = 1000;
constexpr int kResumeAheadMs = 500;

// The engine starts some sentences with near-silence; it is left out so that
// the first word sounds as soon as possible. About -66 dB below full scale.
constexpr int kQuietLevel = 16;

}  // namespace

TSpeak::TSpeak(std::string text, EspeakEngine& engine, audio::SpeechVoice& voice, std::function<void()> onDone)
    : text_(std::move(text)), engine_(engine), voice_(voice), onDone_(std::move(onDone))
{
}

TSpeak::~TSpeak()
{
    retire();
}

void TSpeak::Start()
{
    if (!thread_.joinable() && !done())
        thread_ = std::thread([this] { Execute(); });
}

void TSpeak::retire()
{
    {
        std::lock_guard lock(mutex_);
        retired_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool TSpeak::sleepUnlessRetired(int ms)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return retired_; });
    return !retired_;
}

bool TSpeak::takePiece(std::int16_t* samples, int count)
{
    if (!heard_) {
        auto* first = std::find_if(samples, samples + count, [](std::int16_t v) { return std::abs(v) > kQuietLevel; });
        count -= int(first - samples);
        samples = first;
        heard_ = count > 0;
    }
    level_.process(samples, count);
    voice_.append(samples, count);
    const int ahead = voice_.msAhead();
    if (ahead > kMaxAheadMs)
        return sleepUnlessRetired(ahead - kResumeAheadMs);
    std::lock_guard lock(mutex_);
    return !retired_;
}

void TSpeak::Execute()
{
    voice_.begin();
    level_ = SpeechLevel{};
    Resampler resampler(engine_.sampleRate(), audio::kSampleRate);
    std::vector<std::int16_t> converted;
    // A failed synthesis ends the sentence with what it holds, like a finished one.
    if (!text_.empty()) {
        engine_.synthesize(text_, [&](const std::int16_t* samples, int count) {
            converted.clear();
            resampler.push(samples, count, converted);
            return takePiece(converted.data(), static_cast<int>(converted.size()));
        });
    }
    voice_.finish();
    while (const int ms = voice_.msUntilQuiet()) {
        if (!sleepUnlessRetired(ms))
            break;
    }
    done_.store(true, std::memory_order_release);
    if (onDone_)
        onDone_();
}

}  // namespace ditmora::speech
