#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/SidetoneVoice.h"
#include "audio/SpscRing.h"
#include "keying/KeyLine.h"
#include "keying/KeySource.h"

namespace ditmora::keying {

// The key played by hand, driving the engine's sidetone. Contacts come from the
// keyboard (GUI thread) and the serial port (its own thread): each is stamped
// with the engine's frame and queued. Before every block the engine asks this
// key for the key line up to the present (on the audio thread, outside the
// engine's lock): the queued contacts go through the key source, and the edges
// it makes key the tone and are kept for the window. Nothing here waits or
// allocates on the audio thread.
class LiveKey final : private audio::SidetoneDriver {
public:
    explicit LiveKey(audio::SidetoneVoice& voice);
    ~LiveKey();
    LiveKey(const LiveKey&) = delete;
    LiveKey& operator=(const LiveKey&) = delete;

    struct Options {
        audio::SidetoneVoice::Options tone;
        double stuckLimitSeconds = 10.0;  // 0: no limit
    };

    // Starts keying the sidetone with `source` (not owned: it must outlive the
    // keying, stop() before it goes).
    void start(KeySource* source, const Options& options);
    // Lets the key settle (a mark its last contacts end still ends, a mark
    // still held ends now), then silences the sidetone.
    void stop();
    bool running() const { return running_.load(); }

    // A contact closed or opened now: any thread. Returns the frame it was
    // stamped with. Not listened to unless running.
    std::int64_t contact(Contact which, bool closed);

    // GUI thread: the key edges since the last call, in order, on the keyed
    // frames; and whether the key counts as stuck now.
    void take(std::vector<KeyEdge>& edges, bool* stuck);

private:
    bool drive(std::int64_t horizon) override;
    // Without a driver running: hands what the line kept to the window.
    void handOver();

    audio::SidetoneVoice& voice_;
    KeyLine line_;
    // Orders stamping and queueing among the threads that key.
    std::mutex contactMutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stuck_{false};
    audio::SpscRing<ContactChange, 256> contacts_;
    audio::SpscRing<KeyEdge, 4096> keyed_;
    std::vector<KeyEdge> fresh_;  // the audio thread's scratch
    std::vector<KeyEdge> handed_;
};

}  // namespace ditmora::keying
