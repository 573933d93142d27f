#pragma once

#include <cstdint>
#include <vector>

namespace ditmora::audio {

// The speech voice's state on the mixer's frame axis. Pure logic; the engine
// supplies the clock positions and guards it with its mutex.
//
// A sentence arrives in pieces while it is being synthesised. Its first piece
// places it on the clock; later pieces follow on without a gap. Should the
// mixer catch up with the synthesis, the rest of the sentence continues from
// the next block rather than losing what has not arrived yet.
//
// One sentence sounds at a time: a new one cuts the one before at the frame
// where the new one may begin, keeping only what lies before that frame (which
// the mixer may already have been given).
class SpeechTrack {
public:
    // A new sentence begins; what is left of the old one from frame `cut` on is
    // dropped. Nothing of the new one is placed until its first samples arrive.
    void begin(std::int64_t cut);
    // Adds mono samples (22050 Hz). The first ones of a sentence are placed at
    // frame `at`.
    void append(const std::int16_t* samples, int count, std::int64_t at);
    // The synthesis has ended (completed or given up): the sentence ends with
    // what it holds now.
    void finish();
    // Drops every sentence at once.
    void stop();

    // True while the sentence is still being synthesised or while its end lies
    // beyond `due`, the frame a sound started now would begin at.
    bool sounding(std::int64_t due) const;
    bool placed() const { return current_.placed; }
    bool complete() const { return complete_; }
    // First frame and one past the last frame of the current sentence so far.
    std::int64_t start() const { return current_.origin; }
    std::int64_t end() const { return current_.end(); }

    // Adds the frames [firstFrame, firstFrame + frames) of the speech to a stereo
    // accumulator (both channels alike).
    void mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames);

    // Samples held in memory (for tests: played samples are released as it goes).
    std::size_t heldSamples() const;

private:
    struct Sentence {
        std::vector<std::int16_t> samples;  // samples[0] sits at frame `start`
        std::int64_t start = 0;
        std::int64_t origin = 0;    // where the sentence began
        std::int64_t consumed = 0;  // samples already mixed; none is mixed twice
        bool placed = false;

        std::int64_t size() const { return static_cast<std::int64_t>(samples.size()); }
        std::int64_t end() const { return start + size(); }
        bool unmixedLeft() const { return consumed < size(); }
        void cutAt(std::int64_t frame);
        void mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames);
        void releaseMixed();
    };

    Sentence current_;
    std::vector<Sentence> tails_;  // cut sentences whose last frames are still being mixed
    bool complete_ = true;
};

}  // namespace ditmora::audio
