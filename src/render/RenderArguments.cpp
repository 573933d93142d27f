/*
 * Reads the arguments of `ditmora render` in two passes. parseRenderArguments first splits them
 * into a map from long option name to value, checking each against the option table and stopping
 * at the first unknown, repeated, valueless or superfluous one, or at --help. A Reader over that
 * map is then passed through readSource, readSettings and readOutput in that order, which
 * range-check each value and fill RenderArguments. The Reader keeps only the first error, so the
 * message names the earliest problem in that reading order. renderHelpText lays out the same table
 * as help.
 */
#include "render/RenderArguments.h"

#include "course/CourseSettings.h"
#include "course/KochOrder.h"
#include "morse/StandardSynth.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace ditmora::render {

namespace {

// One row of the option table, which both findOption and renderHelpText read.
struct OptionSpec {
    const char* name;   // long form
    char shortName;     // 0: none
    const char* value;  // placeholder; nullptr: a switch
    const char* help;
};

// Every option, in the order --help lists them.
const std::vector<OptionSpec>& options()
{
    // Built once on first use; findOption hands out pointers into it, which stay valid for the
    // life of the program.
    static const std::vector<OptionSpec> list{
        {"--output", 'o', "FILE", QT_TRANSLATE_NOOP("RenderArguments", "the audio file to write (required); .wav, .flac, .ogg or .mp3")},
        {"--format", 0, "FORMAT", QT_TRANSLATE_NOOP("RenderArguments", "wav, flac, ogg or mp3, whatever the file name ends in")},
        {"--text", 0, "TEXT", QT_TRANSLATE_NOOP("RenderArguments", "render this text (as \"Play text\" plays it)")},
        {"--file", 0, "FILE", QT_TRANSLATE_NOOP("RenderArguments", "render a text file (as \"Play set\" plays a file); - for standard input")},
        {"--words", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "play a text or file word by word (\"Split file\")")},
        {"--random", 0, "LIST", QT_TRANSLATE_NOOP("RenderArguments", "a random set of the comma-separated categories: letters, numbers,\n"
                                                                     "specials, groups, serials, qcodes, abbreviations, calls, prefixes,\n"
                                                                     "conjugations, or all")},
        {"--koch", 0, "N", QT_TRANSLATE_NOOP("RenderArguments", "Koch lesson N as the course plays it: the new character keyed five\n"
                                                                "times after its name, then the groups, in standard keying at the\n"
                                                                "course's speeds unless given: those set in the course window, else\n"
                                                                "20 WPM characters, 15 WPM effective, Farnsworth")},
        {"--order", 0, "NAME", QT_TRANSLATE_NOOP("RenderArguments", "the Koch course's order: lcwo (K M U R E S ..., the default), second\n"
                                                                    "(K M R S U A ...) or own (with --own-order)")},
        {"--own-order", 0, "CHARS", QT_TRANSLATE_NOOP("RenderArguments", "the characters of your own order, in turn (with --order own)")},
        {"--no-name", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "a Koch lesson without the new character's spoken name")},
        {"--group-length", 0, "N", QT_TRANSLATE_NOOP("RenderArguments", "symbols in a group: random set 2..6, Koch lesson 1..10 (default 5)")},
        {"--sequence", 0, "LIST", QT_TRANSLATE_NOOP("RenderArguments", "a sequence set of the comma-separated sets 1..8, alphabet, numbers,\n"
                                                                       "specials")},
        {"--minutes", 0, "M", QT_TRANSLATE_NOOP("RenderArguments", "length of a random or sequence set or a Koch lesson, above 0 up to\n"
                                                                   "1440 (default 5)")},
        {"--wpm", 0, "N", QT_TRANSLATE_NOOP("RenderArguments", "speed in words per minute, 5..45 (default 18); the character speed,\n"
                                                               "5..60, in standard keying (with --koch, the course's)")},
        {"--effective", 0, "S", QT_TRANSLATE_NOOP("RenderArguments", "effective speed in WPM, 5 up to --wpm: the gaps are stretched\n"
                                                                     "(standard keying)")},
        {"--farnsworth", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "stretch character and word gaps, 3 : 7 (ARRL; the default)")},
        {"--wordsworth", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "stretch only the word gaps")},
        {"--rise", 0, "MS", QT_TRANSLATE_NOOP("RenderArguments", "rise and fall time of each element in standard keying, 1..15 ms\n"
                                                                 "(default 5)")},
        {"--pitch", 0, "HZ", QT_TRANSLATE_NOOP("RenderArguments", "tone pitch in Hz, 300..1500 (default 600)")},
        {"--random-pitch", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "a new pitch of 450..900 Hz every 10 seconds")},
        {"--straight", 0, "S", QT_TRANSLATE_NOOP("RenderArguments", "straight-key simulation strength, 0..100 (default 0: off)")},
        {"--qrn", 0, "Q", QT_TRANSLATE_NOOP("RenderArguments", "background noise level, 0..99 (default 0)")},
        {"--repeat", 0, "N", QT_TRANSLATE_NOOP("RenderArguments", "how often each item (or character) is played, 1..99 (default 1)")},
        {"--each-char", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "repeat each character instead of the whole text")},
        {"--separation", 0, "N", QT_TRANSLATE_NOOP("RenderArguments", "word pause factor, 0..60 (default 1); in standard keying each step\n"
                                                                      "above 1 adds seven units to every word gap")},
        {"--names", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "say the characters' names, as the window's \"Voice\" does")},
        {"--speak-answers", 0, nullptr, QT_TRANSLATE_NOOP("RenderArguments", "after each item a pause, then the item spoken")},
        {"--answer-pause", 0, "SECONDS", QT_TRANSLATE_NOOP("RenderArguments", "the pause before a spoken answer, 0..60 (default 1)")},
        {"--volume", 0, "PERCENT", QT_TRANSLATE_NOOP("RenderArguments", "output level in percent of the full level, 1..100 (default 100)")},
        {"--seed", 0, "N", QT_TRANSLATE_NOOP("RenderArguments", "seed of every random draw, 0..4294967295 (default 1): the same seed\n"
                                                                "gives the same file")},
        {"--quiet", 'q', nullptr, QT_TRANSLATE_NOOP("RenderArguments", "no progress line and no summary")},
        {"--help", 'h', nullptr, QT_TRANSLATE_NOOP("RenderArguments", "show this help and exit")},
    };
    return list;
}

// Matches the exact long name, or a two-character "-x" for options with a short form: "-o" finds
// --output, but "-oq" matches nothing, and "--output=x" must already be cut at the "=".
const OptionSpec* findOption(const std::string& arg)
{
    for (const OptionSpec& spec : options()) {
        if (arg == spec.name)
            return &spec;
        if (spec.shortName && arg.size() == 2 && arg[0] == '-' && arg[1] == spec.shortName)
            return &spec;
    }
    return nullptr;
}

// Holds the values keyed by long name, with switches present under an empty string. It records the
// first failure and hands back fallbacks from then on.
class Reader {
public:
    explicit Reader(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    bool has(const char* name) const { return values_.count(name) != 0; }
    const std::string& text(const char* name) const { return values_.at(name); }
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    // Later failures are dropped, so the reported message is the first one in reading order.
    void fail(const std::string& message)
    {
        if (error_.empty())
            error_ = message;
    }

    // A whole number in min..max; `fallback` when the option is absent.
    long long integer(const char* name, long long min, long long max, long long fallback)
    {
        // After a failure the value is not even checked, so a second wrong value stays unreported.
        if (!has(name) || failed())
            return fallback;
        const std::string& v = text(name);
        errno = 0;
        char* end = nullptr;
        const long long n = std::strtoll(v.c_str(), &end, 10);
        // strtoll skips leading blanks and stops at the first non-digit, so the empty string,
        // trailing text ("12x") and any space or tab (" 5") are all rejected here.
        if (v.empty() || *end != '\0' || v.find_first_of(" \t") != std::string::npos) {
            fail(std::string(name) + ": '" + v + "' is not a whole number");
            return fallback;
        }
        // strtoll sets ERANGE when it saturates, so "99999999999999999999" is reported as out of
        // range rather than clamped.
        if (errno == ERANGE || n < min || n > max) {
            fail(std::string(name) + ": " + v + " is out of range " + std::to_string(min) + ".." +
                 std::to_string(max));
            return fallback;
        }
        return n;
    }

    // A decimal number; above `min` when `minExclusive`, else at least `min`.
    double decimal(const char* name, double min, bool minExclusive, double max, double fallback)
    {
        if (!has(name) || failed())
            return fallback;
        const std::string& v = text(name);
        char* end = nullptr;
        const double x = std::strtod(v.c_str(), &end);
        // strtod accepts "inf" and "nan", so non-finite results are refused as well.
        if (v.empty() || *end != '\0' || !std::isfinite(x) || v.find_first_of(" \t") != std::string::npos) {
            fail(std::string(name) + ": '" + v + "' is not a number");
            return fallback;
        }
        // With --minutes the minimum is 0 and exclusive, so "0" fails and "0.01" passes; with
        // --rise the minimum is inclusive.
        if ((minExclusive ? x <= min : x < min) || x > max) {
            // QString::number prints 1440 as "1440", where std::to_string would add six decimals.
            const auto shown = [](double d) { return QString::number(d).toStdString(); };
            fail(std::string(name) + ": " + v + " is out of range " + (minExclusive ? "above " : "") + shown(min) +
                 ".." + shown(max));
            return fallback;
        }
        return x;
    }

private:
    std::map<std::string, std::string> values_;
    std::string error_;
};

// Splits on commas, then trims and lower-cases each item: "Letters, NUMBERS" gives "letters" and
// "numbers". An empty value or a trailing comma leaves an empty item, which both callers reject as
// unknown.
QStringList listOf(const std::string& value)
{
    QStringList items;
    for (const QString& item : QString::fromStdString(value).split(QLatin1Char(',')))
        items << item.trimmed().toLower();
    return items;
}

void readRandom(Reader& r, RenderSource& source)
{
    player::RandomCategories& c = source.random;
    // Maps the names to member pointers; "all" sets every one of them. Naming a category twice
    // only sets it again.
    const std::map<QString, bool player::RandomCategories::*> names{
        {"letters", &player::RandomCategories::letters},   {"numbers", &player::RandomCategories::numbers},
        {"specials", &player::RandomCategories::specials}, {"groups", &player::RandomCategories::group},
        {"serials", &player::RandomCategories::serial},    {"qcodes", &player::RandomCategories::qcode},
        {"abbreviations", &player::RandomCategories::abv}, {"calls", &player::RandomCategories::call},
        {"prefixes", &player::RandomCategories::prefix},   {"conjugations", &player::RandomCategories::conj},
    };
    for (const QString& item : listOf(r.text("--random"))) {
        if (item == QLatin1String("all")) {
            for (const auto& [name, member] : names)
                c.*member = true;
        } else if (const auto it = names.find(item); it != names.end()) {
            c.*(it->second) = true;
        } else {
            r.fail("--random: unknown category '" + item.toStdString() + "'");
        }
    }
}

void readSequence(Reader& r, RenderSource& source)
{
    SequenceChoice& s = source.sequence;
    for (const QString& item : listOf(r.text("--sequence"))) {
        bool isNumber = false;
        // Set numbers 1..8 go to indices 0..7, so "3" sets seq[2]. "0" or "9" falls through to the
        // name tests and fails.
        const int n = item.toInt(&isNumber);
        if (isNumber && n >= 1 && n <= 8)
            s.seq[std::size_t(n - 1)] = true;
        else if (item == QLatin1String("alphabet"))
            s.alphabet = true;
        else if (item == QLatin1String("numbers"))
            s.numbers = true;
        else if (item == QLatin1String("specials"))
            s.specials = true;
        else
            r.fail("--sequence: unknown set '" + item.toStdString() + "'");
    }
}

// The order of a Koch lesson: one of the course's orders by name.
course::KochOrder readOrder(Reader& r)
{
    // Lcwo is the order when --order is absent.
    course::OrderKind kind = course::OrderKind::Lcwo;
    // On a bad name the lcwo order is still returned, so that the --koch range check has a lesson
    // count to use.
    if (r.has("--order") && !course::orderKindNamed(r.text("--order"), &kind)) {
        r.fail("--order: unknown order '" + r.text("--order") + "' (lcwo, second or own)");
        return course::builtInOrder(course::OrderKind::Lcwo);
    }
    // Built-in orders take no characters of their own, so --own-order beside them is an error.
    if (kind != course::OrderKind::Own) {
        if (r.has("--own-order"))
            r.fail("--own-order: only with --order own");
        return course::builtInOrder(kind);
    }
    if (!r.has("--own-order")) {
        r.fail("--order: own needs --own-order CHARS");
        return course::builtInOrder(course::OrderKind::Lcwo);
    }
    const course::ParsedOrder parsed = course::parseOwnOrder(r.text("--own-order"));
    if (!parsed.error.empty()) {
        r.fail("--own-order: " + parsed.error);
        return course::builtInOrder(course::OrderKind::Lcwo);
    }
    // Only here does the learner's own order reach the lesson.
    return parsed.order;
}

// Picks the single source and checks the options that only make sense with certain sources.
void readSource(Reader& r, RenderArguments& out, bool stdinIsTerminal)
{
    const std::vector<const char*> sources{"--text", "--file", "--random", "--sequence", "--koch"};
    std::vector<const char*> given;
    for (const char* s : sources)
        if (r.has(s))
            given.push_back(s);
    // Sources are gathered in the order of this list, not the order they appear on the command
    // line, so "--koch 3 --text x" names --koch. The early return skips the checks below, which is
    // harmless because an error is already set.
    if (given.size() > 1) {
        r.fail(std::string(given[1]) + ": only one of --text, --file, --random, --sequence and --koch may be given");
        return;
    }
    RenderSource& source = out.source;
    const std::string which = given.empty() ? std::string() : given.front();
    if (which == "--text") {
        source.kind = RenderSource::Kind::Text;
        source.text = QString::fromStdString(r.text("--text"));
        if (source.text.isEmpty())
            r.fail("--text: the text is empty");
    } else if (which == "--file") {
        // An empty path is recorded, but the kind is still set so the later checks run; the first
        // error is the one kept.
        const std::string& path = r.text("--file");
        if (path.empty())
            r.fail("--file: no file name given");
        // "-" means standard input. The kind is Text, and the text itself is filled in after
        // parsing.
        if (path == "-") {
            out.fromStdin = true;
            source.kind = RenderSource::Kind::Text;
        } else {
            source.kind = RenderSource::Kind::File;
            source.path = QString::fromStdString(path);
        }
    } else if (which == "--random") {
        source.kind = RenderSource::Kind::RandomSet;
        readRandom(r, source);
    } else if (which == "--sequence") {
        source.kind = RenderSource::Kind::SequenceSet;
        readSequence(r, source);
    } else if (which == "--koch") {
        source.kind = RenderSource::Kind::Koch;
        // The order is read first because the valid lesson numbers, 1 up to its lessonCount,
        // depend on it.
        const course::KochOrder order = readOrder(r);
        source.kochOrder = order.characters;
        source.kochLesson = int(r.integer("--koch", 1, order.lessonCount(), 1));
        source.kochSayName = !r.has("--no-name");
    } else if (stdinIsTerminal) {
        r.fail("no text: give --text, --file, --random, --sequence or --koch, or pipe a text to standard input");
    } else {
        out.fromStdin = true;
        source.kind = RenderSource::Kind::Text;
    }

    // The order and name options belong to Koch lessons; with any other source each one found is
    // an error.
    if (source.kind != RenderSource::Kind::Koch)
        for (const char* name : {"--order", "--own-order", "--no-name"})
            if (r.has(name))
                r.fail(std::string(name) + ": only with --koch");
    if (r.has("--group-length") && source.kind != RenderSource::Kind::RandomSet && source.kind != RenderSource::Kind::Koch)
        r.fail("--group-length: only with --random or --koch");
    // The two kinds take different ranges, Koch 1..10 and random 2..6, both defaulting to 5. Other
    // sources reach the random branch only when --group-length is absent or an error is already
    // set, so they get the fallback.
    if (source.kind == RenderSource::Kind::Koch)
        source.kochGroupLength = int(r.integer("--group-length", 1, 10, 5));
    else
        source.groupLength = int(r.integer("--group-length", 2, 6, 5));
    // --minutes is refused where the source reports itself as not endless.
    if (r.has("--minutes") && !source.endless())
        r.fail("--minutes: only with --random, --sequence or --koch (a text ends by itself)");
    // Minutes become seconds: the default of 5 gives 300, and the maximum of 1440 gives 86400.
    source.seconds = 60.0 * r.decimal("--minutes", 0, true, 1440, 5);
    if (r.has("--words") && source.endless())
        r.fail("--words: only with --text, --file or standard input");
    // Set from the option alone; the check above has already refused it with endless sources.
    source.wordByWord = r.has("--words");
}

// standardKeying is decided first, because the --wpm ceiling and the --straight and --random-pitch
// checks depend on it.
void readSettings(Reader& r, RenderSettings& s, const morse::StandardSpeed& kochSpeed)
{
    // Any of these asks for standard keying; a Koch lesson is always keyed so.
    for (const char* name : {"--effective", "--farnsworth", "--wordsworth", "--rise", "--koch"})
        s.standardKeying = s.standardKeying || r.has(name);
    // A Koch lesson is keyed at the course's own speeds unless told otherwise.
    const bool koch = r.has("--koch");
    // The ceiling is the standard keying maximum rounded, or 45 in classic keying. The default is
    // the course's character speed rounded for a Koch lesson, else 18.
    s.wpm = int(r.integer("--wpm", 5, s.standardKeying ? std::lround(morse::kStandardMaxWpm) : 45,
                          koch ? std::lround(kochSpeed.characterWpm) : 18));
    if (r.has("--farnsworth") && r.has("--wordsworth"))
        r.fail("--wordsworth: not together with --farnsworth");
    // A Koch lesson follows the course's spacing unless --farnsworth is given; --wordsworth always
    // turns it on.
    s.wordsworth = r.has("--wordsworth") ||
                   (koch && !r.has("--farnsworth") && kochSpeed.spacing == morse::Spacing::Wordsworth);
    // The upper bound is the --wpm just read. The Koch default is the course's effective speed
    // capped at that wpm, so a lower --wpm still gives a default no faster than the character
    // speed.
    s.effectiveWpm = r.decimal("--effective", morse::kStandardMinWpm, false, s.wpm,
                               koch ? std::min(kochSpeed.effectiveWpm, double(s.wpm)) : 0);
    s.riseMs = r.decimal("--rise", morse::kMinRiseMs, false, morse::kMaxRiseMs, morse::kDefaultRiseMs);
    // The straight-key and random-pitch options apply to classic keying only, and are refused when
    // any standard keying option is present.
    if (s.standardKeying && r.has("--straight"))
        r.fail("--straight: the straight-key simulation is for the classic keying only");
    if (s.standardKeying && r.has("--random-pitch"))
        r.fail("--random-pitch: for the classic keying only");
    s.frequency = int(r.integer("--pitch", 300, 1500, 600));
    s.randomPitch = r.has("--random-pitch");
    if (s.randomPitch && r.has("--pitch"))
        r.fail("--random-pitch: not together with --pitch");
    s.straight = int(r.integer("--straight", 0, 100, 0));
    s.noiseLevel = int(r.integer("--qrn", 0, 99, 0));
    s.repeats = int(r.integer("--repeat", 1, 99, 1));
    s.eachChar = r.has("--each-char");
    s.separation = int(r.integer("--separation", 0, 60, 1));
    s.speakNames = r.has("--names");
    s.speakAnswers = r.has("--speak-answers");
    if (r.has("--answer-pause") && !s.speakAnswers)
        r.fail("--answer-pause: only with --speak-answers");
    // Seconds become whole milliseconds: 1 gives 1000, 0.25 gives 250.
    s.answerPauseMs = int(std::lround(1000.0 * r.decimal("--answer-pause", 0, false, 60, 1)));
    // The full 32-bit range fits in long long before the cast, so 4294967295 passes unchanged.
    s.seed = std::uint32_t(r.integer("--seed", 0, 4294967295LL, 1));
    // Percent of the full level, as the mixer scales it (65535 = unity).
    s.gain = std::uint16_t((r.integer("--volume", 1, 100, 100) * 65535 + 50) / 100);
}

// Takes the output name and the format, from --format or else from the file name, and checks the
// format can be written here.
void readOutput(Reader& r, RenderArguments& out)
{
    if (!r.has("--output")) {
        r.fail("--output: an output file is required (-o FILE)");
        return;
    }
    out.output = QString::fromStdString(r.text("--output"));
    if (out.output.isEmpty()) {
        r.fail("--output: no file name given");
        return;
    }
    std::optional<AudioFormat> format;
    if (r.has("--format")) {
        format = formatNamed(QString::fromStdString(r.text("--format")));
        if (!format)
            r.fail("--format: unknown format '" + r.text("--format") + "' (wav, flac, ogg or mp3)");
    } else {
        format = formatForPath(out.output);
        if (!format)
            r.fail("--output: cannot tell the format from '" + r.text("--output") +
                   "'; end the name in .wav, .flac, .ogg or .mp3, or give --format");
    }
    // The message names whichever option chose the format.
    if (format && !formatAvailable(*format))
        r.fail(std::string(r.has("--format") ? "--format" : "--output") + ": " +
               descriptionOf(*format).toStdString() + " files cannot be written on this system");
    // On failure out.format keeps its default of Wav, but the recorded error stops the render.
    if (format)
        out.format = *format;
}

}  // namespace

// First pass: collect raw values by long name, ending early on any structural error.
RenderArguments parseRenderArguments(const std::vector<std::string>& args, bool stdinIsTerminal,
                                     const morse::StandardSpeed& kochSpeed)
{
    RenderArguments out;
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only long options may carry "=value": "--wpm=20" splits, "-o=x" does not and is reported
        // as unknown.
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        const OptionSpec* spec = findOption(arg);
        if (!spec) {
            // Anything of two or more characters starting with "-" is called an option; "-" alone
            // or a bare word is an unexpected argument.
            out.error = arg.size() > 1 && arg[0] == '-' ? "unknown option " + arg
                                                        : "unexpected argument '" + arg + "'";
            return out;
        }
        const std::string name = spec->name;
        // --help wins over everything after it, but an error in an earlier argument has already
        // returned.
        if (name == "--help") {
            out.help = true;
            return out;
        }
        // Checked by long name, so "-o a --output b" is reported as given twice.
        if (values.count(name)) {
            out.error = name + ": given twice";
            return out;
        }
        if (!spec->value) {
            if (inlineValue) {
                out.error = name + ": takes no value";
                return out;
            }
            // A switch is stored with an empty value; has() is all that looks at it.
            values[name];
            continue;
        }
        if (inlineValue) {
            values[name] = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--text --wpm" gives the text
            // "--wpm".
            values[name] = args[++i];
        } else {
            out.error = name + ": needs a value (" + spec->value + ")";
            return out;
        }
    }
    // --quiet is read before the others so that it is set even when they fail. The three readers
    // then run in a fixed order, which decides which error is reported.
    Reader r(std::move(values));
    out.quiet = r.has("--quiet");
    readSource(r, out, stdinIsTerminal);
    readSettings(r, out.settings, kochSpeed);
    readOutput(r, out);
    out.error = r.error();
    return out;
}

// The usage text, then one entry per row of the option table, then the examples and exit statuses,
// all passed through translation.
std::string renderHelpText()
{
    std::string text = QCoreApplication::translate(
                           "RenderArguments",
                           "Usage: ditmora render [OPTION]... -o FILE\n"
                           "\n"
                           "Renders what the trainer would play into an audio file, without a window\n"
                           "or a sound device. The text comes from --text, --file, a random or\n"
                           "sequence set, a Koch lesson, or standard input. The window's classic\n"
                           "keying is used unless --effective, --farnsworth, --wordsworth, --rise or\n"
                           "--koch asks for standard keying.\n"
                           "\n")
                           .toStdString();
    for (const OptionSpec& spec : options()) {
        std::string head = "  ";
        // With a short form the head reads "  -o, --output FILE"; without one, four spaces stand
        // in its place: "      --format FORMAT".
        head += spec.shortName ? std::string("-") + spec.shortName + ", " : std::string("    ");
        head += spec.name;
        if (spec.value)
            head += std::string(" ") + spec.value;
        std::string help = QCoreApplication::translate("RenderArguments", spec.help).toStdString();
        std::string indent(26, ' ');
        // Adds 26 spaces after each newline in the help so that continuation lines line up under
        // the help column. The position then moves past the inserted indent.
        for (std::size_t at = 0; (at = help.find('\n', at)) != std::string::npos; at += indent.size() + 1)
            help.insert(at + 1, indent);
        // Heads shorter than 25 characters are padded to column 26. Longer ones, such as the 28
        // characters of "      --answer-pause SECONDS", put the help on the next line instead.
        if (head.size() < 25)
            text += head + std::string(26 - head.size(), ' ') + help + "\n";
        else
            text += head + "\n" + indent + help + "\n";
    }
    text += QCoreApplication::translate(
                "RenderArguments",
                "\n"
                "Examples:\n"
                "  ditmora render --wpm 25 --pitch 650 --text \"CQ CQ DE TEST\" -o cq.mp3\n"
                "  ditmora render --wpm 25 --effective 15 --text \"CQ CQ DE TEST\" -o cq-farnsworth.mp3\n"
                "  ditmora render --koch 12 --minutes 5 --seed 7 -o lesson12.ogg\n"
                "  ditmora render --random groups --minutes 5 --seed 7 -o groups.ogg\n"
                "  ditmora render --file book.txt --speak-answers -o book.mp3\n"
                "  fortune | ditmora render --wpm 20 -o fortune.flac\n"
                "\n"
                "Exit status: 0 when the file is complete, 1 when it could not be written\n"
                "(nothing is left under its name), 2 for a wrong option or value, 130 when\n"
                "interrupted.\n")
                .toStdString();
    return text;
}

}  // namespace ditmora::render
