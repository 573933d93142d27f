#pragma once

#include <QString>

#include <cstdint>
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

// A plain WAV file counts its bytes in 32 bits: its data cannot pass this.
inline constexpr std::int64_t kWavDataLimit = 0xFFFFFFFFLL - 64;
// The bytes of sound a file of this length holds before encoding (16-bit).
std::int64_t pcmBytes(std::int64_t frames, int channels);
// Whether a WAV of about this length is written as RF64, the WAV that counts in
// 64 bits. The length is an estimate, so RF64 is chosen with room to spare;
// libsndfile writes a plain WAV after all when the file stays small.
bool wavNeedsRf64(std::int64_t expectedFrames, int channels);
// libsndfile's format code for a file of about this length.
int sndfileFormatFor(AudioFormat format, std::int64_t expectedFrames, int channels);
// About how large the file of a render this long comes out, on the generous side.
std::int64_t expectedFileBytes(AudioFormat format, std::int64_t frames, int channels);

}  // namespace ditmora::render
