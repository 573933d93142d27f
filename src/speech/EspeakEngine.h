#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace ditmora::speech {

// The espeak-ng library: one speech engine per process, with the default English
// voice at its default rate and volume. It is started with the calls that report
// a failure (missing voice data, say) instead of ending the process.
//
// espeak-ng keeps its state in globals, so there is exactly one of these and one
// synthesis at a time; synthesize() may be called from any thread.
class EspeakEngine {
public:
    // Starts the library on first use (where the data lies is the library's
    // own business: its default folder, or ESPEAK_DATA_PATH).
    static EspeakEngine& instance();

    bool available() const { return available_; }
    // Why the engine is not available; empty when it is.
    const std::string& error() const { return error_; }
    // Samples per second of what synthesize() delivers.
    int sampleRate() const { return sampleRate_; }

    // Receives the synthesised 16-bit mono samples in pieces; returning false
    // abandons the rest of the text.
    using Sink = std::function<bool(const std::int16_t* samples, int count)>;
    // Says `utf8` into `sink` and returns when the text has been synthesised or
    // abandoned. False when the engine failed (or is not available).
    bool synthesize(const std::string& utf8, const Sink& sink);

    EspeakEngine(const EspeakEngine&) = delete;
    EspeakEngine& operator=(const EspeakEngine&) = delete;

private:
    EspeakEngine();

    bool available_ = false;
    std::string error_;
    int sampleRate_ = 0;
    std::mutex synthMutex_;
};

}  // namespace ditmora::speech
