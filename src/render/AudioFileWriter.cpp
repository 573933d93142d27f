/*
 * Streams rendered 16-bit frames into a temporary file beside the target and renames it over the
 * target only once it is complete. open() creates the uniquely named temporary, then either starts
 * an MP3 or Ogg StreamEncoder whose bytes go straight to the descriptor, or opens libsndfile
 * through virtual I/O callbacks that use that same descriptor. write() feeds frames, and commit()
 * flushes, syncs, closes and renames. Every failure goes through fail(), which records the message
 * and removes the temporary; errno_ carries the system's reason for a refused write, including
 * writes libsndfile made through the callbacks.
 */
#include "render/AudioFileWriter.h"

#include "audio/AudioEngine.h"
#include "render/Mp3Encoder.h"
#include "render/VorbisEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ditmora::render {

namespace {

// libsndfile reads and writes the temporary file through these.
AudioFileWriter& writerOf(void* user)
{
    // The user pointer is the `this` that open() hands to sf_open_virtual.
    return *static_cast<AudioFileWriter*>(user);
}

sf_count_t fileLength(void* user)
{
    struct stat st {};
    // libsndfile asks the file's current size through this; -1 when fstat fails.
    return fstat(writerOf(user).fd(), &st) == 0 ? sf_count_t(st.st_size) : -1;
}

sf_count_t fileSeek(sf_count_t offset, int whence, void* user)
{
    return lseek(writerOf(user).fd(), offset, whence);
}

sf_count_t fileRead(void* ptr, sf_count_t count, void* user)
{
    sf_count_t done = 0;
    while (done < count) {
        // Retries after EINTR and stops at end of file or on an error, so it can return fewer
        // bytes than asked.
        const ssize_t n = ::read(writerOf(user).fd(), static_cast<char*>(ptr) + done, std::size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

sf_count_t fileWrite(const void* ptr, sf_count_t count, void* user)
{
    // All or nothing: count on success, 0 otherwise. writeBytes has already noted errno_, which
    // write() and commit() check after their libsndfile calls.
    return writerOf(user).writeBytes(ptr, std::size_t(count)) ? count : 0;
}

sf_count_t fileTell(void* user)
{
    return lseek(writerOf(user).fd(), 0, SEEK_CUR);
}

// The fields follow SF_VIRTUAL_IO's order: length, seek, read, write, tell.
SF_VIRTUAL_IO virtualIo{fileLength, fileSeek, fileRead, fileWrite, fileTell};

using files::finalPath;

QString shown(const QString& path)
{
    return files::shownPath(path);
}

}  // namespace

AudioFileWriter::AudioFileWriter() = default;

bool AudioFileWriter::writeBytes(const void* bytes, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        // write() may take only part of the buffer, so the loop resumes at the first byte not yet
        // written.
        const ssize_t n = ::write(fd_, static_cast<const char*>(bytes) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errno_ = n < 0 ? errno : ENOSPC;  // the system's reason (a full disk)
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

AudioFileWriter::~AudioFileWriter()
{
    discard();
}

QString AudioFileWriter::fileError(const QString& fallback) const
{
    // strerror text when a system reason was noted; otherwise the caller's own message.
    if (errno_ != 0)
        return QString::fromLocal8Bit(std::strerror(errno_));
    return fallback;
}

bool AudioFileWriter::fail(const QString& why)
{
    // error_ is set before discard(), which leaves it alone, so error() still explains the failure
    // afterwards.
    error_ = why;
    discard();
    return false;
}

bool AudioFileWriter::open(const QString& path, AudioFormat format, int channels, std::int64_t expectedFrames)
{
    // Reopening a writer first drops any temporary file left from the last use.
    discard();
    error_.clear();
    errno_ = 0;
    path_ = path;
    // Any channel count other than 2 gives mono.
    channels_ = channels == 2 ? 2 : 1;
    if (const QString problem = targetProblem(path); !problem.isEmpty())
        return fail(problem);
    if (!formatAvailable(format))
        return fail(QCoreApplication::translate("AudioFileWriter", "this system cannot write %1 files").arg(descriptionOf(format)));

    // A temporary file of its own name beside the target: it can be seen (and
    // removed) while it grows, and renaming it is atomic on the same disk.
    final_ = finalPath(path);
    // Up to 100 random names are tried, and only a name that already exists (EEXIST) is retried.
    // The random value runs from 0 to 0xFFFFFF and is padded to six hex digits, so "a.wav" might
    // become "a.wav.00ff3a.part". O_EXCL keeps an existing file from being reused.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = QStringLiteral("%1.%2.part")
                         .arg(final_)
                         .arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QLatin1Char('0'));
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        // errno is saved before the string calls below can change it.
        const int e = errno;
        temporary_.clear();
        return fail(QCoreApplication::translate("AudioFileWriter", "%1 cannot be written: %2").arg(shown(path), QString::fromLocal8Bit(std::strerror(e))));
    }
    // An older file keeps its permissions, as saving over it does elsewhere.
    struct stat old {};
    // Masking with 07777 copies the permission and special bits. A new target keeps the 0666 mode
    // given above, less the umask.
    if (::stat(QFile::encodeName(final_).constData(), &old) == 0)
        fchmod(fd_, old.st_mode & 07777);

    if (format == AudioFormat::Mp3)
        encoder_ = std::make_unique<Mp3Encoder>();
    else if (format == AudioFormat::Ogg)
        encoder_ = std::make_unique<VorbisEncoder>();
    // The encoder path leaves sndfile_ null; write() and commit() choose their path by encoder_.
    if (encoder_) {
        if (!encoder_->start(audio::kSampleRate, channels_))
            return fail(QCoreApplication::translate("AudioFileWriter", "%1 cannot be written: the %2 encoder did not start")
                            .arg(shown(path), descriptionOf(format)));
        return true;
    }
    SF_INFO info{};
    info.samplerate = audio::kSampleRate;
    info.channels = channels_;
    info.format = sndfileFormatFor(format, expectedFrames, channels_);
    sndfile_ = sf_open_virtual(&virtualIo, SFM_WRITE, &info, this);
    if (!sndfile_)
        return fail(QCoreApplication::translate("AudioFileWriter", "%1 cannot be written: %2").arg(shown(path), QString::fromUtf8(sf_strerror(nullptr))));
    // -1 means no limit. Only a plain WAV gets a byte budget; FLAC and RF64 do not.
    wavRoom_ = -1;
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64) {
        // A file that stays small after all is written as a plain WAV.
        int downgrade = SF_TRUE;
        sf_command(sndfile_, SFC_RF64_AUTO_DOWNGRADE, &downgrade, sizeof downgrade);
    } else if (format == AudioFormat::Wav) {
        wavRoom_ = kWavDataLimit;
    }
    return true;
}

bool AudioFileWriter::write(const std::int16_t* stereo, int frames)
{
    if (encoder_) {
        const std::int16_t* pcm = stereo;
        // Mono keeps the left channel, stereo[2*i].
        if (channels_ == 1) {
            mono_.resize(std::size_t(frames));
            for (int i = 0; i < frames; ++i)
                mono_[std::size_t(i)] = stereo[2 * i];
            pcm = mono_.data();
        }
        if (!encoder_->encode(pcm, frames, encoded_))
            return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: the encoder refused the sound").arg(shown(path_)));
        if (!writeBytes(encoded_.data(), encoded_.size()))
            return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2").arg(shown(path_), fileError({})));
        return true;
    }
    // After a failure both encoder_ and sndfile_ are gone, so later writes return false without
    // replacing the message.
    if (!sndfile_)
        return false;
    if (wavRoom_ >= 0) {
        // A plain WAV whose sound outgrew the estimate: its 32-bit sizes would
        // wrap and the file would read as a fraction of itself.
        wavRoom_ -= pcmBytes(frames, channels_);
        if (wavRoom_ < 0)
            return fail(QCoreApplication::translate("AudioFileWriter", "%1: the sound is longer than a WAV file can hold (4 GiB); "
                                                                       "write FLAC, Ogg or MP3 instead")
                            .arg(shown(path_)));
    }
    // 32-bit samples: Debian 12's libsndfile garbles MP3 fed 16-bit frames,
    // and the top 16 bits of each value are the sample, exactly.
    buffer_.resize(std::size_t(frames) * std::size_t(channels_));
    if (channels_ == 2) {
        for (int i = 0; i < 2 * frames; ++i)
            buffer_[std::size_t(i)] = int(stereo[i]) * 65536;
    } else {
        for (int i = 0; i < frames; ++i)
            buffer_[std::size_t(i)] = int(stereo[2 * i]) * 65536;
    }
    // The errno_ check catches callback writes that failed even when libsndfile reports every
    // frame written.
    if (sf_writef_int(sndfile_, buffer_.data(), frames) != frames || errno_ != 0)
        return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2").arg(shown(path_), fileError(QString::fromUtf8(sf_strerror(sndfile_)))));
    return true;
}

bool AudioFileWriter::commit()
{
    if (encoder_) {
        // What the encoder still holds, then what it writes over the file's
        // start (LAME's Info frame, with the exact length).
        if (!encoder_->finish(encoded_) || !writeBytes(encoded_.data(), encoded_.size()))
            return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2").arg(shown(path_), fileError(QCoreApplication::translate("AudioFileWriter", "the encoder failed"))));
        // The header is written at offset 0 after everything else, and nothing is written after
        // it.
        const std::vector<unsigned char> header = encoder_->headerRewrite();
        if (!header.empty() && (lseek(fd_, 0, SEEK_SET) != 0 || !writeBytes(header.data(), header.size())))
            return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2").arg(shown(path_), fileError({})));
        encoder_.reset();
    } else {
        if (!sndfile_)
            return false;
        // Closing writes what the encoder still holds and the header's lengths.
        const int closed = sf_close(sndfile_);
        // Cleared before the check so that fail()'s discard() does not close the handle a second
        // time.
        sndfile_ = nullptr;
        if (closed != 0 || errno_ != 0)
            return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2")
                            .arg(shown(path_), fileError(QString::fromUtf8(sf_error_number(closed)))));
    }
    // EINVAL means this descriptor cannot be synced, which is tolerated; any other error fails the
    // commit.
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        errno_ = errno;
        return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2").arg(shown(path_), fileError({})));
    }
    const int closedFd = ::close(fd_);
    // Set to -1 even when close fails, so discard() never closes it twice; the temporary is still
    // unlinked.
    fd_ = -1;
    if (closedFd != 0) {
        errno_ = errno;
        return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2").arg(shown(path_), fileError({})));
    }
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(final_).constData()) != 0) {
        errno_ = errno;
        return fail(QCoreApplication::translate("AudioFileWriter", "writing %1 failed: %2").arg(shown(path_), fileError({})));
    }
    // Cleared so that the destructor's discard() does not unlink the file that now has the
    // target's name.
    temporary_.clear();
    return true;
}

void AudioFileWriter::discard()
{
    // libsndfile is closed before the descriptor, because sf_close writes through the callbacks,
    // which use fd_.
    encoder_.reset();
    if (sndfile_) {
        sf_close(sndfile_);
        sndfile_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

}  // namespace ditmora::render
