// System.IO.MemoryStream: a stream over a growable byte buffer, or over a caller's byte array.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"

#include <vector>

namespace System::IO {

class MemoryStream final : public Stream {
    FERROX_CLASS(MemoryStream, Stream)
public:
    MemoryStream() = default;
    // A fixed-size, writable stream over a copy of the array's bytes (the length cannot change).
    explicit MemoryStream(ferrox::ArrayRef<std::uint8_t> buffer);
    explicit MemoryStream(std::span<const std::uint8_t> data);

    // A copy of the bytes written (0 .. Length), also after Close.
    ferrox::ArrayRef<std::uint8_t> ToArray() const;
    std::span<const std::uint8_t> View() const noexcept { return {m_Data.data(), m_Length}; }
    std::int32_t get_Capacity() const { return static_cast<std::int32_t>(m_Data.size()); }

    bool get_CanRead() const override { return !IsClosed(); }
    bool get_CanWrite() const override { return !IsClosed(); }
    bool get_CanSeek() const override { return !IsClosed(); }
    std::int64_t get_Length() override;
    std::int64_t get_Position() override;
    void set_Position(std::int64_t position) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    std::int32_t ReadSpan(std::span<std::uint8_t> out) override;
    void WriteSpan(std::span<const std::uint8_t> data) override;

private:
    std::vector<std::uint8_t> m_Data;
    std::size_t m_Length = 0;
    std::size_t m_Position = 0;
    bool m_Expandable = true;
};

} // namespace System::IO
