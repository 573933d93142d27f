/*
 * Collects one sitting's key edges, decodes them as they arrive, and judges the result when the
 * sitting ends. add() and advance() both pass the decoder's output through take(), which keeps
 * every decoded item and builds the text: characters, an unknown mark, or one space for a word
 * break. finish() flushes the decoder and trims trailing spaces. It then cuts the expected text
 * down to as many words as were decoded, judges the copy against that part, and analyses the fist
 * over every kept edge and item.
 */
#include "keying/KeyedText.h"

#include <algorithm>

namespace ditmora::keying {

namespace {

constexpr std::size_t kWorstShown = 5;

DecoderConfig decoderConfig(int wpm, bool keyer, int sampleRate)
{
    DecoderConfig config;
    // One unit lasts 1.2 s at 1 WPM, divided by the speed; at 20 WPM and 48000 frames per second
    // that is 0.06 * 48000 = 2880 frames. max(1, wpm) keeps a zero or negative speed from dividing
    // by zero.
    config.unitFrames = 1.2 / std::max(1, wpm) * sampleRate;
    config.adaptive = !keyer;
    return config;
}

std::u32string fromLatin1(const std::string& text)
{
    std::u32string out;
    // Each byte becomes its own code point, so Latin-1 text keeps its values.
    for (unsigned char ch : text)
        out.push_back(ch);
    return out;
}

int wordCount(const std::u32string& text)
{
    int words = 0;
    bool inWord = false;
    for (char32_t ch : text) {
        // Counts runs of non-spaces: "AB  CD " gives 2.
        if (ch != U' ' && !inWord)
            ++words;
        inWord = ch != U' ';
    }
    return words;
}

// The words of `text` a sitting stopped early got to: as many as were keyed
// (all of them when the sender keyed as many or more).
std::string sentPart(const std::string& text, int words)
{
    int seen = 0;
    // A word counts at the space that ends it: "CQ CQ DE" with words 2 returns "CQ CQ". The last
    // word has no space after it, so asking for it or for more returns the whole text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i > 0 && text[i - 1] != ' ' && ++seen == words)
            return text.substr(0, i);
    }
    return text;
}

}  // namespace

KeyedText::KeyedText(std::string text, int wpm, bool keyer, int sampleRate)
    : text_(std::move(text)),
      wpm_(wpm),
      keyer_(keyer),
      sampleRate_(sampleRate),
      started_(std::chrono::system_clock::now()),
      decoder_(decoderConfig(wpm, keyer, sampleRate))
{
}

void KeyedText::add(const std::vector<KeyEdge>& edges)
{
    for (const KeyEdge& e : edges) {
        edges_.push_back(e);
        // Cleared per edge so take() sees only what this edge produced.
        scratch_.clear();
        decoder_.edge(e, scratch_);
        take(scratch_);
    }
}

void KeyedText::advance(std::int64_t now)
{
    scratch_.clear();
    decoder_.advance(now, scratch_);
    take(scratch_);
}

void KeyedText::take(const std::vector<Decoded>& out)
{
    for (const Decoded& d : out) {
        decodedItems_.push_back(d);
        switch (d.kind) {
        case Decoded::Kind::Character:
            decoded_.push_back(d.character);
            break;
        case Decoded::Kind::Unknown:
            decoded_.push_back(kUnknownMark);
            break;
        case Decoded::Kind::WordBreak:
            // A break is never first and never doubled, so decoded_ holds single spaces only.
            if (!decoded_.empty() && decoded_.back() != U' ')
                decoded_.push_back(U' ');
            break;
        }
    }
}

SendingResult KeyedText::finish(std::int64_t now)
{
    scratch_.clear();
    decoder_.flush(now, scratch_);
    take(scratch_);
    SendingResult result;
    result.started = started_;
    result.ended = std::chrono::system_clock::now();
    result.text = text_;
    result.decoded = decoded_;
    while (!result.decoded.empty() && result.decoded.back() == U' ')
        result.decoded.pop_back();
    result.wpm = wpm_;
    result.keyer = keyer_;
    // Stopped before the end: what was not keyed yet is not judged as missed.
    const std::string sent = sentPart(text_, std::max(1, wordCount(result.decoded)));
    result.completed = sent.size() == text_.size();
    result.judgement = course::judgeCopy(fromLatin1(sent), result.decoded);
    // Uses every edge kept by add() and every decoded item, including those the flush just
    // produced.
    result.fist = analyseFist(edges_, decodedItems_, wpm_, sampleRate_);
    result.worst = worstCharacters(result.fist, kWorstShown);
    return result;
}

}  // namespace ditmora::keying
