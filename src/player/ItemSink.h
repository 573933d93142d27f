#pragma once

#include <QString>

namespace ditmora::player {

// Where a script's items go: the window's players (which queue each on the
// sound clock, wait until it is heard and answer to Stop) or a render (which
// writes samples).
class ItemSink {
public:
    virtual ~ItemSink() = default;
    // Stop was asked for, or the sink can take no more.
    virtual bool stopped() const = 0;
    // Between items: lets the window answer its controls.
    virtual void breathe() {}
    // A text with its repeats, in the current repeat mode.
    virtual void playText(const QString& text) = 0;
    // After an item: its spoken answer, where answers are spoken.
    virtual void answer(const QString&) {}
};

}  // namespace ditmora::player
