#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/OutputDevice.h"
#include "morse/Timing.h"

namespace ditmora::audio {

class ToneVoice;
class NoiseVoice;
class SpeechVoice;
class SidetoneVoice;

using morse::kSampleRate;
using morse::kSampleRateHz;
inline constexpr int kNoiseBufferBytes = 8192;  // 2048 stereo 16-bit frames
inline constexpr int kNoiseBufferCount = 4;

// One SDL output device (16-bit stereo, 22050 Hz) fed by our own mixer. The tone
// voice, the noise voice and the speech voice are voices of that mixer.
//
// Timing: the mixer keeps a sample clock, and the voices that take turns share one
// timeline on it. Each sound is placed where the one before it ends (or at the
// present, when nothing is queued), and a pause is a span of silence on the same
// timeline. The player is asked for what follows a look-ahead before the queued
// sound runs out (lookAheadFrames(), longer with long device blocks), so every
// gap is exact to the sample even when the GUI thread is late by much less than
// that.
//
// What the listener sees is keyed to the same frames: heardTime() tells when a
// frame comes out of the speaker (the clock plus the output's latency), and the
// player's display steps wait for it.
//
// After some seconds with nothing to play the output rests (the device is
// closed); the next sound opens it again before it is placed.
//
// When no device can be opened the engine runs on a silent clock in real time,
// so playback keeps its pace and nothing waits forever.
class AudioEngine {
public:
    struct Impl;

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Output devices as SDL reports them now.
    int deviceCount() const;
    std::string deviceName(int index) const;

    // Opens device `index` (-1: the system default). On failure the engine falls
    // back to the silent clock and returns false; lastError() tells why.
    bool open(int index = -1);
    // Selects a device by index and reopens on it; voices keep their state.
    bool selectDevice(int index);
    int selectedDevice() const;
    // Name of the device the mixer plays on now: the selected one, or what the
    // system default currently is; empty when that cannot be told (no device,
    // or a driver that does not name its default).
    std::string outputName() const;
    std::string lastError() const;

    // True once after the open device has failed or disappeared (polled by the
    // housekeeping tick); reason() holds SDL's text.
    bool takeDeviceFailure(std::string* reason);

    // Master gain per channel, 0..65535 (65535 = unity).
    void setMasterGain(std::uint16_t left, std::uint16_t right);

    ToneVoice& tone();
    NoiseVoice& noise();
    SpeechVoice& speech();
    // The live key's tone, mixed at once rather than on the shared timeline.
    SidetoneVoice& sidetone();

    // Live use (a reaction timed from the moment a character was heard) wants the
    // shortest way to the speaker. While a LiveUse lives the output runs in blocks
    // of `blockFrames` (at most kBlockFrames; ordinary playback on a real device
    // uses far longer ones, kPlayBlockFrames, to ride out a busy machine): an open
    // device is reopened at once, and heardTime() reckons with the shorter buffer. The sidetone holds
    // one of its own while a key is attached.
    class LiveUse {
    public:
        LiveUse(Impl& engine, int blockFrames);
        ~LiveUse();
        LiveUse(const LiveUse&) = delete;
        LiveUse& operator=(const LiveUse&) = delete;

    private:
        Impl& engine_;
        int blockFrames_;
    };
    [[nodiscard]] std::unique_ptr<LiveUse> beginLiveUse(int blockFrames);

    // Current position of the scheduling clock, in frames.
    std::int64_t now() const;

    // --- The shared timeline --------------------------------------------------------
    // The frame at which the next sound placed on the timeline starts: the end of
    // what was placed before, or the present when nothing is queued.
    std::int64_t nextFrame() const;
    // One past the last frame taken on the timeline (0 when nothing was, or after
    // a stop): everything placed so far has been heard once this frame has.
    std::int64_t timelineEnd() const;
    // Takes the span of `frames` that starts at nextFrame() and returns that start.
    // Pauses take a span of silence this way, and another voice (speech) takes the
    // span it will fill: the tone placed next starts no earlier than its end. Like
    // a tone, it wakes a resting output.
    std::int64_t takeSpan(std::int64_t frames);

    // --- What the listener hears when --------------------------------------------
    // When `frame` comes out of the output: its time on the clock plus the
    // output's latency (the device's buffer ahead of the mixer).
    std::chrono::steady_clock::time_point heardTime(std::int64_t frame) const;
    // The frame coming out of the output now.
    std::int64_t heardFrame() const;

    // Called from the engine's own threads whenever the GUI thread has something to
    // do: a tone stopped being busy, or a noise buffer wants refilling. The GUI side
    // only wakes its event loop here; the work itself runs on the GUI thread.
    void setWakeCallback(std::function<void()> wake);

private:
    friend class EngineProbe;
    std::unique_ptr<Impl> impl_;
};

// Plays one mono buffer at a time: 8-bit unsigned (silence = 127) from the
// classic synthesis, or 16-bit signed from standard keying.
class ToneVoice {
public:
    explicit ToneVoice(AudioEngine::Impl& engine);
    ~ToneVoice();

    // Where a buffer was placed on the clock: first frame and one past the last.
    struct Placement {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };

    // Places `samples` on the timeline, right after what was placed before it (or
    // at the present when nothing is queued), and returns at once with where it
    // went. A buffer placed while another still plays is queued behind it.
    Placement run(std::vector<std::uint8_t> samples);
    // The same for 16-bit mono samples on the mixer's scale (standard keying).
    Placement runPcm(std::vector<std::int16_t> samples);
    // True while the timeline holds more than the look-ahead still to play: the
    // caller's turn to place what follows comes when it turns false.
    bool busy() const;
    // Cuts the sound at once and cancels everything queued ahead on the timeline
    // (sound and pauses alike); busy() turns false.
    void stop();
    // Runs the buffer that the last stop() cut off again, from its start, with
    // the silence that was queued behind it (a switch of output device stops the
    // character sounding and plays it again on the new device). Nothing when that
    // stop cut nothing off, or a run came since.
    void runAgain();
    // Halts the tone; resume() moves everything not yet heard by the pause's length.
    void pause();
    void resume();

    // Milliseconds until busy() turns false (0 when idle); lets the caller sleep
    // in its event loop until then.
    int msUntilIdle() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Callback-fed 16-bit stereo stream: 4 buffers of 8192 bytes. The fill callback
// runs on the GUI thread, once per buffer, and may refuse to give data.
class NoiseVoice {
public:
    // buffer: 16-bit values (zero-filled when first handed out), bytes: its size.
    using FillFn = std::function<bool(std::int16_t* buffer, int bytes)>;

    explicit NoiseVoice(AudioEngine::Impl& engine);
    ~NoiseVoice();

    void setFill(FillFn fill);

    // True from start() until the last queued buffer has played after a stop.
    bool active() const;
    // Fills every buffer through the callback and queues them.
    void start();
    int buffersFilled() const;  // since the last start
    int buffersQueued() const;  // queued now and not yet played
    // No more fills; the voice goes inactive when the queue has played.
    void stopAfterQueued();
    // Drops the queue at once.
    void stopNow();
    void pause();
    void resume();

    // GUI thread: refills the buffers that have finished playing. The Qt side
    // calls this from its event loop after the wake callback fired.
    void serviceRefills();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ditmora::audio
