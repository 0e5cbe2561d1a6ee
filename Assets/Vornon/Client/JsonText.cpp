/*
 * Turns JSON text into a tree of JsonValue and back. Decode runs a Reader, a recursive descent
 * over the text in which the read functions share one position and leave it just past what they
 * consumed; a failure throws up through the recursion, and Decode turns it into an absent result.
 * Encode walks the tree the other way and appends to a single string. Text and Encode share the
 * number formatting, so a number looks the same in a log line and in JSON.
 */
#include "Vornon/Client/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace Vorn::Vornon {

namespace {

// Reads with the position always inside or at the end of the text; every failure throws.
class Reader {
public:
    explicit Reader(std::string_view text) : m_Text(text) {}

    JsonValue ReadValue(int depth = 0) {
        // The outermost value has depth 0 and each enclosing array or object adds one, so a value
        // inside 201 containers fails. This bounds the stack that nested input can use.
        if (depth > 200)
            throw std::runtime_error("Invalid JSON");
        // Whatever cannot start a value is passed over, not just white space: "= 7" reads as 7.
        while (m_Pos < m_Text.size() && !CanStartValue(m_Text[m_Pos]))
            ++m_Pos;
        if (m_Pos >= m_Text.size())
            throw std::runtime_error("Invalid JSON");
        const char c = m_Text[m_Pos];
        if (c == '"')
            return JsonValue{ReadString()};
        if (c == '{')
            return ReadObject(depth);
        if (c == '[')
            return ReadArray(depth);
        // The first letter only picks the word; Word then compares all of it, so "tru" fails.
        if (c == 't')
            return Word("true", JsonValue{true});
        if (c == 'f')
            return Word("false", JsonValue{false});
        if (c == 'n')
            return Word("null", JsonValue{});
        // Only a digit or a minus sign can be left here, because the skip above stops at nothing
        // else.
        return JsonValue{ReadNumber()};
    }

private:
    static bool CanStartValue(char c) {
        return c == '"' || c == '{' || c == '[' || (c >= '0' && c <= '9') || c == '-' || c == 't' ||
               c == 'f' || c == 'n';
    }
    char Next() {
        if (m_Pos >= m_Text.size())
            throw std::runtime_error("Invalid JSON");
        return m_Text[m_Pos++];
    }
    // Stops on the first of the given characters without consuming it and ignores what lies before
    // it. Reaching the end throws, so callers may index the text at the position straight after
    // the call.
    void SkipTo(std::string_view stops) {
        while (m_Pos < m_Text.size() && stops.find(m_Text[m_Pos]) == std::string_view::npos)
            ++m_Pos;
        if (m_Pos >= m_Text.size())
            throw std::runtime_error("Invalid JSON");
    }
    JsonValue Word(std::string_view word, JsonValue value) {
        // substr shortens its result near the end of the text, so a word that is cut off compares
        // unequal instead of being read past the end.
        if (m_Text.substr(m_Pos, word.size()) != word)
            throw std::runtime_error("Invalid JSON");
        m_Pos += word.size();
        return value;
    }
    // Three bytes are enough, since four hex digits reach at most 0xFFFF. 0xE9 becomes C3 A9, and
    // 0x20AC becomes E2 82 AC.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // Consumes both quotes and returns the text between them with its escapes resolved. Other
    // bytes are copied as they are, so UTF-8 passes through; a string with no closing quote ends
    // in the throw of Next.
    std::string ReadString() {
        SkipTo("\"");
        ++m_Pos;
        std::string out;
        for (;;) {
            const char c = Next();
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = Next();
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const char h = Next();
                    // Each hex digit adds four bits, the highest first: "00e9" gives 0xE9.
                    code <<= 4;
                    if (h >= '0' && h <= '9')
                        code |= static_cast<unsigned>(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        code |= static_cast<unsigned>(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        code |= static_cast<unsigned>(h - 'A' + 10);
                    else
                        throw std::runtime_error("Invalid JSON");
                }
                // A surrogate half has no UTF-8 form of its own, so an escape in this range fails
                // the whole decode.
                if (code >= 0xD800 && code <= 0xDFFF)
                    throw std::runtime_error("Invalid JSON");
                AppendUtf8(out, code);
                break;
            }
            default:
                break; // the backslash and the character are dropped
            }
        }
    }
    // Gathers the digits in a double, so a long run of them loses precision but does not wrap
    // around. "-12.5e2" goes through 12, 12.5 and 1250 and returns -1250.
    double ReadNumber() {
        bool negative = false;
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == '-') {
            negative = true;
            ++m_Pos;
        }
        double value = 0;
        while (m_Pos < m_Text.size() && m_Text[m_Pos] >= '0' && m_Text[m_Pos] <= '9')
            value = value * 10 + (m_Text[m_Pos++] - '0');
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == '.') {
            ++m_Pos;
            // The divisor grows tenfold with each digit: ".25" adds 2/10, then 5/100.
            double scale = 10;
            while (m_Pos < m_Text.size() && m_Text[m_Pos] >= '0' && m_Text[m_Pos] <= '9') {
                value += (m_Text[m_Pos++] - '0') / scale;
                scale *= 10;
            }
        }
        if (m_Pos < m_Text.size() && (m_Text[m_Pos] == 'e' || m_Text[m_Pos] == 'E')) {
            ++m_Pos;
            bool negativeExponent = false;
            if (m_Pos < m_Text.size() && (m_Text[m_Pos] == '-' || m_Text[m_Pos] == '+'))
                negativeExponent = m_Text[m_Pos++] == '-';
            // Every exponent digit belongs to the number; past 10000 the value is 0 or infinite
            // anyway, so the exponent stops growing there instead of overflowing.
            int exponent = 0;
            while (m_Pos < m_Text.size() && m_Text[m_Pos] >= '0' && m_Text[m_Pos] <= '9') {
                if (exponent < 10000)
                    exponent = exponent * 10 + (m_Text[m_Pos] - '0');
                ++m_Pos;
            }
            value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
        }
        return negative ? -value : value;
    }
    JsonValue ReadObject(int depth) {
        ++m_Pos; // the brace
        JsonObject object;
        SkipTo("\"}");
        if (m_Text[m_Pos] == '}') {
            ++m_Pos;
            return JsonValue{std::move(object)};
        }
        for (;;) {
            std::string key = ReadString();
            SkipTo(":");
            ++m_Pos;
            // A repeated key keeps its last value. The move only passes a reference, so the key is
            // still intact while the nested value is being read.
            object.insert_or_assign(std::move(key), ReadValue(depth + 1));
            // The nested read ended just past its value; a comma now leads to another key and a
            // brace ends the object. Either one is consumed below.
            SkipTo(",}");
            if (m_Text[m_Pos++] == '}')
                return JsonValue{std::move(object)};
        }
    }
    JsonValue ReadArray(int depth) {
        ++m_Pos; // the bracket
        JsonArray array;
        // The closing bracket has to stop this skip as well, because ReadValue would pass over it
        // and an empty array would not be recognised.
        while (m_Pos < m_Text.size() && !CanStartValue(m_Text[m_Pos]) && m_Text[m_Pos] != ']')
            ++m_Pos;
        if (m_Pos >= m_Text.size())
            throw std::runtime_error("Invalid JSON");
        if (m_Text[m_Pos] == ']') {
            ++m_Pos;
            return JsonValue{std::move(array)};
        }
        for (;;) {
            array.push_back(ReadValue(depth + 1));
            SkipTo(",]");
            if (m_Text[m_Pos++] == ']')
                return JsonValue{std::move(array)};
        }
    }

    // Only a view: the caller's text must stay alive while the Reader works. The strings it
    // returns are copies.
    std::string_view m_Text;
    std::size_t m_Pos = 0;
};

// The shortest text that reads back as the value, in plain notation for decimal exponents
// from -4 to 14 ("200", "0.0001") and in scientific notation beyond ("1E+15", "1E-05"): %g
// alone would write 200 as "2e+02".
std::string NumberText(double value) {
    // Must come first: the text of an infinity or NaN has no exponent part for the code below to
    // find.
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    int precision = 1;
    char shortest[64];
    // Tries 1 to 17 significant digits until the text reads back as the same value; 17 are enough
    // for a 64-bit double. 0.1 already succeeds with one.
    for (; precision <= 17; ++precision) {
        std::snprintf(shortest, sizeof shortest, "%.*e", precision - 1, value);
        if (std::strtod(shortest, nullptr) == value)
            break;
    }
    precision = std::min(precision, 17);
    std::snprintf(shortest, sizeof shortest, "%.*e", precision - 1, value);
    const int exponent = std::atoi(std::strchr(shortest, 'e') + 1);
    char text[400];
    if (value == 0 || (exponent > -5 && exponent < 15)) {
        // The digits after the first, less the exponent, give the decimals: 1234.5 has five digits
        // and exponent 3, so 4 - 3 = 1. For 200 the result is negative and is raised to 0.
        std::snprintf(text, sizeof text, "%.*f", std::max(0, precision - 1 - exponent), value);
        return text;
    }
    // Scientific: the digits without trailing zeros, "E", the sign and at least two digits.
    std::string digits(shortest, std::strchr(shortest, 'e'));
    if (digits.find('.') != std::string::npos) {
        // The point stops this loop at the latest, so zeros before it are kept.
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == '.')
            digits.pop_back();
    }
    std::snprintf(text, sizeof text, "%sE%c%02d", digits.c_str(), exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return text;
}

void EncodeString(std::string& out, const std::string& text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            // A backslash that begins a u escape is kept single, so the escape passes through.
            out += i + 1 < text.size() && text[i + 1] == 'u' ? "\\" : "\\\\";
            break;
        default:
            out += c;
            break;
        }
    }
    out += '"';
}

// Picks the form by the alternative the variant holds and calls itself for nested items, all
// appending to the same string. An object with key a and the array 1, true comes out as {"a": [1,
// true]}.
void EncodeInto(std::string& out, const JsonValue& value) {
    if (value.IsNull()) {
        out += "null";
    } else if (const auto* b = std::get_if<bool>(&value.value)) {
        out += *b ? "true" : "false";
    } else if (const auto* n = std::get_if<double>(&value.value)) {
        out += NumberText(*n);
    } else if (const auto* s = std::get_if<std::string>(&value.value)) {
        EncodeString(out, *s);
    } else if (const auto* a = std::get_if<JsonArray>(&value.value)) {
        out += '[';
        for (std::size_t i = 0; i < a->size(); ++i) {
            if (i)
                out += ", ";
            EncodeInto(out, (*a)[i]);
        }
        out += ']';
    } else if (const auto* o = std::get_if<JsonObject>(&value.value)) {
        out += '{';
        bool first = true;
        // The map iterates in key order, so the output does not depend on the order in which keys
        // were read or inserted.
        for (const auto& [key, item] : *o) {
            if (!first)
                out += ", ";
            first = false;
            EncodeString(out, key);
            out += ": ";
            EncodeInto(out, item);
        }
        out += '}';
    }
}

} // namespace

// Only a string at the top is left unquoted. Inside an array or object, strings are quoted and
// booleans are lower case, because containers go through Encode.
std::string JsonValue::Text() const {
    if (const auto* s = AsString())
        return *s;
    if (const auto* n = AsNumber())
        return NumberText(*n);
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? "True" : "False";
    if (IsNull())
        return {};
    return JSON::Encode(*this);
}

// Text after the first complete value is not looked at: "1 2" gives 1. A decoded null is a present
// result holding a null value, distinct from the absent result of a failure.
std::optional<JsonValue> JSON::Decode(std::string_view text) {
    try {
        return Reader(text).ReadValue();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string JSON::Encode(const JsonValue& value) {
    std::string out;
    EncodeInto(out, value);
    return out;
}

} // namespace Vorn::Vornon
