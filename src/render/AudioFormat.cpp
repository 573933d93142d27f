#include "render/AudioFormat.h"

#include "audio/AudioEngine.h"

#include <QFileInfo>

#include <sndfile.h>

namespace ditmora::render {

std::vector<AudioFormat> allFormats()
{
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
    return 0;
}

bool formatAvailable(AudioFormat format)
{
    SF_INFO info{};
    info.samplerate = audio::kSampleRate;
    info.channels = 2;
    info.format = sndfileFormat(format);
    return sf_format_check(&info) != 0;
}

std::vector<AudioFormat> availableFormats()
{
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
        return QStringLiteral("WAV, 16-bit PCM");
    case AudioFormat::Flac:
        return QStringLiteral("FLAC, lossless");
    case AudioFormat::Ogg:
        return QStringLiteral("Ogg Vorbis");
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
    return formatNamed(QFileInfo(path).suffix());
}

}  // namespace ditmora::render
