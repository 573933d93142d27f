#pragma once

#include "render/AudioFormat.h"
#include "settings/Catalogue.h"

#include <QString>

namespace ditmora::settings {
class IniFile;
}

namespace ditmora::ui {

// What the export window remembers between runs, in its own section of the
// settings file.
struct ExportChoices {
    static constexpr double kMinMinutes = settings::exporting::kMinutes.min;
    static constexpr double kMaxMinutes = settings::exporting::kMinutes.max;
    static constexpr double kMaxAnswerPause = settings::exporting::kAnswerPause.max;

    render::AudioFormat format = render::AudioFormat(settings::exporting::kFormat.fallback);
    QString folder;    // where the last file went; empty: the music folder
    QString fileName;  // the last file's name without its extension; empty: "morse"
    double minutes = settings::exporting::kMinutes.fallback;  // length of an endless set
    bool speakAnswers = settings::exporting::kSpeakAnswers.fallback;
    double answerPauseSeconds = settings::exporting::kAnswerPause.fallback;
};

// Each value is read on its own: one that is missing, out of range, garbage or
// (a format) not writable here falls back to its default.
ExportChoices readExportChoices(const settings::IniFile& ini);
void writeExportChoices(settings::IniFile& ini, const ExportChoices& choices);

}  // namespace ditmora::ui
