// `ditmora render` arguments: what good ones ask for, and the one-line message
// for every wrong option, value and combination.
#include "course/CourseSettings.h"
#include "render/RenderArguments.h"

#include <gtest/gtest.h>

using namespace ditmora;
using render::RenderSource;

namespace {

// Every test here goes through this helper. It passes standard input as a terminal by default, so
// a call without a source reaches the "no text" error instead of waiting for piped text. It also
// passes no saved course speeds, so a Koch lesson falls back to the default-constructed course
// settings.
render::RenderArguments parse(std::vector<std::string> args, bool stdinIsTerminal = true)
{
    return render::parseRenderArguments(args, stdinIsTerminal);
}

TEST(RenderArguments, GoodInvocations)
{
    // No --format is given: the ".mp3" ending of the output name picks the format.
    auto a = parse({"--wpm", "25", "--pitch", "650", "--text", "CQ CQ DE TEST", "-o", "cq.mp3"});
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.settings.wpm, 25);
    EXPECT_EQ(a.settings.frequency, 650);
    EXPECT_EQ(a.source.kind, RenderSource::Kind::Text);
    EXPECT_EQ(a.source.text, "CQ CQ DE TEST");
    EXPECT_EQ(a.format, render::AudioFormat::Mp3);

    // "--seed=7" checks that an option can take its value after an equals sign. --minutes is
    // turned into seconds, so 2.5 minutes becomes 150.
    a = parse({"--random", "groups,calls", "--minutes", "2.5", "--seed=7", "--qrn", "30", "-o", "x.ogg"});
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.source.kind, RenderSource::Kind::RandomSet);
    EXPECT_TRUE(a.source.random.group && a.source.random.call && !a.source.random.letters);
    EXPECT_DOUBLE_EQ(a.source.seconds, 150);
    EXPECT_EQ(a.settings.seed, 7u);
    EXPECT_EQ(a.settings.noiseLevel, 30);

    // --answer-pause is given in seconds and stored in milliseconds (2.5 becomes 2500). The name
    // "book" has no ending, so the upper-case "FLAC" given to --format must be what chooses the
    // format.
    a = parse({"--file", "book.txt", "--speak-answers", "--answer-pause", "2.5", "-o", "book", "--format", "FLAC"});
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.source.kind, RenderSource::Kind::File);
    EXPECT_TRUE(a.settings.speakAnswers);
    EXPECT_EQ(a.settings.answerPauseMs, 2500);
    EXPECT_EQ(a.format, render::AudioFormat::Flac);

    a = parse({"--sequence", "1,8,alphabet", "--each-char", "--repeat", "3", "-o", "s.wav"});
    ASSERT_EQ(a.error, "");
    // Set numbers count from 1 and the array from 0, so "1,8" turns on seq[0] and seq[7].
    EXPECT_TRUE(a.source.sequence.seq[0] && a.source.sequence.seq[7] && a.source.sequence.alphabet);
    EXPECT_TRUE(a.settings.eachChar);
    EXPECT_EQ(a.settings.repeats, 3);

    // No source and a pipe on standard input: the text comes from there.
    a = parse({"-o", "in.wav"}, false);
    ASSERT_EQ(a.error, "");
    EXPECT_TRUE(a.fromStdin);
    // "--file -" reads standard input even though this call says it is a terminal.
    a = parse({"--file", "-", "-o", "in.wav", "--words"});
    ASSERT_EQ(a.error, "");
    EXPECT_TRUE(a.fromStdin);
    EXPECT_TRUE(a.source.wordByWord);

    // --effective alone switches to standard keying. Without --wordsworth the extra space is
    // Farnsworth's.
    a = parse({"--wpm", "25", "--effective", "15", "--text", "CQ", "-o", "cq.mp3"});
    ASSERT_EQ(a.error, "");
    EXPECT_TRUE(a.settings.standardKeying);
    EXPECT_DOUBLE_EQ(a.settings.effectiveWpm, 15);
    EXPECT_FALSE(a.settings.wordsworth);
    // 50 WPM is accepted here although plain keying stops at 45. Asking for Wordsworth spacing
    // raises the ceiling, as --effective does in the 5..60 error case.
    a = parse({"--wpm", "50", "--wordsworth", "--rise", "3.5", "--text", "CQ", "-o", "cq.mp3"});
    ASSERT_EQ(a.error, "");
    EXPECT_TRUE(a.settings.wordsworth);
    EXPECT_DOUBLE_EQ(a.settings.riseMs, 3.5);
    a = parse({"--koch", "12", "--minutes", "5", "--seed", "7", "-o", "lesson12.ogg"});
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.source.kind, RenderSource::Kind::Koch);
    EXPECT_EQ(a.source.kochLesson, 12);
    EXPECT_TRUE(a.settings.standardKeying);
    // Unset speeds are the course's own, as its window keys a lesson.
    const course::CourseSettings course;
    EXPECT_EQ(a.settings.wpm, course.speed.characterWpm);
    EXPECT_DOUBLE_EQ(a.settings.effectiveWpm, course.speed.effectiveWpm);
    EXPECT_EQ(a.settings.wpm, 20);
    EXPECT_DOUBLE_EQ(a.settings.effectiveWpm, 15);
    EXPECT_FALSE(a.settings.wordsworth);
    // The course's effective 15 would be faster than 12 WPM characters, so the effective speed
    // comes down to the character speed.
    a = parse({"--koch", "2", "--wpm", "12", "-o", "k.wav"});  // slower characters than the course's effective
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.settings.wpm, 12);
    EXPECT_DOUBLE_EQ(a.settings.effectiveWpm, 12);
    a = parse({"--koch", "2", "--wpm", "30", "--effective", "22", "--wordsworth", "-o", "k.wav"});
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.settings.wpm, 30);
    EXPECT_DOUBLE_EQ(a.settings.effectiveWpm, 22);
    EXPECT_TRUE(a.settings.wordsworth);

    // --help is reported even next to an out-of-range --wpm. Arguments are not checked once help
    // is asked for.
    EXPECT_TRUE(parse({"--wpm", "99", "--help"}).help);  // help before anything is judged
}

TEST(RenderArguments, AKochLessonTakesTheCoursesSavedSpeedsUnlessToldOtherwise)
{
    // The saved speeds are passed as the third argument, which the plain parse helper never does.
    const morse::StandardSpeed saved{25.0, 12.0, morse::Spacing::Wordsworth};
    struct Case {
        std::vector<std::string> extra;
        int wpm;
        double effective;
        bool wordsworth;
    } cases[] = {
        {{}, 25, 12, true},                          // the course's, as its window plays them
        {{"--wpm", "30"}, 30, 12, true},             // a character speed of its own, the course's gaps
        {{"--wpm", "10"}, 10, 10, true},             // never slower gaps than characters allow
        {{"--effective", "20"}, 25, 20, true},
        {{"--farnsworth"}, 25, 12, false},
    };
    // Each case adds its options after "--koch 3". Speeds a case leaves out come from the saved
    // 25/12 Wordsworth. The --wpm 10 case shows that the effective speed is capped at the
    // character speed, and --farnsworth drops the saved Wordsworth spacing.
    for (const Case& c : cases) {
        std::vector<std::string> args{"--koch", "3", "-o", "k.wav"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const render::RenderArguments a = render::parseRenderArguments(args, false, saved);
        ASSERT_EQ(a.error, "");
        EXPECT_EQ(a.settings.wpm, c.wpm) << ::testing::PrintToString(c.extra);
        EXPECT_DOUBLE_EQ(a.settings.effectiveWpm, c.effective) << ::testing::PrintToString(c.extra);
        EXPECT_EQ(a.settings.wordsworth, c.wordsworth) << ::testing::PrintToString(c.extra);
    }
    // Other sources keep the window's own default speed.
    const render::RenderArguments text = render::parseRenderArguments({"--text", "E", "-o", "e.wav"}, false, saved);
    EXPECT_EQ(text.settings.wpm, 18);
    EXPECT_DOUBLE_EQ(text.settings.effectiveWpm, 0);
    EXPECT_FALSE(text.settings.wordsworth);
}

TEST(RenderArguments, EveryWrongOneNamesTheOption)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--text", "E"}, "--output: an output file is required (-o FILE)"},
        {{"--text", "E", "-o"}, "--output: needs a value (FILE)"},
        {{"--text", "E", "-o", ""}, "--output: no file name given"},
        {{"--text", "E", "-o", "x.aiff"},
         "--output: cannot tell the format from 'x.aiff'; end the name in .wav, .flac, .ogg or .mp3, or give --format"},
        {{"--text", "E", "-o", "x", "--format", "aac"}, "--format: unknown format 'aac' (wav, flac, ogg or mp3)"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"lesson.wav"}, "unexpected argument 'lesson.wav'"},
        {{"--text", "E", "--text", "F", "-o", "x.wav"}, "--text: given twice"},
        {{"--each-char=yes"}, "--each-char: takes no value"},
        {{"--text", "E", "-o", "x.wav", "--wpm", "46"}, "--wpm: 46 is out of range 5..45"},
        {{"--text", "E", "-o", "x.wav", "--wpm", "4"}, "--wpm: 4 is out of range 5..45"},
        {{"--text", "E", "-o", "x.wav", "--wpm", "fast"}, "--wpm: 'fast' is not a whole number"},
        {{"--text", "E", "-o", "x.wav", "--wpm", "20.5"}, "--wpm: '20.5' is not a whole number"},
        {{"--text", "E", "-o", "x.wav", "--wpm", ""}, "--wpm: '' is not a whole number"},
        {{"--text", "E", "-o", "x.wav", "--pitch", "5000"}, "--pitch: 5000 is out of range 300..1500"},
        {{"--text", "E", "-o", "x.wav", "--qrn", "100"}, "--qrn: 100 is out of range 0..99"},
        {{"--text", "E", "-o", "x.wav", "--straight", "-1"}, "--straight: -1 is out of range 0..100"},
        {{"--text", "E", "-o", "x.wav", "--repeat", "0"}, "--repeat: 0 is out of range 1..99"},
        {{"--text", "E", "-o", "x.wav", "--separation", "61"}, "--separation: 61 is out of range 0..60"},
        {{"--text", "E", "-o", "x.wav", "--seed", "4294967296"}, "--seed: 4294967296 is out of range 0..4294967295"},
        {{"--text", "E", "-o", "x.wav", "--seed", "99999999999999999999"},
         "--seed: 99999999999999999999 is out of range 0..4294967295"},
        {{"--random", "groups", "-o", "x.wav", "--minutes", "0"}, "--minutes: 0 is out of range above 0..1440"},
        {{"--random", "groups", "-o", "x.wav", "--minutes", "nan"}, "--minutes: 'nan' is not a number"},
        {{"--random", "groups", "-o", "x.wav", "--minutes", "1441"}, "--minutes: 1441 is out of range above 0..1440"},
        {{"--text", "E", "-o", "x.wav", "--speak-answers", "--answer-pause", "61"},
         "--answer-pause: 61 is out of range 0..60"},
        {{"--text", "E", "-o", "x.wav", "--answer-pause", "2"}, "--answer-pause: only with --speak-answers"},
        {{"--text", "E", "-o", "x.wav", "--minutes", "2"},
         "--minutes: only with --random, --sequence or --koch (a text ends by itself)"},
        {{"--text", "E", "-o", "x.wav", "--group-length", "3"}, "--group-length: only with --random or --koch"},
        {{"--random", "groups", "-o", "x.wav", "--group-length", "7"}, "--group-length: 7 is out of range 2..6"},
        {{"--random", "groups", "-o", "x.wav", "--words"}, "--words: only with --text, --file or standard input"},
        {{"--text", "E", "--random", "groups", "-o", "x.wav"},
         "--random: only one of --text, --file, --random, --sequence and --koch may be given"},
        {{"--random", "groups,animals", "-o", "x.wav"}, "--random: unknown category 'animals'"},
        {{"--sequence", "9", "-o", "x.wav"}, "--sequence: unknown set '9'"},
        {{"--text", "", "-o", "x.wav"}, "--text: the text is empty"},
        {{"--file", "", "-o", "x.wav"}, "--file: no file name given"},
        {{"-o", "x.wav"}, "no text: give --text, --file, --random, --sequence or --koch, or pipe a text to standard input"},
        {{"--koch", "0", "-o", "x.wav"}, "--koch: 0 is out of range 1..40"},
        {{"--koch", "3", "-o", "x.wav", "--group-length", "11"}, "--group-length: 11 is out of range 1..10"},
        {{"--koch", "3", "--text", "E", "-o", "x.wav"},
         "--koch: only one of --text, --file, --random, --sequence and --koch may be given"},
        {{"--text", "E", "-o", "x.wav", "--wpm", "61", "--effective", "10"}, "--wpm: 61 is out of range 5..60"},
        {{"--text", "E", "-o", "x.wav", "--wpm", "25", "--effective", "30"}, "--effective: 30 is out of range 5..25"},
        {{"--text", "E", "-o", "x.wav", "--effective", "4"}, "--effective: 4 is out of range 5..18"},
        {{"--text", "E", "-o", "x.wav", "--rise", "20"}, "--rise: 20 is out of range 1..15"},
        {{"--text", "E", "-o", "x.wav", "--rise", "0.5"}, "--rise: 0.5 is out of range 1..15"},
        {{"--text", "E", "-o", "x.wav", "--farnsworth", "--wordsworth"}, "--wordsworth: not together with --farnsworth"},
        {{"--text", "E", "-o", "x.wav", "--effective", "10", "--straight", "20"},
         "--straight: the straight-key simulation is for the classic keying only"},
        {{"--text", "E", "-o", "x.wav", "--pitch", "700", "--random-pitch"},
         "--random-pitch: not together with --pitch"},
    };
    // Only the first error is compared, and the message must match exactly. The case list also
    // fixes which check wins. An unknown option is named before a missing -o. A second source
    // names itself ("--random"), not the first. A 20-digit seed is reported as out of range rather
    // than as "not a whole number". The --minutes range is open at 0 and excludes "nan". The
    // --effective upper bound is the character speed: 5..25 at 25 WPM and 5..18 at the default.
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        EXPECT_EQ(parse(c.args).error, c.error) << joined;
    }
}

TEST(RenderArguments, KochOrdersAreTheCoursesOwn)
{
    // Good: each of the course's orders by its name, and the lesson held to that order.
    struct Good {
        std::vector<std::string> args;
        std::string characters;  // the order rendered
        int lesson;
    } good[] = {
        {{"--koch", "3"}, "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X", 3},
        {{"--koch", "40", "--order", "lcwo"}, "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X", 40},
        {{"--koch", "5", "--order", "second"}, "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X", 5},
        {{"--koch", "2", "--order=own", "--own-order", "e t a"}, "ETA", 2},
    };
    // "--order=own" with "e t a" yields "ETA": letters are raised to capitals and spaces dropped.
    // The lcwo order has 41 characters, and since the first lesson teaches two, that gives lessons
    // 1..40.
    for (const Good& g : good) {
        std::vector<std::string> args = g.args;
        args.insert(args.end(), {"-o", "k.wav"});
        const auto a = parse(args);
        // The index 2 % size labels a failure by the third argument where there is one. For the
        // two-argument case it falls back to "--koch".
        ASSERT_EQ(a.error, "") << g.args[2 % g.args.size()];
        EXPECT_EQ(a.source.kochOrder, g.characters);
        EXPECT_EQ(a.source.kochLesson, g.lesson);
        // Unless --no-name is given, each lesson says the new character's name.
        EXPECT_TRUE(a.source.kochSayName);
    }
    EXPECT_FALSE(parse({"--koch", "1", "--no-name", "-o", "k.wav"}).source.kochSayName);

    struct Bad {
        std::vector<std::string> args;
        std::string error;
    } bad[] = {
        {{"--order", "LCWO"}, "--order: unknown order 'LCWO' (lcwo, second or own)"},
        {{"--order", "koch"}, "--order: unknown order 'koch' (lcwo, second or own)"},
        {{"--order", ""}, "--order: unknown order '' (lcwo, second or own)"},
        {{"--order", "own"}, "--order: own needs --own-order CHARS"},
        {{"--order", "second", "--own-order", "ETA"}, "--own-order: only with --order own"},
        {{"--own-order", "ETA"}, "--own-order: only with --order own"},
        {{"--order", "own", "--own-order", "EE"},
         "--own-order: \"E\" appears more than once; each character may come only once."},
        {{"--order", "own", "--own-order", "E"},
         "--own-order: The order needs at least two characters: the first lesson teaches two."},
        {{"--order", "own", "--own-order", "E~"}, "--own-order: \"~\" has no Morse code; the order cannot use it."},
    };
    // Each bad case follows a valid "--koch 1 -o k.wav", so the error can only come from the order
    // options. "LCWO" shows that order names are matched case-sensitively.
    for (const Bad& b : bad) {
        std::vector<std::string> args{"--koch", "1", "-o", "k.wav"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        EXPECT_EQ(parse(args).error, b.error) << b.args.front();
    }
    // The lesson range is the chosen order's.
    EXPECT_EQ(parse({"--koch", "3", "--order", "own", "--own-order", "ETA", "-o", "k.wav"}).error,
              "--koch: 3 is out of range 1..2");
    // Both order options are refused without --koch before their value is looked at: "lcwo" is a
    // good order, yet the error is about --koch.
    for (const char* option : {"--order", "--own-order"})
        EXPECT_EQ(parse({"--text", "E", "-o", "x.wav", option, "lcwo"}).error, std::string(option) + ": only with --koch");
    EXPECT_EQ(parse({"--text", "E", "-o", "x.wav", "--no-name"}).error, "--no-name: only with --koch");
}

TEST(RenderArguments, VolumeIsAPercentOfTheFullLevel)
{
    // gain is the expected output level, on a scale where 65535 is the full level.
    struct Case {
        std::vector<std::string> volume;
        int gain;  // -1: refused
        std::string error;
    } cases[] = {
        {{}, 65535, ""},
        {{"--volume", "100"}, 65535, ""},
        {{"--volume", "50"}, 32768, ""},
        {{"--volume", "1"}, 655, ""},
        {{"--volume", "0"}, -1, "--volume: 0 is out of range 1..100"},
        {{"--volume", "101"}, -1, "--volume: 101 is out of range 1..100"},
        {{"--volume", "50%"}, -1, "--volume: '50%' is not a whole number"},
        {{"--volume"}, -1, "--volume: needs a value (PERCENT)"},
    };
    // The gain is the percent of 65535, rounded to the nearest whole number. 50% gives 32767.5,
    // which becomes 32768; 1% gives 655.35, which becomes 655. The default is the full 65535.
    for (const Case& c : cases) {
        std::vector<std::string> args{"--text", "E", "-o", "x.wav"};
        args.insert(args.end(), c.volume.begin(), c.volume.end());
        const auto a = parse(args);
        EXPECT_EQ(a.error, c.error);
        // A refused volume gives no meaningful gain, so only the error is compared.
        if (c.gain >= 0)
            EXPECT_EQ(a.settings.gain, c.gain) << (c.volume.empty() ? "default" : c.volume.back());
    }
}

TEST(RenderArguments, HelpListsEveryOption)
{
    // The check only looks for each option's name somewhere in the text, not for its description.
    const std::string help = render::renderHelpText();
    for (const char* option :
         {"--output", "--format", "--text", "--file", "--words", "--random", "--group-length", "--sequence",
          "--minutes", "--wpm", "--koch", "--effective", "--farnsworth", "--wordsworth", "--rise", "--pitch", "--random-pitch", "--straight", "--qrn", "--repeat", "--each-char",
          "--separation", "--names", "--speak-answers", "--answer-pause", "--seed", "--quiet", "--help",
          "--order", "--own-order", "--no-name", "--volume"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The help text ends with a newline.
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace
