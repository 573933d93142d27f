// The sections of the settings file that the course, the standard timing,
// sending practice and the audio export keep, and every other declared setting,
// as a hand edit, a damaged disk or another program may leave them. Besides
// "no crash": every value read is in its range whatever the file says, what is
// written back reads the same again, and an own order that is refused is empty
// (it can never teach a lesson).
#include "course/CourseSettings.h"
#include "keying/KeyingSettings.h"
#include "settings/Catalogue.h"
#include "settings/IniFile.h"
#include "render/ExportAudioWindowSettings.h"

#include <algorithm>
#include <variant>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

using namespace ditmora;

namespace {

// Aborts on a broken rule, so the fuzzer keeps the input that broke it.
void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool within(double v, double lo, double hi)
{
    return v >= lo && v <= hi;  // false for NaN
}

// A refused own order must leave no characters behind. An accepted one has at least one lesson and
// no character twice, found by comparing the distinct count with the full count: "KMK" gives a set
// of 2 against 3 characters.
void checkOrder(std::string_view typed)
{
    const course::ParsedOrder parsed = course::parseOwnOrder(typed);
    if (!parsed.error.empty()) {
        check(parsed.order.characters.empty());
        return;
    }
    check(parsed.order.lessonCount() >= 1);
    const std::set<char> unique(parsed.order.characters.begin(), parsed.order.characters.end());
    check(unique.size() == parsed.order.characters.size());
}

// Checks the course values against their ranges, with the lesson bounded by the order that these
// same settings select. The values are then written to an empty file and read back field by field,
// and the standard timing choice is read from the same input.
void checkCourse(const settings::IniFile& ini)
{
    const course::CourseSettings c = course::readCourseSettings(ini);
    const course::KochOrder order = c.koch();
    check(order.lessonCount() >= 1);
    check(c.lesson >= 1 && c.lesson <= order.lessonCount());
    if (c.order == course::OrderKind::Own)
        check(course::parseOwnOrder(c.ownOrder).error.empty());
    check(within(c.speed.characterWpm, morse::kStandardMinWpm, morse::kStandardMaxWpm));
    // The effective speed is bounded by the character speed, not by the standard maximum: with a
    // character speed of 20, an effective 25 fails.
    check(within(c.speed.effectiveWpm, morse::kStandardMinWpm, c.speed.characterWpm));
    check(within(c.riseMs, morse::kMinRiseMs, morse::kMaxRiseMs));
    check(within(c.minutes, course::CourseSettings::kMinMinutes, course::CourseSettings::kMaxMinutes));
    check(c.groups.fixed == course::GroupLength::kRandom
          || (c.groups.fixed >= course::GroupLength::kMinFixed && c.groups.fixed <= course::GroupLength::kMaxFixed));
    // Runs on the stored own-order text whatever order is selected, so parseOwnOrder also sees
    // text that has passed through the settings reader.
    checkOrder(c.ownOrder);

    settings::IniFile saved;
    course::writeCourseSettings(saved, c);
    const course::CourseSettings again = course::readCourseSettings(saved);
    check(again.lesson == c.lesson && again.order == c.order && again.speed.characterWpm == c.speed.characterWpm
          && again.speed.effectiveWpm == c.speed.effectiveWpm && again.riseMs == c.riseMs
          && again.minutes == c.minutes && again.groups.fixed == c.groups.fixed && again.voice == c.voice
          && again.autoAdvance == c.autoAdvance);

    const morse::StandardChoice t = course::readStandardChoice(ini);
    // Here an effective speed of 0 passes outright; any other value is bounded by the standard
    // maximum rather than by a character speed.
    check(t.effectiveWpm == 0.0 || within(t.effectiveWpm, morse::kStandardMinWpm, morse::kStandardMaxWpm));
    check(within(t.riseMs, morse::kMinRiseMs, morse::kMaxRiseMs));
}

void checkKeying(const settings::IniFile& ini)
{
    using keying::KeyingSettings;
    const KeyingSettings k = keying::readKeyingSettings(ini);
    check(k.wpm >= KeyingSettings::kMinWpm && k.wpm <= KeyingSettings::kMaxWpm);
    check(k.weight >= KeyingSettings::kMinWeight && k.weight <= KeyingSettings::kMaxWeight);
    check(k.debounceMs >= 0 && k.debounceMs <= KeyingSettings::kMaxDebounceMs);
    check(k.stuckSeconds >= KeyingSettings::kMinStuckSeconds && k.stuckSeconds <= KeyingSettings::kMaxStuckSeconds);
    // The sidetone block size must be one of the listed choices, not merely a number within a
    // range.
    check(std::ranges::find(KeyingSettings::kBlockChoices, k.sidetoneBlockFrames)
          != std::end(KeyingSettings::kBlockChoices));
    settings::IniFile saved;
    keying::writeKeyingSettings(saved, k);
    // The keying settings are compared whole through their own equality, not field by field as the
    // course and export checks do.
    check(keying::readKeyingSettings(saved) == k);
}

void checkExport(const settings::IniFile& ini)
{
    using ui::ExportChoices;
    const ExportChoices e = ui::readExportChoices(ini);
    check(render::formatAvailable(e.format));
    check(within(e.minutes, ExportChoices::kMinMinutes, ExportChoices::kMaxMinutes));
    check(within(e.answerPauseSeconds, 0.0, ExportChoices::kMaxAnswerPause));
    // A name without a slash can carry no directory part taken from the settings.
    check(!e.fileName.contains(QLatin1Char('/')));
    settings::IniFile saved;
    ui::writeExportChoices(saved, e);
    const ExportChoices again = ui::readExportChoices(saved);
    check(again.format == e.format && again.minutes == e.minutes && again.answerPauseSeconds == e.answerPauseSeconds
          && again.speakAnswers == e.speakAnswers);
}

// Every declared setting reads as one of its own values, and what is written
// back reads the same.
struct CheckDeclared {
    const settings::IniFile& ini;
    settings::IniFile& saved;

    // A whole number passes as the fallback, as the word value when the setting has a word, as one
    // of its choices, or, only when there are no choices, within min and max. A setting with
    // choices therefore refuses an in-range number outside them.
    void operator()(const settings::WholeSetting* s) const
    {
        const int v = settings::read(ini, *s);
        const bool choice = std::ranges::find(s->choices, v) != s->choices.end();
        check(v == s->fallback || (s->word && v == s->wordValue) || choice
              || (s->choices.empty() && v >= s->min && v <= s->max));
        // Written into the shared saved file and read straight back, so that later settings cannot
        // change this check.
        settings::write(saved, *s, v);
        check(settings::read(saved, *s) == v);
    }
    void operator()(const settings::DecimalSetting* s) const
    {
        const double v = settings::read(ini, *s);
        check(v == s->fallback || (s->word && v == s->wordValue) || within(v, s->min, s->max));
        settings::write(saved, *s, v);
        check(settings::read(saved, *s) == v);
    }
    void operator()(const settings::FlagSetting* s) const
    {
        const bool v = settings::read(ini, *s);
        settings::write(saved, *s, v);
        check(settings::read(saved, *s) == v);
    }
    // The value is an index into the words: with three words, only 0, 1 and 2 pass.
    void operator()(const settings::WordSetting* s) const
    {
        const int v = settings::read(ini, *s);
        check(v >= 0 && std::size_t(v) < s->words.size());
        settings::write(saved, *s, v);
        check(settings::read(saved, *s) == v);
    }
    // Text settings have no range here and are neither checked nor written back.
    void operator()(const settings::TextSetting*) const {}
    void operator()(const settings::PairListSetting* s) const
    {
        const settings::TextPairs v = settings::read(ini, *s);
        // A pair list holds no more pairs than its slots.
        check(v.size() <= std::size_t(s->slotCount));
        settings::write(saved, *s, v);
        check(settings::read(saved, *s) == v);
    }
};

// Every declared setting is written into one saved file, so each read-back also sees the keys that
// earlier settings left there.
void checkDeclared(const settings::IniFile& ini)
{
    settings::IniFile saved;
    // std::visit calls the operator() that matches the pointer type held in each variant.
    for (const settings::AnySetting& setting : settings::everySetting())
        std::visit(CheckDeclared{ini, saved}, setting);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    settings::IniFile ini;
    // Loaded once and only read by the four checks; each check that writes uses a fresh file of
    // its own.
    ini.loadData(text);
    checkCourse(ini);
    checkKeying(ini);
    checkExport(ini);
    checkDeclared(ini);
    // The raw input as an own order, as the course window's field takes it.
    checkOrder(text.substr(0, 256));
    return 0;
}
