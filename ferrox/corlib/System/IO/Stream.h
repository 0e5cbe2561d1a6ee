// System.IO.Stream: the byte stream base class, and its seek origin.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <span>

namespace System::IO {

enum class SeekOrigin : std::int32_t { Begin = 0, Current = 1, End = 2 };
FERROX_ENUM(SeekOrigin);

class Stream : public Object {
    FERROX_CLASS(Stream, Object)
public:
    Stream() = default;

    // Script-facing forms: checked ranges of byte arrays.
    std::int32_t Read(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t offset,
                      std::int32_t count);
    void Write(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t offset, std::int32_t count);
    // The next byte, or -1 at the end.
    std::int32_t ReadByte();
    void WriteByte(std::uint8_t value);
    // Copies the rest of this stream into `destination`.
    void CopyTo(ferrox::Ref<Stream> destination);
    void Close();
    void Dispose() { Close(); }

    virtual bool get_CanRead() const = 0;
    virtual bool get_CanWrite() const = 0;
    virtual bool get_CanSeek() const = 0;
    virtual std::int64_t get_Length() = 0;
    virtual std::int64_t get_Position() = 0;
    virtual void set_Position(std::int64_t position) = 0;
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual void SetLength(std::int64_t length) = 0;
    virtual void Flush() {}

    // Native forms: at most `out.size()` bytes read (0 at the end), all of `data` written.
    virtual std::int32_t ReadSpan(std::span<std::uint8_t> out) = 0;
    virtual void WriteSpan(std::span<const std::uint8_t> data) = 0;

protected:
    // Releases the stream's resources; called once by Close.
    virtual void CloseCore() {}
    bool IsClosed() const noexcept { return m_Closed; }
    // Raises ObjectDisposedException after Close.
    void CheckOpen(const char* name) const;

private:
    bool m_Closed = false;
};

void RegisterStreamClasses(ferrox::Image& image);

} // namespace System::IO
