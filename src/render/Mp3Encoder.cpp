/*
 * Encodes 16-bit PCM into constant-bitrate MP3 through LAME. start creates and configures the
 * handle, encode turns each block of frames into MP3 bytes, finish flushes the samples LAME still
 * holds, and headerRewrite fetches the Info frame. All of these use the handle that start creates,
 * so start must succeed before any of them is called. The destructor closes the handle, even when
 * start failed after creating it.
 */
#include "render/Mp3Encoder.h"

#include <lame/lame.h>

namespace ditmora::render {

Mp3Encoder::~Mp3Encoder()
{
    if (lame_)
        lame_close(lame_);
}

bool Mp3Encoder::start(int sampleRate, int channels)
{
    // Any channel count other than 2 becomes mono; for example, 1 or 6 gives 1.
    channels_ = channels == 2 ? 2 : 1;
    lame_ = lame_init();
    if (!lame_)
        return false;
    lame_set_in_samplerate(lame_, sampleRate);
    lame_set_out_samplerate(lame_, sampleRate);
    lame_set_num_channels(lame_, channels_);
    lame_set_mode(lame_, channels_ == 2 ? JOINT_STEREO : MONO);
    lame_set_VBR(lame_, vbr_off);
    lame_set_brate(lame_, kBitrateKbps);
    lame_set_quality(lame_, kQuality);
    lame_set_bWriteVbrTag(lame_, 1);  // the Info frame: exact length on decoding
    lame_set_write_id3tag_automatic(lame_, 0);
    // A negative result from LAME's parameter setup means the settings were refused.
    return lame_init_params(lame_) >= 0;
}

bool Mp3Encoder::encode(const std::int16_t* frames, int count, std::vector<unsigned char>& out)
{
    // LAME's own bound for what one call can give back.
    out.resize(std::size_t(count) * 5 / 4 + 7200);
    int n = 0;
    if (channels_ == 2) {
        n = lame_encode_buffer_interleaved(lame_, const_cast<short*>(frames), count, out.data(), int(out.size()));
    } else {
        // In mono the one buffer is passed as both the left and the right channel.
        n = lame_encode_buffer(lame_, frames, frames, count, out.data(), int(out.size()));
    }
    // A negative count is LAME's error code, so out is emptied and false returned; zero is normal
    // while LAME is still buffering.
    out.resize(n > 0 ? std::size_t(n) : 0);
    return n >= 0;
}

bool Mp3Encoder::finish(std::vector<unsigned char>& out)
{
    out.resize(7200);
    const int n = lame_encode_flush(lame_, out.data(), int(out.size()));
    out.resize(n > 0 ? std::size_t(n) : 0);
    return n >= 0;
}

std::vector<unsigned char> Mp3Encoder::headerRewrite()
{
    std::vector<unsigned char> frame(4096);
    const std::size_t n = lame_get_lametag_frame(lame_, frame.data(), frame.size());
    // A size larger than the buffer means the frame did not fit, and an empty frame is returned.
    frame.resize(n <= frame.size() ? n : 0);
    return frame;
}

}  // namespace ditmora::render
