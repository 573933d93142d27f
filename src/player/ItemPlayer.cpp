#include "player/ItemPlayer.h"

#include "audio/AudioEngine.h"
#include "loop/EventWait.h"
#include "morse/MorseTable.h"
#include "morse/Timing.h"
#include "player/CapitalBytes.h"
#include "player/CharPlayer.h"
#include "player/ItemControls.h"
#include "player/SelectionList.h"
#include "player/SpokenSentence.h"
#include "player/StepScheduler.h"

#include <QLocale>

namespace ditmora::player {

ItemPlayer::ItemPlayer(ItemControls& controls, CharPlayer& chars, QObject* parent)
    : QObject(parent), controls_(controls), chars_(chars)
{
    SetPlayingState(false);
}

bool ItemPlayer::wholeTextMode() const
{
    return controls_.repeatWholeText();
}

void ItemPlayer::WaitUntilHeard()
{
    chars_.waitUntilHeard();
}

bool ItemPlayer::speaksNames() const
{
    // The self test keeps the names to itself: saying them would give the answer.
    return controls_.voiceOn() && !controls_.selfTestOn();
}

int ItemPlayer::unitNow() const
{
    return int(morse::UnitLength(controls_.speedWpm()));
}

void ItemPlayer::PlayText(const QString& text)
{
    const int itemGap = 5 * unitNow();
    // Only a short text is shown whole. A long one (a loaded file may be tens of
    // megabytes) is never converted whole here: no character shrinks to less
    // than half as many UTF-16 units in capitals, so past kLongChars units its
    // UTF-8 is far beyond the 6 bytes of a whole display.
    constexpr qsizetype kLongChars = 64;
    const QString upper = text.size() <= kLongChars ? QLocale().toUpper(text) : QString();
    const bool shortText = text.size() <= kLongChars && upper.toUtf8().size() <= 6;
    for (int count = 0; count < controls_.repeatCount() && !controls_.stopRequested(); ++count) {
        const bool showWhole = shortText && !controls_.repeatEachChar();
        if (showWhole && speaksNames() && wholeTextMode()) {
            const QString sentence = namesSentence(upper.toUtf8());
            pumpEvents();
            controls_.speak(sentence);
        }
        if (!controls_.stopRequested())
            PlayItem(text, showWhole);
        if (!wholeTextMode())
            break;  // Each Char mode repeats the characters, not the item
        // Standard timing spaces the repeats as words, so a repeated text runs
        // at the effective speed set; the classic keying pauses.
        if (chars_.standardTiming().enabled)
            chars_.PlayMorseChar(32, unitNow());
        else
            chars_.pauseOnClock(itemGap);
        pumpEvents();
    }
}

void ItemPlayer::PlayItem(const QString& text, bool ShowWhole)
{
    if (text.isEmpty())
        return;
    // The player walks bytes: a multi-byte character is several uncoded bytes,
    // each one unit of silence. They are made as the walk goes, so that a long
    // text is never copied whole before its first character sounds.
    CapitalBytes bytes(text);
    // The whole text in capitals is only needed for a whole display (a short item).
    const QString upper = ShowWhole ? QLocale().toUpper(text) : QString();
    const int lengthBytes = ShowWhole ? int(upper.toUtf8().size()) : 0;

    controls_.clearCaption();
    if (!controls_.stopRequested())
        controls_.revealDisplay();
    controls_.setPitchTimerRunning(true);

    int pause = 0;
    while (!bytes.atEnd() && !controls_.stopRequested()) {
        pumpEvents();
        if (controls_.fullScreen())
            controls_.collapsePanel();

        int ch = bytes.next();
        const bool lastByte = bytes.atEnd();
        if (ch != 32 && !morse::hasCode(ch))
            ch = 0;
        const bool eachChar = controls_.repeatEachChar();
        const int reps = eachChar ? controls_.repeatCount() : 1;
        const int unit = unitNow();
        pause = int(morse::separationPauseMs(unit, eachChar, controls_.separation(),
                                             chars_.standardTiming().enabled));
        controls_.resetFont();

        for (int r = 1; r <= reps && !controls_.stopRequested(); ++r) {
            controls_.showCharacter(upper, lengthBytes, ch, ShowWhole);
            if (controls_.repeatEachChar() && speaksNames() && ch >= 33 && ch <= 90)
                controls_.speak(characterName(ch));
            chars_.PlayMorseChar(ch, unit);
            // In a test, the answer to the item is taken after its last character.
            if (controls_.selfTestOn() && !controls_.stopRequested() && lastByte)
                controls_.takeAnswer(ShowWhole ? upper : QLocale().toUpper(text), ShowWhole);
            if (!ShowWhole)
                controls_.afterCharacter(ch);
            if (controls_.repeatEachChar())
                TimedWait(pause);
            else
                pumpEvents();
        }
        controls_.clearCaption();
        if (ch == 32 && wholeTextMode())
            TimedWait(pause);  // the extra word pause
    }

    controls_.showMeaning(QString(), false);
    TimedWait(pause);
    if (controls_.stopRequested())
        controls_.setPitchTimerRunning(false);
    controls_.clearCaption();
}

void ItemPlayer::PlayPlain(const QString& text)
{
    const QByteArray bytes = QLocale().toUpper(text).toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        pumpEvents();
        const int ch = static_cast<unsigned char>(bytes[i]);
        if (morse::hasCode(ch))
            chars_.PlayMorseChar(ch, unitNow());
        if (controls_.stopRequested())
            break;
    }
    // Whoever plays a plain text goes on with what follows it as heard (an answer
    // prompt, the next prompt of the custom manager).
    WaitUntilHeard();
}

void ItemPlayer::TimedWait(int ms)
{
    controls_.setPauseDone(true);
    controls_.setPauseTimerRunning(false);
    if (ms > 0 && !controls_.stopRequested()) {
        // The pause is silence on the sound clock, exact to the sample; the wait
        // ends when it is time to place what follows it, a look-ahead before the
        // pause is over as heard.
        controls_.engine().takeSpan(std::int64_t(ms) * audio::kSampleRate / 1000);
        const int untilTurn = controls_.engine().tone().msUntilIdle();
        if (untilTurn > 0) {
            controls_.setPauseTimeout(untilTurn);
            controls_.setPauseTimerRunning(true);
        }
    }
    while (!controls_.pauseDone() && !controls_.stopRequested())
        waitForEvents();
    controls_.setPauseTimerRunning(false);
}

void ItemPlayer::SetPlayingState(bool playing)
{
    controls_.setStopEnabled(playing);
}

void ItemPlayer::StopPlayback()
{
    controls_.setStopRequested(true);
    // Whatever was queued ahead goes, and with it the display steps that belonged
    // to it; the widgets are reset at once.
    controls_.steps().cancel();
    controls_.showStatus(tr("Waiting..."));
    controls_.clearAfterStop();
    controls_.engine().tone().stop();
}

void ItemPlayer::BtnStopClick()
{
    runs_.cancelPending();
    StopPlayback();
    controls_.setPlayButtonsEnabled(true);
    SetPlayingState(false);
}

void ItemPlayer::BtnPlayTextClick()
{
    if (controls_.typedText().isEmpty()) {
        controls_.showMessage(tr("Please type some text"));
        controls_.focusAnswerBox();
        return;
    }
    runs_.start([this] { playTypedText(); });
}

void ItemPlayer::playTypedText()
{
    if (controls_.customList().empty()) {
        controls_.setRandomCustomChecked(false);
        controls_.setRandomCustomEnabled(false);
    }
    controls_.hideCustomPanel();

    controls_.setStopRequested(false);
    controls_.showStatus(tr("Now Playing Text"));
    SetPlayingState(true);
    PlayText(controls_.typedText());
    WaitUntilHeard();
    SetPlayingState(false);
    StopPlayback();
    controls_.restorePanel();
    controls_.showStatus(tr("Waiting..."));
}

}  // namespace ditmora::player
