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
        morse::StandardSpeed speed;
        speed.characterWpm = settings.wpm;
        speed.effectiveWpm = settings.effectiveWpm > 0 ? settings.effectiveWpm : settings.wpm;
        speed.spacing = settings.wordsworth ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth;
        morse::SynthOptions options;
        options.frequency = settings.frequency;
        options.riseMs = settings.riseMs;
        options.sampleRate = audio::kSampleRate;
        keyer_.emplace(morse::clampSpeed(speed), options);
    }
}

void ItemRenderer::silence(std::int64_t frames)
{
    if (frames <= 0 || stopped())
        return;
    if (keyer_)
        keyer_->silence(frames);
    mixer_.silence(frames);
}

void ItemRenderer::unitPause(std::int64_t ms)
{
    if (!keyer_)
        pause(ms);
}

void ItemRenderer::itemBreak()
{
    if (!keyer_) {
        pause(pause_);
        return;
    }
    keyer_->wordSpace();
    // The word pause box adds word gaps beyond the first (0 and 1: none).
    for (int extra = 1; extra < settings_.separation; ++extra)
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
    if (keyer_) {
        // The keyer's pieces carry the gap before them: the gap that is due
        // sounds first, then the sentence, which the keying then steps over.
        mixer_.tone(keyer_->tail().samples);
        keyer_->silence(std::int64_t(said.size()));
    }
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
    if (keyer_) {
        if (ch == 32)
            keyer_->wordSpace();
        else if (ch != 0 && !stopped())
            mixer_.tone(keyer_->character(morse::morseWord(ch)).samples);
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
    request.noiseLevel = settings_.noiseLevel;
    mixer_.tone(morse::GenerateToneSamples(request, rng_).samples);
}

void ItemRenderer::playText(const QString& text)
{
    const int itemGap = 5 * unitNow();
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
        unitPause(itemGap);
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
    pause_ = unit * (eachChar_ ? 2 : 7) * settings_.separation;
    for (int r = 1; r <= reps && !stopped(); ++r) {
        if (eachChar_ && speaksNames() && ch >= 33 && ch <= 90)
            say(player::characterName(ch));
        playMorseChar(ch, unit);
        if (eachChar_)
            itemBreak();
    }
    if (ch == 32 && !eachChar_)
        unitPause(pause_);  // the extra word pause
}

void ItemRenderer::endItem()
{
    // Each Char mode ended its last character with the pause already.
    if (keyer_ && eachChar_)
        return;
    itemBreak();
}

void ItemRenderer::textGap()
{
    unitPause(5 * unitNow());
}

}  // namespace ditmora::render
