#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "course/CopyJudge.h"
#include "keying/FistAnalysis.h"
#include "keying/KeySource.h"
#include "keying/KeyedDecoder.h"
#include "morse/Timing.h"

namespace ditmora::keying {

// Shown (and judged) in place of a pattern the Morse table does not have: never
// a letter, so it is marked and counts as a mistake.
inline constexpr char32_t kUnknownMark = U'\u2592';

// One sitting of sending, judged: what was to be sent, what the key said, and how.
struct SendingResult {
    std::chrono::system_clock::time_point started;
    std::chrono::system_clock::time_point ended;
    std::string text;         // what was to be sent
    std::u32string decoded;   // what the decoder read, word breaks as spaces
    int wpm = 20;             // the set speed
    bool keyer = false;       // paddles through the keyer (else a straight key)
    bool completed = false;   // every word of the text was keyed (else judged up to where it stopped)
    course::Judgement judgement;
    FistReport fist;
    std::vector<CharacterFist> worst;  // the characters sent worst, worst first
};

// Collects what a sitting keys and decodes it as it comes. Pure: the window
// hands it the key's edges and the present frame.
class KeyedText {
public:
    // keyer: the edges come from the iambic keyer (exact elements, judged
    // against the set speed); otherwise a straight key (the decoder follows the
    // sender's own unit).
    KeyedText(std::string text, int wpm, bool keyer, int sampleRate = morse::kSampleRateHz);

    const std::string& text() const { return text_; }
    // New edges of the key line, in order.
    void add(const std::vector<KeyEdge>& edges);
    // The line has been idle up to `now`: characters and word breaks due are decided.
    void advance(std::int64_t now);
    const std::vector<KeyEdge>& edges() const { return edges_; }
    // Decoded so far, word breaks as single spaces.
    const std::u32string& decoded() const { return decoded_; }

    // Ends the sitting at `now`: what is pending is decided, the copy judged
    // against the text, the fist analysed.
    SendingResult finish(std::int64_t now);

private:
    void take(const std::vector<Decoded>& out);

    std::string text_;
    int wpm_;
    bool keyer_;
    int sampleRate_;
    std::chrono::system_clock::time_point started_;
    KeyedDecoder decoder_;
    std::vector<KeyEdge> edges_;
    std::vector<Decoded> decodedItems_;
    std::u32string decoded_;
    std::vector<Decoded> scratch_;
};

}  // namespace ditmora::keying
