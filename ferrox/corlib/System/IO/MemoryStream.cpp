/*
 * Implements a stream over a byte vector with its own length and position. The vector's size is
 * the capacity: m_Length never exceeds it, and bytes beyond m_Length are not part of the content.
 * The position may lie past m_Length, where reads return 0 and a write first zeroes the gap.
 * Streams built from existing bytes work on a copy and can't grow beyond its size.
 */
#include "ferrox/corlib/System/IO/MemoryStream.h"

#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace System::IO {

MemoryStream::MemoryStream(ferrox::ArrayRef<std::uint8_t> buffer) {
    if (!buffer)
        ferrox::corlib::RaiseArgumentNull("buffer");
    auto bytes = ferrox::corlib::BytesOf(buffer.Get());
    m_Data.assign(bytes.begin(), bytes.end());
    m_Length = m_Data.size();
    m_Expandable = false;
}

// An empty span is accepted and gives a stream with no room to write.
MemoryStream::MemoryStream(std::span<const std::uint8_t> data)
    : m_Data(data.begin(), data.end()), m_Length(data.size()), m_Expandable(false) {}

ferrox::ArrayRef<std::uint8_t> MemoryStream::ToArray() const {
    return ferrox::corlib::NewBytes(View());
}

std::int64_t MemoryStream::get_Length() {
    CheckOpen("MemoryStream");
    return static_cast<std::int64_t>(m_Length);
}

std::int64_t MemoryStream::get_Position() {
    CheckOpen("MemoryStream");
    return static_cast<std::int64_t>(m_Position);
}

void MemoryStream::set_Position(std::int64_t position) {
    CheckOpen("MemoryStream");
    // Positions past the length are allowed, up to the largest 32-bit value.
    if (position < 0 || position > std::numeric_limits<std::int32_t>::max())
        ferrox::corlib::RaiseArgumentOutOfRange("value");
    m_Position = static_cast<std::size_t>(position);
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    CheckOpen("MemoryStream");
    std::int64_t base = origin == SeekOrigin::Begin     ? 0
                        : origin == SeekOrigin::Current ? static_cast<std::int64_t>(m_Position)
                                                        : static_cast<std::int64_t>(m_Length);
    // With a length of 10, Seek(-3, End) gives 7 and Seek(-11, End) raises. The upper limit is
    // checked by set_Position.
    if (base + offset < 0)
        ferrox::Throw<System::IO::IOException>(
            "An attempt was made to move the position before the beginning of the stream.");
    set_Position(base + offset);
    return static_cast<std::int64_t>(m_Position);
}

void MemoryStream::SetLength(std::int64_t length) {
    CheckOpen("MemoryStream");
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        ferrox::corlib::RaiseArgumentOutOfRange("value");
    auto size = static_cast<std::size_t>(length);
    // A fixed stream may shrink and grow again within its original size.
    if (!m_Expandable && size > m_Data.size())
        ferrox::corlib::RaiseNotSupported("Memory stream is not expandable.");
    if (size > m_Data.size())
        m_Data.resize(size);
    // Bytes left from a longer content must not reappear: after shrinking from 10 to 4, growing to
    // 8 clears bytes 4 to 7.
    if (size > m_Length)
        std::fill(m_Data.begin() + static_cast<std::ptrdiff_t>(m_Length),
                  m_Data.begin() + static_cast<std::ptrdiff_t>(size), 0);
    m_Length = size;
    // Shortening pulls a position beyond the new end back to it: position 9 with a new length of 5
    // becomes 5.
    m_Position = std::min(m_Position, m_Length);
}

std::int32_t MemoryStream::ReadSpan(std::span<std::uint8_t> out) {
    CheckOpen("MemoryStream");
    // Besides signalling the end, this keeps the unsigned subtraction below from wrapping when the
    // position is past the length.
    if (m_Position >= m_Length)
        return 0;
    std::size_t n = std::min(out.size(), m_Length - m_Position);
    std::memcpy(out.data(), m_Data.data() + m_Position, n);
    m_Position += n;
    return static_cast<std::int32_t>(n);
}

void MemoryStream::WriteSpan(std::span<const std::uint8_t> data) {
    CheckOpen("MemoryStream");
    std::size_t end = m_Position + data.size();
    if (end > m_Data.size()) {
        if (!m_Expandable)
            ferrox::corlib::RaiseNotSupported("Memory stream is not expandable.");
        // Doubling keeps repeated small writes cheap: with 100 bytes of capacity, a write ending
        // at 120 grows it to 200. From an empty buffer the size becomes exactly `end`.
        m_Data.resize(std::max(end, m_Data.size() * 2));
    }
    if (m_Position > m_Length) // writing past the end fills the gap with zeros
        std::fill(m_Data.begin() + static_cast<std::ptrdiff_t>(m_Length),
                  m_Data.begin() + static_cast<std::ptrdiff_t>(m_Position), 0);
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!data.empty())
        std::memcpy(m_Data.data() + m_Position, data.data(), data.size());
    m_Position = end;
    // Overwriting in the middle leaves the length as it was; only a write past the end raises it.
    m_Length = std::max(m_Length, end);
}

} // namespace System::IO
