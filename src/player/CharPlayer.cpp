#include "player/CharPlayer.h"

#include "audio/AudioEngine.h"
#include "audio/NoiseFill.h"
#include "loop/EventWait.h"
#include "common/Random.h"
#include "morse/Timing.h"
#include "morse/ToneSynth.h"
#include "player/StepScheduler.h"
#include "ui/FormMain.h"

#include <QTimer>
#include <chrono>

namespace ditmora::player {

CharPlayer::CharPlayer(ui::FormMain& form) : QObject(&form), form_(form), safetyNet_(new QTimer(this))
{
    safetyNet_->setSingleShot(true);
    safetyNet_->setTimerType(Qt::PreciseTimer);
    audio::AudioEngine& engine = form.audio();
    // The engine's threads only post a notice; refills and the re-checks of the
    // play step then run here, on the GUI thread, inside the message loop.
    engine.setWakeCallback([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                form_.audio().noise().serviceRefills();
                // A newly opened output that has just started moves every heard
                // time: the display steps set their timers again.
                form_.steps->runDue();
            },
            Qt::QueuedConnection);
    });
    engine.noise().setFill([this](std::int16_t* buffer, int bytes) {
        audio::NoiseVoice& noise = form_.audio().noise();
        return audio::FillNoise(buffer, bytes, noise.buffersQueued(), noise.buffersFilled(), form_.NoiseGain,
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
    if (ms > 0 && !form_.StopRequested)
        form_.audio().takeSpan(ms * audio::kSampleRate / 1000);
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
        morse::straightKeyMultipliers(form_.TrackBarStraight->value(), Random::shared());
    audio::NoiseVoice& noise = form_.audio().noise();
    if (!noise.active())
        noise.start();
    const morse::MorseWord word = (ch == 0 || ch == 32) ? 0 : morse::morseWord(ch);
    GenerateTone(form_.ToneFrequency, unit, mult.dot, mult.dash, word);
}

void CharPlayer::setStandardTiming(const morse::StandardChoice& choice)
{
    standard_ = choice;
    standard_.riseMs = morse::clampRiseMs(choice.riseMs);
}

morse::StandardKeyer& CharPlayer::keyerNow()
{
    const morse::StandardSpeed speed = standard_.speedAt(form_.SpinEditSpeed->value());
    morse::SynthOptions options;
    options.frequency = form_.ToneFrequency;
    options.riseMs = standard_.riseMs;
    options.sampleRate = audio::kSampleRate;
    audio::AudioEngine& engine = form_.audio();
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
    audio::NoiseVoice& noise = form_.audio().noise();
    if (!noise.active())
        noise.start();
    const bool showDitDah = form_.ChkDitDah->isChecked() && form_.ChkDitDah->isEnabled() && !form_.StopRequested;
    const morse::MorseWord word = ch == 0 ? 0 : morse::morseWord(ch);
    morse::KeyedPiece piece = keyer.character(word);
    audio::ToneVoice& tone = form_.audio().tone();
    waitForTurn();
    if (!piece.samples.empty() && !tone.busy() && !form_.StopRequested) {
        const std::int64_t toneStart = piece.toneStart;
        const audio::ToneVoice::Placement placed = tone.runPcm(std::move(piece.samples));
        keyerEnd_ = placed.end;
        QLabel* ditDah = form_.StaticTextDitDah;
        const QString caption = QString::fromStdString(piece.ditDah);
        form_.steps->at(placed.start + toneStart, [ditDah, caption, showDitDah] {
            ditDah->setText(caption);
            ditDah->setVisible(showDitDah);
        });
        form_.steps->at(placed.end, [ditDah] { ditDah->hide(); });
    }
    waitForTurn();
}

void CharPlayer::waitForTurn()
{
    audio::ToneVoice& tone = form_.audio().tone();
    while (tone.busy() && !form_.StopRequested) {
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
    audio::AudioEngine& engine = form_.audio();
    while (!form_.StopRequested) {
        const std::int64_t end = engine.timelineEnd();
        if (engine.heardFrame() >= end)
            break;
        const auto wait = duration_cast<milliseconds>(engine.heardTime(end) - steady_clock::now());
        safetyNet_->start(int(std::max<std::int64_t>(wait.count(), 0)) + 1);
        waitForEvents();
    }
    safetyNet_->stop();
    if (!form_.StopRequested)
        form_.steps->runDue();
}

void CharPlayer::GenerateTone(int frequency, std::int64_t unit, int dotMul, int dashMul, morse::MorseWord word)
{
    // Decided now, shown while the character sounds.
    const bool showDitDah = form_.ChkDitDah->isChecked() && form_.ChkDitDah->isEnabled() && !form_.StopRequested;

    morse::ToneRequest request;
    request.frequency = frequency;
    request.unit = unit;
    request.dotMul = dotMul;
    request.dashMul = dashMul;
    request.word = word;
    request.noiseLevel = form_.SpinEditQRN->value();
    morse::ToneResult result = morse::GenerateToneSamples(request, Random::shared());

    audio::ToneVoice& tone = form_.audio().tone();
    waitForTurn();
    // A character whose turn comes after a stop request is not started: the user
    // asked for silence, and the buffer is never left playing unattended.
    if (!tone.busy() && !form_.StopRequested) {
        const audio::ToneVoice::Placement placed = tone.run(std::move(result.samples));
        QLabel* ditDah = form_.StaticTextDitDah;
        const QString caption = QString::fromStdString(result.ditDah);
        form_.steps->at(placed.start, [ditDah, caption, showDitDah] {
            ditDah->setText(caption);
            ditDah->setVisible(showDitDah);
        });
        form_.steps->at(placed.end, [ditDah] { ditDah->hide(); });
    }
    waitForTurn();
}

}  // namespace ditmora::player
