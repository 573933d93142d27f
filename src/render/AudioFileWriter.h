#pragma once

#include "render/AudioFormat.h"
#include "render/SampleSink.h"

#include <QString>

#include <memory>

class QSaveFile;
struct sf_private_tag;

namespace ditmora::render {

// What is wrong with a target before anything is rendered to it: not a regular
// file (a folder, a pipe, a device), a folder that does not exist. Empty when
// it may be written.
QString targetProblem(const QString& path);

// Writes 16-bit stereo frames at 22050 Hz to an audio file through libsndfile.
// The sound goes to a temporary file beside the target, which takes the
// target's name only when commit() has closed it complete: a render that fails
// or is cancelled leaves nothing under that name (and an older file of that
// name as it was).
class AudioFileWriter : public SampleSink {
public:
    AudioFileWriter();
    ~AudioFileWriter() override;  // discards what is not committed
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    bool open(const QString& path, AudioFormat format);
    bool write(const std::int16_t* stereo, int frames) override;
    // Finishes the encoding and gives the file its name.
    bool commit();
    // Drops the temporary file.
    void discard();

    // Why the last call failed.
    QString error() const { return error_; }

private:
    bool fail(const QString& why);
    // The reason a write failed, as the system gave it.
    QString fileError(const QString& fallback) const;

    std::unique_ptr<QSaveFile> file_;
    sf_private_tag* sndfile_ = nullptr;
    QString path_;
    QString error_;
};

}  // namespace ditmora::render
