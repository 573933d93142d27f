#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ditmora::render {

// Says a text into samples: 16-bit mono at 22050 Hz.
class SpeechSource {
public:
    virtual ~SpeechSource() = default;
    virtual bool available() const = 0;
    virtual std::vector<std::int16_t> say(const QString& text) = 0;
};

// The program's speech engine (espeak-ng), its output brought to 22050 Hz.
// Without an engine nothing is said, as in the window.
class EngineSpeech : public SpeechSource {
public:
    bool available() const override;
    std::vector<std::int16_t> say(const QString& text) override;
};

}  // namespace ditmora::render
