/*
 * Encodes 16-bit frames to Ogg Vorbis with libvorbis and libogg. start() builds the encoder state
 * and turns the three header packets into pages. encode() hands those headers to its first caller,
 * together with the pages completed from each buffer of samples, and finish() marks the end of the
 * stream and flushes the rest. All libvorbis objects live in State, whose flags record how far
 * setup got.
 */
#include "render/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <random>

namespace ditmora::render {

struct VorbisEncoder::State {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // The flags let the destructor release only what start() managed to set up, even when start()
    // failed midway.
    bool infoReady = false;
    bool analysing = false;
    bool streaming = false;

    ~State()
    {
        if (streaming)
            ogg_stream_clear(&stream);
        // Block and analysis state are cleared before the info they were set up from.
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        if (infoReady)
            vorbis_info_clear(&info);
    }
};

namespace {

void append(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

VorbisEncoder::VorbisEncoder() = default;
VorbisEncoder::~VorbisEncoder() = default;

bool VorbisEncoder::start(int sampleRate, int channels)
{
    // Any channel count other than 2 is encoded as mono.
    channels_ = channels == 2 ? 2 : 1;
    state_ = std::make_unique<State>();
    State& s = *state_;
    vorbis_info_init(&s.info);
    s.infoReady = true;
    vorbis_comment_init(&s.comment);
    vorbis_comment_add_tag(&s.comment, "ENCODER", "Ditmora");
    if (vorbis_encode_init_vbr(&s.info, channels_, sampleRate, kQuality) != 0)
        return false;
    if (vorbis_analysis_init(&s.dsp, &s.info) != 0)
        return false;
    vorbis_block_init(&s.dsp, &s.block);
    s.analysing = true;
    // A serial number of its own, so that files joined into one chain stay
    // apart.
    ogg_stream_init(&s.stream, int(std::random_device{}() & 0x7fffffff));
    s.streaming = true;

    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&s.stream, &identification);
    ogg_stream_packetin(&s.stream, &comments);
    ogg_stream_packetin(&s.stream, &codebooks);
    // The headers end on a page of their own, as decoders expect.
    headers_.clear();
    ogg_page page;
    while (ogg_stream_flush(&s.stream, &page) != 0)
        append(headers_, page);
    return true;
}

bool VorbisEncoder::encode(const std::int16_t* frames, int count, std::vector<unsigned char>& out)
{
    out.clear();
    if (!state_)
        return false;
    // After the first swap, headers_ holds the cleared buffer, so later calls pass on nothing
    // extra.
    out.swap(headers_);  // the headers go out with the first sound
    if (count <= 0)
        return true;
    float** buffer = vorbis_analysis_buffer(&state_->dsp, count);
    // Maps samples to floats in [-1, 1): -32768 becomes -1.0 and 32767 about 0.99997.
    constexpr float kScale = 1.0F / 32768.0F;
    if (channels_ == 2) {
        for (int i = 0; i < count; ++i) {
            // Stereo frames arrive interleaved left, right and are split here into the two channel
            // buffers.
            buffer[0][i] = float(frames[2 * i]) * kScale;
            buffer[1][i] = float(frames[2 * i + 1]) * kScale;
        }
    } else {
        for (int i = 0; i < count; ++i)
            buffer[0][i] = float(frames[i]) * kScale;
    }
    vorbis_analysis_wrote(&state_->dsp, count);
    return drain(out, false);
}

bool VorbisEncoder::finish(std::vector<unsigned char>& out)
{
    out.clear();
    if (!state_)
        return false;
    out.swap(headers_);  // a file with no sound still has its headers
    // Writing zero frames tells libvorbis the stream has ended, so drain can release the final
    // blocks.
    vorbis_analysis_wrote(&state_->dsp, 0);
    return drain(out, true);
}

bool VorbisEncoder::drain(std::vector<unsigned char>& out, bool flushAll)
{
    State& s = *state_;
    // Each ready block is analysed and passed through bitrate management, which may hand back
    // several packets; pageout returns pages only once they are full.
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        if (vorbis_analysis(&s.block, nullptr) != 0 || vorbis_bitrate_addblock(&s.block) != 0)
            return false;
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
            if (ogg_stream_packetin(&s.stream, &packet) != 0)
                return false;
            ogg_page page;
            while (ogg_stream_pageout(&s.stream, &page) != 0)
                append(out, page);
        }
    }
    // At the end the last, partly filled page is forced out too.
    if (flushAll) {
        ogg_page page;
        while (ogg_stream_flush(&s.stream, &page) != 0)
            append(out, page);
    }
    return true;
}

}  // namespace ditmora::render
