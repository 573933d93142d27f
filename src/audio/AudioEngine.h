#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ditmora::audio {

class ToneVoice;
class NoiseVoice;
class SpeechVoice;

inline constexpr int kSampleRate = 22050;     // frames per second, everywhere
inline constexpr int kNoiseBufferBytes = 8192;  // 2048 stereo 16-bit frames
inline constexpr int kNoiseBufferCount = 4;

// One SDL output device (16-bit stereo, 22050 Hz) fed by our own mixer. The tone
// voice, the noise voice and the speech voice are voices of that mixer.
//
// Timing: the mixer keeps a sample clock. A tone is placed at the sample that
// corresponds to "now" on that clock (plus a fixed latency that keeps it ahead of
// what the device has already mixed), and it stops being busy when its last sample
// is due. A character queued right after the previous one went idle therefore
// starts exactly the processing time later: gaps are exact to the sample instead
// of growing by the device's block size.
//
// When no device can be opened the engine runs on a silent clock in real time,
// so playback keeps its pace and nothing waits forever.
class AudioEngine {
public:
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
    bool isSilentClock() const;
    std::string lastError() const;

    // True once after the open device has failed or disappeared (polled by the
    // housekeeping tick); reason() holds SDL's text.
    bool takeDeviceFailure(std::string* reason);

    // Master gain per channel, 0..65535 (65535 = unity).
    void setMasterGain(std::uint16_t left, std::uint16_t right);

    ToneVoice& tone();
    NoiseVoice& noise();
    SpeechVoice& speech();

    // Current position of the scheduling clock, in frames.
    std::int64_t now() const;

    // Called from the engine's own threads whenever the GUI thread has something to
    // do: a tone stopped being busy, or a noise buffer wants refilling. The GUI side
    // only wakes its event loop here; the work itself runs on the GUI thread.
    void setWakeCallback(std::function<void()> wake);

    // For tests and benchmarks: sees every block the mixer produces, after gain,
    // with the clock position of its first frame. Called on the audio thread.
    using OutputTap = std::function<void(const std::int16_t* stereo, int frames, std::int64_t firstFrame)>;
    void setOutputTap(OutputTap tap);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Plays one 8-bit unsigned mono buffer at a time (silence = 127).
class ToneVoice {
public:
    explicit ToneVoice(AudioEngine::Impl& engine);
    ~ToneVoice();

    // Starts playing `samples` asynchronously; returns at once.
    void run(std::vector<std::uint8_t> samples);
    // True from run() until the last sample is due on the clock (or stop()).
    bool busy() const;
    // Cuts the sound at once; busy() turns false.
    void stop();
    void pause();
    void resume();

    // Where the last buffer was placed on the clock: first frame and one past the
    // last frame. Lets the benchmarks measure gaps on what the listener hears.
    struct Placement {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    Placement lastPlacement() const;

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
