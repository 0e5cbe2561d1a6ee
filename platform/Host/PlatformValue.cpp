/*
 * Builds, searches and compares platform values, which are trees: a dictionary's entries and an
 * array's items hold further values. The two equality operators call each other to walk nested
 * dictionaries.
 */
#include "Host/PlatformValue.h"

#include <algorithm>

namespace Tarnwick::Platform {

PlatformValue PlatformValue::Dictionary() {
    PlatformValue value;
    value.kind = kDictionary;
    return value;
}

PlatformValue PlatformValue::String(std::string text) {
    PlatformValue value;
    value.kind = kString;
    value.text = std::move(text);
    return value;
}

// Shares the text field with strings, so only the kind tells them apart; zero bytes are kept.
PlatformValue PlatformValue::Data(std::string bytes) {
    PlatformValue value;
    value.kind = kData;
    value.text = std::move(bytes);
    return value;
}

// The pointer refers into this value's entries and is valid only until they change or the value is
// destroyed.
const PlatformValue* PlatformValue::Find(const std::string& key) const {
    for (const PlatformValueEntry& entry : entries)
        if (entry.key == key)
            return &entry.value;
    return nullptr;
}

// Compares every field whatever the kind, and entry order counts: the same keys in another order
// are unequal.
bool operator==(const PlatformValue& a, const PlatformValue& b) {
    return a.kind == b.kind && a.boolean == b.boolean && a.integer == b.integer &&
           a.real == b.real && a.text == b.text && a.items == b.items && a.entries == b.entries;
}

bool operator==(const PlatformValueEntry& a, const PlatformValueEntry& b) {
    return a.key == b.key && a.value == b.value;
}

} // namespace Tarnwick::Platform
