/*
 * Works out how long a render will be before any sound is made. A text or file is walked byte by
 * byte with the same timing rules the keying uses, classic or standard. `Walker` adds up
 * fractional frames and counts the characters that have a code. `walkText`, `walkWords` and
 * `walkFile` feed it in the order the current repeat mode and word splitting give, and
 * `estimateRender` picks the path by source kind and adds the lead-in pause. A set is taken from
 * its length plus a fixed margin, and the remaining helpers check disk space and format lengths
 * and sizes for messages.
 */
#include "render/RenderEstimate.h"

#include "audio/AudioEngine.h"
#include "course/LessonIntro.h"
#include "morse/MorseTable.h"
#include "morse/StandardTiming.h"
#include "morse/Timing.h"
#include "player/TextFileReader.h"
#include "player/TextRules.h"
#include "render/SetScripts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <cmath>
#include <sys/statvfs.h>

namespace ditmora::render {

namespace {

constexpr double kRate = audio::kSampleRate;
// A spoken name or answer, on the long side.
constexpr double kSpokenSeconds = 1.2;

// Frames stay fractional here and are rounded up once at the end of `estimateRender`, so
// per-character rounding never piles up.
double framesOfMs(double ms)
{
    return ms * kRate / 1000.0;
}

// Adds up the lengths of a text's bytes as the item renderer keys them.
class Walker {
public:
    // `lengths_` is only filled for standard keying; classic keying works from `unitMs_` alone.
    explicit Walker(const RenderSettings& s) : s_(s), unitMs_(double(morse::UnitLength(s.wpm)))
    {
        if (s.standardKeying) {
            morse::StandardSpeed speed;
            speed.characterWpm = s.wpm;
            // An effective speed of 0 or below means the character speed, so plain timing needs no
            // stretched gaps.
            speed.effectiveWpm = s.effectiveWpm > 0 ? s.effectiveWpm : s.wpm;
            speed.spacing = s.wordsworth ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth;
            lengths_ = morse::standardLengths(morse::clampSpeed(speed));
        }
    }

    // The bytes of one item (upper-cased UTF-8), played in the current repeat mode.
    void bytes(const QByteArray& upper)
    {
        for (const char byte : upper)
            this->byte(static_cast<unsigned char>(byte));
    }

    // The end of an item and, in Whole Text mode, the gap before the next.
    void itemEnd()
    {
        // For a 60 ms unit and separation 1 this adds 7×60 + 5×60 = 720 ms in Whole Text mode and
        // 2×60 + 5×60 = 420 ms in Each Char mode.
        frames += framesOfMs(unitMs_ * (s_.eachChar ? 2 : 7) * s_.separation + 5 * unitMs_);
        if (s_.speakAnswers)
            frames += framesOfMs(s_.answerPauseMs) + kSpokenSeconds * kRate;
    }

    double frames = 0;
    std::int64_t keyed = 0;

private:
    void byte(int ch)
    {
        // A byte with no code and not a space is counted as 0: one unit of gap in classic timing,
        // nothing in standard timing.
        if (ch != 32 && !morse::hasCode(ch))
            ch = 0;
        // In Each Char mode each byte is played `repeats` times here; in Whole Text mode the
        // repeats are whole passes made by the callers.
        const int reps = s_.eachChar ? s_.repeats : 1;
        // Spaces and codeless bytes never count as keyed, so a text of only spaces gives `keyed ==
        // 0`, which `renderToFile` refuses.
        if (ch != 0 && ch != 32)
            keyed += reps;
        for (int r = 0; r < reps; ++r) {
            frames += s_.standardKeying ? standard(ch) : classic(ch);
            if (s_.eachChar)
                frames += framesOfMs(2.0 * unitMs_ * s_.separation) + (s_.speakNames ? kSpokenSeconds * kRate : 0);
        }
        // In Whole Text mode a space adds further word pauses; in Each Char mode the per-repeat
        // gap above stands in for them.
        if (ch == 32 && !s_.eachChar)
            frames += framesOfMs(7.0 * unitMs_ * wordPauses());
    }

    // Standard keying's space already costs one word gap in `standard`, so only the extra pauses
    // beyond the first are added, never fewer than none.
    double wordPauses() const { return s_.standardKeying ? std::max(0, s_.separation - 1) : s_.separation; }

    // The unit is truncated to whole milliseconds before `samplesPerUnit`. Every byte starts with
    // one unit `m`, a space adds 5 more units, and each element adds its length plus one unit. A
    // dot and a dash come to m + (u + m) + (3u + m).
    double classic(int ch) const
    {
        const double m = double(morse::samplesPerUnit(std::int64_t(unitMs_)));
        double f = m;
        if (ch == 32)
            f += framesOfMs(5 * unitMs_);
        if (ch == 0 || ch == 32)
            return f;
        // Only the low 8 bits hold elements, read lowest first; a set bit is a 3-unit dash and a
        // clear bit is a 1-unit dot.
        morse::MorseWord bits = morse::morseWord(ch) & 0xFF;
        for (int n = morse::elementCount(morse::morseWord(ch)); n > 0; --n, bits >>= 1)
            f += framesOfMs(((bits & 1) ? 3 : 1) * unitMs_) + m;
        return f;
    }

    // Returns frames. A space costs the word gap minus the character gap, because the previous
    // character already ended with a character gap.
    double standard(int ch) const
    {
        if (ch == 0)
            return 0;
        if (ch == 32)
            return (lengths_.wordGap - lengths_.characterGap) * kRate;
        const morse::MorseWord word = morse::morseWord(ch);
        morse::MorseWord bits = word & 0xFF;
        double units = 0;
        const int count = morse::elementCount(word);
        for (int n = count; n > 0; --n, bits >>= 1)
            units += (bits & 1) ? 3 : 1;
        units += count - 1;
        // For a dot and a dash: 1 + 3 units of elements plus 1 unit between them gives 5 units,
        // then one character gap.
        return units * lengths_.unit * kRate + lengths_.characterGap * kRate;
    }

    const RenderSettings& s_;
    double unitMs_;
    morse::StandardLengths lengths_;
};

// Upper-cased by the current locale and turned into UTF-8, so a multi-byte character is walked as
// several bytes.
QByteArray upperBytes(const QString& text)
{
    return QLocale().toUpper(text).toUtf8();
}

// A text played as "Play text" plays it: its repeats, or each character's.
void walkText(Walker& w, const QString& text, const RenderSettings& s)
{
    const QByteArray bytes = upperBytes(text);
    const int passes = s.eachChar ? 1 : s.repeats;
    for (int i = 0; i < passes; ++i) {
        w.bytes(bytes);
        w.itemEnd();
    }
}

// Each word the splitter yields becomes its own item with its own repeats and item end; `finish`
// flushes a last word that had no separator after it.
void walkWords(Walker& w, const QString& text, const RenderSettings& s)
{
    std::vector<std::string> words;
    player::WordSplitter splitter;
    const QByteArray bytes = text.toUtf8();
    splitter.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())), words);
    splitter.finish(words);
    for (const std::string& word : words)
        walkText(w, QString::fromStdString(word), s);
}

// Rows are read in batches until `readRows` reports no more. Without word splitting, each row plus
// a newline is walked once, and the total is then scaled by the passes.
bool walkFile(Walker& w, const QString& path, const RenderSettings& s, bool wordByWord)
{
    player::TextFileReader reader;
    if (!reader.open(path))
        return false;
    QList<player::TextRow> rows;
    bool more = true;
    while (more) {
        rows.clear();
        more = reader.readRows(64 * 1024, rows);
        for (const player::TextRow& row : rows) {
            if (wordByWord)
                walkWords(w, row.text, s);
            else
                w.bytes(upperBytes(row.text.toUpper()) + '\n');
        }
    }
    // A read error gives false, and `estimateRender` then returns the estimate with `known` still
    // false.
    if (reader.failed())
        return false;
    // The scaling relies on the walker starting at zero, as `estimateRender`'s fresh `Walker`
    // does: its totals are exactly one pass of the file.
    if (!wordByWord) {
        // Every pass reads the whole file again.
        const double once = w.frames;
        const std::int64_t keyedOnce = w.keyed;
        const int passes = s.eachChar ? 1 : s.repeats;
        w.frames = once * passes;
        w.keyed = keyedOnce * passes;
        for (int i = 0; i < passes; ++i)
            w.itemEnd();
    }
    return true;
}

}  // namespace

// Text gets the set lead-in only when played as a set, while a file always gets it. Sets leave
// `keyed` at -1, and a failed file read returns frames 0 with `known` false.
RenderEstimate estimateRender(const RenderSource& source, const RenderSettings& settings)
{
    RenderEstimate e;
    Walker w(settings);
    double lead = 0;
    switch (source.kind) {
    case RenderSource::Kind::Text:
        lead = source.asSet ? framesOfMs(kSetLeadInMs) : 0;
        if (source.wordByWord)
            walkWords(w, source.text, settings);
        else
            walkText(w, source.text, settings);
        e.keyed = w.keyed;
        break;
    case RenderSource::Kind::File:
        lead = framesOfMs(kSetLeadInMs);
        if (!walkFile(w, source.path, settings, source.wordByWord))
            return e;
        e.keyed = w.keyed;
        break;
    case RenderSource::Kind::RandomSet:
    case RenderSource::Kind::SequenceSet:
    case RenderSource::Kind::Koch:
        // The set stops after its length, once the item playing is done; a
        // lesson's introduction comes on top.
        w.frames = source.seconds * kRate + 30 * kRate;
        break;
    }
    // Capping at 9e18 before the conversion keeps huge repeat counts from overflowing the 64-bit
    // frame count.
    e.frames = std::int64_t(std::ceil(std::min(w.frames + lead, 9.0e18)));
    e.known = true;
    return e;
}

int channelsFor(const RenderSettings& settings)
{
    // The static is drawn for each side on its own; everything else is the
    // same on both.
    return settings.noiseLevel > 0 ? 2 : 1;
}

std::int64_t freeBytesIn(const QString& folder)
{
    struct statvfs fs {};
    // The path goes in the file-system encoding; any `statvfs` failure gives -1, which
    // `spaceProblem` treats as no objection.
    if (statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return -1;
    // Blocks available to unprivileged users times the fragment size.
    return std::int64_t(fs.f_bavail) * std::int64_t(fs.f_frsize);
}

QString spaceProblem(std::int64_t fileBytes, std::int64_t freeBytes, const QString& folder)
{
    // A file exactly as large as the free space is let through.
    if (freeBytes < 0 || fileBytes <= freeBytes)
        return {};
    return QCoreApplication::translate("RenderEstimate", "the file would take about %1, but %2 has only %3 free")
        .arg(sizeOf(fileBytes), QDir::toNativeSeparators(folder), sizeOf(freeBytes));
}

QString clockOf(std::int64_t frames)
{
    // Truncated to whole seconds: 125 s gives "2:05" and 3725 s gives "1:02:05".
    const std::int64_t s = frames / audio::kSampleRate;
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString sizeOf(std::int64_t bytes)
{
    const char* units[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    double v = double(bytes);
    int i = 0;
    // Decimal steps of 1000, stopping at EB (index 6). 1,400,000,000 bytes gives "1.4 GB", 820,000
    // gives "820 KB" and 999 gives "999 bytes".
    while (v >= 1000 && i < 6) {
        v /= 1000;
        ++i;
    }
    if (i == 0)
        return QCoreApplication::translate("RenderEstimate", "%1 bytes").arg(bytes);
    return QStringLiteral("%1 %2").arg(v < 10 ? QString::number(v, 'f', 1) : QString::number(std::lround(v)), units[i]);
}

}  // namespace ditmora::render
