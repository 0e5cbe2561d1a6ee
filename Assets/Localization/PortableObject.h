// Vorn.Localization's text catalogues: a subset of the PO format (comments, an optional
// message context, one message id and one translation per entry, strings split over quoted
// pieces; no plural forms). The reader turns bytes into entries one at a time, so its memory
// stays bounded by the input; the writer writes entries back in the same form.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorn::Localization {

// Malformed catalogue text.
class InvalidDataException : public std::runtime_error {
public:
    InvalidDataException() : std::runtime_error("Invalid data") {}
    explicit InvalidDataException(const std::string& message) : std::runtime_error(message) {}
    // With the error that caused it.
    InvalidDataException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), InnerException(std::move(inner)) {}
    std::exception_ptr InnerException;
};

// The named logger of the catalogue reader and writer; nothing is logged through it.
inline constexpr const char* kPortableObjectLoggerName = "Package.Localization.PortableObject";

// One catalogue entry; every text is unset (null) until read or set.
struct Entry {
    std::optional<std::string> TranslatorComment;
    std::optional<std::string> ExtractedComment;
    std::optional<std::string> References;
    std::optional<std::string> Context;
    std::optional<std::string> Id;
    std::optional<std::string> String;

    // Id and String set, and Id not empty unless there is no context.
    bool IsValid() const;
    Entry Clone() const { return *this; }
    // "(Context = '{0}', Id = '{1}', String = '{2}')", an unset text as null.
    std::string ToString() const;
};

namespace PortableObjectUtils {
// The header: valid, empty id, no context.
bool IsHeader(const Entry& entry);
} // namespace PortableObjectUtils

class Lexer {
public:
    static constexpr std::int32_t TokenInvalid = -2;
    static constexpr std::int32_t TokenEndOfFile = -1;
    static constexpr std::int32_t TokenEndOfLine = 10;
    static constexpr std::int32_t TokenIdentifier = 256;
    static constexpr std::int32_t TokenNumber = 257;
    static constexpr std::int32_t TokenString = 258;
    static constexpr std::int32_t TokenMsgCtxt = 259;
    static constexpr std::int32_t TokenMsgId = 260;
    static constexpr std::int32_t TokenMsgStr = 261;
    static constexpr std::int32_t TokenComment = 262;

    // The bytes are read as UTF-8 (a leading byte-order mark is skipped; a malformed sequence
    // reads as U+FFFD). The view must outlive the lexer.
    explicit Lexer(std::string_view bytes);
    std::int32_t ReadToken();
    static bool IsEol(std::int32_t character);

    std::int32_t Line = 1;
    std::int32_t Column = 0;
    std::int32_t Number = 0;
    std::string String;

private:
    void ReadChar();
    std::int32_t ReadString();
    void ReadComment();
    std::int32_t ReadNumber();
    std::int32_t ReadIdentifier();

    std::string m_Text; // the input as well-formed UTF-8
    size_t m_Position = 0;
    std::int32_t m_Current = -2; // a byte of m_Text, -1 at the end
};

class Parser {
public:
    explicit Parser(std::string_view bytes);
    // The next entry (the header is skipped), or nothing at the end of the text; malformed
    // text raises InvalidDataException.
    std::optional<Entry> Next();
    // Every entry of a catalogue.
    static std::vector<Entry> Parse(std::string_view bytes);

    void ReadToken();
    void AssertToken(std::int32_t expected);
    std::string ReadMultilineString();
    std::string ReadIdentifier(std::int32_t keyword);
    void ReadEolfToken();
    bool IsCurrentTokenEolf() const;
    static bool IsObsoleteComment(const std::string& text);

private:
    std::optional<Entry> ParseEntry();
    Lexer m_Lexer;
    std::int32_t m_Token;
};

// Writes a catalogue: the UTF-8 header first, then each valid entry (the header entry is
// skipped; an invalid entry raises std::invalid_argument "Entry {0} is invalid").
class PortableObjectWriter {
public:
    PortableObjectWriter();
    void Write(const Entry& entry);
    void Write(const std::vector<Entry>& entries);
    // The text written so far.
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

// An in-memory collector of valid entries (clones).
class Writer {
public:
    std::vector<Entry> Entries;
    // False for an invalid entry.
    bool WriteEntry(const Entry& entry);
};

} // namespace Vorn::Localization
