// Sending practice: how exact the keyer's elements are on the sample clock, how
// well the decoder reads a human fist, and what squeezing the paddles for
// minutes costs per audio block.
#include "ProcessMemory.h"
#include "course/CopyJudge.h"
#include "keying/Debounce.h"
#include "keying/HumanSending.h"
#include "keying/IambicKeyer.h"
#include "keying/KeyedDecoder.h"
#include "keying/SerialKey.h"
#include "keying/StuckKey.h"

#include <QCoreApplication>

#include <algorithm>
#include <mutex>
#include <thread>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace ditmora;
using namespace ditmora::keying;
using Clock = std::chrono::steady_clock;

namespace {

// Frames per step of every simulated audio block. In the soak the time each block may take is 512
// / 22050 s, about 23 220 us.
constexpr std::int64_t kBlock = 512;

// Squeezes both paddles for `elements` elements, with the press stamped at a
// random frame inside a block (as key events arrive), and returns the worst
// difference in frames between any mark or gap and its exact length in units.
struct Exactness {
    int marks = 0;
    double worstLength = 0.0;    // |measured - exact| of marks and gaps
    double worstPosition = 0.0;  // |edge - exact fractional position|
};

// Keyer settings use a weight in which 50 is even. w is the share of a unit that weight adds to
// each mark and takes from each gap: weight 60 gives w = 0.2, so a dit lasts 1.2 units and a gap
// 0.8.
Exactness squeeze(double wpm, double weight, int elements, std::uint32_t seed)
{
    KeyerConfig config;
    config.wpm = wpm;
    config.weight = weight;
    IambicKeyer keyer(config);
    const double unit = keyer.unitFrames();
    const double w = (weight - 50.0) / 50.0;
    std::mt19937 random(seed);
    // Put at frame 5120 to 5631, ten blocks in and at a random frame inside the eleventh, so the
    // edges do not line up with block boundaries.
    const std::int64_t press = 10 * kBlock + static_cast<std::int64_t>(random() % kBlock);
    // Each dit-dah pair lasts 6 units at even weight (dit 1, gap 1, dah 3, gap 1). At 20 WPM (1323
    // frames a unit) 400 elements are 200 pairs, 1 587 600 frames. The paddles let go 10 frames
    // before that ends.
    const std::int64_t release = press + static_cast<std::int64_t>(std::ceil(elements / 2.0 * 6.0 * unit)) - 10;
    std::vector<KeyEdge> edges;
    bool pressed = false, released = false;
    // The loop goes on until 20 units and one block past the release, so the keyer can finish the
    // element it is sending. Each contact is given to the keyer before the advance of the block
    // that holds its frame.
    for (std::int64_t to = kBlock; to < release + 20 * unit + kBlock; to += kBlock) {
        if (!pressed && press < to) {
            keyer.contact({Contact::Dit, true, press});
            // Dah closes 3 frames after dit, so the squeeze begins with a dit. The check below
            // takes even-numbered marks as dits and odd ones as dahs.
            keyer.contact({Contact::Dah, true, press + 3});
            pressed = true;
        }
        if (!released && release < to) {
            keyer.contact({Contact::Dit, false, release});
            keyer.contact({Contact::Dah, false, release});
            released = true;
        }
        keyer.advance(to, edges);
    }
    Exactness e;
    double position = 0.0;  // units from the first rising edge
    // Edges are read in down/up pairs. Each pair's length and its edges are measured in frames
    // from the press and set against the exact timeline. The gap to the next down edge is checked
    // too, except after the last mark.
    for (std::size_t i = 0; i + 1 < edges.size(); i += 2) {
        const bool dah = (i / 2) % 2 == 1;
        const double mark = (dah ? 3.0 : 1.0) + w;
        const double space = 1.0 - w;
        const double down = static_cast<double>(edges[i].frame - press);
        const double up = static_cast<double>(edges[i + 1].frame - press);
        e.worstLength = std::max(e.worstLength, std::abs(up - down - mark * unit));
        e.worstPosition = std::max(e.worstPosition, std::abs(down - position * unit));
        e.worstPosition = std::max(e.worstPosition, std::abs(up - (position + mark) * unit));
        if (i + 2 < edges.size()) {
            const double next = static_cast<double>(edges[i + 2].frame - press);
            e.worstLength = std::max(e.worstLength, std::abs(next - up - space * unit));
        }
        position += mark + space;
        ++e.marks;
    }
    return e;
}

void keyerTable()
{
    // Four speeds and two weights each run with eight seeds. The marks are added up and the worst
    // errors kept. The run passes only if no mark or gap is more than one frame off.
    std::printf("Keyer exactness: paddles squeezed (dit dah dit dah ...), 64-block runs, every mark and\n"
                "gap against its exact length of 26460/wpm frames per unit\n");
    std::printf("  %5s %7s %10s %8s  %20s  %20s\n", "wpm", "weight", "unit", "marks", "worst length err", "worst edge err");
    double worst = 0.0;
    for (double wpm : {5.0, 20.0, 40.0, 60.0}) {
        for (double weight : {50.0, 60.0}) {
            Exactness e;
            for (std::uint32_t seed = 1; seed <= 8; ++seed) {
                const Exactness one = squeeze(wpm, weight, 400, seed);
                e.marks += one.marks;
                e.worstLength = std::max(e.worstLength, one.worstLength);
                e.worstPosition = std::max(e.worstPosition, one.worstPosition);
            }
            worst = std::max(worst, e.worstLength);
            std::printf("  %5.0f %7.0f %10.3f %8d  %14.3f frames  %14.3f frames\n", wpm, weight, 26460.0 / wpm,
                        e.marks, e.worstLength, e.worstPosition);
        }
    }
    std::printf("  worst mark/gap length error %.3f frames (limit 1): %s\n", worst, worst <= 1.0 ? "ok" : "FAILED");
}

// The flush sits 1 000 000 frames (about 45 s at 22050 Hz) after the last edge, so the decoder
// ends the last character and word. With no edges it flushes at frame 0.
std::string decodeAll(const std::vector<KeyEdge>& edges, DecoderConfig config)
{
    KeyedDecoder decoder(config);
    std::vector<Decoded> out;
    for (const KeyEdge& e : edges)
        decoder.edge(e, out);
    decoder.flush(edges.empty() ? 0 : edges.back().frame + 1000000, out);
    std::string text;
    for (const Decoded& d : out)
        text += d.kind == Decoded::Kind::WordBreak ? ' ' : d.kind == Decoded::Kind::Unknown ? '#' : char(d.character);
    return text;
}

double decodedRight(double jitter, double heaviness, bool adaptive)
{
    double right = 0.0, total = 0.0;
    // There are ten seeded runs of 2000 characters. Odd seeds drift +0.15 and even seeds -0.15.
    // The decoder always starts from the 20 WPM unit, 1323 frames. The result weights each run's
    // accuracy by its number of characters, so it is right characters over all characters.
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const std::string text = practiceText(seed, 2000);
        SendingStyle style;
        style.jitter = jitter;
        style.drift = seed % 2 ? 0.15 : -0.15;
        style.heaviness = heaviness;
        style.seed = seed;
        const auto edges = HumanSender(style).key(text);
        const std::u32string sent(text.begin(), text.end());
        const std::string decoded = decodeAll(edges, {26460.0 / 20.0, adaptive});
        const course::Judgement j = course::judgeCopy(sent, std::u32string(decoded.begin(), decoded.end()));
        right += j.accuracy * static_cast<double>(j.characters.size());
        total += static_cast<double>(j.characters.size());
    }
    return right / total;
}

void decoderTable()
{
    std::printf("\nDecoder accuracy: seeded random words of A-Z 0-9 keyed by a simulated fist at 20 WPM (10 runs\n"
                "of 2000 characters), each mark and gap scaled by a random factor within +-jitter, the speed\n"
                "drifting 15 %% over the sitting (half the runs faster, half slower); characters right by the\n"
                "course's alignment. Heaviness: units added to every mark and taken from every gap.\n");
    std::printf("  %7s  %10s  %18s  %18s\n", "jitter", "heaviness", "adaptive %", "fixed set unit %");
    // Every jitter is run only at heaviness 0. Heavy (0.4) and light (-0.3) sending are tried only
    // at 20 % and 30 % jitter, which gives 11 rows, each decoded adaptively and with a fixed unit.
    for (double heaviness : {0.0, 0.4, -0.3}) {
        for (double jitter : {0.0, 0.1, 0.2, 0.25, 0.3, 0.35, 0.4}) {
            if (heaviness != 0.0 && jitter != 0.2 && jitter != 0.3)
                continue;
            std::printf("  %6.0f%%  %10.1f  %18.2f  %18.2f\n", jitter * 100.0, heaviness,
                        decodedRight(jitter, heaviness, true), decodedRight(jitter, heaviness, false));
        }
    }
    std::printf("  target: >= 99 %% at 20 %% jitter with 15 %% drift (adaptive)\n");
}

void soak(double minutes)
{
    std::printf("\nSoak: paddles squeezed and let go at random at 60 WPM for %.0f minutes of audio, through\n"
                "debounce, keyer, stuck-key watch and decoder, block by block (%lld frames)\n",
                minutes, static_cast<long long>(kBlock));
    // Debounce, stuck-key watch and decoder all work on the same frame clock as the keyer. The
    // stuck watch is given 10 * 22050 frames.
    auto keyer = std::make_unique<IambicKeyer>(KeyerConfig{IambicMode::B, 60.0, 50.0, true, true});
    DebouncedSource source(std::move(keyer), debounceFrames(5));
    StuckKey stuck(10 * 22050);
    KeyedDecoder decoder({26460.0 / 60.0, false});
    std::mt19937 random(42);
    std::vector<KeyEdge> edges;
    std::vector<Decoded> decoded;
    std::vector<double> micros;
    // Ten minutes make 13 230 000 frames, that is 25 839 whole blocks. The remaining part block is
    // never run.
    const std::int64_t end = static_cast<std::int64_t>(minutes * 60.0 * 22050.0);
    const std::int64_t blocks = end / kBlock;
    micros.assign(static_cast<std::size_t>(blocks), 0.0);  // touched now, not while measuring memory
    bool dit = false, dah = false;
    long characters = 0, rssAtStart = 0;
    std::size_t edgeCount = 0;
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t to = (b + 1) * kBlock;
        // Memory is first sampled after a tenth of the blocks, so growth leaves out what the first
        // blocks allocate.
        if (b == blocks / 10)
            rssAtStart = bench::statusKiB("VmRSS");
        const auto t0 = Clock::now();
        // Mostly squeezed; now and then one paddle or both let go.
        if (random() % 8 == 0) {
            const std::int64_t at = to - kBlock + static_cast<std::int64_t>(random() % kBlock);
            if (random() % 2) {
                dit = !dit;
                source.contact({Contact::Dit, dit, at});
            } else {
                dah = !dah;
                source.contact({Contact::Dah, dah, at});
            }
        }
        edges.clear();
        source.advance(to, edges);
        stuck.observe(edges);
        decoded.clear();
        for (const KeyEdge& e : edges)
            decoder.edge(e, decoded);
        decoder.advance(to, decoded);
        // The timed span covers the contact, the debounced keyer, the stuck-key observation and
        // the decoding. The stuck check and the tallies fall outside it.
        const auto t1 = Clock::now();
        micros[static_cast<std::size_t>(b)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
        edgeCount += edges.size();
        characters += static_cast<long>(decoded.size());
        // A stuck report ends the soak at once, with no timing or memory figures.
        if (stuck.stuck(to)) {
            std::printf("  the key line was reported stuck: FAILED\n");
            return;
        }
    }
    const long rssAtEnd = bench::statusKiB("VmRSS");
    std::sort(micros.begin(), micros.end());
    // A percentile is the sorted entry at q * (n - 1), rounded down: the 0.5 entry of 258 blocks
    // is index 128.
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    std::printf("  %lld blocks, %zu edges, %ld decoded characters and breaks\n", static_cast<long long>(blocks),
                edgeCount, characters);
    std::printf("  time per block: median %.2f us, 99 %% %.2f us, worst %.2f us (a block lasts %.0f us)\n", at(0.5),
                at(0.99), micros.back(), kBlock * 1e6 / 22050.0);
    std::printf("  resident memory: %ld KiB after the first tenth, %ld KiB at the end (growth %ld KiB)\n", rssAtStart,
                rssAtEnd, rssAtEnd - rssAtStart);
}

// Lines that never change and note when they are read.
class TimedLines : public ModemLines {
public:
    std::string open(const std::string&) override { return {}; }
    // Each read returns the default line state and stamps the time. The mutex is needed because
    // reads happen on the key's thread, while the main thread reads the list after stop().
    std::optional<LineState> read() override
    {
        std::lock_guard lock(mutex);
        reads.push_back(Clock::now());
        return LineState{};
    }
    std::string error() const override { return {}; }
    void close() override {}

    std::mutex mutex;
    std::vector<Clock::time_point> reads;
};

void serialPolling(double seconds)
{
    std::printf("\nSerial key polling: the lines read on the key's own thread for %.0f s (a fake port, so\n"
                "only the timer and the thread are measured; a USB adapter's own latency adds to this)\n",
                seconds);
    auto owned = std::make_unique<TimedLines>();
    TimedLines& lines = *owned;
    // Reserved for up to 2000 reads a second, so growing the vector does not slow the reads being
    // timed.
    lines.reads.reserve(static_cast<std::size_t>(seconds * 2000));
    // The frame clock always returns 0 and no callback is given, so only the polling itself runs.
    SerialKey key(std::move(owned), [] { return std::int64_t{0}; }, nullptr);
    key.start("fake");
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    key.stop();
    std::vector<double> gaps;
    {
        std::lock_guard lock(lines.mutex);
        for (std::size_t i = 1; i < lines.reads.size(); ++i)
            gaps.push_back(std::chrono::duration<double, std::milli>(lines.reads[i] - lines.reads[i - 1]).count());
    }
    if (gaps.empty()) {
        std::printf("  no reads: FAILED\n");
        return;
    }
    std::sort(gaps.begin(), gaps.end());
    auto at = [&](double q) { return gaps[static_cast<std::size_t>(q * static_cast<double>(gaps.size() - 1))]; };
    // The count of reads is one more than the count of intervals between them.
    std::printf("  %zu reads; interval median %.3f ms, 99 %% %.3f ms, worst %.3f ms\n", gaps.size() + 1, at(0.5),
                at(0.99), gaps.back());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    double minutes = 10.0;
    // Soak length in minutes from the first argument, 10 by default. It is never less than 0.1
    // minute, which is still 258 blocks.
    if (argc > 1)
        minutes = std::max(0.1, std::atof(argv[1]));
    keyerTable();
    decoderTable();
    soak(minutes);
    serialPolling(5.0);
    return 0;
}
