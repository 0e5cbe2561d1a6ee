/*
 * Turns a list of files into one stream in memory. WriteStream has BuildContent lay out the
 * directory and the files, WrapContent put the header before that content, compressed or as it is,
 * and Crc32 run over the file bytes. Offsets and sizes not known yet are written as zeros and
 * patched later, so the positions noted for them must stay valid. The functions share no state.
 */
#include "WebStreamWriter.h"

#include <lzma.h>

#include <algorithm>

namespace webstream_writer {
namespace {

// High byte first: 0x01020304 is appended as 01 02 03 04. The shift is signed so that the loop can
// end below zero.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Overwrites four bytes that must already exist; it never grows the vector.
void PutU32At(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Standard CRC-32, bit by bit: the writer stays independent of the engine's tables.
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t length) {
    // Neither the start value nor the final inversion is applied here, so a caller can chain
    // several buffers through one running value.
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

} // namespace

// Example: one file "a" of 3 bytes gives a directory of 4 + 2 + 8 = 14 bytes. Padding brings the
// content to 16, the file's offset, and the total is 19.
std::vector<uint8_t> BuildContent(const std::vector<StreamFile>& files,
                                  std::vector<uint32_t>* fileOffsets, uint32_t* directorySize) {
    std::vector<uint8_t> directory;
    PutU32(directory, static_cast<uint32_t>(files.size()));
    std::vector<size_t> fieldAt;
    for (const StreamFile& file : files) {
        PutText(directory, file.name);
        fieldAt.push_back(directory.size());
        PutU32(directory, 0);
        PutU32(directory, 0);
    }
    if (directorySize != nullptr)
        *directorySize = static_cast<uint32_t>(directory.size());
    // The directory is copied to the very start, so the positions in fieldAt hold in the content
    // too.
    std::vector<uint8_t> content = directory;
    if (fileOffsets != nullptr)
        fileOffsets->clear();
    for (size_t i = 0; i < files.size(); ++i) {
        while (content.size() % 16 != 0)
            content.push_back(0);
        const uint32_t offset = static_cast<uint32_t>(content.size());
        PutU32At(content, fieldAt[i], offset);
        PutU32At(content, fieldAt[i] + 4, static_cast<uint32_t>(files[i].bytes.size()));
        if (fileOffsets != nullptr)
            fileOffsets->push_back(offset);
        content.insert(content.end(), files[i].bytes.begin(), files[i].bytes.end());
    }
    return content;
}

std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& data, uint32_t preset) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset) != 0)
        return {};
    lzma_stream encoder = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&encoder, &options) != LZMA_OK)
        return {};
    std::vector<uint8_t> out(data.size() + data.size() / 2 + 4096);
    encoder.next_in = data.data();
    encoder.avail_in = data.size();
    encoder.next_out = out.data();
    encoder.avail_out = out.size();
    lzma_ret result = LZMA_OK;
    // All input is supplied at once, so LZMA_OK means the output is full. Resizing may move the
    // buffer, hence the new next_out.
    while ((result = lzma_code(&encoder, LZMA_FINISH)) == LZMA_OK) {
        const size_t used = out.size();
        out.resize(out.size() * 2);
        encoder.next_out = out.data() + used;
        encoder.avail_out = out.size() - used;
    }
    const uint64_t total = encoder.total_out;
    lzma_end(&encoder);
    // 13 bytes is the alone header: 1 for properties, 4 for dictionary size, 8 for content size.
    if (result != LZMA_STREAM_END || total < 13)
        return {};
    out.resize(static_cast<size_t>(total));
    // Little-endian, unlike the stream's header: a length of 300 puts 2C in byte 5 and 01 in byte
    // 6.
    for (int i = 0; i < 8; ++i)
        out[5 + static_cast<size_t>(i)] = static_cast<uint8_t>(uint64_t(data.size()) >> (8 * i));
    return out;
}

std::vector<uint8_t> WrapContent(const std::vector<uint8_t>& content, const StreamOptions& options,
                                 uint32_t directorySize, uint32_t* headerSize) {
    std::vector<uint8_t> data =
        options.compressed ? CompressLzmaAlone(content, options.lzmaPreset) : content;
    std::vector<uint32_t> levelEnds = options.levelEnds;
    if (levelEnds.empty())
        levelEnds.push_back(static_cast<uint32_t>(content.size()));
    std::vector<uint8_t> out;
    PutText(out, options.compressed ? "OndraWeb" : "OndraRaw");
    PutU32(out, options.streamVersion);
    PutText(out, options.firstVersion);
    PutText(out, options.secondVersion);
    PutU32(out, 0);
    const size_t headerSizeAt = out.size();
    PutU32(out, 0);
    PutU32(out, options.levelsBeforeReady);
    PutU32(out, static_cast<uint32_t>(levelEnds.size()));
    for (uint32_t end : levelEnds) {
        PutU32(out, 0);
        PutU32(out, end);
    }
    const size_t completeSizeAt = out.size();
    if (options.streamVersion >= 2)
        PutU32(out, 0);
    if (options.streamVersion >= 3)
        PutU32(out, directorySize);
    // The padding counts towards the header size, so the data starts exactly there. A raw stream
    // with default options has 59 bytes here and is padded to 60.
    while (out.size() % 4 != 0)
        out.push_back(0);
    PutU32At(out, headerSizeAt, static_cast<uint32_t>(out.size()));
    if (headerSize != nullptr)
        *headerSize = static_cast<uint32_t>(out.size());
    out.insert(out.end(), data.begin(), data.end());
    // Counts header and data as stored, so it can be set only after the data is appended.
    if (options.streamVersion >= 2)
        PutU32At(out, completeSizeAt, static_cast<uint32_t>(out.size()));
    return out;
}

bool WriteStream(const std::vector<StreamFile>& files, const StreamOptions& options,
                 WrittenStream& out) {
    WrittenStream written;
    written.content = BuildContent(files, &written.fileOffsets, &written.directorySize);
    // A trial run whose bytes are dropped: WrapContent compresses again but has no way to report
    // failure.
    if (options.compressed && CompressLzmaAlone(written.content, options.lzmaPreset).empty())
        return false;
    written.bytes =
        WrapContent(written.content, options, written.directorySize, &written.headerSize);
    uint32_t crc = 0xFFFFFFFFu;
    for (const StreamFile& file : files)
        crc = Crc32(crc, file.bytes.data(), file.bytes.size());
    written.crc = ~crc;
    out = std::move(written);
    return true;
}

} // namespace webstream_writer
