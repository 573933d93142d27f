#include "render/AudioFileWriter.h"

#include "audio/AudioEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sndfile.h>

#include <cerrno>
#include <cstring>

namespace ditmora::render {

namespace {

// Why the system refused the last write; read on the thread that wrote.
thread_local int lastWriteErrno = 0;

// libsndfile reads and writes through these, so that the encoder writes into the
// save file's temporary file.
QSaveFile& fileOf(void* user)
{
    return *static_cast<QSaveFile*>(user);
}

sf_count_t fileLength(void* user)
{
    return fileOf(user).size();
}

sf_count_t fileSeek(sf_count_t offset, int whence, void* user)
{
    QSaveFile& file = fileOf(user);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = file.pos();
    else if (whence == SEEK_END)
        base = file.size();
    if (!file.seek(base + offset))
        return -1;
    return file.pos();
}

sf_count_t fileRead(void* ptr, sf_count_t count, void* user)
{
    const qint64 n = fileOf(user).read(static_cast<char*>(ptr), count);
    return n < 0 ? 0 : n;
}

sf_count_t fileWrite(const void* ptr, sf_count_t count, void* user)
{
    errno = 0;
    const qint64 n = fileOf(user).write(static_cast<const char*>(ptr), count);
    if (n < count && errno != 0)
        lastWriteErrno = errno;  // the system's reason (a full disk), which Qt may not pass on
    return n < 0 ? 0 : n;
}

sf_count_t fileTell(void* user)
{
    return fileOf(user).pos();
}

SF_VIRTUAL_IO virtualIo{fileLength, fileSeek, fileRead, fileWrite, fileTell};

}  // namespace

QString targetProblem(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("no file name given");
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (info.isDir())
            return QStringLiteral("%1 is a folder").arg(path);
        if (!info.isFile())
            return QStringLiteral("%1 is not a regular file (a pipe, a device or a socket)").arg(path);
        if (!info.isWritable())
            return QStringLiteral("%1 cannot be written: permission denied").arg(path);
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable())
        return QStringLiteral("the folder %1 cannot be written: permission denied")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    return {};
}

AudioFileWriter::AudioFileWriter() = default;

AudioFileWriter::~AudioFileWriter()
{
    discard();
}

QString AudioFileWriter::fileError(const QString& fallback) const
{
    if (lastWriteErrno != 0)
        return QString::fromLocal8Bit(std::strerror(lastWriteErrno));
    if (file_ && file_->error() != QFileDevice::NoError)
        return file_->errorString();
    return fallback;
}

bool AudioFileWriter::fail(const QString& why)
{
    error_ = why;
    discard();
    return false;
}

bool AudioFileWriter::open(const QString& path, AudioFormat format)
{
    discard();
    error_.clear();
    lastWriteErrno = 0;
    path_ = path;
    if (const QString problem = targetProblem(path); !problem.isEmpty())
        return fail(problem);
    if (!formatAvailable(format))
        return fail(QStringLiteral("this system cannot write %1 files").arg(descriptionOf(format)));

    file_ = std::make_unique<QSaveFile>(path);
    // A file of that name stays as it is until the new one is complete; there is
    // no writing into it directly.
    file_->setDirectWriteFallback(false);
    if (!file_->open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 cannot be written: %2").arg(path, file_->errorString()));

    SF_INFO info{};
    info.samplerate = audio::kSampleRate;
    info.channels = 2;
    info.format = sndfileFormat(format);
    sndfile_ = sf_open_virtual(&virtualIo, SFM_WRITE, &info, file_.get());
    if (!sndfile_)
        return fail(QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromUtf8(sf_strerror(nullptr))));
    if (format == AudioFormat::Mp3) {
        // Tones and a voice need far less than the encoder's top rate of 160
        // kbit/s: 64 kbit/s keeps a lesson small for a phone. The level maps
        // linearly onto 160..8 kbit/s and takes effect with the mode set after it.
        double level = 0.63;
        sf_command(sndfile_, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(sndfile_, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    }
    return true;
}

bool AudioFileWriter::write(const std::int16_t* stereo, int frames)
{
    if (!sndfile_)
        return false;
    if (sf_writef_short(sndfile_, stereo, frames) != frames || file_->error() != QFileDevice::NoError)
        return fail(QStringLiteral("writing %1 failed: %2").arg(path_, fileError(QString::fromUtf8(sf_strerror(sndfile_)))));
    return true;
}

bool AudioFileWriter::commit()
{
    if (!sndfile_)
        return false;
    // Closing writes what the encoder still holds and the header's lengths.
    const int closed = sf_close(sndfile_);
    sndfile_ = nullptr;
    if (closed != 0 || file_->error() != QFileDevice::NoError)
        return fail(QStringLiteral("writing %1 failed: %2").arg(path_, fileError(QString::fromUtf8(sf_error_number(closed)))));
    errno = 0;
    if (!file_->commit()) {
        if (errno != 0)
            lastWriteErrno = errno;
        return fail(QStringLiteral("writing %1 failed: %2").arg(path_, fileError(file_->errorString())));
    }
    file_.reset();
    return true;
}

void AudioFileWriter::discard()
{
    if (sndfile_) {
        sf_close(sndfile_);
        sndfile_ = nullptr;
    }
    if (file_) {
        file_->cancelWriting();
        file_.reset();  // the temporary file goes with it
    }
}

}  // namespace ditmora::render
