#pragma once

// What the render tests share: a sink that keeps everything, a silent speech
// source, and reading a file back through libsndfile.
#include "render/RenderJob.h"
#include "render/SampleSink.h"
#include "render/SpeechSource.h"

#include <QString>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ditmora::test {

class MemorySink : public render::SampleSink {
public:
    bool write(const std::int16_t* stereo, int frames) override
    {
        samples.insert(samples.end(), stereo, stereo + 2 * frames);
        return true;
    }
    std::int64_t frames() const { return std::int64_t(samples.size() / 2); }
    std::vector<std::int16_t> samples;  // interleaved stereo
};

class NoSpeech : public render::SpeechSource {
public:
    bool available() const override { return false; }
    std::vector<std::int16_t> say(const QString&) override { return {}; }
};

// The real engine, keeping what it said in order. espeak-ng's output for a text
// varies by a few samples with what it said before, so the expected sound is
// built from what it gave the render.
class RecordingSpeech : public render::SpeechSource {
public:
    bool available() const override { return engine.available(); }
    std::vector<std::int16_t> say(const QString& text) override
    {
        std::vector<std::int16_t> said = engine.say(text);
        texts.push_back(text);
        samples.push_back(said);
        return said;
    }
    render::EngineSpeech engine;
    std::vector<QString> texts;
    std::vector<std::vector<std::int16_t>> samples;
};

// Mono sound as the render mixes it: on both channels.
inline std::vector<std::int16_t> stereo(const std::vector<std::int16_t>& mono)
{
    std::vector<std::int16_t> out;
    out.reserve(mono.size() * 2);
    for (std::int16_t s : mono) {
        out.push_back(s);
        out.push_back(s);
    }
    return out;
}

// Renders into memory with the given speech.
inline std::vector<std::int16_t> renderWith(render::SpeechSource& speech, const render::RenderSource& source,
                                            const render::RenderSettings& settings)
{
    MemorySink sink;
    render::renderToSink(source, settings, sink, speech);
    return std::move(sink.samples);
}

// Renders into memory with the real speech engine.
inline std::vector<std::int16_t> renderSamples(const render::RenderSource& source,
                                               const render::RenderSettings& settings)
{
    MemorySink sink;
    render::EngineSpeech speech;
    render::renderToSink(source, settings, sink, speech);
    return std::move(sink.samples);
}

inline render::RenderSource textSource(const QString& text)
{
    render::RenderSource source;
    source.kind = render::RenderSource::Kind::Text;
    source.text = text;
    return source;
}

struct ReadBack {
    bool opened = false;
    int rate = 0;
    int channels = 0;
    std::int64_t frames = 0;
    std::vector<std::int16_t> samples;
};

// One channel of interleaved frames.
inline std::vector<std::int16_t> channelOf(const std::vector<std::int16_t>& frames, int channels, int which)
{
    std::vector<std::int16_t> out;
    out.reserve(frames.size() / std::size_t(channels));
    for (std::size_t i = std::size_t(which); i < frames.size(); i += std::size_t(channels))
        out.push_back(frames[i]);
    return out;
}

// How faithfully a decoded file holds the sound it was made from: the level in
// the gaps, well away from any tone (where an encoder's smear cannot reach), and
// the ratio of the tone to everything the file added to it, after lining the
// decoded sound up with the render (lossy encoders delay it a little).
struct Fidelity {
    double gapDbfs = 0;      // RMS in the gaps, dB below full scale
    double snrDb = 0;        // over the tones
    std::int64_t delay = 0;  // frames the decoded sound lags the render by
    std::int64_t gapFrames = 0;
};

inline Fidelity fidelityOf(const std::vector<std::int16_t>& expected, const std::vector<std::int16_t>& decoded)
{
    Fidelity f;
    const auto firstLoud = [](const std::vector<std::int16_t>& v) {
        std::int16_t peak = 0;
        for (std::int16_t s : v)
            peak = std::max<std::int16_t>(peak, std::int16_t(std::abs(int(s))));
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::abs(int(v[i])) * 4 > peak)
                return std::int64_t(i);
        return std::int64_t(-1);
    };
    const std::int64_t e0 = firstLoud(expected);
    const std::int64_t d0 = firstLoud(decoded);
    if (e0 < 0 || d0 < 0)
        return f;
    // The onsets give the delay to within a cycle; the correlation around them
    // gives it to the sample.
    const auto at = [&](std::int64_t i) { return i >= 0 && i < std::int64_t(decoded.size()) ? double(decoded[std::size_t(i)]) : 0.0; };
    double best = -1e300;
    for (std::int64_t d = d0 - e0 - 60; d <= d0 - e0 + 60; ++d) {
        double sum = 0;
        for (std::int64_t i = e0; i < std::min<std::int64_t>(e0 + 22050, std::int64_t(expected.size())); ++i)
            sum += double(expected[std::size_t(i)]) * at(i + d);
        if (sum > best) {
            best = sum;
            f.delay = d;
        }
    }
    // Frames that are silent in the render for 25 ms either side.
    constexpr std::int64_t kAway = 551;
    std::vector<std::int64_t> lastSound(expected.size());
    std::int64_t last = -1'000'000;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != 0)
            last = std::int64_t(i);
        lastSound[i] = last;
    }
    std::int64_t next = 1'000'000'000;
    double gap = 0, signal = 0, noise = 0;
    for (std::int64_t i = std::int64_t(expected.size()) - 1; i >= 0; --i) {
        const double e = expected[std::size_t(i)];
        if (e != 0)
            next = i;
        const double x = at(i + f.delay);
        if (e != 0) {
            signal += e * e;
            noise += (x - e) * (x - e);
        } else if (i - lastSound[std::size_t(i)] > kAway && next - i > kAway) {
            gap += x * x;
            ++f.gapFrames;
        }
    }
    f.gapDbfs = 10 * std::log10(gap / double(std::max<std::int64_t>(f.gapFrames, 1)) / (32768.0 * 32768.0) + 1e-30);
    f.snrDb = 10 * std::log10(signal / std::max(noise, 1e-9));
    return f;
}

inline ReadBack readBack(const QString& path)
{
    ReadBack r;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!file)
        return r;
    r.opened = true;
    r.rate = info.samplerate;
    r.channels = info.channels;
    r.frames = info.frames;
    std::vector<std::int16_t> block(4096 * std::size_t(std::max(info.channels, 1)));
    for (sf_count_t n; (n = sf_readf_short(file, block.data(), 4096)) > 0;)
        r.samples.insert(r.samples.end(), block.begin(), block.begin() + n * info.channels);
    sf_close(file);
    return r;
}

// A file's sound as the render hands it over: stereo frames (a mono file's one
// channel on both sides).
inline std::vector<std::int16_t> readBackStereo(const QString& path)
{
    ReadBack r = readBack(path);
    return r.channels == 1 ? stereo(r.samples) : std::move(r.samples);
}

}  // namespace ditmora::test
