#pragma once

#include "keying/KeyboardKeys.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "morse/Timing.h"

namespace ditmora::keying {

// A key held down on X comes as a release and a press of the same key with the
// same timestamp, over and over. The toolkit marks most such pairs as
// auto-repeat, but not every one (it looks for the press only among the events
// already read), and an unmarked pair would cut the held mark into many, with
// the stuck-key watch starting afresh at each. So a release of a key held long
// enough to repeat is held back a moment: a press of the same key with its
// timestamp cancels both; anything else, or the end of the wait, lets it go.
class KeyRepeat {
public:
    // X repeats a key only after it has been held this long (desktops offer
    // 100 ms at the least); a shorter mark's release is never held back.
    static constexpr std::int64_t kShortestRepeatDelayFrames = morse::kSampleRateHz / 10;

    // A stroke as it comes; appends the strokes to act on now, in order.
    void stroke(const KeyStroke& stroke, std::vector<KeyStroke>& out);
    // The wait is over: a release held back is acted on.
    void expire(std::vector<KeyStroke>& out);
    bool holding() const { return held_.has_value(); }
    void clear();

private:
    struct Down {
        int qtKey = 0;
        std::uint32_t scanCode = 0;
        std::int64_t since = 0;
    };
    static bool same(const KeyStroke& a, int qtKey, std::uint32_t scanCode)
    {
        return a.qtKey == qtKey && a.nativeScanCode == scanCode;
    }
    std::vector<Down> down_;
    std::optional<KeyStroke> held_;
};

}  // namespace ditmora::keying
