/*
 * Carries contacts from any keying thread to the audio thread, and key edges back to the GUI.
 * contact() stamps each change with the sidetone's frame under a mutex and queues it. drive(),
 * called by the voice once this is its driver, runs the queued contacts through the key line, keys
 * the tone with the new edges, and queues the line's edges in a second ring for take(). start()
 * prepares the line and rings before registering as driver. stop() unregisters before touching the
 * line from its own thread.
 */
#include "keying/LiveKey.h"

#include <cmath>

namespace ditmora::keying {

LiveKey::LiveKey(audio::SidetoneVoice& voice) : voice_(voice)
{
    fresh_.reserve(256);
    handed_.reserve(256);
}

LiveKey::~LiveKey()
{
    if (running())
        stop();
}

void LiveKey::start(KeySource* source, const Options& options)
{
    std::lock_guard lock(contactMutex_);
    if (running_.load())
        return;
    const std::int64_t frame = voice_.start(options.tone);
    // A non-finite or negative limit becomes 0, no limit; 10 s at 48000 Hz would be 480000 frames.
    const double limit = std::isfinite(options.stuckLimitSeconds) ? std::max(0.0, options.stuckLimitSeconds) : 0.0;
    line_.setStuckLimit(static_cast<std::int64_t>(std::llround(limit * audio::kSampleRateHz)));
    line_.attach(source, frame);
    contacts_.clear();
    keyed_.clear();
    stuck_.store(false);
    running_.store(true);
    // Registered last, so the audio thread finds the line attached and the rings empty.
    voice_.setDriver(this);
}

void LiveKey::stop()
{
    std::lock_guard lock(contactMutex_);
    if (!running_.exchange(false))
        return;
    // Once detached, the audio thread no longer touches the line.
    voice_.setDriver(nullptr);
    ContactChange change;
    // Contacts still queued are played into the line here, so a mark they end is still ended.
    while (contacts_.pop(change))
        line_.contact(change);
    line_.settle();
    handOver();
    line_.attach(nullptr, 0);
    voice_.stop();
}

std::int64_t LiveKey::contact(Contact which, bool closed)
{
    std::lock_guard lock(contactMutex_);
    const std::int64_t frame = voice_.stamp();
    // While stopped, a contact is stamped but dropped.
    if (running_.load())
        contacts_.push({which, closed, frame});
    return frame;
}

void LiveKey::take(std::vector<KeyEdge>& edges, bool* stuck)
{
    KeyEdge edge;
    while (keyed_.pop(edge))
        edges.push_back(edge);
    if (stuck)
        *stuck = stuck_.load();
}

bool LiveKey::drive(std::int64_t horizon)
{
    ContactChange change;
    while (contacts_.pop(change))
        line_.contact(change);
    fresh_.clear();
    const bool changed = line_.advance(horizon, fresh_);
    for (const KeyEdge& edge : fresh_)
        voice_.key({edge.frame, edge.down});
    handOver();
    return changed;
}

void LiveKey::handOver()
{
    handed_.clear();
    bool stuck = false;
    line_.take(handed_, &stuck);
    for (const KeyEdge& edge : handed_)
        keyed_.push(edge);
    // Overwritten on each hand-over, so it reflects the line's latest state rather than a latch.
    stuck_.store(stuck);
}

}  // namespace ditmora::keying
