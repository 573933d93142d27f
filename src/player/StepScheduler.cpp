#include "player/StepScheduler.h"

#include "audio/AudioEngine.h"

#include <QTimer>

#include <chrono>

namespace ditmora::player {

StepScheduler::StepScheduler(audio::AudioEngine& engine, std::function<bool()> playing, QObject* parent)
    : QObject(parent), engine_(engine), playing_(std::move(playing)), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &StepScheduler::runDue);
}

void StepScheduler::at(std::int64_t frame, Step step)
{
    if (queue_.empty() && engine_.heardFrame() >= frame) {
        run({frame, std::move(step)});
        return;
    }
    queue_.push_back({frame, std::move(step)});
    if (queue_.size() == 1)
        arm();
}

void StepScheduler::whenHeard(Step step)
{
    if (playing_())
        at(engine_.nextFrame(), std::move(step));
    else
        run({engine_.heardFrame(), std::move(step)});
}

void StepScheduler::cancel()
{
    queue_.clear();
    timer_->stop();
}

void StepScheduler::runDue()
{
    const std::int64_t heard = engine_.heardFrame();
    // A step may cancel the rest or add new ones: take each off the queue before
    // it runs.
    while (!queue_.empty() && queue_.front().frame <= heard) {
        const Pending next = std::move(queue_.front());
        queue_.pop_front();
        run(next);
    }
    arm();
}

void StepScheduler::run(const Pending& pending)
{
    pending.step();
    if (observer_)
        observer_(pending.frame);
}

void StepScheduler::arm()
{
    if (queue_.empty()) {
        timer_->stop();
        return;
    }
    using namespace std::chrono;
    const auto wait = engine_.heardTime(queue_.front().frame) - steady_clock::now();
    // Rounded up: a timer never fires early, so the step is never shown before
    // its sound; the clock's own rounding is caught by runDue() arming again.
    const auto ms = std::max<std::int64_t>(0, duration_cast<milliseconds>(wait + microseconds(999)).count());
    timer_->start(int(ms));
}

}  // namespace ditmora::player
