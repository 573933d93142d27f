// The random and sequence sets as the window's set players play them, drawn
// from the render's seeded generator. They never end by themselves: the render
// stops them after its length.
#include "render/SetScripts.h"

#include "audio/AudioEngine.h"
#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
#include "course/LessonIntro.h"
#include "player/SequenceTable.h"
#include "player/SetRules.h"
#include "player/RandomCycle.h"
#include "player/Vocabulary.h"
#include "morse/MorseTable.h"
#include "render/ItemRenderer.h"

namespace ditmora::render {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

bool SequenceChoice::any() const
{
    bool any = alphabet || numbers || specials || custom;
    for (bool b : seq)
        any = any || b;
    return any;
}

EndlessScript::EndlessScript(double seconds)
    : limitFrames_(std::int64_t(seconds * audio::kSampleRate))
{
}

bool EndlessScript::more(const ItemRenderer& renderer) const
{
    return !renderer.stopped() && renderer.frames() < limitFrames_;
}

double EndlessScript::progress(std::int64_t frames) const
{
    return limitFrames_ > 0 ? std::min(1.0, double(frames) / double(limitFrames_)) : 1.0;
}

void EndlessScript::character(ItemRenderer& renderer, int code)
{
    if (!more(renderer))
        return;
    renderer.playItem(QString(QChar(code)), false);
    renderer.answer(QString(QChar(code)));
}

void EndlessScript::word(ItemRenderer& renderer, const QString& text)
{
    if (!more(renderer))
        return;
    renderer.setEachChar(false);
    renderer.playText(text);
    renderer.answer(text);
}

void EndlessScript::customItem(ItemRenderer& r, const CustomPick& item, bool confuse, bool textModeFirst)
{
    if (!more(r))
        return;
    const auto distractor = [&](const QString& target) {
        // Heard, never answered: it is there to be told apart from the item.
        if (confuse)
            r.playText(QString::fromStdString(player::DrawConfusion(target.toStdString(), r.random())));
    };
    if (item.isCharacter) {
        r.setEachChar(true);
        distractor(item.text);
        r.playItem(item.text, false);
    } else {
        if (textModeFirst)
            r.setEachChar(false);
        distractor(QString());
        r.setEachChar(false);
        r.playText(item.text);
    }
    r.answer(item.text);
}

RandomSetScript::RandomSetScript(const RenderSource& source)
    : EndlessScript(source.seconds), categories_(source.random), groupLength_(source.groupLength),
      custom_(source.custom), confuse_(source.confuse)
{
    // An empty pick plays nothing; the player unticks the box for it.
    categories_.custom = categories_.custom && !custom_.empty();
}

bool RandomSetScript::play(ItemRenderer& r, QString* error)
{
    if (!categories_.any()) {
        *error = QStringLiteral("no random category chosen");
        return false;
    }
    Random& rng = r.random();
    r.pause(kSetLeadInMs);
    while (more(r)) {
        const player::CycleDraws draw = player::DrawCycle(categories_, rng);
        r.setEachChar(true);
        if (draw.letter >= 0 && player::LetterPlays(draw.letter))
            character(r, draw.letter);
        if (draw.digit >= 0 && player::DigitPlays(draw.digit))
            character(r, draw.digit);
        if (draw.special1 >= 0 && player::Special1Plays(draw.special1))
            character(r, draw.special1);
        if (draw.special2 >= 0 && player::Special2Plays(draw.special2))
            character(r, draw.special2);
        if (categories_.group && more(r))
            word(r, QString::fromStdString(player::DrawGroup(groupLength_, rng)));
        if (categories_.serial && more(r))
            word(r, QString::fromStdString(player::ThreeDigits(player::DrawSerial(rng))));
        if (draw.qcode >= 0)
            word(r, fromView(player::QcodeTable[std::size_t(draw.qcode)]));
        if (draw.abv >= 0)
            word(r, fromView(player::AbvTable[std::size_t(draw.abv)]));
        if (draw.call >= 0)
            word(r, fromView(player::CallTable[std::size_t(draw.call)]));
        if (draw.prefix >= 0)
            word(r, QString::fromStdString(player::PrefixOfCall(std::string(player::CallTable[std::size_t(draw.prefix)]))));
        if (draw.conj >= 0)
            word(r, fromView(player::ConjTable[std::size_t(draw.conj)]));
        // As many draws as there are entries; an entry may come more than once.
        if (categories_.custom)
            for (std::size_t k = 0; k < custom_.size() && more(r); ++k)
                customItem(r, custom_[std::size_t(rng(int(custom_.size())))], confuse_, false);
    }
    return true;
}

SequenceSetScript::SequenceSetScript(const RenderSource& source)
    : EndlessScript(source.seconds), choice_(source.sequence), custom_(source.custom), confuse_(source.confuse)
{
    choice_.custom = choice_.custom && !custom_.empty();
}

bool SequenceSetScript::play(ItemRenderer& r, QString* error)
{
    if (!choice_.any()) {
        *error = QStringLiteral("no sequence set chosen");
        return false;
    }
    const auto run = [&](std::string_view chars) {
        for (const char c : chars)
            character(r, static_cast<unsigned char>(c));
    };
    r.pause(kSetLeadInMs);
    r.setEachChar(true);
    // Every set starts again from its first character in each cycle.
    while (more(r)) {
        for (std::size_t k = 0; k < choice_.seq.size(); ++k)
            if (choice_.seq[k])
                run(player::SeqTable[k]);
        if (choice_.alphabet)
            run("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        if (choice_.numbers)
            run("0123456789");
        if (choice_.specials)
            for (int code : {33, 58})
                for (int c = code; c <= (code == 33 ? 47 : 64); ++c)
                    if (morse::hasCode(c))
                        character(r, c);
        if (choice_.custom)
            for (const CustomPick& item : custom_)
                customItem(r, item, confuse_, true);
    }
    return true;
}

KochScript::KochScript(const RenderSource& source)
    : EndlessScript(source.seconds), order_(source.kochOrder), lesson_(source.kochLesson),
      groupLength_(source.kochGroupLength), sayName_(source.kochSayName), seconds_(source.seconds)
{
}

double KochScript::progress(std::int64_t frames) const
{
    const std::int64_t total = totalFrames_.load(std::memory_order_relaxed);
    return total > 0 ? std::min(1.0, double(frames) / double(total)) : EndlessScript::progress(frames);
}

bool KochScript::play(ItemRenderer& r, QString* error)
{
    const course::KochOrder order =
        order_.empty() ? course::builtInOrder(course::OrderKind::Lcwo) : course::KochOrder{order_};
    if (lesson_ < 1 || lesson_ > order.lessonCount()) {
        *error = QStringLiteral("there is no lesson %1 (1..%2)").arg(lesson_).arg(order.lessonCount());
        return false;
    }
    if (!r.settings().standardKeying) {
        *error = QStringLiteral("a Koch lesson is keyed in standard timing only");
        return false;
    }
    const std::string fresh = order.newCharacters(lesson_);
    course::GroupLength length;
    length.fixed = groupLength_;
    course::GroupGenerator generator(order.lessonCharacters(lesson_), fresh, length, r.settings().seed);
    const morse::StandardSpeed speed = r.standardSpeed();
    const std::string groups = course::sessionText(generator, speed, seconds_);
    const course::LessonIntro intro = course::lessonIntro(fresh, sayName_);
    totalFrames_ = std::int64_t(course::keyedSeconds(course::lessonKeyedText(intro.keyed, groups), speed) *
                                audio::kSampleRate);

    // As the course window plays it: the names first, the tones once they are said.
    if (!intro.spokenName.empty())
        r.say(QString::fromStdString(intro.spokenName));
    r.keyText(QByteArray::fromStdString(intro.keyed));
    std::size_t from = 0;
    while (from < groups.size() && !r.stopped()) {
        std::size_t end = groups.find(' ', from);
        if (end == std::string::npos)
            end = groups.size();
        const std::string group = groups.substr(from, end - from);
        if (!intro.keyed.empty() || from > 0)
            r.wordSpace();
        r.keyText(QByteArray::fromStdString(group));
        r.answer(QString::fromStdString(group));
        from = end + 1;
    }
    return true;
}

}  // namespace ditmora::render
