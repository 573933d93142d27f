/*
 * Plays a session on the shared AudioEngine, driven by two single-shot timers. start() resets
 * state, then either speaks the name (capped at kSpeechLimitMs) or goes straight to afterSpeech.
 * afterSpeech hands timer_ to pump, which places characters while the tone voice is not busy and
 * rearms until the script is finished. timer_ then goes to checkHeard, which waits until the
 * timeline's end has been heard. introTimer_ separately waits for the introduction's last sound,
 * then opens the copy. end() stops everything and emits finished. heardGroups and heardSeconds
 * read the engine's heard frame, or the frame saved at the end.
 */
#include "course/SessionPlayer.h"

#include "audio/AudioEngine.h"
#include "audio/SpeechVoice.h"
#include "course/GroupGenerator.h"
#include "course/LessonIntro.h"
#include "speech/EspeakEngine.h"
#include "speech/SpeakWorker.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ditmora::course {

namespace {

// Longest wait for the spoken name; the tones start then whatever the speech does.
constexpr int kSpeechLimitMs = 5000;

}  // namespace

SessionPlayer::SessionPlayer(audio::AudioEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine), timer_(new QTimer(this)), introTimer_(new QTimer(this))
{
    // Single-shot: each handler rearms the timer when it needs another call.
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    introTimer_->setSingleShot(true);
    introTimer_->setTimerType(Qt::PreciseTimer);
    // introTimer_ keeps this one connection. timer_ is reconnected for each phase: speech, pump,
    // then checkHeard.
    connect(introTimer_, &QTimer::timeout, this, &SessionPlayer::checkIntroHeard);
}

SessionPlayer::~SessionPlayer()
{
    if (playing_)
        engine_.tone().stop();
}

void SessionPlayer::start(const SessionPlan& plan)
{
    // A restart ends the running session first, which emits finished(false).
    if (playing_)
        stop();
    plan_ = plan;
    script_.emplace(LessonText{plan.spokenName, plan.intro, plan.groups});
    placedGroups_.clear();
    introEnd_ = -1;
    copyOpen_ = false;
    introTimer_->stop();
    startFrame_ = -1;
    stoppedAt_ = -1;
    totalSeconds_ = keyedSeconds(script_->keyedText(), plan.speed);
    keyer_ = std::make_unique<morse::StandardKeyer>(plan.speed, plan.synth);
    playing_ = true;
    // The new generation makes a queued speech notice from an earlier start fail the check in its
    // lambda.
    ++generation_;
    // Drops whatever handler the previous session left on timer_.
    timer_->disconnect();
    // With an empty introduction the groups start at index 0, so the copy opens before any sound.
    if (script_->introDone())
        openCopy();

    // The speech engine is only woken for a name to speak: its first use loads
    // the voices, which holds the window for a moment.
    if (!plan.spokenName.empty() && speech::EspeakEngine::instance().available()) {
        speech::EspeakEngine& voice = speech::EspeakEngine::instance();
        speaking_ = true;
        QPointer<SessionPlayer> self(this);
        const std::uint64_t generation = generation_;
        // The done notice is posted queued to this object. The QPointer skips it if the player is
        // gone, and the generation and speaking_ checks skip it if the session changed or speech
        // has already been cut short.
        speaker_ = std::make_unique<speech::TSpeak>(plan.spokenName, voice, engine_.speech(), [self, generation] {
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation] {
                    if (self && self->generation_ == generation && self->speaking_)
                        self->afterSpeech();
                },
                Qt::QueuedConnection);
        });
        speaker_->Start();
        // Whichever comes first calls afterSpeech, the speech's end or kSpeechLimitMs. afterSpeech
        // clears speaking_ and disconnects timer_, so the later one does nothing.
        connect(timer_, &QTimer::timeout, this, &SessionPlayer::afterSpeech);
        timer_->start(kSpeechLimitMs);
        return;
    }
    afterSpeech();
}

void SessionPlayer::afterSpeech()
{
    if (!playing_)
        return;
    speaking_ = false;
    timer_->stop();
    timer_->disconnect();
    connect(timer_, &QTimer::timeout, this, &SessionPlayer::pump);
    pump();
}

void SessionPlayer::pump()
{
    if (!playing_)
        return;
    audio::ToneVoice& tone = engine_.tone();
    // Place characters until a look-ahead of sound is queued.
    LessonStep step;
    // Placing stops once the tone voice reports busy or the script runs out. A word gap only tells
    // the keyer to space and places no samples of its own.
    while (!tone.busy() && script_->next(step)) {
        if (step.wordGap) {
            keyer_->wordSpace();
            continue;
        }
        morse::KeyedPiece piece = keyer_->character(morse::morseWord(morse::morseCode(step.character)));
        // The piece starts with the gap before the character and ends with its
        // last edge: its last sounding sample is the character's end.
        const auto lastSound = std::find_if(piece.samples.rbegin(), piece.samples.rend(),
                                            [](std::int16_t s) { return s != 0; });
        // This is the index of the last non-zero sample. For 100 samples whose last sound is at
        // 89, lastSound is 10 from rbegin, rend - lastSound is 90, and minus 1 gives 89.
        const auto soundEnd = std::int64_t(piece.samples.rend() - lastSound) - 1;
        if (!piece.samples.empty()) {
            const audio::ToneVoice::Placement placed = tone.runPcm(std::move(piece.samples));
            if (startFrame_ < 0)
                startFrame_ = placed.start;
            // Judged characters record their end frame and groups index for heardGroups. Every
            // other sounding piece moves introEnd_ forward, so it ends on the last introduction
            // character.
            if (step.judged)
                placedGroups_.emplace_back(placed.start + soundEnd, step.groupsIndex);
            else
                introEnd_ = placed.start + soundEnd;
        }
        // Once the introduction is fully placed, this starts checking whether it has been heard,
        // unless the copy is open or a check is already pending.
        if (script_->introDone() && !copyOpen_ && !introTimer_->isActive())
            checkIntroHeard();
    }
    if (!script_->finished()) {
        // Sleeps until the tone voice goes idle, for at least 1 ms so a zero wait does not fire at
        // once again.
        timer_->start(std::max(tone.msUntilIdle(), 1));
        return;
    }
    timer_->disconnect();
    connect(timer_, &QTimer::timeout, this, &SessionPlayer::checkHeard);
    // Everything is placed, so what remains is waiting for the end to be heard.
    checkHeard();
}

void SessionPlayer::checkHeard()
{
    if (!playing_)
        return;
    const std::int64_t last = engine_.timelineEnd();
    if (engine_.heardFrame() >= last) {
        end(true);
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(engine_.heardTime(last) -
                                                                           std::chrono::steady_clock::now());
    // The wait is capped at one second and padded by 1 ms. The clock is rechecked at least once a
    // second, and the timer does not fire just short of the frame.
    timer_->start(static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 1000)) + 1);
}

void SessionPlayer::checkIntroHeard()
{
    if (!playing_ || copyOpen_)
        return;
    // introEnd_ below 0 means no introduction sound was placed, so the copy opens at once.
    // Otherwise the heard frame must pass the last sound itself.
    if (introEnd_ < 0 || engine_.heardFrame() > introEnd_) {
        openCopy();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(engine_.heardTime(introEnd_ + 1) -
                                                                           std::chrono::steady_clock::now());
    introTimer_->start(static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 1000)) + 1);
}

void SessionPlayer::openCopy()
{
    copyOpen_ = true;
    emit copyOpened();
}

void SessionPlayer::stop()
{
    if (!playing_)
        return;
    end(false);
}

void SessionPlayer::yieldToOther()
{
    if (playing_)
        end(false, false);
}

void SessionPlayer::end(bool completed, bool cutSound)
{
    // Saved before playing_ clears, so heardGroups and heardSeconds stay frozen at this frame.
    stoppedAt_ = engine_.heardFrame();
    playing_ = false;
    speaking_ = false;
    timer_->stop();
    timer_->disconnect();
    introTimer_->stop();
    if (speaker_) {
        speaker_->retire();
        speaker_.reset();
    }
    // A completed session has nothing left to cut. yieldToOther passes false here so the other
    // player's sound survives.
    if (!completed && cutSound) {
        engine_.tone().stop();
        engine_.speech().stop();
    }
    emit finished(completed);
}

std::string SessionPlayer::heardGroups() const
{
    const std::int64_t heard = playing_ ? engine_.heardFrame() : stoppedAt_;
    std::size_t upTo = 0;  // one past the last group character heard whole
    // placedGroups_ is in placement order, with rising frames, so the loop stops at the first
    // character not yet heard. With (1000,0), (2000,1), (3000,3) and heard at 2500, upTo is 2 and
    // the first two characters are returned.
    for (const auto& [lastFrame, index] : placedGroups_) {
        if (lastFrame >= heard)
            break;
        upTo = index + 1;
    }
    return plan_.groups.substr(0, upTo);
}

double SessionPlayer::heardSeconds() const
{
    if (startFrame_ < 0)
        return 0.0;
    const std::int64_t heard = playing_ ? engine_.heardFrame() : stoppedAt_;
    // startFrame_ is the start of the first placed piece, introduction included. The result is
    // held to 0..totalSeconds_.
    return std::clamp(static_cast<double>(heard - startFrame_) / audio::kSampleRate, 0.0, totalSeconds_);
}

}  // namespace ditmora::course
