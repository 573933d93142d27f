// The sets a render plays, drawn from the render's seeded generator. They never
// end by themselves: the render stops them after its length.
#include "render/SetScripts.h"

#include "audio/AudioEngine.h"
#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
#include "course/LessonIntro.h"
#include "course/LessonScript.h"
#include "player/SetScript.h"
#include "render/ItemRenderer.h"

#include <QCoreApplication>

namespace ditmora::render {

// Turning off Custom when the pick is empty keeps the set players from drawing from an empty list.
SourceSetInputs::SourceSetInputs(const RenderSource& source) : source_(source)
{
    // An empty pick plays nothing; the window's player unticks the box for it.
    random_ = source.random;
    random_.custom = random_.custom && !source.custom.empty();
    sequence_ = source.sequence;
    sequence_.custom = sequence_.custom && !source.custom.empty();
}

// Out-of-range indexes return false and leave `pick` as it was.
bool SourceSetInputs::customAt(int i, player::CustomPick& pick)
{
    if (i < 0 || i >= customCount())
        return false;
    pick = source_.custom[std::size_t(i)];
    return true;
}

// `from` must not be empty, since the draw is used straight as an index into it.
QChar SourceSetInputs::drawWeak(const QString& from, Random& rng)
{
    return from.at(rng(int(from.size())));
}

// Truncated to whole frames; zero or negative seconds leave a limit that makes `progress` report 1
// at once.
EndlessScript::EndlessScript(double seconds)
    : limitFrames_(std::int64_t(seconds * audio::kSampleRate))
{
}

double EndlessScript::progress(std::int64_t frames) const
{
    return limitFrames_ > 0 ? std::min(1.0, double(frames) / double(limitFrames_)) : 1.0;
}

SetScript::SetScript(const RenderSource& source) : EndlessScript(source.seconds), source_(source) {}

bool SetScript::play(ItemRenderer& r, QString* error)
{
    SourceSetInputs inputs(source_);
    const bool random = source_.kind == RenderSource::Kind::RandomSet;
    // Checked before any sound, so a set with nothing chosen fails without writing even the
    // lead-in.
    if (random ? !inputs.randomCategories().any() : !inputs.sequenceChoice().any()) {
        *error = random ? QCoreApplication::translate("SetScripts", "no random category chosen")
                        : QCoreApplication::translate("SetScripts", "no sequence set chosen");
        return false;
    }
    // "Play set" waits before its first item.
    r.pause(kSetLeadInMs);
    // The sink is given the frame limit, so the endless set players are cut off once the length
    // has been rendered.
    ItemRendererSink sink(r, limitFrames_);
    if (random)
        player::PlayRandomSets(inputs, sink, r.random());
    else
        player::PlaySequenceSets(inputs, sink, r.random());
    return true;
}

KochScript::KochScript(const RenderSource& source)
    : EndlessScript(source.seconds), order_(source.kochOrder), lesson_(source.kochLesson),
      groupLength_(source.kochGroupLength), sayName_(source.kochSayName), seconds_(source.seconds)
{
}

double KochScript::progress(std::int64_t frames) const
{
    // Until `play` has stored the lesson's keyed length, progress falls back to the seconds limit.
    const std::int64_t total = totalFrames_.load(std::memory_order_relaxed);
    return total > 0 ? std::min(1.0, double(frames) / double(total)) : EndlessScript::progress(frames);
}

bool KochScript::play(ItemRenderer& r, QString* error)
{
    // An empty order string means the built-in LCWO order.
    const course::KochOrder order =
        order_.empty() ? course::builtInOrder(course::OrderKind::Lcwo) : course::KochOrder{order_};
    if (lesson_ < 1 || lesson_ > order.lessonCount()) {
        *error = QCoreApplication::translate("SetScripts", "there is no lesson %1 (1..%2)").arg(lesson_).arg(order.lessonCount());
        return false;
    }
    if (!r.settings().standardKeying) {
        *error = QCoreApplication::translate("SetScripts", "a Koch lesson is keyed in standard timing only");
        return false;
    }
    const morse::StandardSpeed speed = r.standardSpeed();
    course::LessonChoice choice;
    choice.lesson = lesson_;
    // 0 here means group lengths drawn from 2..7.
    choice.length.fixed = groupLength_;
    choice.seed = r.settings().seed;
    choice.sayNames = sayName_;
    choice.seconds = seconds_;
    const course::LessonText text = course::planLesson(order, choice, speed);
    course::LessonScript script(text);
    // Only the keyed text is timed, not the spoken names or answers, so progress is capped at 1
    // and can reach it before the last speech ends.
    totalFrames_ = std::int64_t(course::keyedSeconds(script.keyedText(), speed) * audio::kSampleRate);

    // As the course window plays it: the names first, the tones once they are said.
    if (!text.spokenName.empty())
        r.say(QString::fromStdString(text.spokenName));
    course::LessonStep step;
    // Ends when the renderer reports it has stopped or the script has no more steps.
    while (!r.stopped() && script.next(step)) {
        if (step.wordGap)
            r.wordSpace();
        else
            r.keyText(QByteArray(1, step.character));
        // A step that closes a group carries the group's text, which is spoken as its answer.
        if (!step.endsGroup.empty())
            r.answer(QString::fromStdString(std::string(step.endsGroup)));
    }
    return true;
}

}  // namespace ditmora::render
