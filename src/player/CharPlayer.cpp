#include "player/CharPlayer.h"

#include "audio/AudioEngine.h"
#include "audio/NoiseFill.h"
#include "loop/EventWait.h"
#include "common/Random.h"
#include "morse/Timing.h"
#include "morse/ToneSynth.h"
#include "player/CharControls.h"
#include "player/StepScheduler.h"

#include <QTimer>
#include <chrono>

namespace ditmora::player {

CharPlayer::CharPlayer(CharControls& controls, QObject* parent)
    : QObject(parent), controls_(controls), safetyNet_(new QTimer(this))
{
    safetyNet_->setSingleShot(true);
    safetyNet_->setTimerType(Qt::PreciseTimer);
    audio::AudioEngine& engine = controls.engine();
    // The engine's threads only post a notice; refills and the re-checks of the
    // play step then run here, on the GUI thread, inside the message loop.
    engine.setWakeCallback([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                controls_.engine().noise().serviceRefills();
                // A newly opened output that has just started moves every heard
                // time: the display steps set their timers again.
                controls_.steps().runDue();
            },
            Qt::QueuedConnection);
    });
    engine.noise().setFill([this](std::int16_t* buffer, int bytes) {
        audio::NoiseVoice& noise = controls_.engine().noise();
        return audio::FillNoise(buffer, bytes, noise.buffersQueued(), noise.buffersFilled(), controls_.noiseGain(),
                                Random::shared());
    });
}

void CharPlayer::BusyWait(std::int64_t ms)
{
    if (ms <= 0)
        return;
    pumpEvents();
    pauseOnClock(ms);
}

void CharPlayer::pauseOnClock(std::int64_t ms)
{
    if (ms > 0 && !controls_.stopRequested())
        controls_.engine().takeSpan(ms * audio::kSampleRate / 1000);
    waitForTurn();
}

void CharPlayer::PlayMorseChar(int ch, std::int64_t unit)
{
    if (standard_.enabled) {
        playStandard(ch);
        return;
    }
    if (ch == 32)
        BusyWait(5 * unit);
    const morse::ElementMultipliers mult =
        morse::straightKeyMultipliers(controls_.straightKeyWeight(), Random::shared());
    audio::NoiseVoice& noise = controls_.engine().noise();
    if (!noise.active())
        noise.start();
    const morse::MorseWord word = (ch == 0 || ch == 32) ? 0 : morse::morseWord(ch);
    GenerateTone(controls_.toneFrequency(), unit, mult.dot, mult.dash, word);
}

void CharPlayer::setStandardTiming(const morse::StandardChoice& choice)
{
    standard_ = choice;
    standard_.riseMs = morse::clampRiseMs(choice.riseMs);
}

morse::StandardKeyer& CharPlayer::keyerNow()
{
    const morse::StandardSpeed speed = standard_.speedAt(controls_.speedWpm());
    morse::SynthOptions options;
    options.frequency = controls_.toneFrequency();
    options.riseMs = standard_.riseMs;
    options.sampleRate = audio::kSampleRate;
    audio::AudioEngine& engine = controls_.engine();
    // Still sounding: the text goes on, and its next character keeps its gap.
    const bool running = keyerEnd_ >= 0 && engine.timelineEnd() > engine.now();
    const bool same = keyer_ && speed.characterWpm == keyerSpeed_.characterWpm &&
                      speed.effectiveWpm == keyerSpeed_.effectiveWpm && speed.spacing == keyerSpeed_.spacing &&
                      options.frequency == keyerOptions_.frequency && options.riseMs == keyerOptions_.riseMs;
    if (!same || !running) {
        keyer_ = std::make_unique<morse::StandardKeyer>(speed, options);
        keyerSpeed_ = speed;
        keyerOptions_ = options;
        if (running)
            keyer_->continueText();
    }
    return *keyer_;
}

void CharPlayer::playStandard(int ch)
{
    morse::StandardKeyer& keyer = keyerNow();
    if (ch == 32) {
        pumpEvents();
        keyer.wordSpace();
        return;
    }
    audio::NoiseVoice& noise = controls_.engine().noise();
    if (!noise.active())
        noise.start();
    const bool showDitDah = controls_.ditDahWanted() && !controls_.stopRequested();
    const morse::MorseWord word = ch == 0 ? 0 : morse::morseWord(ch);
    morse::KeyedPiece piece = keyer.character(word);
    audio::ToneVoice& tone = controls_.engine().tone();
    waitForTurn();
    if (!piece.samples.empty() && !tone.busy() && !controls_.stopRequested()) {
        const std::int64_t toneStart = piece.toneStart;
        const audio::ToneVoice::Placement placed = tone.runPcm(std::move(piece.samples));
        keyerEnd_ = placed.end;
        showDitDahWhileHeard(placed.start + toneStart, placed.end, QString::fromStdString(piece.ditDah), showDitDah);
    }
    waitForTurn();
}

void CharPlayer::waitForTurn()
{
    audio::ToneVoice& tone = controls_.engine().tone();
    while (tone.busy() && !controls_.stopRequested()) {
        // The engine wakes the loop when the turn comes; the timer is only a
        // safety net should that notice ever go missing.
        safetyNet_->start(tone.msUntilIdle() + 5);
        waitForEvents();
    }
    safetyNet_->stop();
}

void CharPlayer::waitUntilHeard()
{
    using namespace std::chrono;
    audio::AudioEngine& engine = controls_.engine();
    while (!controls_.stopRequested()) {
        const std::int64_t end = engine.timelineEnd();
        if (engine.heardFrame() >= end)
            break;
        const auto wait = duration_cast<milliseconds>(engine.heardTime(end) - steady_clock::now());
        safetyNet_->start(int(std::max<std::int64_t>(wait.count(), 0)) + 1);
        waitForEvents();
    }
    safetyNet_->stop();
    if (!controls_.stopRequested())
        controls_.steps().runDue();
}

void CharPlayer::showDitDahWhileHeard(std::int64_t from, std::int64_t to, const QString& caption, bool visible)
{
    CharControls* controls = &controls_;
    controls_.steps().at(from, [controls, caption, visible] { controls->showDitDah(caption, visible); });
    controls_.steps().at(to, [controls] { controls->hideDitDah(); });
}

void CharPlayer::GenerateTone(int frequency, std::int64_t unit, int dotMul, int dashMul, morse::MorseWord word)
{
    // Decided now, shown while the character sounds.
    const bool showDitDah = controls_.ditDahWanted() && !controls_.stopRequested();

    morse::ToneRequest request;
    request.frequency = frequency;
    request.unit = unit;
    request.dotMul = dotMul;
    request.dashMul = dashMul;
    request.word = word;
    request.noiseLevel = controls_.noiseLevel();
    morse::ToneResult result = morse::GenerateToneSamples(request, Random::shared());

    audio::ToneVoice& tone = controls_.engine().tone();
    waitForTurn();
    // A character whose turn comes after a stop request is not started: the user
    // asked for silence, and the buffer is never left playing unattended.
    if (!tone.busy() && !controls_.stopRequested()) {
        const audio::ToneVoice::Placement placed = tone.run(std::move(result.samples));
        showDitDahWhileHeard(placed.start, placed.end, QString::fromStdString(result.ditDah), showDitDah);
    }
    waitForTurn();
}

}  // namespace ditmora::player
