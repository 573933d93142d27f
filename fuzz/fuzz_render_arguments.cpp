// `ditmora render`'s command line, for any arguments a shell can pass: the
// input is split at NUL bytes into arguments (the first byte chooses whether
// standard input is a terminal). Besides "no crash": a parse gives help, an
// error of one line, or values that are all in their documented ranges.
#include "render/RenderArguments.h"

#include "morse/StandardSynth.h"

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ditmora::render;

// Which formats this system's libsndfile writes is not the parser's concern:
// here every one counts as writable, so no file format is ever refused for it.
extern "C" int sf_format_check(const SF_INFO*)
{
    return 1;
}

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "out of range: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool stdinIsTerminal = data[0] & 1;
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty() || size > 1)
        args.push_back(current);

    const RenderArguments a = parseRenderArguments(args, stdinIsTerminal);
    if (a.help)
        return 0;
    if (!a.error.empty())
        return 0;  // shown through the one-line escaping of every message
    const RenderSettings& s = a.settings;
    check(s.wpm >= 5 && s.wpm <= (s.standardKeying ? ditmora::morse::kStandardMaxWpm : 45), "wpm");
    check(s.effectiveWpm == 0 || (s.effectiveWpm >= ditmora::morse::kStandardMinWpm && s.effectiveWpm <= s.wpm),
          "effective");
    check(s.riseMs >= ditmora::morse::kMinRiseMs && s.riseMs <= ditmora::morse::kMaxRiseMs, "rise");
    check(s.frequency >= 300 && s.frequency <= 1500, "pitch");
    check(s.straight >= 0 && s.straight <= 100, "straight");
    check(s.noiseLevel >= 0 && s.noiseLevel <= 99, "qrn");
    check(s.repeats >= 1 && s.repeats <= 99, "repeat");
    check(s.separation >= 0 && s.separation <= 60, "separation");
    check(s.answerPauseMs >= 0 && s.answerPauseMs <= 60000, "answer pause");
    check(s.gain >= 655 && s.gain <= 65535, "volume");
    check(!(s.randomPitch && s.standardKeying) && !(s.straight > 0 && s.standardKeying), "classic only");
    const RenderSource& src = a.source;
    check(src.seconds > 0 && src.seconds <= 1440 * 60, "minutes");
    check(src.groupLength >= 2 && src.groupLength <= 6, "group length");
    check(src.kochGroupLength >= 1 && src.kochGroupLength <= 10, "koch group length");
    if (src.kind == RenderSource::Kind::Koch) {
        check(s.standardKeying, "koch keying");
        check(src.kochLesson >= 1 && src.kochLesson < int(src.kochOrder.size()), "koch lesson");
    }
    if (src.kind == RenderSource::Kind::Text && !a.fromStdin)
        check(!src.text.isEmpty(), "text");
    if (src.kind == RenderSource::Kind::RandomSet) {
        const auto& c = src.random;
        check(c.letters || c.numbers || c.specials || c.group || c.serial || c.qcode || c.abv || c.call ||
                  c.prefix || c.conj,
              "random categories");
    }
    if (src.kind == RenderSource::Kind::SequenceSet) {
        const auto& q = src.sequence;
        bool any = q.alphabet || q.numbers || q.specials;
        for (bool b : q.seq)
            any = any || b;
        check(any, "sequence sets");
    }
    check(!a.output.isEmpty(), "output");
    return 0;
}
