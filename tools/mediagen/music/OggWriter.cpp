/*
 * Encodes a stereo buffer into a complete Ogg Vorbis stream in memory. Samples go to the encoder
 * in chunks, its analysis blocks become packets, and the packets gather into pages whose bytes are
 * appended to the result. The three header packets go in before any audio, and an empty write at
 * the end makes the encoder release its last blocks.
 */
#include "music/OggWriter.h"

#include "music/Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace mediagen {

std::vector<unsigned char> encodeOggVorbis(const StereoBuffer& audio, float quality,
                                           const std::function<void(double)>& progress) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, sampleRate, quality) != 0)
        throw std::runtime_error("libvorbisenc refuses the encoder settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Murkwen Demo");
    vorbis_comment_add_tag(&comment, "ARTIST", "Tromble");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, oggSerialNumber);

    std::vector<unsigned char> bytes;
    ogg_page page;
    // The page points into memory owned by `stream`, valid only until later calls on it, so its
    // bytes are copied at once.
    auto appendPage = [&]() {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The headers end on a page of their own, as players expect.
    while (ogg_stream_flush(&stream, &page) != 0) appendPage();

    const long total = long(audio.left.size());
    constexpr long chunk = 4096;  // samples handed to the encoder at a time
    long at = 0;
    bool ended = false;
    while (!ended) {
        // For 10000 samples the passes take 4096, 4096 and 1808, then 0, which signals the end.
        const long count = std::min(chunk, total - at);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            std::copy(audio.left.begin() + at, audio.left.begin() + at + count, buffer[0]);
            std::copy(audio.right.begin() + at, audio.right.begin() + at + count, buffer[1]);
            vorbis_analysis_wrote(&dsp, int(count));
            at += count;
            if ((at / chunk) % 64 == 0) progress(double(at) / double(total));
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        }
        // One write can complete several blocks or none, so the encoder is drained before more
        // samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                    // The page that completes the stream's last packet carries this flag, which
                    // stops the outer loop.
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (count <= 0 && !ended) {
            // Flush whatever remains once the encoder has nothing more to say.
            while (ogg_stream_flush(&stream, &page) != 0) appendPage();
            ended = true;
        }
    }
    progress(1.0);

    // The block refers to the DSP state and that to `info`, so clearing runs in the reverse order
    // of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

}  // namespace mediagen
