// Type codes of the backend protocol: one to four ASCII characters packed big-endian into a
// signed 32-bit integer, and the process-wide table between codes and message classes.
#pragma once

#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn::Vornon {

class EdgeMessageType {
public:
    // Packs the text; System.ArgumentException unless it is 1 to 4 characters (a character
    // outside ASCII packs as '?').
    explicit EdgeMessageType(std::string_view code);
    explicit EdgeMessageType(std::int32_t value) noexcept : m_Value(value) {}

    std::int32_t Value() const noexcept { return m_Value; }
    // The characters of the code, most significant first, up to the first zero byte.
    std::string GetStringValue() const;
    std::string ToString() const { return GetStringValue(); }
    friend bool operator==(EdgeMessageType a, EdgeMessageType b) noexcept {
        return a.m_Value == b.m_Value;
    }

private:
    std::int32_t m_Value = 0;
};

// The table is filled at start-up (registration of the message classes) and read by the
// transport from any thread.
class EdgeMessageTypes {
public:
    // Enters a code and its class; a code or class already present is an error
    // (System.ArgumentException).
    static void Register(EdgeMessageType code, const ferrox::Class* cls);
    // The class of a code; null when the code is not registered.
    static const ferrox::Class* GetTypeByCode(EdgeMessageType code);
    // The code of a class (exact class); false when the class has none.
    static bool TryGetCodeByType(const ferrox::Class* cls, EdgeMessageType& code);
};

} // namespace Vorn::Vornon
