// Little-endian byte writer over a seekable growable buffer and reader over a byte range: the
// two streams the BSON codec and the frame codec work on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace CoreLib::Serialization {

class BsonWriter {
public:
    BsonWriter() = default;

    std::size_t Position() const noexcept { return m_Position; }
    // Moves within the written bytes (or to their end).
    void Seek(std::size_t position) noexcept { m_Position = position; }
    std::size_t Length() const noexcept { return m_Bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const noexcept { return m_Bytes; }
    // Hands the buffer over and leaves the writer empty.
    std::vector<std::uint8_t> Take() noexcept {
        m_Position = 0;
        return std::move(m_Bytes);
    }
    void Clear() noexcept {
        m_Bytes.clear();
        m_Position = 0;
    }
    void Reserve(std::size_t bytes) { m_Bytes.reserve(bytes); }

    void WriteBytes(const void* data, std::size_t count) {
        if (count == 0)
            return;
        if (m_Position + count > m_Bytes.size())
            m_Bytes.resize(m_Position + count);
        std::memcpy(m_Bytes.data() + m_Position, data, count);
        m_Position += count;
    }
    void WriteByte(std::uint8_t value) {
        if (m_Position == m_Bytes.size()) {
            m_Bytes.push_back(value);
            ++m_Position;
            return;
        }
        WriteBytes(&value, 1);
    }
    void WriteInt32(std::int32_t value) { WriteLittle(static_cast<std::uint32_t>(value)); }
    void WriteInt64(std::int64_t value) { WriteLittle(static_cast<std::uint64_t>(value)); }
    void WriteDouble(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        WriteLittle(bits);
    }

private:
    template <class U> void WriteLittle(U value) {
        std::uint8_t bytes[sizeof(U)];
        for (std::size_t i = 0; i < sizeof(U); ++i)
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        WriteBytes(bytes, sizeof(U));
    }

    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_Position = 0;
};

// Reads from a byte range it does not own; reading past its end raises
// System.IO.EndOfStreamException.
class BsonReader {
public:
    explicit BsonReader(std::span<const std::uint8_t> bytes) noexcept : m_Bytes(bytes) {}

    std::size_t Position() const noexcept { return m_Position; }
    std::size_t Remaining() const noexcept { return m_Bytes.size() - m_Position; }

    std::uint8_t ReadByte() {
        Need(1);
        return m_Bytes[m_Position++];
    }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittle<std::uint32_t>()); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittle<std::uint64_t>()); }
    double ReadDouble() {
        const std::uint64_t bits = ReadLittle<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::span<const std::uint8_t> ReadSpan(std::size_t count) {
        Need(count);
        std::span<const std::uint8_t> out = m_Bytes.subspan(m_Position, count);
        m_Position += count;
        return out;
    }
    // Bytes up to (not including) the next zero byte, which is consumed.
    std::span<const std::uint8_t> ReadCString();

private:
    void Need(std::size_t count) const;
    template <class U> U ReadLittle() {
        Need(sizeof(U));
        U value = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            value |= static_cast<U>(m_Bytes[m_Position + i]) << (8 * i);
        m_Position += sizeof(U);
        return value;
    }

    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Position = 0;
};

} // namespace CoreLib::Serialization
