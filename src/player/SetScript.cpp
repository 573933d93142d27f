#include "player/SetScript.h"

#include "common/Random.h"
#include "morse/MorseTable.h"
#include "player/SequenceTable.h"
#include "player/SetRules.h"
#include "player/Vocabulary.h"

#include <functional>
#include <optional>

namespace ditmora::player {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The characters with a code between two codes: what a category can sound.
QString codedBetween(int first, int last)
{
    QString set;
    for (int code = first; code <= last; ++code)
        if (morse::hasCode(code))
            set += QChar(code);
    return set;
}

// What each character category can sound, for drawing weak characters first.
struct CategorySets {
    QString letters = codedBetween('A', 'Z');
    QString digits = codedBetween('0', '9');
    QString specials1 = codedBetween('!', '/');
    QString specials2 = codedBetween(':', '@');
    QString group = digits + letters;
};

const CategorySets& categorySets()
{
    static const CategorySets sets;
    return sets;
}

// One run of a set: the inputs, the sink and the generator every draw comes from.
class SetRun {
public:
    SetRun(SetInputs& inputs, SetSink& sink, Random& rng) : in_(inputs), out_(sink), rng_(rng) {}

    bool random();
    bool sequence();

private:
    // One character in Each Char mode, with its spoken name on the meaning line
    // when `withMeaning`.
    void character(int code, bool withMeaning);
    // A multi-character item in Whole Text mode, when `wanted` and not stopped.
    void word(bool wanted, const std::optional<QString>& meaning, const std::function<QString()>& draw);
    // An entry of the custom pick, after a distractor with "Confuse" on. The
    // random set plays a text's distractor in the repeat mode of the item
    // before; the sequence set switches to Whole Text first, and shows a
    // character's name.
    void customItem(const CustomPick& pick, bool inSequence);
    void distractor(const QString& target);
    void weighDraws(CycleDraws& draw);
    QString weakGroup(int length);
    void randomCustom();
    // The characters of a sequence, while its box stays on.
    void run(const QString& chars, int box, bool withMeaning);
    void codeRun(int first, int last, int box);
    void sequenceCustom();
    bool boxOn(int box) const;
    bool setEnds(int box) const { return out_.stopped() || !boxOn(box); }

    SetInputs& in_;
    SetSink& out_;
    Random& rng_;
};

// The sequence boxes by number: 0..7 "Seq 1".."Seq 8", then these.
constexpr int kAlphabetBox = 8;
constexpr int kNumbersBox = 9;
constexpr int kSpecialsBox = 10;
constexpr int kCustomBox = 11;

bool SetRun::boxOn(int box) const
{
    const SequenceChoice c = in_.sequenceChoice();
    switch (box) {
    case kAlphabetBox:
        return c.alphabet;
    case kNumbersBox:
        return c.numbers;
    case kSpecialsBox:
        return c.specials;
    case kCustomBox:
        return c.custom;
    default:
        return c.seq[std::size_t(box)];
    }
}

void SetRun::character(int code, bool withMeaning)
{
    if (out_.stopped())
        return;
    const QString text(QChar{code});
    if (withMeaning)
        out_.showMeaning(spokenNameCaps(code));
    out_.playItem(text);
    out_.answer(text);
}

void SetRun::word(bool wanted, const std::optional<QString>& meaning, const std::function<QString()>& draw)
{
    if (!wanted || out_.stopped())
        return;
    out_.setEachChar(false);
    const QString text = draw();
    if (meaning)
        out_.showMeaning(*meaning);
    out_.playText(text);
    out_.answer(text);
}

void SetRun::distractor(const QString& target)
{
    if (in_.confuse())
        out_.playDistractor(QString::fromStdString(DrawConfusion(target.toStdString(), rng_)));
}

void SetRun::customItem(const CustomPick& pick, bool inSequence)
{
    if (out_.stopped())
        return;
    if (pick.isCharacter) {
        out_.setEachChar(true);
        distractor(pick.text);
        if (inSequence)
            out_.showMeaning(spokenNameCaps(pick.text.at(0).unicode()));
        out_.playItem(pick.text);
    } else {
        if (inSequence)
            out_.setEachChar(false);
        distractor(QString());
        out_.setEachChar(false);
        out_.showMeaning(pick.meaning);
        out_.playText(pick.text);
    }
    out_.answer(pick.text);
}

void SetRun::weighDraws(CycleDraws& draw)
{
    if (!in_.weakFirst())
        return;
    // A category still leaves a cycle out as often as before; when it plays, its
    // character is the weighted one.
    const CategorySets& sets = categorySets();
    if (draw.letter >= 0 && LetterPlays(draw.letter))
        draw.letter = in_.drawWeak(sets.letters, rng_).unicode();
    if (draw.digit >= 0 && DigitPlays(draw.digit))
        draw.digit = in_.drawWeak(sets.digits, rng_).unicode();
    if (draw.special1 >= 0 && Special1Plays(draw.special1))
        draw.special1 = in_.drawWeak(sets.specials1, rng_).unicode();
    if (draw.special2 >= 0 && Special2Plays(draw.special2))
        draw.special2 = in_.drawWeak(sets.specials2, rng_).unicode();
}

QString SetRun::weakGroup(int length)
{
    QString group;
    for (int i = 0; i < length; ++i)
        group += in_.drawWeak(categorySets().group, rng_);
    return group;
}

void SetRun::randomCustom()
{
    const int n = in_.customCount();
    if (n == 0) {
        in_.customEmpty(false);
        return;
    }
    // As many draws as there are entries; an entry may come more than once.
    for (int k = 0; k < n && !out_.stopped(); ++k) {
        out_.breathe();
        CustomPick pick;
        if (!in_.customAt(rng_(n), pick))
            break;
        customItem(pick, false);
    }
}

bool SetRun::random()
{
    while (!out_.stopped()) {
        if (!in_.randomCategories().any()) {
            out_.nothingChosen(kNoRandomSetMessage);
            return false;
        }
        out_.breathe();

        CycleDraws draw = DrawCycle(in_.randomCategories(), rng_);
        weighDraws(draw);
        out_.setEachChar(true);
        if (draw.letter >= 0 && LetterPlays(draw.letter))
            character(draw.letter, true);
        if (draw.digit >= 0 && DigitPlays(draw.digit))
            character(draw.digit, false);
        if (draw.special1 >= 0 && Special1Plays(draw.special1))
            character(draw.special1, true);
        if (draw.special2 >= 0 && Special2Plays(draw.special2))
            character(draw.special2, true);

        word(in_.randomCategories().group, std::nullopt, [this] {
            const int length = in_.groupLength();
            return in_.weakFirst() ? weakGroup(length) : QString::fromStdString(DrawGroup(length, rng_));
        });
        word(in_.randomCategories().serial, std::nullopt,
             [this] { return QString::fromStdString(ThreeDigits(DrawSerial(rng_))); });
        const auto index = [](int i) { return std::size_t(i); };
        if (draw.qcode >= 0)
            word(true, fromView(meaningInUserLanguage(QcodeMeaningTable[index(draw.qcode)])),
                 [&] { return fromView(QcodeTable[index(draw.qcode)]); });
        // An empty meaning leaves the line blank for this item.
        if (draw.abv >= 0)
            word(true, fromView(meaningInUserLanguage(AbvMeaningTable[index(draw.abv)])), [&] { return fromView(AbvTable[index(draw.abv)]); });
        if (draw.call >= 0)
            word(true, std::nullopt, [&] { return fromView(CallTable[index(draw.call)]); });
        if (draw.prefix >= 0)
            word(true, std::nullopt, [&] {
                return QString::fromStdString(PrefixOfCall(std::string(CallTable[index(draw.prefix)])));
            });
        if (draw.conj >= 0)
            word(true, std::nullopt, [&] { return fromView(ConjTable[index(draw.conj)]); });

        if (!out_.stopped() && in_.randomCategories().custom)
            randomCustom();
    }
    return true;
}

void SetRun::run(const QString& chars, int box, bool withMeaning)
{
    for (QChar c : chars) {
        out_.breathe();
        character(c.unicode(), withMeaning);
        if (setEnds(box))
            return;
    }
}

void SetRun::codeRun(int first, int last, int box)
{
    for (int code = first; code <= last; ++code) {
        out_.breathe();
        if (morse::hasCode(code))
            character(code, true);
        if (setEnds(box))
            return;
    }
}

void SetRun::sequenceCustom()
{
    const int n = in_.customCount();
    if (n == 0) {
        in_.customEmpty(true);
        return;
    }
    for (int i = 0; i < n; ++i) {
        out_.breathe();
        CustomPick pick;
        if (!in_.customAt(i, pick))
            return;
        customItem(pick, true);
        if (setEnds(kCustomBox))
            return;
    }
}

bool SetRun::sequence()
{
    out_.setEachChar(true);
    for (;;) {
        if (out_.stopped())
            return true;
        out_.breathe();
        if (!in_.sequenceChoice().any()) {
            out_.nothingChosen(kNoSequenceSetMessage);
            return false;
        }
        // Every set starts again from its first character in each cycle.
        for (int k = 0; k < 8; ++k)
            if (!out_.stopped() && boxOn(k))
                {
                const std::string_view chars = SeqTable[std::size_t(k)];
                run(QString::fromLatin1(chars.data(), qsizetype(chars.size())), k, true);
            }
        if (!out_.stopped() && boxOn(kAlphabetBox))
            run(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), kAlphabetBox, true);
        if (!out_.stopped() && boxOn(kNumbersBox))
            run(QStringLiteral("0123456789"), kNumbersBox, false);
        // The specials are two runs of codes, '!'..'/' and ':'..'@'; a stop or an
        // unchecked box during the first skips the second.
        if (!out_.stopped() && boxOn(kSpecialsBox)) {
            codeRun(33, 47, kSpecialsBox);
            if (!setEnds(kSpecialsBox))
                codeRun(58, 64, kSpecialsBox);
        }
        if (!out_.stopped() && boxOn(kCustomBox))
            sequenceCustom();
    }
}

}  // namespace

QString spokenNameCaps(int code)
{
    const std::string_view name = spokenName(code);
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toUpper();
}

bool SequenceChoice::any() const
{
    bool any = alphabet || numbers || specials || custom;
    for (bool b : seq)
        any = any || b;
    return any;
}

bool PlayRandomSets(SetInputs& inputs, SetSink& sink, Random& rng)
{
    return SetRun(inputs, sink, rng).random();
}

bool PlaySequenceSets(SetInputs& inputs, SetSink& sink, Random& rng)
{
    return SetRun(inputs, sink, rng).sequence();
}

}  // namespace ditmora::player
