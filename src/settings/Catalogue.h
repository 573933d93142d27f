#pragma once

#include "morse/StandardSynth.h"
#include "morse/StandardTiming.h"
#include "settings/Setting.h"
#include "settings/WindowSize.h"

#include <span>
#include <variant>

// Every choice the program keeps between runs, each declared once: its section
// and key in the settings file, its default and the values it may take. The
// spellings are those of files users already have; a declaration here is never
// renamed.
namespace ditmora::settings {

// The main window's panel, section "Settings". Numbers out of range read as
// the nearest value the control offers; a flag is on when it begins with '1'.
namespace panel {
inline constexpr const char* kSection = "Settings";

constexpr WholeSetting control(const char* key, int fallback, int min, int max)
{
    return {kSection, key, fallback, min, max, OutOfRange::Clamp, Digits::Integer};
}
constexpr FlagSetting flag(const char* key, bool fallback)
{
    return {kSection, key, fallback, FlagSpelling::FirstCharacter};
}

inline constexpr WholeSetting kVolume = control("Volume", 5, 0, 20);
inline constexpr WholeSetting kPitch = control("Pitch", 4, 0, 10);
inline constexpr WholeSetting kSpeed = control("Speed", 18, 5, 45);
inline constexpr WholeSetting kRepeats = control("Rpt", 1, 1, 99);
inline constexpr WholeSetting kSeparation = control("Separation", 1, 0, 60);
inline constexpr WholeSetting kGroupLength = control("Glen", 5, 2, 6);
inline constexpr WholeSetting kTestWait = control("TstWt", 10, 1, 99);

inline constexpr FlagSetting kSynesthetic = flag("Synex", false);
inline constexpr FlagSetting kNumbers = flag("Num", true);
inline constexpr FlagSetting kSpace = flag("Spc", true);
inline constexpr FlagSetting kLetters = flag("Ltr", true);
inline constexpr FlagSetting kQCodes = flag("Qcode", false);
inline constexpr FlagSetting kAbbreviations = flag("Abv", false);
inline constexpr FlagSetting kCallSigns = flag("Call", false);
inline constexpr FlagSetting kPrefixes = flag("Pfx", false);
inline constexpr FlagSetting kConjunctions = flag("Cnj", false);
inline constexpr FlagSetting kSerials = flag("Srl", false);
inline constexpr FlagSetting kGroups = flag("Grp", false);
inline constexpr FlagSetting kSequence1 = flag("Seq1", false);
inline constexpr FlagSetting kSequence2 = flag("Seq2", false);
inline constexpr FlagSetting kSequence3 = flag("Seq3", false);
inline constexpr FlagSetting kSequence4 = flag("Seq4", false);
inline constexpr FlagSetting kSequence5 = flag("Seq5", false);
inline constexpr FlagSetting kSequence6 = flag("Seq6", false);
inline constexpr FlagSetting kSequence7 = flag("Seq7", false);
inline constexpr FlagSetting kSequence8 = flag("Seq8", false);
inline constexpr FlagSetting kAlphabet = flag("Seq9", false);
inline constexpr FlagSetting kSequenceNumbers = flag("Seq10", false);
inline constexpr FlagSetting kSequenceSpace = flag("Seq11", false);
inline constexpr FlagSetting kBigDisplay = flag("Bdply", true);
inline constexpr FlagSetting kVoice = flag("Voice", false);
// Older files spell it "QMark"; it is written "Qmark".
inline constexpr FlagSetting kQuestionMark{kSection, "Qmark", true, FlagSpelling::FirstCharacter, true};
inline constexpr FlagSetting kDitDah = flag("DiDa", true);
inline constexpr FlagSetting kAutoEnter = flag("AutoEnter", true);
inline constexpr FlagSetting kShowResults = flag("ShwRes", true);
inline constexpr FlagSetting kListenError = flag("LsnErr", true);
inline constexpr FlagSetting kRetry = flag("Retry", true);

// Colours as Windows stores them (0x00BBGGRR); the default is the button's own.
inline constexpr WholeSetting kFontColor{kSection, "CFont", 0, INT_MIN, INT_MAX, OutOfRange::Default, Digits::Integer};
inline constexpr WholeSetting kBackgroundColor{kSection, "CBackG", 0, INT_MIN, INT_MAX, OutOfRange::Default,
                                               Digits::Integer};
// Any number is taken here; the window's placement checks it against the
// screens. The corner's default is where the window is.
inline constexpr WholeSetting kTop{kSection, "Top", 0, INT_MIN, INT_MAX, OutOfRange::Default, Digits::Integer};
inline constexpr WholeSetting kLeft{kSection, "Left", 0, INT_MIN, INT_MAX, OutOfRange::Default, Digits::Integer};
inline constexpr WholeSetting kHeight{kSection, "Height", kMainWindowStandardSizePx.height(), INT_MIN, INT_MAX,
                                      OutOfRange::Default, Digits::Integer};
inline constexpr WholeSetting kWidth{kSection, "Width", kMainWindowStandardSizePx.width(), INT_MIN, INT_MAX,
                                     OutOfRange::Default, Digits::Integer};
}  // namespace panel

// The custom pick, section "Data": text and meaning of each item.
namespace pick {
inline constexpr PairListSetting kItems{"Data", "sel", "sel-h", 51};
}

// The Koch course, section "KochCourse".
namespace koch {
inline constexpr const char* kSection = "KochCourse";
inline constexpr const char* kOrderWords[] = {"lcwo", "second", "own"};
inline constexpr const char* kSpacingWords[] = {"farnsworth", "wordsworth"};

// The reader narrows the lesson to the order's lessons.
inline constexpr WholeSetting kLesson{kSection, "Lesson", 1, 1, INT_MAX};
inline constexpr WordSetting kOrder{kSection, "Order", kOrderWords, 0};
inline constexpr TextSetting kOwnOrder{kSection, "OwnOrder"};
inline constexpr DecimalSetting kCharacterWpm{kSection, "CharacterWpm", 20.0, morse::kStandardMinWpm,
                                              morse::kStandardMaxWpm};
// The reader narrows it to the character speed.
inline constexpr DecimalSetting kEffectiveWpm{kSection, "EffectiveWpm", 15.0, morse::kStandardMinWpm,
                                              morse::kStandardMaxWpm};
inline constexpr WordSetting kSpacing{kSection, "Spacing", kSpacingWords, 0};
inline constexpr DecimalSetting kRiseMs{kSection, "RiseMs", morse::kDefaultRiseMs, morse::kMinRiseMs,
                                        morse::kMaxRiseMs};
inline constexpr DecimalSetting kSessionMinutes{kSection, "SessionMinutes", 2.0, 0.5, 10.0};
// 0 is a length drawn anew for every group.
inline constexpr WholeSetting kGroupLength{kSection, "GroupLength", 5, 1, 10, OutOfRange::Default, Digits::Number,
                                           {}, "random", 0};
inline constexpr FlagSetting kVoice{kSection, "Voice", true};
inline constexpr FlagSetting kAutoAdvance{kSection, "AutoAdvance", false};
}  // namespace koch

// Standard timing of the main window's players, section "StandardTiming".
namespace timing {
inline constexpr const char* kSection = "StandardTiming";
inline constexpr FlagSetting kEnabled{kSection, "Enabled", false};
// 0 ("same") is the character speed.
inline constexpr DecimalSetting kEffectiveWpm{kSection, "EffectiveWpm", 0.0, morse::kStandardMinWpm,
                                              morse::kStandardMaxWpm, "same", 0.0};
inline constexpr WordSetting kSpacing{kSection, "Spacing", koch::kSpacingWords, 0};
inline constexpr DecimalSetting kRiseMs{kSection, "RiseMs", morse::kDefaultRiseMs, morse::kMinRiseMs,
                                        morse::kMaxRiseMs};
}  // namespace timing

// Sending practice, section "Sending".
namespace sending {
inline constexpr const char* kSection = "Sending";
inline constexpr const char* kModeWords[] = {"straight", "iambic-a", "iambic-b"};
// Audio blocks of the sidetone, in frames at 22050 Hz (2.9 to 23.2 ms).
inline constexpr int kBlockChoices[] = {64, 128, 256, 512};

constexpr WholeSetting whole(const char* key, int fallback, int min, int max)
{
    return {kSection, key, fallback, min, max, OutOfRange::Default, Digits::Integer};
}
constexpr WholeSetting control(const char* key, int fallback, int min, int max)
{
    return {kSection, key, fallback, min, max, OutOfRange::Clamp, Digits::Integer};
}

inline constexpr WordSetting kMode{kSection, "Mode", kModeWords, 2, false};
inline constexpr WholeSetting kWpm = whole("Wpm", 20, 5, 60);
inline constexpr WholeSetting kWeight = whole("Weight", 50, 25, 75);  // percent; 50 = as timed
inline constexpr FlagSetting kDitMemory{kSection, "DitMemory", true};
inline constexpr FlagSetting kDahMemory{kSection, "DahMemory", true};
inline constexpr WholeSetting kDebounceMs = whole("DebounceMs", 5, 0, 50);
inline constexpr WholeSetting kStuckKeySeconds = whole("StuckKeySeconds", 10, 2, 600);
inline constexpr WholeSetting kSidetoneBlockFrames{kSection, "SidetoneBlockFrames", 256, INT_MIN, INT_MAX,
                                                   OutOfRange::Default, Digits::Integer, kBlockChoices};
// Keys as names the keyboard module reads; one it cannot read is its default.
inline constexpr TextSetting kStraightKey{kSection, "StraightKey"};
inline constexpr TextSetting kDitKey{kSection, "DitKey"};
inline constexpr TextSetting kDahKey{kSection, "DahKey"};
inline constexpr TextSetting kSerialPort{kSection, "SerialPort"};  // empty: no serial key
// The practice text: where it comes from, its lesson and length, the own text.
inline constexpr WholeSetting kTextSource = control("TextSource", 0, 0, 3);
inline constexpr WholeSetting kTextLesson = control("TextLesson", 2, 1, INT_MAX);
inline constexpr WholeSetting kTextCount = control("TextCount", 10, 1, 50);
inline constexpr TextSetting kOwnText{kSection, "OwnText"};
}  // namespace sending

// The audio export, section "ExportAudio".
namespace exporting {
inline constexpr const char* kSection = "ExportAudio";
inline constexpr const char* kFormatWords[] = {"wav", "flac", "ogg", "mp3"};
inline constexpr WordSetting kFormat{kSection, "Format", kFormatWords, 3};
inline constexpr TextSetting kFolder{kSection, "Folder"};      // empty: the music folder
inline constexpr TextSetting kFileName{kSection, "FileName"};  // without extension; empty: "morse"
inline constexpr DecimalSetting kMinutes{kSection, "Minutes", 10.0, 0.5, 600.0};
inline constexpr FlagSetting kSpeakAnswers{kSection, "SpeakAnswers", false};
inline constexpr DecimalSetting kAnswerPause{kSection, "AnswerPause", 1.0, 0.0, 60.0};
}  // namespace exporting

// The character drill, section "Drill".
namespace drill {
inline constexpr const char* kSection = "Drill";
inline constexpr const char* kSetWords[] = {"letters", "letters-digits", "all", "koch-lesson"};
inline constexpr const char* kTimingWords[] = {"standard", "classic"};
// The default speed is the main window's, until one is picked here.
inline constexpr WholeSetting kWpm{kSection, "Wpm", 20, 5, 45};
inline constexpr WordSetting kSet{kSection, "Set", kSetWords, 0};
inline constexpr WordSetting kTiming{kSection, "Timing", kTimingWords, 0};
}  // namespace drill

// The practice menu's own choices, section "Practice".
namespace practice {
inline constexpr FlagSetting kWeakFirst{"Practice", "WeakFirst", false};
}

// Spoken results of the self test, section "Spoken results".
namespace spoken {
inline constexpr FlagSetting kVerdict{"Spoken results", "Verdict", false};
inline constexpr FlagSetting kScore{"Spoken results", "Score", false};
}

using AnySetting = std::variant<const WholeSetting*, const DecimalSetting*, const FlagSetting*, const WordSetting*,
                                const TextSetting*, const PairListSetting*>;

// Every declaration above, grouped by section, each section in the order its
// window writes it.
std::span<const AnySetting> everySetting();

}  // namespace ditmora::settings
