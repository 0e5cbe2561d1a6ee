/*
 * Builds small Ogg Vorbis streams in memory, locates their pages and damages them. VorbisLink
 * drives a sine through the encoder block by block, and Append copies each finished page, header
 * then body, to the result. OggPageOffsets walks such bytes by the sizes in the page headers, and
 * DamageOggPage relies on it to find the body to alter. Nothing is kept between calls.
 */
#include "OggTestStreams.h"

#include <vorbis/vorbisenc.h>

#include <cmath>

namespace audiotest {

namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> VorbisLink(int channels, int rate, int frames, int serial,
                                     int framesPerPage) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // A layout or rate the encoder refuses yields an empty vector.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing pushes the three headers out now, so the first audio packet starts a new page, as
    // Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    const int chunk = 256;
    ogg_int64_t flushedAt = 0; // the frame position of the last page ended by hand
    for (int at = 0;; at += chunk) {
        // For 3000 frames this gives eleven chunks of 256, one of 184, then 0. Writing 0 frames
        // tells the encoder that the input has ended, which makes it release its last blocks.
        const int n = at < frames ? std::min(chunk, frames - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int c = 0; c < channels; ++c)
                for (int f = 0; f < n; ++f)
                    buffer[c][f] = 0.5f * std::sin(float(at + f) * 0.05f * float(c + 1));
        }
        vorbis_analysis_wrote(&dsp, n);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // The granule position is the frame count at the packet's end. With 1024 frames
                // per page, the first packet ending 1024 or more frames after the last forced
                // flush closes the page; otherwise libogg decides.
                const bool flush = packet.granulepos - flushedAt >= framesPerPage;
                while ((flush ? ogg_stream_flush(&stream, &page)
                              : ogg_stream_pageout(&stream, &page)) != 0)
                    Append(out, page);
                if (flush)
                    flushedAt = packet.granulepos;
            }
        }
        if (n == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);
    // The info goes last because the DSP state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<std::size_t> OggPageOffsets(const std::vector<std::uint8_t>& stream) {
    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    // A page has 27 fixed bytes, the last being the segment count, then one size byte per segment.
    // Segments of 255 and 10 make a body of 265 and a page of 294 bytes.
    while (at + 27 <= stream.size() && stream[at] == 'O' && stream[at + 1] == 'g' &&
           stream[at + 2] == 'g' && stream[at + 3] == 'S') {
        const std::size_t segments = stream[at + 26];
        if (at + 27 + segments > stream.size())
            break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += stream[at + 27 + i];
        offsets.push_back(at);
        at += 27 + segments + body;
    }
    return offsets;
}

void DamageOggPage(std::vector<std::uint8_t>& stream, std::size_t page) {
    const std::vector<std::size_t> offsets = OggPageOffsets(stream);
    if (page >= offsets.size())
        return;
    const std::size_t at = offsets[page];
    const std::size_t segments = stream[at + 26];
    // The last page's body runs to the end of the stream. The header stays as it was, so the page
    // can still be located.
    const std::size_t end = page + 1 < offsets.size() ? offsets[page + 1] : stream.size();
    for (std::size_t i = at + 27 + segments; i < end; ++i)
        stream[i] ^= 0x5A;
}

} // namespace audiotest
