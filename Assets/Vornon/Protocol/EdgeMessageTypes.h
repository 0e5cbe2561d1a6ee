// Type codes of the backend protocol: one to four ASCII characters packed big-endian into a
// signed 32-bit integer, and the process-wide table between codes and message classes.
#pragma once

#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Vornon {

class EdgeMessageType {
public:
    // Packs the text (a character outside ASCII packs as '?'); a VornonException unless it is
    // 1 to 4 bytes.
    explicit EdgeMessageType(std::string_view code);
    // A code read from a frame: the integer is kept unchecked.
    explicit EdgeMessageType(std::int32_t value) noexcept : m_Value(value) {}

    std::int32_t GetIntValue() const noexcept { return m_Value; }
    // The characters of the code, most significant first, up to the first zero byte.
    std::string GetStringValue() const;
    std::string ToString() const { return GetStringValue(); }
    bool Equals(const EdgeMessageType& other) const noexcept { return m_Value == other.m_Value; }
    std::int32_t GetHashCode() const noexcept { return m_Value; }
    friend bool operator==(EdgeMessageType a, EdgeMessageType b) noexcept { return a.Equals(b); }

private:
    // The bytes read as one big-endian number; more than four bytes is a VornonException.
    static std::int32_t byteArrayToInt(const std::vector<std::uint8_t>& bytes);
    // The code's bytes, most significant first, those before the first zero byte.
    static std::vector<std::uint8_t> intToByteArray(std::int32_t value);

    std::int32_t m_Value = 0;
};

// The table is filled at start-up (registration of the message classes) and read by the
// transport from any thread.
class EdgeMessageTypes {
public:
    // Enters a code and its class. A code already present is a VornonException ("Code already
    // exists: " and the code); a second code for a class replaces the first as its code.
    static void AddType(EdgeMessageType code, const ferrox::Class* cls);
    // The class of a code; null when the code is not registered.
    static const ferrox::Class* GetTypeByCode(EdgeMessageType code);
    // The code of a class (exact class: a subclass has none of its own); none when it has none.
    static std::optional<EdgeMessageType> GetCodeByType(const ferrox::Class* cls);
    static bool hasCode(EdgeMessageType code);
};

} // namespace Vorn::Vornon
