#pragma once

#include "render/AudioFormat.h"

#include <QString>

namespace ditmora::app {
class IniFile;
}

namespace ditmora::ui {

// What the export window remembers between runs, in its own section of the
// settings file.
struct ExportChoices {
    static constexpr double kMinMinutes = 0.5;
    static constexpr double kMaxMinutes = 600.0;
    static constexpr double kMaxAnswerPause = 60.0;

    render::AudioFormat format = render::AudioFormat::Mp3;
    QString folder;    // where the last file went; empty: the music folder
    QString fileName;  // the last file's name without its extension; empty: "morse"
    double minutes = 10.0;  // length of an endless set
    bool speakAnswers = false;
    double answerPauseSeconds = 1.0;
};

inline constexpr const char* kExportSection = "ExportAudio";

// Each value is read on its own: one that is missing, out of range, garbage or
// (a format) not writable here falls back to its default.
ExportChoices readExportChoices(const app::IniFile& ini);
void writeExportChoices(app::IniFile& ini, const ExportChoices& choices);

}  // namespace ditmora::ui
