// The random and sequence sets as the window's set players play them, drawn
// from the render's seeded generator. They never end by themselves: the render
// stops them after its length.
#include "render/SetScripts.h"

#include "audio/AudioEngine.h"
#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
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
    bool any = alphabet || numbers || specials;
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

RandomSetScript::RandomSetScript(const player::RandomCategories& categories, int groupLength, double seconds)
    : EndlessScript(seconds), categories_(categories), groupLength_(groupLength)
{
    categories_.custom = false;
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
    }
    return true;
}

SequenceSetScript::SequenceSetScript(const SequenceChoice& choice, double seconds)
    : EndlessScript(seconds), choice_(choice)
{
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
    }
    return true;
}

KochScript::KochScript(int lesson, int groupLength, double seconds)
    : EndlessScript(seconds), lesson_(lesson), groupLength_(groupLength)
{
}

bool KochScript::play(ItemRenderer& r, QString* error)
{
    const course::KochOrder order = course::builtInOrder(course::OrderKind::Lcwo);
    if (lesson_ < 1 || lesson_ > order.lessonCount()) {
        *error = QStringLiteral("there is no lesson %1 (1..%2)").arg(lesson_).arg(order.lessonCount());
        return false;
    }
    if (!r.settings().standardKeying) {
        *error = QStringLiteral("a Koch lesson is keyed in standard timing only");
        return false;
    }
    course::GroupLength length;
    length.fixed = groupLength_;
    course::GroupGenerator groups(order.lessonCharacters(lesson_), order.newCharacters(lesson_), length,
                                  r.settings().seed);
    r.pause(kSetLeadInMs);
    // Keyed as a course session keys its groups: a word gap between them.
    for (bool first = true; more(r); first = false) {
        const QString group = QString::fromStdString(groups.nextGroup());
        if (!first)
            r.wordSpace();
        r.keyText(group.toLatin1());
        r.answer(group);
    }
    return true;
}

}  // namespace ditmora::render
