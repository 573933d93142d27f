#include "course/CopyJudge.h"
#include "keying/DecoderTrial.h"
#include "keying/HumanSending.h"
#include "keying/IambicKeyer.h"
#include "keying/KeyedDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ditmora;
using namespace ditmora::keying;

namespace {

// Decodes a key line as the window does: edges as they come, then time passing
// in blocks so that characters are decided by the gap after them.
std::string decode(const std::vector<KeyEdge>& edges, DecoderConfig config, std::vector<Decoded>* events = nullptr)
{
    KeyedDecoder decoder(config);
    std::vector<Decoded> out;
    std::int64_t now = edges.empty() ? 0 : edges.front().frame;
    for (const KeyEdge& e : edges) {
        for (; now + 512 < e.frame; now += 512)
            decoder.advance(now, out);
        decoder.edge(e, out);
    }
    decoder.flush(now + 1000000, out);
    std::string text;
    for (const Decoded& d : out) {
        if (d.kind == Decoded::Kind::WordBreak)
            text += ' ';
        else if (d.kind == Decoded::Kind::Unknown)
            text += "[" + d.pattern + "]";
        else
            text += static_cast<char>(d.character);
    }
    if (events)
        *events = out;
    return text;
}

double accuracy(const std::string& sent, const std::string& decoded)
{
    const std::u32string s(sent.begin(), sent.end());
    const std::u32string d(decoded.begin(), decoded.end());
    return course::judgeCopy(s, d).accuracy;
}

DecoderConfig straightAt(double wpm)
{
    return {26460.0 / wpm, true};
}

}  // namespace

TEST(KeyedDecoder, ExactTimingDecodesEverything)
{
    const std::string text = "THE QUICK BROWN FOX 0123456789 ?/=+.,";
    for (double wpm : {5.0, 20.0, 60.0}) {
        const auto edges = HumanSender({.wpm = wpm}).key(text);
        EXPECT_EQ(decode(edges, {26460.0 / wpm, false}), text) << wpm;
        EXPECT_EQ(decode(edges, straightAt(wpm)), text) << wpm;
    }
}

// The keyer's own elements decode against the set unit.
TEST(KeyedDecoder, KeyerElementsDecodeDirectly)
{
    IambicKeyer keyer;
    std::vector<KeyEdge> edges;
    // C (-.-.) squeezed dah first, then after a character gap N (-.).
    keyer.contact({Contact::Dah, true, 0});
    keyer.contact({Contact::Dit, true, 100});
    keyer.contact({Contact::Dah, false, 9000});
    keyer.contact({Contact::Dit, false, 9000});
    keyer.advance(20000, edges);
    keyer.contact({Contact::Dah, true, 20000});
    keyer.contact({Contact::Dit, true, 20100});
    keyer.contact({Contact::Dah, false, 21000});
    keyer.contact({Contact::Dit, false, 21000});
    keyer.advance(40000, edges);
    EXPECT_EQ(decode(edges, {keyer.unitFrames(), false}), "CN");
}

// Human-like sending: every mark and gap off by up to 20 % and the speed
// drifting 15 % over the sitting, faster or slower; then fists further out: one
// that ends 60 % faster (a threshold fixed at the set speed reads about 86 % of
// it), a heavy one (marks 0.4 unit long, gaps as much short) and a light one.
TEST(KeyedDecoder, FollowsAHumanFistOnASeededCorpus)
{
    struct Case {
        double drift;
        double heaviness;
    };
    for (const Case c : {Case{0.15, 0.0}, Case{-0.15, 0.0}, Case{0.6, 0.0}, Case{0.15, 0.4}, Case{-0.15, -0.3}}) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            const std::string text = practiceText(seed, 1000);
            SendingStyle style{.wpm = 20.0, .jitter = 0.2, .drift = c.drift, .heaviness = c.heaviness, .seed = seed};
            const auto edges = HumanSender(style).key(text);
            const std::string decoded = decode(edges, straightAt(20.0));
            EXPECT_GE(accuracy(text, decoded), 99.0) << "drift " << c.drift << " heaviness " << c.heaviness
                                                     << " seed " << seed;
        }
    }
}

// A sender who changes pace in the middle of a word: the words after the change
// still decode.
TEST(KeyedDecoder, FollowsASpeedChangeMidWord)
{
    const std::string text = "PARIS MORSE CODE TEST CQ DE DL1ABC";
    // Element 16 is the O of MORSE (PARIS has 14, M 2).
    for (double factor : {1.5, 1.35, 0.7}) {
        SendingStyle style{.wpm = 20.0, .jitter = 0.1, .stepAt = 16, .stepFactor = factor, .seed = 7};
        const auto edges = HumanSender(style).key(text);
        EXPECT_EQ(decode(edges, straightAt(20.0)), text) << factor;
    }
}

// A pattern the table does not have comes out marked, with its elements, never
// as the nearest letter.
TEST(KeyedDecoder, UnknownPatternIsMarked)
{
    const double unit = 1323.0;
    std::vector<KeyEdge> edges;
    std::int64_t t = 0;
    // Eight dits: no character has them.
    for (int i = 0; i < 8; ++i) {
        edges.push_back({t, true});
        edges.push_back({t + static_cast<std::int64_t>(unit), false});
        t += static_cast<std::int64_t>(2 * unit);
    }
    t += static_cast<std::int64_t>(2 * unit);
    edges.push_back({t, true});
    edges.push_back({t + static_cast<std::int64_t>(unit), false});
    std::vector<Decoded> events;
    EXPECT_EQ(decode(edges, {unit, false}, &events), "[........]E");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Decoded::Kind::Unknown);
    EXPECT_EQ(events[0].character, 0u);
    EXPECT_EQ(events[0].markCount, 8);
    EXPECT_EQ(events[1].firstMark, 8);
}

// A character is decided as soon as the gap after it passes the character
// threshold (the geometric mean of 1 and 3 units), a word break past 5 units;
// not before.
TEST(KeyedDecoder, DecidesWhenTheGapIsLongEnough)
{
    KeyedDecoder decoder({1000.0, false});
    std::vector<Decoded> out;
    decoder.edge({0, true}, out);
    decoder.edge({3000, false}, out);
    decoder.advance(3000 + 1732, out);
    EXPECT_TRUE(out.empty());
    decoder.advance(3000 + 1733, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].character, U'T');
    decoder.advance(8000, out);
    EXPECT_EQ(out.size(), 1u);
    decoder.advance(8001, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].kind, Decoded::Kind::WordBreak);
    decoder.advance(20000, out);
    EXPECT_EQ(out.size(), 2u);  // one break however long the pause
}

TEST(KeyedDecoder, EveryTablePatternMapsBack)
{
    for (char ch : std::string("AEIOUZ059/?=")) {
        const morse::MorseWord word = morse::morseWord(ch);
        std::string pattern;
        for (int i = 1; i <= morse::elementCount(word); ++i)
            pattern += morse::isDash(word, i) ? '-' : '.';
        EXPECT_EQ(KeyedDecoder::characterOf(pattern), static_cast<char32_t>(ch)) << ch;
    }
    EXPECT_EQ(KeyedDecoder::characterOf(""), 0u);
    EXPECT_EQ(KeyedDecoder::characterOf("-------"), 0u);
}

// A speed that makes no sense is held to a usable one instead of deciding
// every gap at once or never.
TEST(KeyedDecoder, NonsenseSpeedIsHeldToAUsableOne)
{
    struct Case {
        double in;
        double unit;
    };
    const Case cases[] = {
        {std::nan(""), 1323.0}, {-5.0, 1323.0}, {0.0, 264.6}, {1e12, 8820.0}, {2000.0, 2000.0},
    };
    for (const Case& c : cases) {
        KeyedDecoder decoder({c.in, true});
        EXPECT_NEAR(decoder.unitEstimate(), c.unit, 1e-9) << c.in;
        decoder.setUnitFrames(661.5);
        EXPECT_EQ(decoder.unitEstimate(), 661.5);
    }
}

// The paddles squeezed without a pause: the run is cut into unknown pieces of
// at most 16 elements, each marked, with every mark counted once.
TEST(KeyedDecoder, EndlessRunIsCutIntoMarkedPieces)
{
    IambicKeyer keyer;
    std::vector<KeyEdge> edges;
    keyer.contact({Contact::Dit, true, 0});
    keyer.contact({Contact::Dah, true, 0});
    // 40 elements, 20 dits and 20 dahs at 6 units a pair, and the one more dit
    // that mode B owes when the squeeze is let go during a dah.
    keyer.contact({Contact::Dit, false, 20 * 6 * 1323 - 100});
    keyer.contact({Contact::Dah, false, 20 * 6 * 1323 - 100});
    keyer.advance(200 * 1323, edges);
    std::vector<Decoded> events;
    EXPECT_EQ(decode(edges, {1323.0, true}, &events),
              "[.-.-.-.-.-.-.-.-][.-.-.-.-.-.-.-.-][.-.-.-.-.]");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].firstMark, 16);
    EXPECT_EQ(events[2].firstMark, 32);
    EXPECT_EQ(events[2].markCount, 9);
}

// A key held down for seconds (or a long pause) neither throws the estimate of
// the sender's speed nor the text keyed after it.
TEST(KeyedDecoder, LongHoldDoesNotThrowTheSpeed)
{
    std::vector<KeyEdge> edges{{0, true}, {10 * 22050, false}};
    auto rest = HumanSender({.wpm = 20.0, .jitter = 0.1, .origin = 12 * 22050}).key("PARIS PARIS");
    edges.insert(edges.end(), rest.begin(), rest.end());
    EXPECT_EQ(decode(edges, straightAt(20.0)), "T PARIS PARIS");
}

// Rough fists, each against a decoder that knows the sender's true unit and
// proportions at every element: Gaussian jitter (now and then an element far
// off), spacing squeezed to 2 and 5 units, dahs of 2.5 to 3.5 dits, the speed
// drifting 15 % and set 12-30 WPM. Learning the gaps on their own, the decoder
// let its character gap run down to a fraction of the true one and read every
// element as an E or a T. Reading a doubtful gap with the marks after it, it
// stays within 2 points of the decoder that knows the sender with even
// jitter, and reads at least as much where gaps overlap (Gaussian jitter,
// squeezed spacing), since that one splits each gap by its length alone;
// splitting so itself, it fell 5-12 points behind the roughest of these.
TEST(KeyedDecoder, ReadsARoughFistNearlyAsWellAsOneThatKnowsTheSender)
{
    struct Case {
        double jitter;
        bool gaussian;
        double characterGap;
        double ratio;
        double wpm;
        double allowed;  // points below the decoder that knows the sender
    };
    const Case cases[] = {
        {0.3, true, 3.0, 3.0, 20.0, 0.0},  {0.3, true, 3.0, 3.5, 30.0, 0.0}, {0.2, true, 2.0, 2.5, 12.0, 0.0},
        {0.4, false, 3.0, 2.5, 25.0, 2.0}, {0.3, false, 2.0, 3.5, 15.0, 2.0}, {0.2, false, 2.0, 3.0, 30.0, 0.0},
        {0.3, true, 3.0, 2.5, 20.0, 0.0},  {0.3, true, 2.0, 2.5, 20.0, 0.0},  {0.4, false, 2.0, 3.0, 20.0, 0.0},
    };
    for (const Case& c : cases) {
        SendingStyle style{.wpm = c.wpm, .jitter = c.jitter, .drift = 0.15, .seed = 5};
        style.gaussian = c.gaussian;
        style.dahUnits = c.ratio;
        style.characterGap = c.characterGap;
        style.wordGap = c.characterGap == 2.0 ? 5.0 : 7.0;
        const TrialResult r = decoderTrial(style, c.wpm, 2, 800);
        EXPECT_GE(r.ours, r.knowing - c.allowed)
            << (c.gaussian ? "gaussian " : "uniform ") << c.jitter << " spacing " << c.characterGap << " ratio "
            << c.ratio << " at " << c.wpm << " WPM: " << r.ours << " % against " << r.knowing << " %";
    }
}

// A gap that could end a character or not is read with the marks after it:
// two characters run together into a pattern the table lacks are read apart,
// one character keyed with a long gap inside is read whole. Keyed at exactly
// the set unit of 1323 frames; in the notation, '.' and '-' are marks a unit
// apart, ' ' a gap of 3 units, 'a' one of 1.65 and 'b' one of 1.8 (both near
// the midpoint of 1.73 between a gap inside a character and one after it).
TEST(KeyedDecoder, ReadsAnAmbiguousGapWithTheMarksAfterIt)
{
    struct Case {
        const char* keyed;
        const char* read;
    };
    const Case cases[] = {
        {"-----a.", "0E"},   // run together: "-----." is no character
        {"-.b.-", "X"},      // not N A
        {"..-b..", "UI"},    // "..-.." is no character either
        {"-- ---", "MO"},    // a clear character gap stays one
        {"...a.-", "4"},     // both readings are characters: the nearer one wins
        {"-----a-----a-----a-", "000T"},  // 16 marks, the longest run held open
    };
    for (const Case& c : cases) {
        std::vector<KeyEdge> edges;
        double at = 0.0;
        bool gapDue = false;
        for (const char* k = c.keyed; *k; ++k) {
            const char e = *k;
            if (e == '.' || e == '-') {
                at += gapDue ? 1323.0 : 0.0;
                edges.push_back({static_cast<std::int64_t>(at), true});
                at += e == '.' ? 1323.0 : 3 * 1323.0;
                edges.push_back({static_cast<std::int64_t>(at), false});
                gapDue = true;
            } else {
                at += (e == ' ' ? 3.0 : e == 'a' ? 1.65 : 1.8) * 1323.0;
                gapDue = false;
            }
        }
        EXPECT_EQ(decode(edges, {1323.0, true}), c.read) << c.keyed;
    }
}

// A stretch keyed with the characters run together (gaps of 1.5 units, words
// of 4) teaches the decoder a far too short character gap; keyed properly
// again, the text reads right again within a few characters.
TEST(KeyedDecoder, RecoversFromAWrongGapEstimateWithinAFewCharacters)
{
    SendingStyle rushed{.wpm = 20.0, .jitter = 0.1, .seed = 3};
    rushed.characterGap = 1.5;
    rushed.wordGap = 4.0;
    std::vector<KeyEdge> edges = HumanSender(rushed).key(practiceText(3, 80));
    const std::int64_t resume = edges.back().frame + 3 * 22050;
    const std::string text = "CQ CQ DE DL1ABC DL1ABC PSE K";
    const auto proper = HumanSender({.wpm = 20.0, .jitter = 0.1, .seed = 4, .origin = resume}).key(text);
    edges.insert(edges.end(), proper.begin(), proper.end());
    const std::string decoded = decodeLive(edges, straightAt(20.0));
    // The first word after the pause may still be read with the rushed gaps.
    const std::string tail = text.substr(6);
    ASSERT_GE(decoded.size(), tail.size());
    EXPECT_EQ(decoded.substr(decoded.size() - tail.size()), tail) << decoded;
}

// A set speed far from the sender's: the decoder finds the sender's within
// the first word or two.
TEST(KeyedDecoder, FindsASenderFarFromTheSetSpeed)
{
    const std::string text = "PARIS MORSE CODE TEST CQ DE DL1ABC";
    const std::string tail = text.substr(12);
    for (const auto& [set, sent] : {std::pair{20.0, 10.0}, std::pair{20.0, 35.0}, std::pair{12.0, 30.0},
                                    std::pair{30.0, 12.0}}) {
        const auto edges = HumanSender({.wpm = sent, .jitter = 0.15, .seed = 9}).key(text);
        const std::string decoded = decodeLive(edges, straightAt(set));
        ASSERT_GE(decoded.size(), tail.size()) << decoded;
        EXPECT_EQ(decoded.substr(decoded.size() - tail.size()), tail) << "set " << set << " sent " << sent << ": "
                                                                       << decoded;
    }
}

// The simulated fist keys the proportions asked for: the decoder that knows
// the sender reads its exact timing perfectly, and the mean lengths are right.
TEST(HumanSender, KeysTheProportionsAskedFor)
{
    SendingStyle style{.wpm = 20.0, .seed = 2};
    style.dahUnits = 3.5;
    style.characterGap = 2.0;
    style.wordGap = 5.0;
    const std::string text = "THE QUICK BROWN FOX";
    HumanSender sender(style);
    const auto edges = sender.key(text);
    EXPECT_EQ(decodeKnowingTheSender(edges, sender.meantUnits(), style), text);
    // T (a dah of 3.5 units), then a character gap of 2 units to the H.
    EXPECT_EQ(edges[1].frame - edges[0].frame, std::llround(3.5 * 1323.0));
    EXPECT_EQ(edges[2].frame - edges[1].frame, std::llround(2.0 * 1323.0));

    // Gaussian jitter of 30 %: about 68 % of the dits within 0.7 .. 1.3 units,
    // none below 0.1.
    style = {.wpm = 20.0, .jitter = 0.3, .seed = 2};
    style.gaussian = true;
    std::string dotted;
    for (int word = 0; word < 400; ++word)
        dotted += "HIS5 ";
    const auto rough = HumanSender(style).key(dotted);
    int within = 0, dits = 0;
    for (std::size_t i = 0; i + 1 < rough.size(); i += 2) {
        const double units = static_cast<double>(rough[i + 1].frame - rough[i].frame) / 1323.0;
        ++dits;
        within += units > 0.7 && units < 1.3;
        EXPECT_GE(units, 0.1 - 1e-3);
    }
    EXPECT_NEAR(static_cast<double>(within) / dits, 0.68, 0.02);
}

