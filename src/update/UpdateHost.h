#pragma once

class QString;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::update {

// The window the updater works for: its sound (a failed check beeps) and the
// dialogs of the offer to update.
class UpdateHost {
public:
    virtual audio::AudioEngine& audio() = 0;
    // Offers the release `latest` and returns the answer: true to download it now.
    virtual bool offerUpdate(const QString& latest) = 0;
    // Opens the installer of the release `latest`; returns once it is closed.
    virtual void installUpdate(const QString& latest) = 0;

protected:
    ~UpdateHost() = default;
};

}  // namespace ditmora::update
