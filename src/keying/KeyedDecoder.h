#pragma once

#include "keying/GapMixture.h"
#include "keying/KeySource.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "morse/Timing.h"

namespace ditmora::keying {

// What the decoder makes of the key line, as it comes.
struct Decoded {
    enum class Kind : std::uint8_t {
        Character,  // `character` holds it
        Unknown,    // a pattern the Morse table does not have: shown marked, never guessed
        WordBreak,
    };
    Kind kind = Kind::Character;
    char32_t character = 0;
    std::string pattern;        // ".-" for A; empty for a word break
    std::int64_t start = 0;     // first rising edge (a word break: where the gap began)
    std::int64_t end = 0;       // last falling edge
    int firstMark = 0;          // index of its first mark among all marks decoded
    int markCount = 0;
};

struct DecoderConfig {
    double unitFrames = morse::kFramesPerUnitAt1Wpm / 20;  // the set speed's unit
    // Follow the sender's own unit (a straight key); otherwise every length is
    // judged against the set unit (a keyer, whose elements are exact).
    bool adaptive = false;
};

// From key edges to characters and word breaks through the program's Morse
// table. A mark is a dit or a dah by which of the two lengths it is nearer (by
// ratio); a gap ends a character the same way, and a word past 5/3 of a
// character gap. For a straight key those lengths are running estimates that
// every mark, and every gap inside a word, pulls towards itself, so the decoder
// follows a sender who speeds up or slows down, also in the middle of a word;
// and a gap near the character threshold is left open until a gap surely
// ends a character, when the doubtful ones are read together with the marks
// around them (the reading whose patterns the table has wins).
class KeyedDecoder {
public:
    explicit KeyedDecoder(DecoderConfig config = {});

    // Edges in order, alternating down and up (a repeated state is ignored).
    void edge(const KeyEdge& edge, std::vector<Decoded>& out);
    // The line has been up until `now`: a character whose gap has grown past
    // the character threshold is decided, a word break past the word threshold.
    void advance(std::int64_t now, std::vector<Decoded>& out);
    // The end of sending at `now`: whatever is pending is decided (a mark still
    // down ends at `now`).
    void flush(std::int64_t now, std::vector<Decoded>& out);
    void reset();
    // A new set speed: the estimate starts again from it.
    void setUnitFrames(double unitFrames);

    // The sender's unit as their marks show it (a dit and a dah together are 4
    // units), and as their gaps show it.
    double unitEstimate() const { return dit_ * (1.0 + ratio_) / 4.0; }
    double gapUnitEstimate() const { return unitEstimate() * (inside_ + between_) / 4.0; }
    // The lengths in frames past which a mark is a dah, a gap ends a
    // character (more likely than not; for a straight key the marks after it
    // have the last word), a gap ends a word.
    double markThreshold() const;
    double characterThreshold() const;
    double wordThreshold() const;
    int marksSeen() const { return markCount_; }

    // The character of a pattern of '.' and '-', or 0 when the table has none.
    static char32_t characterOf(const std::string& pattern);

private:
    void endCharacter(std::vector<Decoded>& out);
    void endRun(std::vector<Decoded>& out);
    // Marks begin..end-1 of the run as one character (or unknown pattern).
    void emitPiece(std::size_t begin, std::size_t end, std::vector<Decoded>& out) const;
    void clearRun();
    // The length in frames past which a gap surely ends a character, and the
    // logarithm of a gap's length in units below which it surely does not.
    double runEndThreshold() const;
    double surelyInside() const;
    void learnMark(bool dah, double length);
    void learnGap(double length);
    void regroupMarks();

    DecoderConfig config_;
    // The sender's fist as learnt: the dit in frames and the dah as a multiple
    // of it; the gap inside a character and the gap between characters in
    // units of the marks (unitEstimate()).
    double dit_ = 1323.0;
    double ratio_ = 3.0;
    // A quicker estimate of the tempo, as the logarithm of its ratio to dit_.
    double quickTempo_ = 0.0;
    double inside_ = 1.0;
    double between_ = 3.0;
    double characterThreshold_ = 1.7320508075688772;  // in the same units
    double wordThreshold_ = 5.0;
    GapMixture gaps_;
    // The recent gaps inside words, as the logarithm of their length in units.
    static constexpr std::size_t kGapWindow = GapMixture::kMostGaps;
    std::array<double, kGapWindow> gapWindow_{};
    std::size_t gapCount_ = 0;
    std::size_t gapNext_ = 0;
    int gapsSinceAfresh_ = 0;
    // The recent marks, as the logarithm of their length in frames.
    static constexpr std::size_t kMarkWindow = 16;
    std::array<double, kMarkWindow> markWindow_{};
    std::size_t markCountInWindow_ = 0;
    std::size_t markNext_ = 0;
    bool down_ = false;
    bool anyMark_ = false;
    std::int64_t lastEdge_ = 0;
    // The marks since the last sure character gap, not yet decided: their
    // pattern, edges and the gaps between them (as the logarithm of their
    // length in units).
    std::string pattern_;
    std::vector<double> runGaps_;
    std::vector<std::int64_t> runStarts_;
    std::vector<std::int64_t> runEnds_;
    int charFirstMark_ = 0;
    int markCount_ = 0;
    bool wordBreakDue_ = false;  // a character ended; a word break may follow
    bool cut_ = false;           // an overlong pattern was cut: the next gap is not a character gap
};

}  // namespace ditmora::keying
