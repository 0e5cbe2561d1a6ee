/*
 * Moves primitive values, strings and byte blocks between memory and a Stream in a fixed binary
 * layout. On the reading side the fixed-size values pass through ReadValue and Fill, which insists
 * on complete data; on the writing side they pass through WriteValue. Strings are framed by a
 * 7-bit encoded byte count, so Read7BitEncodedInt and Write7BitEncodedInt must stay exact
 * counterparts. The layout carries no type tags, so a reader has to call the methods in the order
 * and with the types used for writing. Close drops the stream reference, and a null stream is what
 * marks either object as disposed.
 */
#include "ferrox/corlib/System/IO/BinaryReader.h"

#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace System::IO {

using ferrox::Ref;

namespace {
// Bytes of a value in little-endian order (the hosts we run on are little-endian already).
static_assert(std::endian::native == std::endian::little);
} // namespace

// --- BinaryReader ----------------------------------------------------------------------------

BinaryReader::BinaryReader(Ref<Stream> input) : BinaryReader(std::move(input), nullptr) {}

BinaryReader::BinaryReader(Ref<Stream> input, Ref<Text::Encoding> encoding)
    : m_Stream(std::move(input)), m_Encoding(std::move(encoding)) {
    // Checked before the stream is used for the first time on the next lines.
    if (!m_Stream)
        ferrox::corlib::RaiseArgumentNull("input");
    if (!m_Stream->get_CanRead())
        ferrox::RaiseArgument("Stream was not readable.");
    // The one-argument constructor passes null and relies on this default.
    if (!m_Encoding)
        m_Encoding = Text::Encoding::get_UTF8();
}

// Loops because a stream may deliver fewer bytes than asked for. Bytes already taken are not put
// back when the end is reached midway.
void BinaryReader::Fill(std::span<std::uint8_t> out) {
    if (!m_Stream)
        ferrox::corlib::RaiseObjectDisposed("BinaryReader");
    std::size_t done = 0;
    while (done < out.size()) {
        // Asks only for the part still missing, so nothing beyond the value is consumed.
        std::int32_t n = m_Stream->ReadSpan(out.subspan(done));
        if (n == 0)
            ferrox::Throw<EndOfStreamException>("Unable to read beyond the end of the stream.");
        done += static_cast<std::size_t>(n);
    }
}

// Reads exactly sizeof(T) bytes and takes them as the value's bit pattern. This fits the
// little-endian stream layout only because the host order is asserted above.
template <class T> T BinaryReader::ReadValue() {
    std::uint8_t bytes[sizeof(T)];
    Fill(bytes);
    T value;
    // Copying avoids the alignment and aliasing trouble of casting the byte pointer.
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Any non-zero byte counts as true, although the writer emits only 0 and 1.
bool BinaryReader::ReadBoolean() {
    return ReadValue<std::uint8_t>() != 0;
}
std::uint8_t BinaryReader::ReadByte() {
    return ReadValue<std::uint8_t>();
}
std::int8_t BinaryReader::ReadSByte() {
    return ReadValue<std::int8_t>();
}
std::int16_t BinaryReader::ReadInt16() {
    return ReadValue<std::int16_t>();
}
std::uint16_t BinaryReader::ReadUInt16() {
    return ReadValue<std::uint16_t>();
}
std::int32_t BinaryReader::ReadInt32() {
    return ReadValue<std::int32_t>();
}
std::uint32_t BinaryReader::ReadUInt32() {
    return ReadValue<std::uint32_t>();
}
std::int64_t BinaryReader::ReadInt64() {
    return ReadValue<std::int64_t>();
}
std::uint64_t BinaryReader::ReadUInt64() {
    return ReadValue<std::uint64_t>();
}
float BinaryReader::ReadSingle() {
    return ReadValue<float>();
}
double BinaryReader::ReadDouble() {
    return ReadValue<double>();
}

// Each byte carries seven bits, lowest group first, and its high bit announces another byte. For
// AC 02 the first byte gives 0x2C (44), the second adds 2 << 7 (256), and the result is 300.
std::int32_t BinaryReader::Read7BitEncodedInt() {
    std::uint32_t value = 0;
    // Shifts 0, 7, 14, 21 and 28 allow five bytes, enough for 32 bits. A fifth byte that still has
    // its high bit set ends in the format error.
    for (int shift = 0; shift < 35; shift += 7) {
        std::uint8_t b = ReadByte();
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            return static_cast<std::int32_t>(value);
    }
    ferrox::corlib::RaiseFormat("Too many bytes in what should have been a 7 bit encoded Int32.");
}

// The prefix counts encoded bytes, not characters. A stream that ends before that count raises
// EndOfStreamException from Fill.
Ref<String> BinaryReader::ReadString() {
    std::int32_t length = Read7BitEncodedInt();
    // Five-byte encodings can set the sign bit, so a negative length is possible here.
    if (length < 0)
        ferrox::Throw<IOException>("Invalid string length " + std::to_string(length) + ".");
    // Read in bounded chunks so that a corrupt length cannot allocate beyond the stream.
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (std::int32_t left = length; left > 0;) {
        std::size_t n = std::min<std::size_t>(sizeof chunk, static_cast<std::size_t>(left));
        Fill({chunk, n});
        bytes.insert(bytes.end(), chunk, chunk + n);
        left -= static_cast<std::int32_t>(n);
    }
    // Decoding waits for all the bytes, since a multi-byte character may straddle two chunks.
    return ferrox::NewStringUtf16(m_Encoding->Decode(bytes));
}

// Unlike the other reads this one accepts a short result, so it calls the stream directly instead
// of Fill. A count of 0 returns an empty array without reading.
ferrox::ArrayRef<std::uint8_t> BinaryReader::ReadBytes(std::int32_t count) {
    if (count < 0)
        ferrox::corlib::RaiseArgumentOutOfRange("count");
    if (!m_Stream)
        ferrox::corlib::RaiseObjectDisposed("BinaryReader");
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    while (bytes.size() < static_cast<std::size_t>(count)) {
        // The last chunk is cut to the remainder: a count of 5000 asks for at most 4096 bytes,
        // then for what is left.
        std::size_t want = std::min(sizeof chunk, static_cast<std::size_t>(count) - bytes.size());
        std::int32_t n = m_Stream->ReadSpan({chunk, want});
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return ferrox::corlib::NewBytes(bytes);
}

// Closes the underlying stream too. A second call finds null and does nothing.
void BinaryReader::Close() {
    if (m_Stream)
        m_Stream->Close();
    m_Stream = nullptr;
}

// --- BinaryWriter ----------------------------------------------------------------------------

BinaryWriter::BinaryWriter(Ref<Stream> output) : BinaryWriter(std::move(output), nullptr) {}

BinaryWriter::BinaryWriter(Ref<Stream> output, Ref<Text::Encoding> encoding)
    : m_Stream(std::move(output)), m_Encoding(std::move(encoding)) {
    if (!m_Stream)
        ferrox::corlib::RaiseArgumentNull("output");
    if (!m_Stream->get_CanWrite())
        ferrox::RaiseArgument("Stream was not writable.");
    if (!m_Encoding)
        m_Encoding = Text::Encoding::get_UTF8();
}

// The mirror of ReadValue: the value's memory goes out unchanged, and T alone fixes how many bytes
// are written.
template <class T> void BinaryWriter::WriteValue(T value) {
    if (!m_Stream)
        ferrox::corlib::RaiseObjectDisposed("BinaryWriter");
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    m_Stream->WriteSpan(bytes);
}

void BinaryWriter::Write(bool value) {
    // The explicit type pins a bool to one byte of 0 or 1.
    WriteValue<std::uint8_t>(value ? 1 : 0);
}
void BinaryWriter::Write(std::uint8_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(std::int8_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(std::int16_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(std::uint16_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(std::int32_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(std::uint32_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(std::int64_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(std::uint64_t value) {
    WriteValue(value);
}
void BinaryWriter::Write(float value) {
    WriteValue(value);
}
void BinaryWriter::Write(double value) {
    WriteValue(value);
}

// The unsigned copy makes the right shift bring in zeros, so the loop ends for negative values
// too; -1 takes five bytes. The value 300 is written as AC (0x2C with the continuation bit) and
// then 02.
void BinaryWriter::Write7BitEncodedInt(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    while (v >= 0x80) {
        WriteValue(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    WriteValue(static_cast<std::uint8_t>(v));
}

// Encodes first because the prefix needs the byte count, which can exceed the character count.
void BinaryWriter::Write(Ref<String> value) {
    if (!value)
        ferrox::corlib::RaiseArgumentNull("value");
    std::string bytes = m_Encoding->Encode(value->View());
    Write7BitEncodedInt(static_cast<std::int32_t>(bytes.size()));
    // The stream needs no check here: writing the prefix has already raised if the writer is
    // closed.
    m_Stream->WriteSpan({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

void BinaryWriter::Write(ferrox::ArrayRef<std::uint8_t> buffer) {
    if (!buffer)
        ferrox::corlib::RaiseArgumentNull("buffer");
    Write(buffer, 0, buffer.Length());
}

// The range is checked before the stream, so bad arguments are reported even on a closed writer.
void BinaryWriter::Write(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t index,
                         std::int32_t count) {
    auto range = ferrox::corlib::CheckedRange(buffer.Get(), index, count);
    if (!m_Stream)
        ferrox::corlib::RaiseObjectDisposed("BinaryWriter");
    m_Stream->WriteSpan(range);
}

// Does nothing after Close, whereas the Write methods raise.
void BinaryWriter::Flush() {
    if (m_Stream)
        m_Stream->Flush();
}

void BinaryWriter::Close() {
    if (m_Stream)
        m_Stream->Close();
    m_Stream = nullptr;
}

FERROX_DESCRIBE(BinaryReader) {
    FERROX_BINARYREADER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadInt32);
    FERROX_METHOD(builder, ReadString);
    FERROX_METHOD(builder, ReadBytes);
}

FERROX_DESCRIBE(BinaryWriter) {
    // The field list from the header is expanded here a second time, now to record the fields.
    FERROX_BINARYWRITER_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<void (BinaryWriter::*)(std::int32_t)>(&BinaryWriter::Write)>("Write");
    // The cast selects one overload, since the bare name Write is ambiguous. Both entries share
    // the name "Write".
    builder.Def<static_cast<void (BinaryWriter::*)(Ref<String>)>(&BinaryWriter::Write)>("Write");
}

void RegisterBinaryIOClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BinaryReader>(image, "System.IO");
    ferrox::RegisterClass<BinaryWriter>(image, "System.IO");
}

} // namespace System::IO
