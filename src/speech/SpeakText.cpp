#include "speech/Speech.h"

#include "audio/AudioEngine.h"
#include "loop/EventWait.h"
#include "speech/SpeechControls.h"

#include <QElapsedTimer>
#include <QTimer>

namespace ditmora::speech {

namespace {

// Longest wait for a text to be heard; a longer one goes on over the tones.
constexpr qint64 kWaitLimitMs = 5000;

}  // namespace

void Speech::SpeakText(const QString& text)
{
    QElapsedTimer since;
    since.start();
    if (text == QLatin1String(" "))
        return;  // an item whose only character has no name
    if (!available())
        return;  // nothing to wait for

    // Speech begins after what the tone voice still has to play, never over it.
    controls_.waitUntilToneHeard();

    audio::AudioEngine& engine = controls_.audio();
    engine.noise().pause();
    // A tone that is no longer busy is only finishing its tail, which the speech
    // is placed after; pausing it would drop that tail.
    if (engine.tone().busy())
        engine.tone().pause();

    startWorker(text);

    // The worker wakes this loop when it is done; the timer ends it at the limit.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    for (;;) {
        const qint64 remaining = kWaitLimitMs - since.elapsed();
        if (remaining <= 0 || controls_.stopRequested() || workerDone())
            break;
        limit.start(int(remaining));
        waitForEvents();
    }

    engine.noise().resume();
    engine.tone().resume();
}

}  // namespace ditmora::speech
