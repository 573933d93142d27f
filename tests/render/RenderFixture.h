#pragma once

// What the render tests share: a sink that keeps everything, a silent speech
// source, and reading a file back through libsndfile.
#include "render/RenderJob.h"
#include "render/SampleSink.h"
#include "render/SpeechSource.h"

#include <QString>

#include <sndfile.h>

#include <cstdint>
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

}  // namespace ditmora::test
