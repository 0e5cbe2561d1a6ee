// A platform value: the dictionaries, arrays, texts, data, dates and numbers that notifications
// carry as user information (a push payload, an opened URL's dictionary, a device token).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

struct PlatformValueEntry;

struct PlatformValue {
    enum Kind {
        kNull,
        kBoolean,
        kInteger,
        kSingle,
        kDouble,
        kString,
        kData,
        kDate,
        kArray,
        kDictionary,
        kUnsupported
    };
    Kind kind = kNull;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0.0;                // kSingle and kDouble; kDate: seconds since 2001-01-01 UTC
    std::string text;                 // kString; kData: the bytes
    std::vector<PlatformValue> items; // kArray
    std::vector<PlatformValueEntry> entries; // kDictionary, in order

    // The first entry of a dictionary with the key; null when there is none.
    const PlatformValue* Find(const std::string& key) const;
    static PlatformValue Dictionary();
    static PlatformValue String(std::string text);
    static PlatformValue Data(std::string bytes);
};

struct PlatformValueEntry {
    std::string key;
    PlatformValue value;
};

bool operator==(const PlatformValue& a, const PlatformValue& b);
bool operator==(const PlatformValueEntry& a, const PlatformValueEntry& b);

} // namespace Tarnwick::Platform
