// System.IO.BinaryReader and BinaryWriter: little-endian primitives and length-prefixed
// strings (7-bit encoded byte count, then the bytes in the encoding, UTF-8 by default).
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/runtime/String.h"

namespace System::IO {

// Reads values back in the order BinaryWriter wrote them. It has no buffer of its own, so the
// stream's position is exact after each successful call.
class BinaryReader final : public Object {
    FERROX_CLASS(BinaryReader, Object)
public:
    // Leaves the reader without a stream, the same state as after Close, so reads raise the
    // disposed error.
    BinaryReader() = default;
    explicit BinaryReader(ferrox::Ref<Stream> input);
    BinaryReader(ferrox::Ref<Stream> input, ferrox::Ref<Text::Encoding> encoding);

    bool ReadBoolean();
    std::uint8_t ReadByte();
    std::int8_t ReadSByte();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    ferrox::Ref<String> ReadString();
    // Up to `count` bytes (fewer at the end of the stream).
    ferrox::ArrayRef<std::uint8_t> ReadBytes(std::int32_t count);
    // Public because other data can use the same compact count that prefixes strings.
    std::int32_t Read7BitEncodedInt();
    // Null once Close has run.
    ferrox::Ref<Stream> get_BaseStream() const { return m_Stream; }
    void Close();

private:
    // Fills `out` exactly or raises EndOfStreamException.
    void Fill(std::span<std::uint8_t> out);
    // Defined in the source file, so it can be instantiated only there.
    template <class T> T ReadValue();
// A single list that is expanded twice: here to declare the members and in FERROX_DESCRIBE to
// record them. A field added to the list reaches both places.
#define FERROX_BINARYREADER_FIELDS(F)                                                              \
    F(ferrox::Ref<System::IO::Stream>, m_Stream, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Text::Encoding>, m_Encoding, ::ferrox::kFieldPrivate)
    FERROX_BINARYREADER_FIELDS(FERROX_DECLARE_FIELD)
    friend void RegisterBinaryIOClasses(ferrox::Image&);
};

// The argument's static type picks the overload and with it the number of bytes: Write(1) emits
// four, a std::uint8_t emits one. Changing a variable's type at a call site therefore changes the
// data format.
class BinaryWriter final : public Object {
    FERROX_CLASS(BinaryWriter, Object)
public:
    BinaryWriter() = default;
    explicit BinaryWriter(ferrox::Ref<Stream> output);
    BinaryWriter(ferrox::Ref<Stream> output, ferrox::Ref<Text::Encoding> encoding);

    void Write(bool value);
    void Write(std::uint8_t value);
    void Write(std::int8_t value);
    void Write(std::int16_t value);
    void Write(std::uint16_t value);
    void Write(std::int32_t value);
    void Write(std::uint32_t value);
    void Write(std::int64_t value);
    void Write(std::uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(ferrox::Ref<String> value);
    // Writes the raw bytes without a length, so the reader must know the count.
    void Write(ferrox::ArrayRef<std::uint8_t> buffer);
    void Write(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t index, std::int32_t count);
    void Write7BitEncodedInt(std::int32_t value);
    void Flush();
    void Close();
    ferrox::Ref<Stream> get_BaseStream() const { return m_Stream; }

private:
    template <class T> void WriteValue(T value);
// Same double use as the reader's list.
#define FERROX_BINARYWRITER_FIELDS(F)                                                              \
    F(ferrox::Ref<System::IO::Stream>, m_Stream, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Text::Encoding>, m_Encoding, ::ferrox::kFieldPrivate)
    FERROX_BINARYWRITER_FIELDS(FERROX_DECLARE_FIELD)
    friend void RegisterBinaryIOClasses(ferrox::Image&);
};

void RegisterBinaryIOClasses(ferrox::Image& image);

} // namespace System::IO
