/*
 * Builds compact JSON objects by appending to one string and checks the texts on the way. The
 * keyed methods of the writer go through Key, which places the comma and the quoted key before the
 * value follows. Failure is sticky rather than immediate: writing goes on after a bad text or
 * number, and Finish reports it, so its result has to be looked at before the text is used.
 * UserData gathers pairs under unique keys and renders them with the same writer.
 */
#include "VornAnalytic/AnalyticsRecord.h"

#include <charconv>
#include <cmath>

namespace Tarnwick::Plugins {
namespace {

// Length of the UTF-8 sequence at `p`, 0 when it is not a valid one.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    std::size_t length;
    std::uint32_t code;
    if (c < 0x80)
        return 1;
    // The ranges leave out 0xC0 and 0xC1, which could only start overlong forms, and bytes above
    // 0xF4, which would lead past 0x10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; without this check the loop would read
    // past the end.
    if (left < length)
        return 0;
    // Each following byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and ends as
    // 0x20AC.
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms and the surrogates pass the bit tests above, so they have to be caught by
    // their value.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return 0;
    return length;
}

} // namespace

// Bytes that need no escape are gathered in a run and copied in one go when an escape or the end
// is reached. For a"b the a is copied at i = 1, the escaped quote follows, run moves to 2 and b
// goes out at the end. On invalid UTF-8 the pending run is left out but the closing quote is still
// written.
bool AppendJsonString(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t run = 0; // start of the pending run of plain bytes
    bool valid = true;
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = p[i];
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(p + i, size - i);
            if (length == 0) {
                valid = false;
                break;
            }
            i += length;
            continue;
        }
        out.append(text.data() + run, i - run);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default:
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
        run = ++i;
    }
    if (valid)
        out.append(text.data() + run, size - run);
    out.push_back('"');
    return valid;
}

void JsonObjectWriter::Key(std::string_view key) {
    if (!m_First)
        m_Text.push_back(',');
    m_First = false;
    // The &= keeps an earlier failure; a later good text cannot make the object valid again.
    m_Valid &= AppendJsonString(m_Text, key);
    m_Text.push_back(':');
}

// Empty pairs must leave before the comma is placed, or the object would hold a comma with nothing
// behind it. The text is copied unchecked, so it has to be well-formed pairs already, such as
// PairsText gives.
void JsonObjectWriter::Pairs(std::string_view pairs) {
    if (pairs.empty())
        return;
    if (!m_First)
        m_Text.push_back(',');
    m_First = false;
    m_Text.append(pairs);
}

void JsonObjectWriter::String(std::string_view key, std::string_view value) {
    Key(key);
    m_Valid &= AppendJsonString(m_Text, value);
}

void JsonObjectWriter::Integer(std::string_view key, std::int64_t value) {
    Key(key);
    // The longest 64-bit value takes 20 characters, and to_chars writes no NUL.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_Text.append(buffer, result.ptr);
}

void JsonObjectWriter::Unsigned(std::string_view key, std::uint64_t value) {
    Key(key);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_Text.append(buffer, result.ptr);
}

void JsonObjectWriter::Double(std::string_view key, double value) {
    Key(key);
    // JSON has no form for NaN or infinity. The null keeps the text well-formed while Finish
    // reports the failure.
    if (!std::isfinite(value)) {
        m_Valid = false;
        m_Text.append("null");
        return;
    }
    char buffer[32];
    // Gives the shortest text that reads back as the same number, so 1.0 becomes 1; at most 24
    // characters are needed.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_Text.append(buffer, result.ptr);
}

void JsonObjectWriter::Null(std::string_view key) {
    Key(key);
    m_Text.append("null");
}

// The value is neither escaped nor checked, and Finish does not notice a broken one: the caller
// must pass one complete JSON value.
void JsonObjectWriter::RawValue(std::string_view key, std::string_view json) {
    Key(key);
    m_Text.append(json);
}

// Each call adds a brace, so it belongs once at the end, before Text is read.
bool JsonObjectWriter::Finish() {
    m_Text.push_back('}');
    return m_Valid;
}

// Replaces in place, so a key occurs once in the JSON, at the position of its first Set, even when
// its type changes.
void UserData::Set(std::string key, Value value) {
    for (auto& pair : m_Pairs)
        if (pair.first == key) {
            pair.second = std::move(value);
            return;
        }
    m_Pairs.emplace_back(std::move(key), std::move(value));
}

bool UserData::WriteJson(std::string& out) const {
    JsonObjectWriter writer;
    for (const auto& [key, value] : m_Pairs) {
        if (const auto* text = std::get_if<std::string>(&value))
            writer.String(key, *text);
        else
            writer.Double(key, std::get<double>(value));
    }
    const bool valid = writer.Finish();
    // The text is appended even when the result is false, so the caller has to discard it then.
    out.append(writer.Text());
    return valid;
}

} // namespace Tarnwick::Plugins
