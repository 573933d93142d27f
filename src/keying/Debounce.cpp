/*
 * Debounce keeps one state per contact and takes changes in frame order. filter first settles what
 * fell due before the change, then passes or holds the change itself, and settle reports held
 * states whose quiet time has ended. DebouncedSource sits in front of another key source and hands
 * it the filtered changes through a reused scratch vector.
 */
#include "keying/Debounce.h"

namespace ditmora::keying {

void Debounce::filter(const ContactChange& change, std::vector<ContactChange>& out)
{
    // Settlings at or before the change's own frame go out ahead of it, which keeps the output in
    // frame order.
    settle(change.frame + 1, out);
    State& s = states_[static_cast<std::size_t>(change.contact)];
    s.seen = change.closed;
    if (change.frame < s.quietFrom || change.closed == s.reported)
        return;  // bounce, or nothing new
    s.reported = change.closed;
    s.quietFrom = change.frame + frames_;
    out.push_back(change);
}

void Debounce::settle(std::int64_t to, std::vector<ContactChange>& out)
{
    for (;;) {
        // The earliest contact whose quiet time has ended in a state not yet
        // passed on: settlings of different contacts go out in frame order.
        State* due = nullptr;
        std::size_t which = 0;
        for (std::size_t i = 0; i < states_.size(); ++i) {
            State& s = states_[i];
            if (s.seen != s.reported && s.quietFrom < to && (!due || s.quietFrom < due->quietFrom)) {
                due = &s;
                which = i;
            }
        }
        if (!due)
            return;
        // A settling is dated at the end of the quiet time and starts a new one. With 10 frames, a
        // close at 100 passes and an open at 107 is held until it goes out at 110; changes before
        // 120 are then held again.
        due->reported = due->seen;
        out.push_back({static_cast<Contact>(which), due->seen, due->quietFrom});
        due->quietFrom += frames_;
    }
}

void Debounce::reset()
{
    states_ = {};
}

DebouncedSource::DebouncedSource(std::unique_ptr<KeySource> inner, std::int64_t debounceFrames)
    : inner_(std::move(inner)), debounce_(debounceFrames)
{
    scratch_.reserve(16);  // the audio thread never grows it
}

void DebouncedSource::contact(const ContactChange& change)
{
    scratch_.clear();
    debounce_.filter(change, scratch_);
    for (const ContactChange& c : scratch_)
        inner_->contact(c);
}

void DebouncedSource::advance(std::int64_t to, std::vector<KeyEdge>& edges)
{
    scratch_.clear();
    // Settlings must reach the inner source before it advances to `to`, so that their edges land
    // in this block.
    debounce_.settle(to, scratch_);
    for (const ContactChange& c : scratch_)
        inner_->contact(c);
    inner_->advance(to, edges);
}

void DebouncedSource::reset(std::int64_t frame)
{
    debounce_.reset();
    inner_->reset(frame);
}

}  // namespace ditmora::keying
