#pragma once
// Writes web streams: the big-endian header (signature, stream version, the two engine
// version texts, header size, levels, complete file size and the directory size), then the
// data area: the content (a directory of the files followed by the files, each 16-byte
// aligned), stored ("OndraRaw", which is also an uncompressed bundle file) or LZMA-compressed
// ("OndraWeb", alone format with the content size in its size field).

#include <cstdint>
#include <string>
#include <vector>

namespace webstream_writer {

struct StreamFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct StreamOptions {
    bool compressed = false;
    uint32_t streamVersion = 3;
    std::string firstVersion = "3.x.x";
    std::string secondVersion = "4.6.6p1";
    // Content offsets at which each level ends; empty: one level ending at the content's end.
    std::vector<uint32_t> levelEnds;
    uint32_t levelsBeforeReady = 1;
    // LZMA preset (0 to 9) of "OndraWeb" streams.
    uint32_t lzmaPreset = 0;
};

struct WrittenStream {
    std::vector<uint8_t> bytes;
    // The decoded content (directory and files) and where each file lies in it.
    std::vector<uint8_t> content;
    std::vector<uint32_t> fileOffsets;
    uint32_t headerSize = 0;
    uint32_t directorySize = 0;
    // CRC-32 of the files' bytes in directory order (what a reader checks).
    uint32_t crc = 0;
};

// The content: the directory (count, then name, offset, size per file) and the files.
std::vector<uint8_t> BuildContent(const std::vector<StreamFile>& files,
                                  std::vector<uint32_t>* fileOffsets = nullptr,
                                  uint32_t* directorySize = nullptr);
// LZMA alone-format bytes of the data, with the 8-byte size field set to the data's length.
// Empty when the encoder fails.
std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& data, uint32_t preset);
// The whole stream; false (and `out` untouched) when the encoder fails.
bool WriteStream(const std::vector<StreamFile>& files, const StreamOptions& options,
                 WrittenStream& out);
// The content bytes with an arbitrary header, for malformed fixtures: a stream of the given
// signature around `content` (already a directory and files, or anything).
std::vector<uint8_t> WrapContent(const std::vector<uint8_t>& content, const StreamOptions& options,
                                 uint32_t directorySize, uint32_t* headerSize = nullptr);

} // namespace webstream_writer
