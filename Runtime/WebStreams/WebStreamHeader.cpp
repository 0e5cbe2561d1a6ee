/*
 * Decodes the header at the front of a web stream from whatever bytes have arrived, without
 * keeping any state between calls. HeaderCursor reads big-endian 32-bit numbers and
 * zero-terminated strings within the given range, and ParseWebStreamHeader reads the fields in
 * their fixed order. Running out of bytes asks for more data, while a contradiction in the content
 * is invalid. A result other than complete can leave the header partly filled, with its complete
 * flag not set here.
 */
#include "WebStreams/WebStreamHeader.h"

#include <algorithm>
#include <cstring>

namespace {

class HeaderCursor {
public:
    HeaderCursor(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}
    bool ReadU32(uint32_t& value) {
        if (m_End - m_Position < 4)
            return false;
        // Most significant byte first: 00 02 00 00 reads as 131,072.
        value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) |
                (uint32_t(m_Position[2]) << 8) | uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }
    bool ReadString(std::string& out) {
        const void* nul = std::memchr(m_Position, 0, static_cast<size_t>(m_End - m_Position));
        if (nul == nullptr)
            return false;
        out.assign(reinterpret_cast<const char*>(m_Position),
                   static_cast<const uint8_t*>(nul) - m_Position);
        m_Position = static_cast<const uint8_t*>(nul) + 1;
        return true;
    }
    size_t Remaining() const { return static_cast<size_t>(m_End - m_Position); }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};

} // namespace

int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end) {
    if (begin == nullptr || end < begin)
        return kWebStreamHeaderNeedsData;
    // A body that does not begin like a signature (terminator included) is refused at once, so
    // a plain download such as text or JSON is not searched again for a terminator at every
    // chunk that arrives.
    static constexpr char kCompressedSignature[] = "OndraWeb";
    static constexpr char kStoredSignature[] = "OndraRaw";
    // Compares only what has arrived: "Ondra" alone matches and goes on to ask for more data,
    // while "OndraWebX" fails at the ninth byte, where the terminator belongs.
    const size_t prefix = std::min(static_cast<size_t>(end - begin), sizeof(kCompressedSignature));
    if (std::memcmp(begin, kCompressedSignature, prefix) != 0 &&
        std::memcmp(begin, kStoredSignature, prefix) != 0)
        return kWebStreamHeaderInvalid;
    HeaderCursor cursor(begin, end);
    std::string signature;
    if (!cursor.ReadString(signature))
        return kWebStreamHeaderNeedsData;
    if (signature != "OndraWeb" && signature != "OndraRaw")
        return kWebStreamHeaderInvalid;
    header.compressed = signature == "OndraWeb";
    if (!cursor.ReadU32(header.streamVersion) || !cursor.ReadString(header.firstVersion) ||
        !cursor.ReadString(header.secondVersion) || !cursor.ReadU32(header.uninterpreted) ||
        !cursor.ReadU32(header.headerSize))
        return kWebStreamHeaderNeedsData;
    // ProcessChunk subtracts headerSize from the chunk length, so it must not exceed the bytes at
    // hand.
    if (header.headerSize > static_cast<size_t>(end - begin))
        return kWebStreamHeaderNeedsData;
    uint32_t levelCount = 0;
    if (!cursor.ReadU32(header.levelsBeforeReady) || !cursor.ReadU32(levelCount))
        return kWebStreamHeaderNeedsData;
    // Three levels before ready out of two could never be reached by UpdateProgress.
    if (levelCount < header.levelsBeforeReady)
        return kWebStreamHeaderInvalid;
    // The table must have arrived before it is sized: a count never allocates beyond the data.
    if (uint64_t(levelCount) * 8 > cursor.Remaining())
        return kWebStreamHeaderNeedsData;
    // The size check above multiplies in 64 bits: 0x20000000 levels times 8 would wrap to 0 in 32
    // bits and pass.
    header.levels.assign(levelCount, {0, 0});
    for (auto& level : header.levels)
        if (!cursor.ReadU32(level.first) || !cursor.ReadU32(level.second))
            return kWebStreamHeaderNeedsData;
    // Stays 0 for stream versions below 2, which end after the level table; CreateReader then
    // expects a size of 0.
    header.completeFileSize = 0;
    if (header.streamVersion < 2) {
        header.complete = true;
        return kWebStreamHeaderComplete;
    }
    if (!cursor.ReadU32(header.completeFileSize))
        return kWebStreamHeaderNeedsData;
    if (header.streamVersion >= 3) {
        uint32_t skipped = 0;
        if (!cursor.ReadU32(skipped))
            return kWebStreamHeaderNeedsData;
    }
    header.complete = true;
    return kWebStreamHeaderComplete;
}
