#include "render/ItemRenderer.h"

#include "audio/AudioEngine.h"
#include "morse/MorseTable.h"
#include "morse/Timing.h"
#include "morse/ToneSynth.h"
#include "player/SpokenSentence.h"
#include "render/RenderMixer.h"
#include "render/SpeechSource.h"

#include <QLocale>

namespace ditmora::render {

namespace {

std::int64_t framesOf(std::int64_t ms)
{
    return ms * audio::kSampleRate / 1000;
}

// "Rnd" picks a pitch slider position 0..9 every 10 s.
constexpr std::int64_t kPitchPeriodFrames = 10LL * audio::kSampleRate;

}  // namespace

ItemRenderer::ItemRenderer(const RenderSettings& settings, RenderMixer& mixer, SpeechSource& speech,
                           const std::atomic<bool>* cancel)
    : settings_(settings), mixer_(mixer), speech_(speech), cancel_(cancel), rng_(settings.seed),
      eachChar_(settings.eachChar), frequency_(settings.frequency)
{
    if (settings.standardKeying) {
        morse::SynthOptions options;
        options.frequency = settings.frequency;
        options.riseMs = settings.riseMs;
        options.sampleRate = audio::kSampleRate;
        keyer_.emplace(standardSpeed(), options);
    }
}

morse::StandardSpeed ItemRenderer::standardSpeed() const
{
    morse::StandardSpeed speed;
    speed.characterWpm = settings_.wpm;
    speed.effectiveWpm = settings_.effectiveWpm > 0 ? settings_.effectiveWpm : settings_.wpm;
    speed.spacing = settings_.wordsworth ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth;
    return morse::clampSpeed(speed);
}

void ItemRenderer::silence(std::int64_t frames)
{
    // The keyer is not told: as in the window, a pause sits between two pieces
    // of keying, and the piece after it still carries the gap that was due.
    if (frames <= 0 || stopped())
        return;
    mixer_.silence(frames);
}

void ItemRenderer::keyText(const QByteArray& upper)
{
    if (!keyer_)
        return;
    for (const char byte : upper) {
        if (stopped())
            return;
        const int ch = static_cast<unsigned char>(byte);
        if (ch == 32) {
            keyer_->wordSpace();
        } else if (morse::hasCode(ch)) {
            mixer_.tone(keyer_->character(morse::morseWord(ch)).samples);
            keyed_ = true;
        }
    }
}

void ItemRenderer::wordSpace()
{
    if (keyer_)
        keyer_->wordSpace();
}

void ItemRenderer::finish()
{
    if (keyer_ && !stopped())
        mixer_.tone(keyer_->tail().samples);
}

bool ItemRenderer::stopped() const
{
    return mixer_.failed() || (cancel_ && cancel_->load(std::memory_order_relaxed));
}

std::int64_t ItemRenderer::frames() const
{
    return mixer_.frames();
}

int ItemRenderer::unitNow() const
{
    return int(morse::UnitLength(settings_.wpm));
}

void ItemRenderer::pause(std::int64_t ms)
{
    if (ms > 0)
        silence(framesOf(ms));
}

void ItemRenderer::say(const QString& text)
{
    if (text == QLatin1String(" ") || stopped() || !speech_.available())
        return;
    const std::vector<std::int16_t> said = speech_.say(text);
    keyed_ = keyed_ || !said.empty();
    mixer_.speech(said);
}

void ItemRenderer::answer(const QString& item)
{
    if (!settings_.speakAnswers || stopped())
        return;
    pause(settings_.answerPauseMs);
    // A lone character is said by its name, as the spoken names say it.
    const QByteArray bytes = QLocale().toUpper(item).toUtf8();
    const QString name = bytes.size() == 1 ? player::characterName(static_cast<unsigned char>(bytes[0])) : QString();
    say(name.isEmpty() ? item : name);
    // The same pause after the answer: the next item must not follow the voice
    // at once, or it is heard as part of the answer.
    pause(settings_.answerPauseMs);
}

void ItemRenderer::followPitch()
{
    if (!settings_.randomPitch || mixer_.frames() < nextPitchFrame_)
        return;
    frequency_ = 450 + 50 * rng_(10);
    nextPitchFrame_ = mixer_.frames() + kPitchPeriodFrames;
}

void ItemRenderer::playMorseChar(int ch, std::int64_t unit)
{
    // Standard timing as the window's character player has it: a space is a
    // word gap (no wait of its own), a character without code neither sounds nor
    // adds a gap, and the players' pauses come on top of the keyer's gaps.
    if (keyer_) {
        if (ch == 32) {
            keyer_->wordSpace();
        } else if (ch != 0 && !stopped()) {
            mixer_.tone(keyer_->character(morse::morseWord(ch)).samples);
            keyed_ = true;
        }
        return;
    }
    if (ch == 32)
        pause(5 * unit);
    if (stopped())
        return;
    followPitch();
    const morse::ElementMultipliers mult = morse::straightKeyMultipliers(settings_.straight, rng_);
    morse::ToneRequest request;
    request.frequency = frequency_;
    request.unit = unit;
    request.dotMul = mult.dot;
    request.dashMul = mult.dash;
    request.word = (ch == 0 || ch == 32) ? 0 : morse::morseWord(ch);
    keyed_ = keyed_ || request.word != 0;
    request.noiseLevel = settings_.noiseLevel;
    mixer_.tone(morse::GenerateToneSamples(request, rng_).samples);
}

void ItemRenderer::playText(const QString& text)
{
    const int unitGap = 5 * unitNow();
    const QString upper = QLocale().toUpper(text);
    const QByteArray bytes = upper.toUtf8();
    for (int count = 0; count < settings_.repeats && !stopped(); ++count) {
        const bool showWhole = bytes.size() <= 6 && !eachChar_;
        if (showWhole && speaksNames() && !eachChar_)
            say(player::namesSentence(bytes));
        if (!stopped())
            playItem(upper, showWhole);
        if (eachChar_)
            break;  // Each Char repeats the characters, not the item
        itemGap(unitGap);
    }
}

void ItemRenderer::playItem(const QString& text, bool)
{
    if (text.isEmpty())
        return;
    beginItem();
    itemBytes(QLocale().toUpper(text).toUtf8());
    endItem();
}

void ItemRenderer::beginItem()
{
    pause_ = 0;
}

void ItemRenderer::itemBytes(const QByteArray& upper)
{
    for (const char byte : upper) {
        if (stopped())
            return;
        playByte(static_cast<unsigned char>(byte));
    }
}

void ItemRenderer::playByte(int byte)
{
    // Bytes, not characters: a multi-byte character is several uncoded bytes,
    // each one unit of silence, as the player walks them.
    int ch = byte;
    if (ch != 32 && !morse::hasCode(ch))
        ch = 0;
    const int reps = eachChar_ ? settings_.repeats : 1;
    const int unit = unitNow();
    pause_ = morse::separationPauseMs(unit, eachChar_, settings_.separation, keyer_.has_value());
    for (int r = 1; r <= reps && !stopped(); ++r) {
        if (eachChar_ && speaksNames() && ch >= 33 && ch <= 90)
            say(player::characterName(ch));
        playMorseChar(ch, unit);
        if (eachChar_)
            pause(pause_);
    }
    if (ch == 32 && !eachChar_)
        pause(pause_);  // the extra word pause
}

void ItemRenderer::endItem()
{
    pause(pause_);
}

void ItemRenderer::textGap()
{
    itemGap(5 * unitNow());
}

void ItemRenderer::itemGap(std::int64_t classicMs)
{
    // Standard keying spaces items as words, so that a set or a repeated text
    // runs at the effective speed asked; the classic keying pauses.
    if (keyer_)
        keyer_->wordSpace();
    else
        pause(classicMs);
}

}  // namespace ditmora::render
