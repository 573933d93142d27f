/*
 * Speaks text through the shared espeak-ng engine and resamples each chunk it delivers to the
 * audio engine's rate, collecting the results in one vector.
 */
#include "render/SpeechSource.h"

#include "audio/AudioEngine.h"
#include "speech/EspeakEngine.h"
#include "speech/Resampler.h"

namespace ditmora::render {

bool EngineSpeech::available() const
{
    return speech::EspeakEngine::instance().available();
}

std::vector<std::int16_t> EngineSpeech::say(const QString& text)
{
    std::vector<std::int16_t> out;
    speech::EspeakEngine& engine = speech::EspeakEngine::instance();
    // No engine, or text that is blank after trimming, yields an empty vector.
    if (!engine.available() || text.trimmed().isEmpty())
        return out;
    speech::Resampler resampler(engine.sampleRate(), audio::kSampleRate);
    engine.synthesize(text.toStdString(), [&](const std::int16_t* samples, int count) {
        resampler.push(samples, count, out);
        return true;
    });
    return out;
}

}  // namespace ditmora::render
