// The analytics records' JSON: a compact object written straight into one text, with the pairs
// every record shares rendered once and copied in. A text that is not UTF-8 or a number that is
// not finite makes the record invalid (it is dropped, never sent half-escaped).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tarnwick::Plugins {

class JsonObjectWriter {
public:
    JsonObjectWriter() { m_Text.push_back('{'); }
    // Pre-rendered pairs ("\"k\":v,\"k2\":v2"), e.g. a record's common fields.
    void Pairs(std::string_view pairs);
    void String(std::string_view key, std::string_view value);
    void Integer(std::string_view key, std::int64_t value);
    void Unsigned(std::string_view key, std::uint64_t value);
    void Double(std::string_view key, double value);
    void Null(std::string_view key);
    // A value that is already JSON text.
    void RawValue(std::string_view key, std::string_view json);
    // Closes the object; false when a text or number could not be written as JSON.
    bool Finish();
    bool Valid() const { return m_Valid; }
    std::string& Text() { return m_Text; }
    // The pairs written so far without the braces (for pre-rendering).
    std::string_view PairsText() const { return std::string_view(m_Text).substr(1); }

private:
    void Key(std::string_view key);

    std::string m_Text;
    bool m_Valid = true;
    bool m_First = true;
};

// Appends `text` as a JSON string; false when it is not UTF-8.
bool AppendJsonString(std::string& out, std::string_view text);

// The extra pairs of a script event: a number pair replaces a text pair of the same key.
class UserData {
public:
    using Value = std::variant<std::string, double>;
    void Set(std::string key, Value value);
    bool Empty() const { return m_Pairs.empty(); }
    const std::vector<std::pair<std::string, Value>>& Pairs() const { return m_Pairs; }
    // The pairs as a JSON object text; false when one could not be written.
    bool WriteJson(std::string& out) const;

private:
    std::vector<std::pair<std::string, Value>> m_Pairs;
};

} // namespace Tarnwick::Plugins
