/*
 * Turns catalogue bytes into entries and entries back into catalogue text. For reading, the bytes
 * are first repaired into valid UTF-8, then the lexer walks them with one byte of lookahead and
 * the parser walks the tokens with one token of lookahead. Text, numbers and error messages travel
 * beside the token code in the lexer's String and Number, so they must be taken before the next
 * token is read. For writing, texts are escaped and split into the quoted pieces that the parser
 * joins again.
 */
#include "Localization/PortableObject.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace Vorn::Localization {

namespace {

// Well-formed UTF-8 of the bytes: a leading byte-order mark goes, each malformed sequence
// becomes U+FFFD.
std::string DecodeUtf8(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::string text;
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        size_t length = 0;
        // Range allowed for the second byte: E0 and F0 raise the lower bound to shut out overlong
        // forms, ED lowers the upper one to shut out surrogates, and F4 lowers it to stop at
        // U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        }
        // Counts the bytes that fit. E2 82 41 stops at 2, giving one replacement and then 'A'; a
        // byte that cannot start a sequence leaves it at 1, so the loop still moves forward.
        size_t good = 1;
        if (length != 0) {
            while (good < length && i + good < n) {
                const unsigned char next = p[i + good];
                const unsigned char min = good == 1 ? low : 0x80;
                const unsigned char max = good == 1 ? high : 0xBF;
                if (next < min || next > max)
                    break;
                ++good;
            }
        }
        if (length != 0 && good == length) {
            text.append(reinterpret_cast<const char*>(p + i), length);
            i += length;
        } else {
            text.append("\xEF\xBF\xBD");
            i += good; // the valid prefix of a broken sequence is one replacement
        }
    }
    return text;
}

bool IsAsciiLetter(std::int32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(std::int32_t c) {
    return c >= '0' && c <= '9';
}

// Without a lexer this gives the bare kind, as for an expected token; with one it adds the text
// just read. Tokens with no case show their code, so a stray ':' reads "unknown token 58".
std::string Describe(std::int32_t token, const Lexer* lexer) {
    switch (token) {
    case Lexer::TokenEndOfLine:
        return "EOL";
    case Lexer::TokenEndOfFile:
        return "EOF";
    case Lexer::TokenIdentifier:
        return lexer ? "identifier " + lexer->String : "identifier";
    case Lexer::TokenNumber:
        return lexer ? "number " + std::to_string(lexer->Number) : "number";
    case Lexer::TokenString:
        return lexer ? "string " + lexer->String : "string";
    case Lexer::TokenMsgCtxt:
        return "msgctxt";
    case Lexer::TokenMsgId:
        return "msgid";
    case Lexer::TokenMsgStr:
        return "msgstr";
    case Lexer::TokenInvalid:
        return lexer ? lexer->String : "invalid";
    default:
        return "unknown token " + std::to_string(token);
    }
}

// An unset field takes the text without a line break, even when it is empty, so "a" then "b" gives
// "a\nb".
void Append(std::optional<std::string>& field, const std::string& text) {
    if (!field)
        field = text;
    else
        *field += "\n" + text;
}

std::string Show(const std::optional<std::string>& text) {
    return text ? *text : "null";
}

} // namespace

// ---- entries ----

bool Entry::IsValid() const {
    return Id && String && (!Id->empty() || !Context);
}

std::string Entry::ToString() const {
    return "(Context = '" + Show(Context) + "', Id = '" + Show(Id) + "', String = '" +
           Show(String) + "')";
}

bool PortableObjectUtils::IsHeader(const Entry& entry) {
    return entry.IsValid() && entry.Id->empty() && !entry.Context;
}

// ---- lexer ----

Lexer::Lexer(std::string_view bytes) : m_Text(DecodeUtf8(bytes)) {
    // Fills the lookahead: from here on m_Current is the next unconsumed byte and m_Position the
    // index just after it.
    ReadChar();
}

void Lexer::ReadChar() {
    if (m_Position < m_Text.size()) {
        // Going through unsigned char keeps bytes in 0..255, so none can be mistaken for the -1
        // that marks the end.
        m_Current = static_cast<unsigned char>(m_Text[m_Position++]);
        ++Column;
    } else {
        m_Current = -1;
    }
}

bool Lexer::IsEol(std::int32_t character) {
    return character == -1 || character == '\n' || character == '\r';
}

std::int32_t Lexer::ReadToken() {
    for (;;) {
        const std::int32_t c = m_Current;
        if (c == ' ' || c == '\t') {
            ReadChar();
            continue;
        }
        if (c == '\n' || c == '\r') {
            ReadChar();
            // A mixed pair such as CR LF makes one token while LF LF makes two; the parser relies
            // on this to recognise blank lines.
            if ((m_Current == '\n' || m_Current == '\r') && m_Current != c)
                ReadChar();
            ++Line;
            Column = 1;
            return TokenEndOfLine;
        }
        if (c == '"') {
            String.clear();
            return ReadString();
        }
        if (c == '#') {
            String.clear();
            ReadComment();
            return TokenComment;
        }
        if (c == -1)
            return TokenEndOfFile;
        if (IsDigit(c))
            return ReadNumber();
        if (IsAsciiLetter(c))
            return ReadIdentifier();
        // Other ASCII characters are their own token code, below the named ones that start at 256.
        // The character is not consumed, so reading again returns the same token; the parser
        // raises when it meets one.
        if (c < 128)
            return c;
        // Not consumed; the message names the whole character.
        const size_t start = m_Position - 1;
        size_t end = start + 1;
        while (end < m_Text.size() && (static_cast<unsigned char>(m_Text[end]) & 0xC0) == 0x80)
            ++end;
        String = "Invalid token " + m_Text.substr(start, end - start);
        return TokenInvalid;
    }
}

void Lexer::ReadComment() {
    ReadChar(); // the '#'
    std::string text;
    while (!IsEol(m_Current)) {
        text.push_back(static_cast<char>(m_Current));
        ReadChar();
    }
    String = std::move(text);
}

// On failure String carries the message instead of the text, and Describe passes it on. Bytes of
// multi-byte characters are 0x80 or above, so they cannot be taken for a quote or a backslash.
std::int32_t Lexer::ReadString() {
    ReadChar(); // the opening quote
    std::string text;
    for (;;) {
        const std::int32_t c = m_Current;
        if (c == '"') {
            ReadChar();
            String = std::move(text);
            return TokenString;
        }
        if (c == -1) {
            String = "Invalid token EOF in string \"" + text + "\"";
            return TokenInvalid;
        }
        if (c == '\n' || c == '\r') {
            String = "Invalid token EOL in string \"" + text + "\"";
            return TokenInvalid;
        }
        if (c == '\\') {
            ReadChar();
            const std::int32_t escaped = m_Current;
            if (escaped == '\n' || escaped == '\r' || escaped == -1) {
                if (escaped != -1)
                    ReadChar();
                continue; // the string goes on on the next line
            }
            // Characters without a special meaning stand for themselves, which is how an escaped
            // quote or backslash is read.
            text.push_back(escaped == 'r'   ? '\r'
                           : escaped == 't' ? '\t'
                           : escaped == 'n' ? '\n'
                                            : static_cast<char>(escaped));
            ReadChar();
            continue;
        }
        text.push_back(static_cast<char>(c));
        ReadChar();
    }
}

std::int32_t Lexer::ReadNumber() {
    std::string text;
    bool other = false;
    // Letters and dots are taken too, so "12ab" fails as one invalid token instead of splitting
    // into a number and an identifier.
    while (IsDigit(m_Current) || IsAsciiLetter(m_Current) || m_Current == '.') {
        if (!IsDigit(m_Current))
            other = true;
        text.push_back(static_cast<char>(m_Current));
        ReadChar();
    }
    if (other) {
        String = "Invalid token " + text;
        return TokenInvalid;
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for 32 bits gives 0, not an error.
    Number = result.ec == std::errc() ? value : 0;
    return TokenNumber;
}

// Keywords match in lower case only and leave String untouched. An underscore ends the word, so
// "msgid_plural" gives msgid and then '_', which the parser refuses.
std::int32_t Lexer::ReadIdentifier() {
    std::string word;
    while (IsAsciiLetter(m_Current) || IsDigit(m_Current)) {
        word.push_back(static_cast<char>(m_Current));
        ReadChar();
    }
    if (word == "msgctxt")
        return TokenMsgCtxt;
    if (word == "msgid")
        return TokenMsgId;
    if (word == "msgstr")
        return TokenMsgStr;
    String = std::move(word);
    return TokenIdentifier;
}

// ---- parser ----

Parser::Parser(std::string_view bytes) : m_Lexer(bytes), m_Token(Lexer::TokenEndOfFile) {
    // From here on m_Token is the next token not yet consumed.
    ReadToken();
}

void Parser::ReadToken() {
    m_Token = m_Lexer.ReadToken();
}

void Parser::AssertToken(std::int32_t expected) {
    if (m_Token != expected)
        throw InvalidDataException("Expected " + Describe(expected, nullptr) + ", got " +
                                   Describe(m_Token, &m_Lexer) + " (" +
                                   std::to_string(m_Lexer.Line) + ")");
}

// Joins adjacent pieces on one line or on following ones: "" then "Hello " then "world" gives
// "Hello world". Nothing but a line break or the end of the text may follow the pieces on a line.
// On return the last line break is consumed and m_Token is the first token of the next line, or
// the end.
std::string Parser::ReadMultilineString() {
    AssertToken(Lexer::TokenString);
    std::string text;
    for (;;) {
        while (m_Token == Lexer::TokenString) {
            text += m_Lexer.String;
            ReadToken();
        }
        if (m_Token == Lexer::TokenEndOfFile)
            return text;
        AssertToken(Lexer::TokenEndOfLine);
        ReadToken();
        if (m_Token != Lexer::TokenString)
            return text;
    }
}

std::string Parser::ReadIdentifier(std::int32_t keyword) {
    AssertToken(keyword);
    ReadToken();
    return ReadMultilineString();
}

void Parser::ReadEolfToken() {
    if (m_Token == Lexer::TokenEndOfLine)
        ReadToken();
}

bool Parser::IsCurrentTokenEolf() const {
    return m_Token == Lexer::TokenEndOfLine || m_Token == Lexer::TokenEndOfFile;
}

bool Parser::IsObsoleteComment(const std::string& text) {
    return !text.empty() && text[0] == '~';
}

// Accepts comments, an optional msgctxt, then msgid and msgstr in that order; AssertToken raises
// on anything else. The entry is built afresh on each outer pass, so dropped comments do not reach
// the following message.
std::optional<Entry> Parser::ParseEntry() {
    for (;;) {
        while (m_Token == Lexer::TokenEndOfLine)
            ReadToken();
        if (m_Token == Lexer::TokenEndOfFile)
            return std::nullopt;
        Entry entry;
        bool dropped = false;
        for (;;) {
            // Each comment consumes its own line break, so one met here means a blank line. At the
            // end of the text, the outer loop then returns no entry.
            if (IsCurrentTokenEolf()) {
                dropped = true; // comments cut off from their message by a blank line
                break;
            }
            if (m_Token == Lexer::TokenComment) {
                const std::string text = m_Lexer.String;
                if (IsObsoleteComment(text)) {
                    // The whole run of obsolete lines is passed over, while comments gathered
                    // before it stay with the entry.
                    while (m_Token == Lexer::TokenComment && IsObsoleteComment(m_Lexer.String)) {
                        ReadToken();
                        ReadEolfToken();
                    }
                    continue;
                }
                if (text.empty()) {
                    Append(entry.TranslatorComment, text);
                } else if (text[0] == ':' || text[0] == '.' || text[0] == ' ') {
                    // Cuts the marker and one space: ": a.c:1" becomes "a.c:1" in References, and
                    // " note" becomes the translator's "note". Other markers, such as the ',' of
                    // "#, fuzzy", match no branch and are ignored.
                    size_t n = text[0] == ' ' ? 0 : 1;
                    if (n < text.size() && text[n] == ' ')
                        ++n;
                    const std::string trimmed = text.substr(n);
                    Append(text[0] == ':'   ? entry.References
                           : text[0] == '.' ? entry.ExtractedComment
                                            : entry.TranslatorComment,
                           trimmed);
                }
                ReadToken();
                ReadEolfToken();
                continue;
            }
            if (m_Token == Lexer::TokenMsgCtxt)
                entry.Context = ReadIdentifier(Lexer::TokenMsgCtxt);
            break;
        }
        if (dropped)
            continue;
        entry.Id = ReadIdentifier(Lexer::TokenMsgId);
        entry.String = ReadIdentifier(Lexer::TokenMsgStr);
        return entry;
    }
}

std::optional<Entry> Parser::Next() {
    for (;;) {
        std::optional<Entry> entry = ParseEntry();
        // A header is dropped wherever it stands, not just at the start.
        if (!entry || !PortableObjectUtils::IsHeader(*entry))
            return entry;
    }
}

// One malformed entry raises out of here, and the entries read before it are lost.
std::vector<Entry> Parser::Parse(std::string_view bytes) {
    Parser parser(bytes);
    std::vector<Entry> entries;
    while (std::optional<Entry> entry = parser.Next())
        entries.push_back(std::move(*entry));
    return entries;
}

// ---- writers ----

namespace {

// Mirrors the escapes that ReadString undoes; a raw quote or line break would end the string
// early.
void Quote(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// "a\nb" with the prefix "." gives "#. a" and "#. b", which the parser joins again. An unset text
// writes nothing, an empty one a single line.
void WriteComment(std::string& out, const std::optional<std::string>& text, const char* prefix) {
    if (!text)
        return;
    size_t start = 0;
    for (;;) {
        const size_t end = text->find('\n', start);
        out += "#";
        out += prefix;
        out += " ";
        out.append(*text, start, end == std::string::npos ? std::string::npos : end - start);
        out += "\n";
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

// Each piece keeps its line break, so "a\nb" is written as an empty string, then "a\n" and "b" on
// lines of their own. A single piece stays beside the keyword, and an empty value has no pieces
// and leaves just the empty string. An unset value drops the keyword too.
void WriteElement(std::string& out, const char* keyword, const std::optional<std::string>& value) {
    if (!value)
        return;
    std::vector<std::string_view> lines;
    std::string_view rest = *value;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const size_t length = end == std::string_view::npos ? rest.size() : end + 1;
        lines.push_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    out += keyword;
    out += " ";
    if (lines.size() == 1) {
        Quote(out, lines[0]);
        out += "\n";
        return;
    }
    out += "\"\"\n";
    for (const std::string_view line : lines) {
        Quote(out, line);
        out += "\n";
    }
}

// Keeps the order ParseEntry demands; a comment between the keywords would make it raise.
void WriteEntry(std::string& out, const Entry& entry) {
    WriteComment(out, entry.TranslatorComment, "");
    WriteComment(out, entry.ExtractedComment, ".");
    WriteComment(out, entry.References, ":");
    WriteElement(out, "msgctxt", entry.Context);
    WriteElement(out, "msgid", entry.Id);
    WriteElement(out, "msgstr", entry.String);
    out += "\n";
}

} // namespace

PortableObjectWriter::PortableObjectWriter() {
    Entry header;
    header.Id = "";
    header.String = "Content-Type: text/plain; charset=UTF-8\n";
    // Uses the helper directly, since Write skips headers.
    WriteEntry(m_Text, header);
}

void PortableObjectWriter::Write(const Entry& entry) {
    // Tested first because a header also counts as valid. The validity check precedes any output,
    // so a refused entry leaves m_Text unchanged.
    if (PortableObjectUtils::IsHeader(entry))
        return;
    if (!entry.IsValid())
        throw std::invalid_argument("Entry " + entry.ToString() + " is invalid");
    WriteEntry(m_Text, entry);
}

// Entries before an invalid one stay written when it raises.
void PortableObjectWriter::Write(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries)
        Write(entry);
}

// A header entry is valid and so is kept here, unlike in PortableObjectWriter.
bool Writer::WriteEntry(const Entry& entry) {
    if (!entry.IsValid())
        return false;
    Entries.push_back(entry.Clone());
    return true;
}

} // namespace Vorn::Localization
