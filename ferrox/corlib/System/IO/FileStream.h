// System.IO.FileStream: a stream over a file descriptor.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

namespace System::IO {

// Only Open and OpenOrCreate may be combined with FileAccess::Read. CreateNew fails on an existing
// file, while Open and Truncate need one.
enum class FileMode : std::int32_t {
    CreateNew = 1,
    Create = 2,
    Open = 3,
    OpenOrCreate = 4,
    Truncate = 5,
    Append = 6
};
FERROX_ENUM(FileMode);
// ReadWrite equals Read | Write (1 | 2 = 3), but FileStream compares whole values and does not
// test bits.
enum class FileAccess : std::int32_t { Read = 1, Write = 2, ReadWrite = 3 };
FERROX_ENUM(FileAccess);

class FileStream final : public Stream {
    FERROX_CLASS(FileStream, Stream)
public:
    // Leaves m_Fd at -1, so no file is attached.
    FileStream() = default;
    FileStream(ferrox::Ref<String> path, FileMode mode);
    FileStream(ferrox::Ref<String> path, FileMode mode, FileAccess access);
    ~FileStream() override;

    ferrox::Ref<String> get_Name() const { return m_Name; }

    bool get_CanRead() const override;
    bool get_CanWrite() const override;
    bool get_CanSeek() const override { return !IsClosed(); }
    std::int64_t get_Length() override;
    std::int64_t get_Position() override;
    void set_Position(std::int64_t position) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    void Flush() override;
    std::int32_t ReadSpan(std::span<std::uint8_t> out) override;
    void WriteSpan(std::span<const std::uint8_t> data) override;

protected:
    void CloseCore() override;

private:
// One field list serves two uses: it declares the members here and records them for the class
// description in Stream.cpp.
#define FERROX_FILESTREAM_FIELDS(F) F(ferrox::Ref<System::String>, m_Name, ::ferrox::kFieldPrivate)
    FERROX_FILESTREAM_FIELDS(FERROX_DECLARE_FIELD)
    int m_Fd = -1;
    // Set by the constructor; get_CanRead and get_CanWrite derive their answers from it.
    FileAccess m_Access = FileAccess::Read;
};

} // namespace System::IO
