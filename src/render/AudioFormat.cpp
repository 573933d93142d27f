/*
 * Maps each AudioFormat to its libsndfile code, file extension, description and a generous size
 * estimate, and parses extensions back into formats. sndfileFormatFor switches a WAV to RF64 once
 * the expected PCM size passes half the plain-WAV limit. availableFormats asks libsndfile once
 * which formats it can write, and always counts MP3 and Ogg as writable.
 */
#include "render/AudioFormat.h"

#include "audio/AudioEngine.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sndfile.h>

namespace ditmora::render {

std::vector<AudioFormat> allFormats()
{
    // This order fixes the order of availableFormats() and the order formatNamed() tries.
    return {AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Ogg, AudioFormat::Mp3};
}

int sndfileFormat(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case AudioFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case AudioFormat::Ogg:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    // A value outside the enum gives 0.
    return 0;
}

std::int64_t pcmBytes(std::int64_t frames, int channels)
{
    // Two bytes per sample: 22050 stereo frames hold 88200 bytes.
    return frames * channels * 2;
}

bool wavNeedsRf64(std::int64_t expectedFrames, int channels)
{
    // Half the limit: an estimate that is short by nearly half still fits.
    return pcmBytes(expectedFrames, channels) > kWavDataLimit / 2;
}

int sndfileFormatFor(AudioFormat format, std::int64_t expectedFrames, int channels)
{
    if (format == AudioFormat::Wav && wavNeedsRf64(expectedFrames, channels))
        return SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    return sndfileFormat(format);
}

std::int64_t expectedFileBytes(AudioFormat format, std::int64_t frames, int channels)
{
    // Rounded up with one spare second: 0 frames count as 1 s and 22050 frames as 2 s.
    const std::int64_t seconds = frames / audio::kSampleRate + 1;
    switch (format) {
    case AudioFormat::Wav:
        return pcmBytes(frames, channels) + 4096;
    case AudioFormat::Flac:
        // Tones and their gaps take about a fifth of the PCM; half is generous.
        return pcmBytes(frames, channels) / 2 + 4096;
    case AudioFormat::Ogg:
        // Vorbis at its default quality: about 40 kbit/s a channel at most here.
        return seconds * 5000 * channels + 8192;
    case AudioFormat::Mp3:
        // A constant 64 kbit/s.
        return seconds * 8000 + 8192;
    }
    return pcmBytes(frames, channels);
}

bool formatAvailable(AudioFormat format)
{
    // MP3 and Ogg are written by LAME and libvorbis themselves.
    if (format == AudioFormat::Mp3 || format == AudioFormat::Ogg)
        return true;
    SF_INFO info{};
    info.samplerate = audio::kSampleRate;
    info.channels = 2;
    info.format = sndfileFormat(format);
    // A nonzero result means libsndfile accepts this format at this rate and channel count.
    return sf_format_check(&info) != 0;
}

std::vector<AudioFormat> availableFormats()
{
    // The static local is built on the first call only, so later installs of libsndfile are not
    // seen until restart.
    static const std::vector<AudioFormat> available = [] {
        std::vector<AudioFormat> list;
        for (AudioFormat f : allFormats())
            if (formatAvailable(f))
                list.push_back(f);
        return list;
    }();
    return available;
}

QString extensionOf(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Wav:
        return QStringLiteral("wav");
    case AudioFormat::Flac:
        return QStringLiteral("flac");
    case AudioFormat::Ogg:
        return QStringLiteral("ogg");
    case AudioFormat::Mp3:
        return QStringLiteral("mp3");
    }
    return {};
}

QString descriptionOf(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Wav:
        return QCoreApplication::translate("AudioFormat", "WAV, 16-bit PCM");
    case AudioFormat::Flac:
        return QCoreApplication::translate("AudioFormat", "FLAC, lossless");
    case AudioFormat::Ogg:
        return QCoreApplication::translate("AudioFormat", "Ogg Vorbis");
    case AudioFormat::Mp3:
        return QStringLiteral("MP3");
    }
    return {};
}

std::optional<AudioFormat> formatNamed(const QString& name)
{
    for (AudioFormat f : allFormats())
        if (name.compare(extensionOf(f), Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

std::optional<AudioFormat> formatForPath(const QString& path)
{
    // suffix() is the text after the last dot: "a.b.WAV" gives "WAV".
    return formatNamed(QFileInfo(path).suffix());
}

}  // namespace ditmora::render
