#pragma once

#include <cstdint>

namespace ditmora::render {

// The sound settings a render plays with: the main window's controls as values,
// so a render runs without a window (and on another thread than the window's).
struct RenderSettings {
    int wpm = 18;             // the speed box, 5..45 (standard keying: character speed, 5..60)
    int frequency = 600;      // tone pitch in Hz
    bool randomPitch = false; // a new pitch of 450..900 Hz every 10 s, as "Rnd" does
    int straight = 0;         // straight-key strength 0..100
    int noiseLevel = 0;       // QRN 0..99
    int repeats = 1;          // the repeat box, 1..99
    bool eachChar = false;    // repeat mode "Each Char" instead of "Whole Text"
    int separation = 1;       // the word-pause box, 0..60
    bool speakNames = false;  // "Voice": spoken character names, as the players say them

    // After each item: a pause, then the item spoken.
    bool speakAnswers = false;
    int answerPauseMs = 1000;

    // Standard keying instead of the window's classic synthesis: units of exactly
    // 1.2 / wpm s, the gaps stretched for a slower effective speed (Farnsworth
    // or Wordsworth), raised-cosine edges of a set rise time.
    bool standardKeying = false;
    double effectiveWpm = 0;  // 0: the character speed
    bool wordsworth = false;
    double riseMs = 5.0;

    // One seed for every draw: the same seed gives the same file.
    std::uint32_t seed = 1;
    // Output gain per channel, 0..65535 (65535 = unity, what the file should get).
    std::uint16_t gain = 65535;
};

}  // namespace ditmora::render
