/*
 * Checks the Koch course settings' ini form. Values are written into an ini that already holds
 * another section, loaded again from its text and read back. Bad values are then fed one at a time
 * to show each falls back to its own default while good neighbours survive. The standard-timing
 * choice is read and written the same way, with its fallbacks and speed cap.
 */
#include "course/CourseSettings.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::course;

TEST(CourseSettings, RoundTripThroughTheIniText)
{
    CourseSettings c;
    c.lesson = 4;
    c.order = OrderKind::Own;
    // Written in lower case with spaces; reading it back gives the characters upper-cased with the
    // spaces gone.
    c.ownOrder = "k m r s u a";
    c.speed = {25.0, 12.5, morse::Spacing::Wordsworth};
    c.riseMs = 7.5;
    c.minutes = 0.5;
    // The random group length must survive the round trip as its own marker, not as a number.
    c.groups.fixed = GroupLength::kRandom;
    c.voice = false;
    c.autoAdvance = true;
    settings::IniFile ini;
    // A section the course does not own; it must still be there after writeCourseSettings.
    ini.loadData("[Main]\nKept=yes\n");
    writeCourseSettings(ini, c);
    settings::IniFile again;
    // Reloading from the written text, not from the object, tests the serialised form itself.
    again.loadData(ini.text());
    const CourseSettings r = readCourseSettings(again);
    EXPECT_EQ(r.lesson, 4);
    EXPECT_EQ(r.order, OrderKind::Own);
    EXPECT_EQ(r.koch().characters, "KMRSUA");
    EXPECT_EQ(r.speed.characterWpm, 25.0);
    EXPECT_EQ(r.speed.effectiveWpm, 12.5);
    EXPECT_EQ(r.speed.spacing, morse::Spacing::Wordsworth);
    EXPECT_EQ(r.riseMs, 7.5);
    EXPECT_EQ(r.minutes, 0.5);
    EXPECT_EQ(r.groups.fixed, GroupLength::kRandom);
    EXPECT_FALSE(r.voice);
    EXPECT_TRUE(r.autoAdvance);
    EXPECT_EQ(again.value("Main", "Kept"), "yes");
}

// Every bad value falls back to its own default; the good ones beside it stay.
TEST(CourseSettings, GarbageFallsBackOneValueAtATime)
{
    // A default-constructed value gives the fallbacks each case compares with.
    const CourseSettings d;
    struct Case {
        const char* line;
        // Each case pairs one ini line with a check on the single field that line touches.
        std::function<bool(const CourseSettings&)> holds;
    };
    // Lesson 40 is accepted and 41 refused, so 40 is the top lesson; a fractional lesson is
    // refused too. A doubled character in an own order, or an unknown order name, drops the order
    // back to LCWO, and GroupLength is matched without regard to case.
    const Case cases[] = {
        {"Lesson=41", [&](const CourseSettings& r) { return r.lesson == d.lesson; }},
        {"Lesson=3.5", [&](const CourseSettings& r) { return r.lesson == d.lesson; }},
        {"Lesson=40", [&](const CourseSettings& r) { return r.lesson == 40; }},
        {"CharacterWpm=61", [&](const CourseSettings& r) { return r.speed.characterWpm == d.speed.characterWpm; }},
        {"CharacterWpm=nan", [&](const CourseSettings& r) { return r.speed.characterWpm == d.speed.characterWpm; }},
        {"EffectiveWpm=25", [&](const CourseSettings& r) { return r.speed.effectiveWpm == d.speed.effectiveWpm; }},
        {"EffectiveWpm=4", [&](const CourseSettings& r) { return r.speed.effectiveWpm == d.speed.effectiveWpm; }},
        {"Spacing=sideways", [&](const CourseSettings& r) { return r.speed.spacing == d.speed.spacing; }},
        {"RiseMs=0.5", [&](const CourseSettings& r) { return r.riseMs == d.riseMs; }},
        {"SessionMinutes=11", [&](const CourseSettings& r) { return r.minutes == d.minutes; }},
        {"SessionMinutes=1e400", [&](const CourseSettings& r) { return r.minutes == d.minutes; }},
        {"GroupLength=0", [&](const CourseSettings& r) { return r.groups.fixed == d.groups.fixed; }},
        {"GroupLength=RANDOM", [&](const CourseSettings& r) { return r.groups.fixed == GroupLength::kRandom; }},
        {"Voice=maybe", [&](const CourseSettings& r) { return r.voice == d.voice; }},
        {"Order=own\nOwnOrder=KK", [&](const CourseSettings& r) { return r.order == OrderKind::Lcwo; }},
        {"Order=elsewhere", [&](const CourseSettings& r) { return r.order == OrderKind::Lcwo; }},
    };
    // Every case appends a junk Minutes line and a good RiseMs=9, so one bad value cannot disturb
    // the rest of the section.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        settings::IniFile ini;
        ini.loadData(std::string("[KochCourse]\n") + c.line + "\nMinutes=junk\nRiseMs=" +
                     (std::string(c.line).starts_with("RiseMs") ? "" : "9") + "\n");
        const CourseSettings r = readCourseSettings(ini);
        EXPECT_TRUE(c.holds(r));
        if (!std::string(c.line).starts_with("RiseMs")) {
            EXPECT_EQ(r.riseMs, 9.0) << "a good value beside a bad one is kept";
        }
    }
}

TEST(StandardChoice, ReadWithFallbacks)
{
    settings::IniFile ini;
    // Enabled is on, EffectiveWpm holds a word instead of a number, and RiseMs=99 is out of range.
    ini.loadData("[StandardTiming]\nEnabled=1\nEffectiveWpm=same\nSpacing=wordsworth\nRiseMs=99\n");
    morse::StandardChoice c = readStandardChoice(ini);
    EXPECT_TRUE(c.enabled);
    // An effective speed of 0 stands for the character speed itself, as speedAt(18) returning 18
    // shows.
    EXPECT_EQ(c.effectiveWpm, 0.0);
    EXPECT_EQ(c.spacing, morse::Spacing::Wordsworth);
    // The out-of-range rise time falls back to the default rather than being clamped.
    EXPECT_EQ(c.riseMs, morse::kDefaultRiseMs);
    EXPECT_EQ(c.speedAt(18).effectiveWpm, 18.0);
    c.effectiveWpm = 12;
    writeStandardChoice(ini, c);
    // After writing 12, speedAt(10) still returns 10: the effective speed is capped at the
    // character speed passed in.
    EXPECT_EQ(readStandardChoice(ini).effectiveWpm, 12.0);
    EXPECT_EQ(readStandardChoice(ini).speedAt(10).effectiveWpm, 10.0) << "never above the character speed";
    settings::IniFile empty;
    EXPECT_FALSE(readStandardChoice(empty).enabled) << "off by default";
}
