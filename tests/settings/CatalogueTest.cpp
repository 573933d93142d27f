// The declared settings: every default lies in its range, every value written
// reads back the same, each kind of value a hand edit or damage may leave reads
// as the declaration says, and the words in the file are the names the rest of
// the program uses.
#include "course/CourseSettings.h"
#include "course/KochOrder.h"
#include "keying/KeyingSettings.h"
#include "morse/StandardTiming.h"
#include "render/AudioFormat.h"
#include "settings/Catalogue.h"
#include "settings/IniFile.h"
#include "stats/DrillWindowSettings.h"
#include "render/ExportAudioWindowSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>
#include <string>

using namespace ditmora;
using namespace ditmora::settings;

namespace {

// Joins a section and a key with a slash, e.g. section "Drill" and key "Wpm" give "Drill/Wpm"; the
// result labels failures and, lower-cased, serves as the identity checked for duplicates.
std::string name(const char* section, const char* key)
{
    return std::string(section) + "/" + key;
}

// Lower-cases byte by byte; the cast to unsigned char keeps std::tolower defined for bytes above
// 127, such as those of UTF-8 text.
std::string lower(std::string text)
{
    for (char& ch : text)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Visitor applied to every declaration: each overload checks the rules a declaration of that kind
// must keep, while flags and free text have nothing to check.
struct Declared {
    void operator()(const WholeSetting* s) const
    {
        SCOPED_TRACE(name(s->section, s->key));
        EXPECT_LE(s->min, s->max);
        // A whole setting's default is valid in one of three ways: it is the word's own value, it
        // is one of the listed choices, or, when no choices are listed, it lies within min..max
        // inclusive.
        const bool isWord = s->word && s->fallback == s->wordValue;
        const bool isChoice = std::ranges::find(s->choices, s->fallback) != s->choices.end();
        EXPECT_TRUE(isWord || isChoice || (s->choices.empty() && s->fallback >= s->min && s->fallback <= s->max));
        // The word's value must fall outside min..max, or a number in the file equal to it could
        // not be told from the word; below, kGroupLength reads "RANDOM" as 0 while the number "0"
        // reads as the default.
        if (s->word)
            EXPECT_TRUE(s->wordValue < s->min || s->wordValue > s->max) << "a word must not hide a number";
    }
    void operator()(const DecimalSetting* s) const
    {
        SCOPED_TRACE(name(s->section, s->key));
        EXPECT_LE(s->min, s->max);
        EXPECT_TRUE((s->word && s->fallback == s->wordValue) || (s->fallback >= s->min && s->fallback <= s->max));
    }
    void operator()(const FlagSetting*) const {}
    void operator()(const WordSetting* s) const
    {
        SCOPED_TRACE(name(s->section, s->key));
        // The default is an index into the word list, so it must lie in 0..size-1; a failing
        // ASSERT returns from this overload, so the list checks below never index past the end.
        ASSERT_GE(s->fallback, 0);
        ASSERT_LT(std::size_t(s->fallback), s->words.size());
        // Equal words collapse in the set, so equal sizes mean every word is distinct.
        const std::set<std::string> unique(s->words.begin(), s->words.end());
        EXPECT_EQ(unique.size(), s->words.size());
        // A word of a setting read in any case must be written in lower case already, as the
        // failure message says such words are compared in lower case.
        for (const char* word : s->words)
            EXPECT_TRUE(!s->anyCase || lower(word) == word) << word << ": compared in lower case";
    }
    void operator()(const TextSetting*) const {}
    // A pair list needs at least one slot to hold anything.
    void operator()(const PairListSetting* s) const { EXPECT_GT(s->slotCount, 0); }
};

// Reads every declaration from `ini` and compares it with the value `expected`
// gives for it.
struct ReadsDefault {
    // Read-only file every declaration is read from; the test passes an empty file, so each kind
    // must come back as its fallback, text as "" and a pair list as no pairs.
    const IniFile& ini;
    void operator()(const WholeSetting* s) const { EXPECT_EQ(read(ini, *s), s->fallback) << s->key; }
    void operator()(const DecimalSetting* s) const { EXPECT_EQ(read(ini, *s), s->fallback) << s->key; }
    void operator()(const FlagSetting* s) const { EXPECT_EQ(read(ini, *s), s->fallback) << s->key; }
    void operator()(const WordSetting* s) const { EXPECT_EQ(read(ini, *s), s->fallback) << s->key; }
    void operator()(const TextSetting* s) const { EXPECT_EQ(read(ini, *s), "") << s->key; }
    // Pair lists have no single key, so the trace shows their first key instead.
    void operator()(const PairListSetting* s) const { EXPECT_TRUE(read(ini, *s).empty()) << s->first; }
};

// Writes a value other than the default into `ini` and checks that it reads
// back as written, in a copy of the file made from its text too.
struct RoundTrip {
    // One file receives every setting's writes in turn, so each value is written into a file that
    // already holds the keys written before it.
    IniFile& ini;

    // Writes the value, parses the file's text into a fresh IniFile, and expects both the live
    // file and the reparsed copy to give the value back, so a value kept in memory but lost in the
    // text fails.
    template <class Setting, class Value>
    void check(const Setting& s, const Value& value, const char* key) const
    {
        write(ini, s, value);
        IniFile again;
        again.loadData(ini.text());
        EXPECT_EQ(read(ini, s), value) << key;
        EXPECT_EQ(read(again, s), value) << key << " after a save:\n" << ini.text();
    }
    void operator()(const WholeSetting* s) const
    {
        if (!s->choices.empty()) {
            // Picks a choice other than the default: the first unless it is the default, then the
            // last; e.g. choices {128, 256, 512} with default 128 write 512.
            check(*s, s->choices.front() != s->fallback ? s->choices.front() : s->choices.back(), s->key);
            return;
        }
        // The end of the range that differs from the default, max unless the default is max; then
        // the word's value, which lies outside the range, must survive the same round trip.
        check(*s, s->fallback != s->max ? s->max : s->min, s->key);
        if (s->word)
            check(*s, s->wordValue, s->key);
    }
    void operator()(const DecimalSetting* s) const
    {
        // A third of the way through the range, e.g. min 5 and max 60 give 23.333…, which has no
        // short decimal form, so the text written must carry enough digits for EXPECT_EQ to match
        // the double exactly.
        check(*s, s->min + (s->max - s->min) / 3.0, s->key);  // no short decimal
        check(*s, s->fallback != s->max ? s->max : s->min, s->key);
        if (s->word)
            check(*s, s->wordValue, s->key);
    }
    void operator()(const FlagSetting* s) const { check(*s, !s->fallback, s->key); }
    void operator()(const WordSetting* s) const
    {
        // Every index in turn, so each word, the default's included, is written and read back.
        for (int i = 0; i < int(s->words.size()); ++i)
            check(*s, i, s->key);
    }
    // Spaces, '=', ';', '#' and non-ASCII bytes are all characters an ini line could take as
    // separators or comment starts; reading the text back whole shows they stay part of the value.
    void operator()(const TextSetting* s) const { check(*s, std::string("Ab c = d; \xC3\xA9 #1"), s->key); }
    void operator()(const PairListSetting* s) const
    {
        // Pairs with an empty value and with '=', ';' and '#' in the text; the shorter list
        // written next must read back alone, so slots left over from the longer write are not read
        // as pairs.
        check(*s, TextPairs{{"QSL", "I acknowledge receipt"}, {"7", ""}, {"=", "equals; and # more"}}, s->first);
        check(*s, TextPairs{{"CQ", "calling any station"}}, s->first);
    }
};

// A value as the file holds it, and what the setting reads it as.
template <class Setting, class Value>
struct Stored {
    // The declaration, the raw text stored under its key, and the value that text must read as.
    const Setting& setting;
    const char* text;
    Value expected;
};

// Each case gets a fresh file holding only its own key, so cases cannot affect one another; a
// failure prints the key and the quoted text.
template <class Setting, class Value>
void expectReadAs(std::initializer_list<Stored<Setting, Value>> cases)
{
    for (const Stored<Setting, Value>& c : cases) {
        IniFile ini;
        ini.setValue(c.setting.section, c.setting.key, c.text);
        EXPECT_EQ(read(ini, c.setting), c.expected) << c.setting.key << "=\"" << c.text << '"';
    }
}

// Runs the declaration checks on every setting and collects each one's section/key in lower case,
// so two keys that differ only in letter case count as the same key.
TEST(Catalogue, EveryDefaultIsOneOfItsOwnValuesAndEveryKeyIsDeclaredOnce)
{
    std::set<std::string> keys;
    for (const AnySetting& setting : everySetting()) {
        std::visit(Declared{}, setting);
        const std::string key = std::visit(
            [](const auto* s) {
                // Chosen at compile time for each setting type: pair lists name their keys through
                // `first`, every other kind through `key`.
                if constexpr (requires { s->first; })
                    return lower(name(s->section, s->first));
                else
                    return lower(name(s->section, s->key));
            },
            setting);
        // insert reports false in .second when the key is already in the set.
        EXPECT_TRUE(keys.insert(key).second) << key << " is declared twice";
    }
    EXPECT_EQ(keys.size(), everySetting().size());
}

TEST(Catalogue, AnEmptyFileReadsEveryDefaultAndEveryValueWrittenReadsBack)
{
    const IniFile empty;
    // An empty file holds no key, so every read must fall back.
    for (const AnySetting& setting : everySetting())
        std::visit(ReadsDefault{empty}, setting);

    // All in one file: no value overwrites another's.
    IniFile ini;
    // Round trips run one after another on a single shared file.
    for (const AnySetting& setting : everySetting())
        std::visit(RoundTrip{ini}, setting);
}

TEST(Catalogue, HandEditedOrDamagedValuesReadAsDeclared)
{
    // Each row is setting, stored text, value read: for speed "999" clamps to 45 and "-7" to 5,
    // but "2147483648", too large for an int, reads as the default 18 rather than clamping.
    expectReadAs<WholeSetting, int>({
        // The main window's numbers: digits only, out of range to the nearest end.
        {panel::kSpeed, "33", 33},
        {panel::kSpeed, "+33", 33},
        {panel::kSpeed, "999", 45},
        {panel::kSpeed, "-7", 5},
        {panel::kSpeed, "2147483648", 18},
        {panel::kSpeed, " 33", 18},
        {panel::kSpeed, "33.0", 18},
        {panel::kSpeed, "fast", 18},
        {panel::kSpeed, "", 18},
        // Sending practice: digits only, out of range is the default.
        {sending::kWpm, "61", 20},
        {sending::kWpm, "4", 20},
        {sending::kWpm, "60", 60},
        {sending::kSidetoneBlockFrames, "128", 128},
        {sending::kSidetoneBlockFrames, "100", 256},
        {sending::kTextCount, "500", 50},
        // The course: any decimal of whole value; "random" for the group length.
        {koch::kGroupLength, " 7 ", 7},
        {koch::kGroupLength, "7.0", 7},
        {koch::kGroupLength, "7.5", 5},
        {koch::kGroupLength, "11", 5},
        {koch::kGroupLength, "RANDOM", 0},
        {koch::kGroupLength, "0", 5},
        {koch::kGroupLength, "1e400", 5},
        {drill::kWpm, "+30", 20},
        {drill::kWpm, "nan", 20},
    });

    // Spaces around a number are accepted here, while "inf", "nan" and trailing letters fall back
    // to the default 20.
    expectReadAs<DecimalSetting, double>({
        {koch::kCharacterWpm, "25.5", 25.5},
        {koch::kCharacterWpm, " 25 ", 25.0},
        {koch::kCharacterWpm, "61", 20.0},
        {koch::kCharacterWpm, "inf", 20.0},
        {koch::kCharacterWpm, "nan", 20.0},
        {koch::kCharacterWpm, "25wpm", 20.0},
        {timing::kEffectiveWpm, "Same", 0.0},
        {timing::kEffectiveWpm, "0", 0.0},
        {timing::kEffectiveWpm, "12", 12.0},
        {exporting::kAnswerPause, "-0.5", 1.0},
    });

    expectReadAs<FlagSetting, bool>({
        // The main window's flags: on when the text begins with '1'.
        {panel::kNumbers, "0", false},
        {panel::kNumbers, "10", true},
        {panel::kNumbers, "yes", false},
        {panel::kNumbers, "", true},
        {panel::kSynesthetic, "1abc", true},
        // Elsewhere "1" or "0" exactly.
        {koch::kVoice, "0", false},
        {koch::kVoice, "no", true},
        {koch::kAutoAdvance, "1", true},
        {koch::kAutoAdvance, "10", false},
        {practice::kWeakFirst, "1", true},
        {practice::kWeakFirst, "true", false},
    });

    // An unknown word, or a digit in place of a word (drill set "3"), reads as the setting's
    // default.
    expectReadAs<WordSetting, int>({
        {koch::kSpacing, "Wordsworth", 1},
        {koch::kSpacing, "word", 0},
        {koch::kOrder, "SECOND", 1},
        {sending::kMode, "straight", 0},
        {sending::kMode, "Straight", 2},  // the keyer's names are taken as written only
        {drill::kSet, "koch-lesson", 3},
        {drill::kSet, "3", 0},
        {exporting::kFormat, "WAV", 0},
        {exporting::kFormat, "aiff", 3},
    });
}

TEST(Catalogue, TheWordsInTheFileAreTheNamesTheProgramUses)
{
    // Each word table is indexed by its enum's value, so position i must hold the name the rest of
    // the program gives that value.
    for (int i = 0; i < int(std::size(koch::kOrderWords)); ++i)
        EXPECT_EQ(course::orderKindName(course::OrderKind(i)), koch::kOrderWords[i]);
    EXPECT_EQ(std::string(koch::kSpacingWords[int(morse::Spacing::Farnsworth)]), "farnsworth");
    EXPECT_EQ(std::string(koch::kSpacingWords[int(morse::Spacing::Wordsworth)]), "wordsworth");
    // Equal sizes give each audio format exactly one word, which must be its file extension.
    ASSERT_EQ(render::allFormats().size(), std::size(exporting::kFormatWords));
    for (const render::AudioFormat format : render::allFormats())
        EXPECT_EQ(render::extensionOf(format).toStdString(), exporting::kFormatWords[int(format)]);
    EXPECT_EQ(std::string(sending::kModeWords[int(keying::KeyerMode::Straight)]), "straight");
    EXPECT_EQ(std::string(sending::kModeWords[int(keying::KeyerMode::IambicA)]), "iambic-a");
    EXPECT_EQ(std::string(sending::kModeWords[int(keying::KeyerMode::IambicB)]), "iambic-b");
    EXPECT_EQ(std::string(drill::kSetWords[int(stats::DrillSet::KochLesson)]), "koch-lesson");
    EXPECT_EQ(std::string(drill::kTimingWords[int(stats::DrillTiming::Classic)]), "classic");
}

// The windows' sections as files users already have spell them, keys and words
// alike, after the user's own lines and keys.
TEST(Catalogue, TheWindowsSectionsAreWrittenAsUsersFilesHaveThem)
{
    IniFile ini;
    // A file already holding a comment, a section of the user's own and a main-window section; the
    // expected text shows these stay first and unchanged, with each window's section added after
    // them.
    ini.loadData("; note\n[Mine]\nx=1\n[Settings]\nQMark=0\n");
    course::CourseSettings course;
    course.groups.fixed = course::GroupLength::kRandom;
    course.ownOrder = "KMR";
    course::writeCourseSettings(ini, course);
    morse::StandardChoice timing;
    course::writeStandardChoice(ini, timing);
    timing.effectiveWpm = 12.5;
    timing.spacing = morse::Spacing::Wordsworth;
    // Written a second time with new values: the expected text shows one StandardTiming section
    // holding 12.5 and wordsworth, so a rewrite updates keys in place instead of adding a section.
    course::writeStandardChoice(ini, timing);
    keying::KeyingSettings keying;
    keying.mode = keying::KeyerMode::Straight;
    keying::writeKeyingSettings(ini, keying);
    ui::ExportChoices exportChoices;
    exportChoices.fileName = "x";
    ui::writeExportChoices(ini, exportChoices);
    stats::DrillSettings drillChoices;
    drillChoices.set = stats::DrillSet::KochLesson;
    drillChoices.timing = stats::DrillTiming::Classic;
    stats::writeDrillSettings(ini, drillChoices);
    // The exact text, spacing included: keys appear in declaration order, each writer puts down
    // its whole section with defaults, and sections follow the order they were first written.
    EXPECT_EQ(ini.text(), R"(; note


[Mine]
x = 1


[Settings]
QMark = 0


[KochCourse]
Lesson = 1
Order = lcwo
OwnOrder = KMR
CharacterWpm = 20
EffectiveWpm = 15
Spacing = farnsworth
RiseMs = 5
SessionMinutes = 2
GroupLength = random
Voice = 1
AutoAdvance = 0


[StandardTiming]
Enabled = 0
EffectiveWpm = 12.5
Spacing = wordsworth
RiseMs = 5


[Sending]
Mode = straight
Wpm = 20
Weight = 50
DitMemory = 1
DahMemory = 1
DebounceMs = 5
StuckKeySeconds = 10
SidetoneBlockFrames = 256
StraightKey = Key_Space
DitKey = Key_Control:left
DahKey = Key_Control:right
SerialPort = 


[ExportAudio]
Format = mp3
Folder = 
FileName = x
Minutes = 10
SpeakAnswers = 0
AnswerPause = 1


[Drill]
Wpm = 20
Set = koch-lesson
Timing = classic
)");
}

}  // namespace
