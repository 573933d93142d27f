/*
 * Runs an iambic keyer on the sample clock. contact() only queues paddle changes, and advance()
 * replays them in frame order against the deadlines of the element under way, appending key edges
 * as it goes. Each run is timed from runStart_ in whole units counted by runUnits_. At the end of
 * each space, decide() picks the next element or goes idle, and a config given to setConfig()
 * during a run is adopted only then or on reset().
 */
#include "keying/IambicKeyer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "morse/Timing.h"

namespace ditmora::keying {

namespace {

KeyerConfig clamped(KeyerConfig c)
{
    // A NaN or infinite value would pass through std::clamp unchanged, so it falls back to 20 WPM
    // or a weight of 50.
    c.wpm = std::isfinite(c.wpm) ? std::clamp(c.wpm, double(KeyerConfig::kMinWpm), double(KeyerConfig::kMaxWpm)) : 20.0;
    c.weight = std::isfinite(c.weight)
                   ? std::clamp(c.weight, double(KeyerConfig::kMinWeight), double(KeyerConfig::kMaxWeight))
                   : 50.0;
    return c;
}

}  // namespace

IambicKeyer::IambicKeyer(KeyerConfig config)
{
    config_ = pendingConfig_ = clamped(config);
    rebuildTiming();
}

void IambicKeyer::rebuildTiming()
{
    unit_ = morse::kFramesPerUnitAt1Wpm / config_.wpm;
    // Weight as units added to each mark: 50 gives 0, 75 gives +0.5 and 25 gives -0.5. The space
    // end leaves it out, so the space changes by the opposite amount.
    weightUnits_ = (config_.weight - 50.0) / 50.0;
}

void IambicKeyer::setConfig(const KeyerConfig& config)
{
    pendingConfig_ = clamped(config);
    // During a run the new timing waits for decide() to end the run, so every edge of a run keeps
    // one unit.
    if (phase_ == Phase::Idle) {
        config_ = pendingConfig_;
        rebuildTiming();
    }
}

std::int64_t IambicKeyer::frameAt(double units) const
{
    return runStart_ + std::llround(units * unit_);
}

void IambicKeyer::contact(const ContactChange& change)
{
    queue_.push_back(change);
}

void IambicKeyer::apply(const ContactChange& change)
{
    if (change.contact == Contact::Straight)
        return;  // the keyer has paddles only
    const bool dit = change.contact == Contact::Dit;
    (dit ? ditDown_ : dahDown_) = change.closed;
    if (phase_ == Phase::Idle || !change.closed)
        return;
    // A paddle closed while an element runs: remembered for after it.
    if (dit && config_.ditMemory)
        ditMemory_ = true;
    if (!dit && config_.dahMemory)
        dahMemory_ = true;
    if (ditDown_ && dahDown_)
        squeezed_ = true;
}

void IambicKeyer::startElement(Element element, std::vector<KeyEdge>& edges)
{
    element_ = element;
    const double length = element == Element::Dit ? 1.0 : 3.0;
    // Worked at weight 75 from runUnits_ 0: a dit rises at unit 0, falls at 1.5 and its space ends
    // at 2, where runUnits_ now points for the next element. A dah moves runUnits_ on by 4.
    const std::int64_t start = frameAt(static_cast<double>(runUnits_));
    markEnd_ = frameAt(static_cast<double>(runUnits_) + length + weightUnits_);
    spaceEnd_ = frameAt(static_cast<double>(runUnits_) + length + 1.0);
    runUnits_ += static_cast<std::int64_t>(length) + 1;
    (element == Element::Dit ? ditMemory_ : dahMemory_) = false;
    // The memory for this element is spent. squeezed_ starts from the paddles as they are now, and
    // apply() sets it if both come to be down during the element.
    squeezed_ = ditDown_ && dahDown_;
    phase_ = Phase::Mark;
    edges.push_back({start, true});
}

void IambicKeyer::decide(std::vector<KeyEdge>& edges)
{
    const bool lastDit = element_ == Element::Dit;
    const bool otherDown = lastDit ? dahDown_ : ditDown_;
    const bool otherMemory = lastDit ? dahMemory_ : ditMemory_;
    const bool sameDown = lastDit ? ditDown_ : dahDown_;
    const bool sameMemory = lastDit ? ditMemory_ : dahMemory_;
    // Mode B: a squeeze let go during the element still owes the other element.
    const bool owed = config_.mode == IambicMode::B && squeezed_;
    const Element other = lastDit ? Element::Dah : Element::Dit;
    // The opposite element is chosen before a repeat of the same one, which gives a squeeze its
    // alternation.
    if (otherDown || otherMemory || owed) {
        startElement(other, edges);
    } else if (sameDown || sameMemory) {
        startElement(element_, edges);
    } else {
        phase_ = Phase::Idle;
        element_ = Element::None;
        ditMemory_ = dahMemory_ = false;
        squeezed_ = false;
        if (!(config_ == pendingConfig_)) {
            config_ = pendingConfig_;
            rebuildTiming();
        }
    }
}

void IambicKeyer::advance(std::int64_t to, std::vector<KeyEdge>& edges)
{
    // While a key-up owed by reset() is pending, haveChange stays false, so no queued change can
    // start a mark before that key-up is sent.
    if (resetUpAt_ >= 0 && resetUpAt_ < to) {
        edges.push_back({resetUpAt_, false});
        now_ = std::max(now_, resetUpAt_);
        resetUpAt_ = -1;
    }
    for (;;) {
        const bool haveChange = !queue_.empty() && resetUpAt_ < 0;
        // A change that arrives after the engine has passed its frame happens now.
        const std::int64_t changeAt = haveChange ? std::max(queue_.front().frame, now_) : INT64_MAX;
        const std::int64_t dueAt = phase_ == Phase::Mark ? markEnd_ : phase_ == Phase::Space ? spaceEnd_ : INT64_MAX;
        // On a tie the change goes first, so a paddle closed on the very frame a space ends is
        // seen by decide(). The frame `to` itself is left for the next call.
        if (haveChange && changeAt <= dueAt && changeAt < to) {
            now_ = changeAt;
            const ContactChange change = queue_.front();
            queue_.pop_front();
            apply(change);
            if (phase_ == Phase::Idle && change.closed && change.contact != Contact::Straight) {
                runStart_ = now_;
                runUnits_ = 0;
                startElement(change.contact == Contact::Dit ? Element::Dit : Element::Dah, edges);
            }
        } else if (dueAt < to) {
            now_ = dueAt;
            if (phase_ == Phase::Mark) {
                edges.push_back({markEnd_, false});
                phase_ = Phase::Space;
            } else {
                decide(edges);
            }
        } else {
            break;
        }
    }
    now_ = std::max(now_, to);
}

void IambicKeyer::reset(std::int64_t frame)
{
    // A mark cut short still needs its falling edge, at the reset frame or at now_ if the engine
    // has already passed it.
    if (phase_ == Phase::Mark)
        resetUpAt_ = std::max(frame, now_);
    queue_.clear();
    ditDown_ = dahDown_ = false;
    ditMemory_ = dahMemory_ = false;
    squeezed_ = false;
    phase_ = Phase::Idle;
    element_ = Element::None;
    config_ = pendingConfig_;
    rebuildTiming();
}

}  // namespace ditmora::keying
