// The profiler's sample records: ordered key/value texts. The simple record refuses a repeated
// key within one sample; the extended record gathers a repeated key's values in a JSON list.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Services {

// A list of strings that prints as a JSON array. Each string is escaped as JSON text requires,
// so a value holding quotes or control characters still gives a valid array.
class JSONStringAttributeValueList {
public:
    void Add(std::string value) { m_Values.push_back(std::move(value)); }
    const std::vector<std::string>& Values() const { return m_Values; }
    std::string ToString() const;

private:
    std::vector<std::string> m_Values;
};

// The JSON string literal of a text (RFC 8259: quote, backslash and control characters escaped).
std::string JsonQuoted(const std::string& text);

struct RecordValue {
    std::string text;
    bool isList = false;
    JSONStringAttributeValueList list;
    std::string ToString() const { return isList ? list.ToString() : text; }
};

class FPSMemRecord {
public:
    using Pair = std::pair<std::string, RecordValue>;
    virtual ~FPSMemRecord() = default;
    // Throws the argument error when the key is already in this sample.
    virtual void Add(const std::string& key, const std::string& value);
    void Clear() { m_Data.clear(); }
    const std::vector<Pair>& Data() const { return m_Data; }

protected:
    RecordValue* Find(const std::string& key);
    std::vector<Pair> m_Data;
};

class FPSMemSpyRecord final : public FPSMemRecord {
public:
    // A repeated key turns its value into a list of every value given.
    void Add(const std::string& key, const std::string& value) override;
};

} // namespace Vorn::Tarnwick::Services
