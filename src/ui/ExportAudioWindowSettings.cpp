/*
 * Reads and writes the export window's remembered choices as key-value pairs in the settings
 * file's export section. Reading checks each value on its own and falls back to the defaults of a
 * freshly built ExportChoices, so a bad entry never spoils the others.
 */
#include "ui/ExportAudioWindowSettings.h"

#include "app/IniFile.h"
#include "course/SectionValues.h"

namespace ditmora::ui {

ExportChoices readExportChoices(const app::IniFile& ini)
{
    const char* s = kExportSection;
    // `d` holds only defaults, the fallback for every rejected value.
    const ExportChoices d;
    ExportChoices r;
    const std::optional<render::AudioFormat> format =
        render::formatNamed(QString::fromStdString(course::lowerWord(ini, s, "Format")));
    // The format is kept only when its word names a known format and that format can be written
    // here.
    r.format = format && render::formatAvailable(*format) ? *format : d.format;
    r.folder = QString::fromStdString(ini.value(s, "Folder"));
    // A name only: a path in it would put the next file somewhere unasked.
    const QString name = QString::fromStdString(ini.value(s, "FileName"));
    r.fileName = name.contains(QLatin1Char('/')) ? d.fileName : name;
    r.minutes =
        course::decimalInRange(ini, s, "Minutes", ExportChoices::kMinMinutes, ExportChoices::kMaxMinutes, d.minutes);
    r.speakAnswers = course::flagValue(ini, s, "SpeakAnswers", d.speakAnswers);
    r.answerPauseSeconds =
        course::decimalInRange(ini, s, "AnswerPause", 0.0, ExportChoices::kMaxAnswerPause, d.answerPauseSeconds);
    return r;
}

void writeExportChoices(app::IniFile& ini, const ExportChoices& c)
{
    const char* s = kExportSection;
    // The format is stored as its extension; reading lower-cases the word before looking it up
    // with formatNamed.
    ini.setValue(s, "Format", render::extensionOf(c.format).toStdString());
    ini.setValue(s, "Folder", c.folder.toStdString());
    ini.setValue(s, "FileName", c.fileName.toStdString());
    ini.setValue(s, "Minutes", course::decimalText(c.minutes));
    // The flag is written as 1 or 0.
    ini.setValue(s, "SpeakAnswers", c.speakAnswers ? "1" : "0");
    ini.setValue(s, "AnswerPause", course::decimalText(c.answerPauseSeconds));
}

}  // namespace ditmora::ui
