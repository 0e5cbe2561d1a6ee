/*
 * Builds the public stream operations on two primitives, ReadSpan and WriteSpan, which each
 * concrete stream supplies. Array arguments are range-checked here before a primitive sees them,
 * while the primitives check for a closed stream. Close moves the shared m_Closed flag from open
 * to closed once. The descriptions of Stream, MemoryStream and FileStream and their registration
 * are here too.
 */
#include "ferrox/corlib/System/IO/Stream.h"

#include "ferrox/corlib/System/IO/FileStream.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/MethodThunk.h"

namespace System::IO {

std::int32_t Stream::Read(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t offset,
                          std::int32_t count) {
    auto range = ferrox::corlib::CheckedRange(buffer.Get(), offset, count);
    return ReadSpan(range);
}

void Stream::Write(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t offset, std::int32_t count) {
    auto range = ferrox::corlib::CheckedRange(buffer.Get(), offset, count);
    WriteSpan(range);
}

std::int32_t Stream::ReadByte() {
    std::uint8_t byte = 0;
    // The wider return type keeps the byte 0xFF (255) distinct from -1, the end mark.
    return ReadSpan({&byte, 1}) == 1 ? byte : -1;
}

void Stream::WriteByte(std::uint8_t value) {
    WriteSpan({&value, 1});
}

void Stream::CopyTo(ferrox::Ref<Stream> destination) {
    if (!destination)
        ferrox::corlib::RaiseArgumentNull("destination");
    std::uint8_t buffer[16384];
    // Runs until a read returns 0, so short reads are fine. Copying 40000 bytes from a
    // MemoryStream takes reads of 16384, 16384 and 7232. Neither stream is closed afterwards.
    while (std::int32_t n = ReadSpan(buffer))
        destination->WriteSpan({buffer, static_cast<std::size_t>(n)});
}

void Stream::Close() {
    if (m_Closed)
        return;
    // Must come before the flag is set, since a flush may still need an open stream. If it raises,
    // the stream stays open and Close can be called again.
    Flush();
    m_Closed = true;
    CloseCore();
}

void Stream::CheckOpen(const char* name) const {
    if (m_Closed)
        ferrox::corlib::RaiseObjectDisposed(name);
}

// Read, Write, ReadByte and WriteByte are not virtual; they reach the concrete stream through
// ReadSpan and WriteSpan.
FERROX_DESCRIBE(Stream) {
    FERROX_METHOD(builder, Read);
    FERROX_METHOD(builder, Write);
    FERROX_METHOD(builder, ReadByte);
    FERROX_METHOD(builder, WriteByte);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, Dispose);
    FERROX_METHOD(builder, Flush, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_Length, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_Position, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_Position, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Seek, ferrox::kMethodVirtual);
}

FERROX_DESCRIBE(MemoryStream) {
    FERROX_METHOD(builder, ToArray);
}

FERROX_DESCRIBE(FileStream) {
    FERROX_FILESTREAM_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Name);
}

// Stream goes in before MemoryStream and FileStream, which derive from it.
void RegisterStreamClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<SeekOrigin>(image, "System.IO");
    ferrox::RegisterEnum<FileMode>(image, "System.IO");
    ferrox::RegisterEnum<FileAccess>(image, "System.IO");
    ferrox::RegisterClass<Stream>(image, "System.IO");
    ferrox::RegisterClass<MemoryStream>(image, "System.IO");
    ferrox::RegisterClass<FileStream>(image, "System.IO");
}

} // namespace System::IO
