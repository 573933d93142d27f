/*
 * Loads and saves the export window's choices in the settings file. Each value falls back to the
 * default of a default-built ExportChoices when it cannot be used.
 */
#include "render/ExportAudioWindowSettings.h"

#include "settings/IniFile.h"

namespace ditmora::ui {

namespace exporting = settings::exporting;

ExportChoices readExportChoices(const settings::IniFile& ini)
{
    const ExportChoices d;
    ExportChoices r;
    // The stored number is cast to the enum and kept only when formatAvailable() accepts it.
    const auto format = render::AudioFormat(settings::read(ini, exporting::kFormat));
    r.format = render::formatAvailable(format) ? format : d.format;
    r.folder = QString::fromStdString(settings::read(ini, exporting::kFolder));
    // A name only: a path in it would put the next file somewhere unasked.
    const QString name = QString::fromStdString(settings::read(ini, exporting::kFileName));
    // A name containing '/' is dropped for the default.
    r.fileName = name.contains(QLatin1Char('/')) ? d.fileName : name;
    r.minutes = settings::read(ini, exporting::kMinutes);
    r.speakAnswers = settings::read(ini, exporting::kSpeakAnswers);
    r.answerPauseSeconds = settings::read(ini, exporting::kAnswerPause);
    return r;
}

void writeExportChoices(settings::IniFile& ini, const ExportChoices& c)
{
    settings::write(ini, exporting::kFormat, int(c.format));
    settings::write(ini, exporting::kFolder, c.folder.toStdString());
    settings::write(ini, exporting::kFileName, c.fileName.toStdString());
    settings::write(ini, exporting::kMinutes, c.minutes);
    settings::write(ini, exporting::kSpeakAnswers, c.speakAnswers);
    settings::write(ini, exporting::kAnswerPause, c.answerPauseSeconds);
}

}  // namespace ditmora::ui
