/*
 * Runs one render from start to finish. `renderToSink` builds the source's script and wraps the
 * caller's sink in a progress reporter. It feeds the sound through an `ItemRenderer` into a
 * `RenderMixer` and turns the outcome into a Done, Cancelled or Failed result. `renderToFile`
 * first checks the target path, the estimate and the disk space. It then opens an
 * `AudioFileWriter` sized to the estimate, renders into it, and commits the file only on success,
 * discarding it otherwise.
 */
#include "render/RenderJob.h"

#include "render/AudioFileWriter.h"
#include "render/ItemRenderer.h"
#include "render/RenderEstimate.h"
#include "render/RenderMixer.h"
#include "render/SampleSink.h"
#include "render/SpeechSource.h"
#include "morse/Timing.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ditmora::render {

namespace {

// Progress is reported about every this many frames (a second of sound).
constexpr std::int64_t kProgressFrames = morse::kSampleRateHz;  // a second

// Passes blocks on to the real sink and reports progress on the way.
class ProgressSink : public SampleSink {
public:
    // Only references are held, so the script and the progress function must outlive the sink; in
    // `renderToSink` they are all locals of the same call.
    ProgressSink(SampleSink& inner, const RenderScript& script, const ProgressFn& progress)
        : inner_(inner), script_(script), progress_(progress)
    {
    }

    bool write(const std::int16_t* stereo, int frames) override
    {
        // Frames are counted before the inner write, so a block the real sink refuses still shows
        // in the report.
        frames_ += frames;
        // `nextReport_` starts at 0, so the first block is reported at once; later reports follow
        // about a second of sound apart.
        if (progress_ && frames_ >= nextReport_) {
            progress_(script_.progress(frames_), frames_);
            nextReport_ = frames_ + kProgressFrames;
        }
        return inner_.write(stereo, frames);
    }

private:
    SampleSink& inner_;
    const RenderScript& script_;
    const ProgressFn& progress_;
    std::int64_t frames_ = 0;
    std::int64_t nextReport_ = 0;
};

}  // namespace

RenderResult renderToSink(const RenderSource& source, const RenderSettings& settings, SampleSink& sink,
                          SpeechSource& speech, const std::atomic<bool>* cancel, const ProgressFn& progress,
                          bool* keyedAny)
{
    RenderResult result;
    const std::unique_ptr<RenderScript> script = makeScript(source);
    ProgressSink reporting(sink, *script, progress);
    // The static has a generator of its own, so a seed draws the same items
    // with noise or without.
    RenderMixer mixer(reporting, settings.noiseLevel, settings.seed ^ 0x9E3779B9u, settings.gain);
    ItemRenderer renderer(settings, mixer, speech, cancel);
    QString error;
    // `finish` runs before the frame count is taken, whether or not the script played through.
    const bool played = script->play(renderer, &error);
    renderer.finish();
    result.frames = mixer.frames();
    if (keyedAny)
        *keyedAny = renderer.keyedAny();
    // A script error wins over a write failure, and a write failure over cancellation, so a
    // cancelled render whose write also failed is reported as failed.
    if (!played) {
        result.error = error;
        return result;
    }
    if (mixer.failed()) {
        result.error = QCoreApplication::translate("RenderJob", "the sound could not be written");
        return result;
    }
    // Cancellation is looked at only after playing ends; a cancelled render gets no closing 1.0
    // progress call.
    if (cancel && cancel->load()) {
        result.status = RenderResult::Status::Cancelled;
        return result;
    }
    if (progress)
        progress(1.0, result.frames);
    result.status = RenderResult::Status::Done;
    return result;
}

RenderResult renderToFile(const RenderSource& source, const RenderSettings& settings, const QString& path,
                          AudioFormat format, const std::atomic<bool>* cancel, const ProgressFn& progress,
                          RenderEstimate* estimated)
{
    // The target path's problem, if any, is returned as is, with nothing rendered.
    if (const QString problem = targetProblem(path); !problem.isEmpty())
        return {RenderResult::Status::Failed, problem, 0};
    // Worked out before a byte is written: a text with nothing to key is said
    // so at once, and a file that cannot fit is refused while the disk is
    // still free for everyone else.
    const RenderEstimate estimate = estimateRender(source, settings);
    if (estimated)
        *estimated = estimate;
    const int channels = channelsFor(settings);
    // Sets carry `keyed == -1`, so only a text or file with no keyable character is refused here.
    if (estimate.known && estimate.keyed == 0)
        return {RenderResult::Status::Failed, QCoreApplication::translate("RenderJob", "there is nothing to render"), 0};
    if (estimate.known) {
        const QString folder = QFileInfo(QFileInfo(path).absoluteFilePath()).absolutePath();
        const QString problem =
            spaceProblem(expectedFileBytes(format, estimate.frames, channels), freeBytesIn(folder), folder);
        if (!problem.isEmpty())
            return {RenderResult::Status::Failed, problem, 0};
    }
    AudioFileWriter writer;
    // The writer is given the estimated frame count up front; an unknown estimate passes 0.
    if (!writer.open(path, format, channels, estimate.frames))
        return {RenderResult::Status::Failed, writer.error(), 0};
    EngineSpeech speech;
    bool keyed = false;
    RenderResult result = renderToSink(source, settings, writer, speech, cancel, progress, &keyed);
    if (!result.ok()) {
        // The mixer only knows that a write was refused, so the writer's own message, when it has
        // one, replaces the generic one.
        if (result.status == RenderResult::Status::Failed && !writer.error().isEmpty())
            result.error = writer.error();
        writer.discard();
        return result;
    }
    // Sets are not refused before rendering, so a render that produced no frames or nothing
    // audible is caught here and its file discarded.
    if (result.frames == 0 || !keyed) {
        writer.discard();
        return {RenderResult::Status::Failed, QCoreApplication::translate("RenderJob", "there is nothing to render"), 0};
    }
    // A failed commit keeps the frame count that was rendered.
    if (!writer.commit())
        return {RenderResult::Status::Failed, writer.error(), result.frames};
    return result;
}

}  // namespace ditmora::render
