#pragma once

// Where the tone and speech voices placed their sounds on the mixer clock while
// the window plays, sampled from the event loop (the players keep it turning).
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/SpeechVoice.h"

#include <QTimer>

#include <cstdint>
#include <vector>

namespace ditmora::test {

class Timeline {
public:
    struct Span {
        std::int64_t start = 0;
        std::int64_t end = 0;
        bool speech = false;
    };

    explicit Timeline(audio::AudioEngine& engine) : engine_(engine)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
        timer_.start(1);
    }

    // Every span in the order placed; a sentence still growing is updated.
    std::vector<Span> spans()
    {
        sample();
        return spans_;
    }
    std::vector<Span> speechSpans()
    {
        std::vector<Span> out;
        for (const Span& s : spans())
            if (s.speech)
                out.push_back(s);
        return out;
    }

private:
    void sample()
    {
        const auto tone = audio::EngineProbe(engine_).tonePlacement();
        if (tone.end > tone.start && (tone.start != lastTone_.start || tone.end != lastTone_.end)) {
            spans_.push_back({tone.start, tone.end, false});
            lastTone_ = tone;
        }
        const auto speech = audio::EngineProbe(engine_).speechPlacement();
        if (speech.end > speech.start) {
            if (speech.start == lastSpeechStart_) {
                for (auto it = spans_.rbegin(); it != spans_.rend(); ++it)
                    if (it->speech) {
                        it->end = speech.end;
                        break;
                    }
            } else {
                spans_.push_back({speech.start, speech.end, true});
                lastSpeechStart_ = speech.start;
            }
        }
    }

    audio::AudioEngine& engine_;
    QTimer timer_;
    std::vector<Span> spans_;
    audio::ToneVoice::Placement lastTone_;
    std::int64_t lastSpeechStart_ = -1;
};

}  // namespace ditmora::test
