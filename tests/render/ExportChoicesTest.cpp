// What the export window keeps in its section of the settings file: each value
// read on its own, and one that is out of range or garbage gives its default.
#include "settings/IniFile.h"
#include "render/ExportAudioWindowSettings.h"

#include <gtest/gtest.h>

using namespace ditmora;

namespace {

TEST(ExportChoices, WrittenChoicesReadBack)
{
    // Every field is set away from its default except answerPauseSeconds, which is set to 0, the
    // lower edge of its range.
    ui::ExportChoices c;
    c.format = render::AudioFormat::Ogg;
    c.folder = "/home/learner/Morse lessons";
    c.fileName = "lesson 12";
    c.minutes = 42.5;
    c.speakAnswers = true;
    c.answerPauseSeconds = 0;
    settings::IniFile ini;
    ui::writeExportChoices(ini, c);
    const ui::ExportChoices r = ui::readExportChoices(ini);
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.folder, c.folder);
    EXPECT_EQ(r.fileName, c.fileName);
    EXPECT_DOUBLE_EQ(r.minutes, c.minutes);
    EXPECT_TRUE(r.speakAnswers);
    EXPECT_DOUBLE_EQ(r.answerPauseSeconds, 0);
}

TEST(ExportChoices, BadValuesFallBackOneByOne)
{
    // A default-built ExportChoices gives the default every bad value must fall back to.
    const ui::ExportChoices d;
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"Format", "aiff"}, {"Format", ""},       {"FileName", "../elsewhere"}, {"Minutes", "0.4"},
        {"Minutes", "601"}, {"Minutes", "ten"},   {"Minutes", "nan"},           {"SpeakAnswers", "yes"},
        {"AnswerPause", "-1"}, {"AnswerPause", "60.5"},
    };
    // Each case gets a fresh file with Minutes=3 beside the one bad key, so only that key falls
    // back: Minutes must read 3 unless Minutes is the bad key.
    for (const Case& c : cases) {
        settings::IniFile ini;
        ini.setValue(settings::exporting::kSection, "Minutes", "3");  // a good neighbour stays
        ini.setValue(settings::exporting::kSection, c.key, c.value);
        const ui::ExportChoices r = ui::readExportChoices(ini);
        EXPECT_EQ(r.format, d.format) << c.key << "=" << c.value;
        EXPECT_EQ(r.fileName, d.fileName) << c.key << "=" << c.value;
        EXPECT_DOUBLE_EQ(r.minutes, std::string(c.key) == "Minutes" ? d.minutes : 3.0) << c.key << "=" << c.value;
        EXPECT_EQ(r.speakAnswers, d.speakAnswers) << c.key << "=" << c.value;
        EXPECT_DOUBLE_EQ(r.answerPauseSeconds, d.answerPauseSeconds) << c.key << "=" << c.value;
    }
    // Upper case and the edges of the ranges are taken.
    settings::IniFile ini;
    ini.setValue(settings::exporting::kSection, "Format", "WAV");
    ini.setValue(settings::exporting::kSection, "Minutes", "600");
    ini.setValue(settings::exporting::kSection, "AnswerPause", "60");
    const ui::ExportChoices r = ui::readExportChoices(ini);
    EXPECT_EQ(r.format, render::AudioFormat::Wav);
    EXPECT_DOUBLE_EQ(r.minutes, 600);
    EXPECT_DOUBLE_EQ(r.answerPauseSeconds, 60);
}

}  // namespace
