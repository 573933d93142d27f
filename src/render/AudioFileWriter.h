#pragma once

#include "files/TargetFile.h"
#include "render/AudioFormat.h"
#include "render/SampleSink.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct sf_private_tag;

namespace ditmora::render {

class StreamEncoder;

// What is wrong with a target before anything is rendered to it (see files/).
using files::targetProblem;

// Writes 16-bit frames at 22050 Hz to an audio file through libsndfile, in mono
// or stereo (the render hands it stereo frames; mono keeps the left channel).
// The sound goes to a temporary file beside the target, named after it
// ("lesson.mp3.1a2b3c.part"), which takes the target's name only when commit()
// has closed it complete: a render that fails or is cancelled leaves nothing
// under that name (and an older file of that name as it was).
class AudioFileWriter : public SampleSink {
public:
    AudioFileWriter();
    ~AudioFileWriter() override;  // discards what is not committed
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // expectedFrames: how long the sound is thought to be, which chooses the
    // WAV container (RF64 beyond what a plain WAV can hold).
    bool open(const QString& path, AudioFormat format, int channels = 1, std::int64_t expectedFrames = 0);
    bool write(const std::int16_t* stereo, int frames) override;
    // Finishes the encoding and gives the file its name.
    bool commit();
    // Drops the temporary file.
    void discard();

    // Why the last call failed.
    QString error() const { return error_; }
    // The temporary file while one is open.
    QString temporaryPath() const { return temporary_; }

    // The file descriptor libsndfile writes through, and why the system refused
    // the last write: for the virtual I/O callbacks.
    int fd() const { return fd_; }
    // Writes all of `bytes` at the file's position; false (and why noted) if not.
    bool writeBytes(const void* bytes, std::size_t count);

private:
    bool fail(const QString& why);
    // The reason a write failed, as the system gave it.
    QString fileError(const QString& fallback) const;

    int fd_ = -1;
    sf_private_tag* sndfile_ = nullptr;
    QString path_;       // as given, for messages
    QString final_;      // the file the sound goes to (a link's target)
    QString temporary_;
    QString error_;
    int channels_ = 1;
    int errno_ = 0;
    // A plain WAV cannot hold more data than this; the count guards it.
    std::int64_t wavRoom_ = -1;  // -1: no limit
    std::vector<int> buffer_;
    // MP3 and Ogg go to their encoders directly (see Mp3Encoder and
    // VorbisEncoder); WAV and FLAC through libsndfile.
    std::unique_ptr<StreamEncoder> encoder_;
    std::vector<std::int16_t> mono_;
    std::vector<unsigned char> encoded_;
};

}  // namespace ditmora::render
