/*
 * Converts between byte streams and UTF-16 text, and reads or writes text held in memory. The line
 * and whole-text readers need only Peek and Read, which return one UTF-16 unit or -1 at the end.
 * StreamReader decodes its entire stream on first use and then serves units from memory.
 * StreamWriter collects units in m_Pending and encodes them on Flush, so it must be flushed or
 * closed for the last text to reach the stream. Closing either one closes the underlying stream as
 * well.
 */
#include "ferrox/corlib/System/IO/TextReader.h"

#include "ferrox/corlib/System/IO/FileStream.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/MethodThunk.h"

#include <vector>

namespace System::IO {

using ferrox::Ref;

// --- TextReader / TextWriter -----------------------------------------------------------------

Ref<String> TextReader::ReadLine() {
    std::u16string line;
    std::int32_t c = Read();
    // Null means the end, while a blank line gives an empty string. "a\n\nb" yields "a", "", "b"
    // and then null; a final line break adds no extra line.
    if (c < 0)
        return {};
    while (c >= 0 && c != u'\n' && c != u'\r') {
        line += static_cast<char16_t>(c);
        c = Read();
    }
    // Takes "\r\n" as one break; without this the "\n" would be returned as an additional empty
    // line.
    if (c == u'\r' && Peek() == u'\n')
        Read();
    return ferrox::NewStringUtf16(line);
}

// Keeps line breaks as they are. At the end it gives an empty text, where ReadLine gives null.
Ref<String> TextReader::ReadToEnd() {
    std::u16string text;
    for (std::int32_t c = Read(); c >= 0; c = Read())
        text += static_cast<char16_t>(c);
    return ferrox::NewStringUtf16(text);
}

// Null text writes nothing, so WriteLine with null still writes the line break.
void TextWriter::Write(Ref<String> text) {
    if (text)
        WriteChars(text->View());
}

void TextWriter::WriteLine(Ref<String> text) {
    Write(std::move(text));
    WriteChars(kNewLine);
}

void TextWriter::WriteLine() {
    WriteChars(kNewLine);
}

// --- StringReader / StringWriter -------------------------------------------------------------

StringReader::StringReader(Ref<String> text) : m_Text(std::move(text)) {
    if (!m_Text)
        ferrox::corlib::RaiseArgumentNull("s");
}

std::int32_t StringReader::Peek() {
    // m_Text can't be null after construction with a text, so null here stands for a closed
    // reader.
    if (!m_Text)
        ferrox::corlib::RaiseObjectDisposed("StringReader");
    return m_Position < m_Text->GetLength() ? m_Text->GetChars()[m_Position] : -1;
}

std::int32_t StringReader::Read() {
    // Peek does the closed check and the end check, so the position never moves beyond the length.
    std::int32_t c = Peek();
    if (c >= 0)
        ++m_Position;
    return c;
}

Ref<Text::Encoding> StringWriter::get_Encoding() const {
    return Text::Encoding::get_Unicode();
}

// --- StreamReader ----------------------------------------------------------------------------

StreamReader::StreamReader(Ref<Stream> stream) : StreamReader(std::move(stream), nullptr) {}

// The encoding may be null; Load then falls back to UTF-8. Nothing is read from the stream yet.
StreamReader::StreamReader(Ref<Stream> stream, Ref<Text::Encoding> encoding)
    : m_Stream(std::move(stream)), m_Encoding(std::move(encoding)) {
    if (!m_Stream)
        ferrox::corlib::RaiseArgumentNull("stream");
    if (!m_Stream->get_CanRead())
        ferrox::RaiseArgument("Stream was not readable.");
}

// Opens the file at once, so a missing file raises here and not at the first read.
StreamReader::StreamReader(Ref<String> path)
    : StreamReader(ferrox::New<FileStream>(std::move(path), FileMode::Open, FileAccess::Read)) {}

// Runs on the first Peek or Read and takes everything from the stream's current position to its
// end, so the stream is used up after one character is asked for.
void StreamReader::Load() {
    if (m_Loaded)
        return;
    if (!m_Stream)
        ferrox::corlib::RaiseObjectDisposed("StreamReader");
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[8192];
    while (std::int32_t n = m_Stream->ReadSpan(buffer))
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::span<const std::uint8_t> data(bytes);
    Ref<Text::Encoding> encoding = m_Encoding ? m_Encoding : Text::Encoding::get_UTF8();
    // A byte-order mark overrides the encoding passed by the caller and is cut off before
    // decoding: EF BB BF 41 becomes "A". FF FE selects little-endian and FE FF big-endian UTF-16.
    // The size tests protect inputs shorter than a mark.
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        encoding = Text::Encoding::get_UTF8();
        data = data.subspan(3);
    } else if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        encoding = Text::Encoding::get_Unicode();
        data = data.subspan(2);
    } else if (data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        encoding = Text::Encoding::get_BigEndianUnicode();
        data = data.subspan(2);
    }
    m_Text = encoding->Decode(data);
    // From here on the field holds the encoding actually used, which may differ from the requested
    // one.
    m_Encoding = encoding;
    // Set last, so a read or decode that raises does not count as loaded.
    m_Loaded = true;
}

std::int32_t StreamReader::Peek() {
    Load();
    return m_Position < m_Text.size() ? m_Text[m_Position] : -1;
}

std::int32_t StreamReader::Read() {
    std::int32_t c = Peek();
    if (c >= 0)
        ++m_Position;
    return c;
}

bool StreamReader::get_EndOfStream() {
    // Triggers the full load if nothing has been read yet, so this query can raise I/O errors.
    return Peek() < 0;
}

void StreamReader::Close() {
    // The null test lets Close be called again.
    if (m_Stream)
        m_Stream->Close();
    m_Stream = nullptr;
    m_Text.clear();
    m_Position = 0;
}

// --- StreamWriter ----------------------------------------------------------------------------

StreamWriter::StreamWriter(Ref<Stream> stream) : StreamWriter(std::move(stream), nullptr) {}

StreamWriter::StreamWriter(Ref<Stream> stream, Ref<Text::Encoding> encoding)
    : m_Stream(std::move(stream)), m_Encoding(std::move(encoding)) {
    if (!m_Stream)
        ferrox::corlib::RaiseArgumentNull("stream");
    if (!m_Stream->get_CanWrite())
        ferrox::RaiseArgument("Stream was not writable.");
    // The false argument selects UTF-8 without a byte-order mark.
    if (!m_Encoding)
        m_Encoding = ferrox::New<Text::UTF8Encoding>(false);
    // Appending to a stream that already holds data never writes a second mark.
    m_PreambleDone = m_Stream->get_CanSeek() && m_Stream->get_Position() > 0;
}

// Append mode opens the file at its end, so a file with content has a position above 0 and gets no
// mark in the middle.
StreamWriter::StreamWriter(Ref<String> path, bool append)
    : StreamWriter(ferrox::New<FileStream>(
          std::move(path), append ? FileMode::Append : FileMode::Create, FileAccess::Write)) {}

void StreamWriter::WriteChars(std::u16string_view text) {
    if (!m_Stream)
        ferrox::corlib::RaiseObjectDisposed("StreamWriter");
    m_Pending += text;
    // Limits the buffer at 4096 UTF-16 units; shorter text waits for Flush or Close.
    if (m_Pending.size() >= 4096)
        Flush();
}

void StreamWriter::Flush() {
    if (!m_Stream)
        return;
    // Written on the first flush even if no text is pending, so closing an unused writer still
    // emits the mark of an encoding that has one.
    if (!m_PreambleDone) {
        m_Stream->WriteSpan(m_Encoding->Preamble());
        m_PreambleDone = true;
    }
    // A high surrogate at the end waits for its partner.
    std::size_t n = m_Pending.size();
    // The two halves of a pair must be encoded together. With "A" and 0xD83D pending, n drops from
    // 2 to 1: "A" is written and 0xD83D stays until the next flush.
    if (n > 0 && m_Pending[n - 1] >= 0xD800 && m_Pending[n - 1] <= 0xDBFF)
        --n;
    std::string bytes = m_Encoding->Encode(std::u16string_view(m_Pending).substr(0, n));
    m_Pending.erase(0, n);
    m_Stream->WriteSpan({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    m_Stream->Flush();
}

void StreamWriter::Close() {
    if (!m_Stream)
        return;
    // Has to run while the stream is still open, because closing it would make the write raise.
    Flush();
    // Only an unpaired high surrogate can be left after Flush. No partner can follow now, so it is
    // encoded alone.
    if (!m_Pending.empty()) {
        std::string bytes = m_Encoding->Encode(m_Pending);
        m_Stream->WriteSpan({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        m_Pending.clear();
    }
    m_Stream->Close();
    // Marks the writer closed: further Flush and Close calls return quietly, while WriteChars
    // raises.
    m_Stream = nullptr;
}

// --- registration ----------------------------------------------------------------------------

FERROX_DESCRIBE(TextReader) {
    FERROX_METHOD(builder, Peek, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Read, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ReadLine);
    FERROX_METHOD(builder, ReadToEnd);
    FERROX_METHOD(builder, Close, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(TextWriter) {
    // WriteLine also has a form without arguments, so the casts name the exact overload to bind;
    // the script side gets the String forms.
    builder.Def<static_cast<void (TextWriter::*)(Ref<String>)>(&TextWriter::Write)>("Write");
    builder.Def<static_cast<void (TextWriter::*)(Ref<String>)>(&TextWriter::WriteLine)>(
        "WriteLine");
    FERROX_METHOD(builder, Flush, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Close, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(StringReader){
    FERROX_STRINGREADER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StringWriter) {
    FERROX_METHOD(builder, ToString);
}
FERROX_DESCRIBE(StreamReader){
    FERROX_STREAMREADER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StreamWriter) {
    FERROX_STREAMWRITER_FIELDS(FERROX_RECORD_FIELD)
}

// The base reader and writer go in before the string and stream classes.
void RegisterTextIOClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TextReader>(image, "System.IO");
    ferrox::RegisterClass<TextWriter>(image, "System.IO");
    ferrox::RegisterClass<StringReader>(image, "System.IO");
    ferrox::RegisterClass<StringWriter>(image, "System.IO");
    ferrox::RegisterClass<StreamReader>(image, "System.IO");
    ferrox::RegisterClass<StreamWriter>(image, "System.IO");
}

} // namespace System::IO
