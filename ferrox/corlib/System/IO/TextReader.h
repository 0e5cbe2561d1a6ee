// System.IO.TextReader and TextWriter, with their string and stream forms.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace System::IO {

class TextReader : public Object {
    FERROX_CLASS(TextReader, Object)
public:
    TextReader() = default;
    // The next character without consuming it, or -1 at the end.
    virtual std::int32_t Peek() = 0;
    // The next character, or -1 at the end.
    virtual std::int32_t Read() = 0;
    // A line without its end ("\n", "\r" or "\r\n"); null at the end.
    ferrox::Ref<String> ReadLine();
    ferrox::Ref<String> ReadToEnd();
    virtual void Close() {}
    void Dispose() { Close(); }
};

class TextWriter : public Object {
    FERROX_CLASS(TextWriter, Object)
public:
    TextWriter() = default;
    // A null string writes nothing.
    void Write(ferrox::Ref<String> text);
    void WriteLine(ferrox::Ref<String> text);
    void WriteLine();
    virtual void WriteChars(std::u16string_view text) = 0;
    virtual void Flush() {}
    virtual void Close() { Flush(); }
    void Dispose() { Close(); }
    virtual ferrox::Ref<Text::Encoding> get_Encoding() const = 0;
    // "\n" on this platform.
    static constexpr std::u16string_view kNewLine = u"\n";
};

class StringReader final : public TextReader {
    FERROX_CLASS(StringReader, TextReader)
public:
    StringReader() = default;
    explicit StringReader(ferrox::Ref<String> text);
    std::int32_t Peek() override;
    std::int32_t Read() override;
    void Close() override { m_Text = nullptr; }

private:
#define FERROX_STRINGREADER_FIELDS(F)                                                              \
    F(ferrox::Ref<System::String>, m_Text, ::ferrox::kFieldPrivate)
    FERROX_STRINGREADER_FIELDS(FERROX_DECLARE_FIELD)
    std::int32_t m_Position = 0;
    friend class TextReader;
};

class StringWriter final : public TextWriter {
    FERROX_CLASS(StringWriter, TextWriter)
public:
    StringWriter() = default;
    void WriteChars(std::u16string_view text) override { m_Text += text; }
    ferrox::Ref<String> ToString() const { return ferrox::NewStringUtf16(m_Text); }
    // UTF-16, as the text is kept.
    ferrox::Ref<Text::Encoding> get_Encoding() const override;

private:
    std::u16string m_Text;
};

// Reads text from a stream: the encoding is detected from a byte-order mark when there is one,
// else the given one (UTF-8 by default). Invalid bytes decode as U+FFFD.
class StreamReader final : public TextReader {
    FERROX_CLASS(StreamReader, TextReader)
public:
    StreamReader() = default;
    explicit StreamReader(ferrox::Ref<Stream> stream);
    StreamReader(ferrox::Ref<Stream> stream, ferrox::Ref<Text::Encoding> encoding);
    explicit StreamReader(ferrox::Ref<String> path);
    std::int32_t Peek() override;
    std::int32_t Read() override;
    void Close() override;
    ferrox::Ref<Stream> get_BaseStream() const { return m_Stream; }
    bool get_EndOfStream();

private:
    void Load();
#define FERROX_STREAMREADER_FIELDS(F)                                                              \
    F(ferrox::Ref<System::IO::Stream>, m_Stream, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Text::Encoding>, m_Encoding, ::ferrox::kFieldPrivate)
    FERROX_STREAMREADER_FIELDS(FERROX_DECLARE_FIELD)
    std::u16string m_Text; // the stream is decoded whole on first use
    std::size_t m_Position = 0;
    bool m_Loaded = false;
};

// Writes text to a stream in an encoding (UTF-8 without byte-order mark by default).
class StreamWriter final : public TextWriter {
    FERROX_CLASS(StreamWriter, TextWriter)
public:
    StreamWriter() = default;
    explicit StreamWriter(ferrox::Ref<Stream> stream);
    StreamWriter(ferrox::Ref<Stream> stream, ferrox::Ref<Text::Encoding> encoding);
    // Creates (or with `append` extends) the file.
    StreamWriter(ferrox::Ref<String> path, bool append);
    void WriteChars(std::u16string_view text) override;
    void Flush() override;
    void Close() override;
    ferrox::Ref<Text::Encoding> get_Encoding() const override { return m_Encoding; }
    ferrox::Ref<Stream> get_BaseStream() const { return m_Stream; }

private:
#define FERROX_STREAMWRITER_FIELDS(F)                                                              \
    F(ferrox::Ref<System::IO::Stream>, m_Stream, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Text::Encoding>, m_Encoding, ::ferrox::kFieldPrivate)
    FERROX_STREAMWRITER_FIELDS(FERROX_DECLARE_FIELD)
    std::u16string m_Pending;
    bool m_PreambleDone = false;
};

void RegisterTextIOClasses(ferrox::Image& image);

} // namespace System::IO
