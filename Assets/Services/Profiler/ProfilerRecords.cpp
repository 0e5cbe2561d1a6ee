/*
 * Keeps one sample as key and text pairs in the order they were added, and writes lists of strings
 * as JSON arrays. Both record types share the pair store and the lookup in Find, and differ in
 * what Add does with a repeated key. In the extended record a value stays plain text until a
 * second one arrives for its key; from then on it prints as a quoted list.
 */
#include "Services/Profiler/ProfilerRecords.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>

namespace Vorn::Tarnwick::Services {

std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up are copied as they are; as
    // negative chars they would pass the test for control characters below.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string JSONStringAttributeValueList::ToString() const {
    std::string out = "[";
    for (std::size_t i = 0; i < m_Values.size(); ++i)
        out += (i ? "," : "") + JsonQuoted(m_Values[i]);
    return out + "]";
}

namespace {

RecordValue Single(const std::string& text) {
    RecordValue value;
    value.text = text;
    return value;
}

} // namespace

// Returns null for an unknown key. The pointer leads into m_Data, so a later push_back or Clear
// can invalidate it.
RecordValue* FPSMemRecord::Find(const std::string& key) {
    for (Pair& pair : m_Data)
        if (pair.first == key)
            return &pair.second;
    return nullptr;
}

void FPSMemRecord::Add(const std::string& key, const std::string& value) {
    if (Find(key))
        ferrox::Throw<System::ArgumentException>(
            "An item with the same key has already been added.");
    m_Data.push_back({key, Single(value)});
}

void FPSMemSpyRecord::Add(const std::string& key, const std::string& value) {
    RecordValue* existing = Find(key);
    if (!existing) {
        m_Data.push_back({key, Single(value)});
    } else if (existing->isList) {
        existing->list.Add(value);
    } else {
        // The first value enters the list ahead of the new one, and before its text is cleared: 1
        // followed by 2 prints as ["1","2"].
        existing->list.Add(existing->text);
        existing->list.Add(value);
        existing->isList = true;
        existing->text.clear();
    }
}

} // namespace Vorn::Tarnwick::Services
