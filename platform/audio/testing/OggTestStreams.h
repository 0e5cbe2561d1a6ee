#pragma once
// Ogg Vorbis streams made on the spot for the decoder's tests and fuzz seeds: links of a given
// layout encoded by libvorbisenc from a fixed tone (the same bytes on every run), chained by
// concatenation, and pages damaged in place.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiotest {

// One link: `frames` frames of a tone on each of `channels` channels at `rate`, with the
// logical stream's serial number `serial`; its audio is spread over pages of about
// `framesPerPage` frames each.
std::vector<std::uint8_t> VorbisLink(int channels, int rate, int frames, int serial,
                                     int framesPerPage = 1024);

// Byte offsets of the pages ("OggS" with a whole header) of a stream.
std::vector<std::size_t> OggPageOffsets(const std::vector<std::uint8_t>& stream);

// Flips the bytes of page `page`'s body, so that its checksum fails and the page is lost.
void DamageOggPage(std::vector<std::uint8_t>& stream, std::size_t page);

} // namespace audiotest
