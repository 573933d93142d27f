/*
 * Holds back the release of a key held long enough to repeat, so that a matching release-press
 * pair vanishes; down_ records each key's press frame and held_ the one deferred release, which
 * the next stroke() or expire() drops or passes on.
 */
#include "keying/KeyRepeat.h"

#include <algorithm>

namespace ditmora::keying {

void KeyRepeat::stroke(const KeyStroke& stroke, std::vector<KeyStroke>& out)
{
    if (held_) {
        // A zero timestamp means unknown, so it never matches.
        if (stroke.press && same(stroke, held_->qtKey, held_->nativeScanCode) && stroke.timestamp == held_->timestamp &&
            stroke.timestamp != 0) {
            held_.reset();  // auto-repeat: the key never went up
            return;
        }
        // Any other stroke lets the held release go first, which keeps the strokes in order.
        expire(out);
    }
    if (stroke.autoRepeat) {
        out.push_back(stroke);
        return;
    }
    const auto it = std::find_if(down_.begin(), down_.end(),
                                 [&](const Down& d) { return same(stroke, d.qtKey, d.scanCode); });
    if (stroke.press) {
        if (it == down_.end())
            down_.push_back({stroke.qtKey, stroke.nativeScanCode, stroke.frame});
        out.push_back(stroke);
        return;
    }
    const bool longHeld = it != down_.end() && stroke.frame - it->since >= kShortestRepeatDelayFrames;
    if (it != down_.end())
        down_.erase(it);
    if (longHeld && stroke.timestamp != 0) {
        held_ = stroke;
        // Held again if the press comes: the hold goes on from where it began.
        down_.push_back({stroke.qtKey, stroke.nativeScanCode, stroke.frame - kShortestRepeatDelayFrames});
        return;
    }
    out.push_back(stroke);
}

void KeyRepeat::expire(std::vector<KeyStroke>& out)
{
    if (!held_)
        return;
    const KeyStroke release = *held_;
    held_.reset();
    std::erase_if(down_, [&](const Down& d) { return same(release, d.qtKey, d.scanCode); });
    out.push_back(release);
}

void KeyRepeat::clear()
{
    down_.clear();
    held_.reset();
}

}  // namespace ditmora::keying
