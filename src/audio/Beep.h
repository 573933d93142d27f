#pragma once

namespace ditmora::audio {

class AudioEngine;

// The program's "system beep": a short tone through the mixer at the set volume.
// Desktop beeps (QApplication::beep) are silent on most Linux desktops, so every
// place that beeps uses this instead.
void beep(AudioEngine& engine);

}  // namespace ditmora::audio
