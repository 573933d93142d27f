#pragma once

#include "render/AudioFormat.h"
#include "render/RenderSettings.h"
#include "render/RenderSource.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace ditmora::render {

class SampleSink;
struct RenderEstimate;
class SpeechSource;

struct RenderResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    QString error;             // why it failed
    std::int64_t frames = 0;   // frames rendered

    bool ok() const { return status == Status::Done; }
};

// Called now and then while rendering: how far along (0..1) and the frames so far.
using ProgressFn = std::function<void(double fraction, std::int64_t frames)>;

// Renders a source into a sink. `cancel` may be set from any thread.
// `keyedAny`: whether anything sounded (a keyed character or speech).
RenderResult renderToSink(const RenderSource& source, const RenderSettings& settings, SampleSink& sink,
                          SpeechSource& speech, const std::atomic<bool>* cancel = nullptr,
                          const ProgressFn& progress = {}, bool* keyedAny = nullptr);

// Renders into an audio file: the file exists under `path` only if the result
// is Done. A render with nothing to key, or one too large for the disk's free
// space, fails before anything is written. `estimated` receives the length
// worked out beforehand, before the first progress call.
RenderResult renderToFile(const RenderSource& source, const RenderSettings& settings, const QString& path,
                          AudioFormat format, const std::atomic<bool>* cancel = nullptr,
                          const ProgressFn& progress = {}, RenderEstimate* estimated = nullptr);

}  // namespace ditmora::render
