#pragma once

class QWidget;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::update {

// The window the updater works for: its sound (a failed check beeps) and the
// parent of the prompt and of the update dialog.
class UpdateHost {
public:
    virtual audio::AudioEngine& audio() = 0;
    virtual QWidget* dialogParent() = 0;

protected:
    ~UpdateHost() = default;
};

}  // namespace ditmora::update
