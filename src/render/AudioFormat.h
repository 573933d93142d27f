#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace ditmora::render {

// The file formats a render can write, all through libsndfile.
enum class AudioFormat { Wav, Flac, Ogg, Mp3 };

// Every format, in the order they are offered.
std::vector<AudioFormat> allFormats();
// Those the installed libsndfile can write at 22050 Hz stereo (asked of it with
// sf_format_check, once).
std::vector<AudioFormat> availableFormats();
bool formatAvailable(AudioFormat format);

// "wav", "flac", "ogg", "mp3".
QString extensionOf(AudioFormat format);
// "WAV (16-bit PCM)", ... for lists and file dialogs.
QString descriptionOf(AudioFormat format);
// The format a file name asks for by its extension (any case); none for others.
std::optional<AudioFormat> formatForPath(const QString& path);
// The format of a name as typed on the command line ("wav", "OGG", ...).
std::optional<AudioFormat> formatNamed(const QString& name);
// libsndfile's format code.
int sndfileFormat(AudioFormat format);

}  // namespace ditmora::render
