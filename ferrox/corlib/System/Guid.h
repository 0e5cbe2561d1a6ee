// System.Guid: a 128-bit identifier in the framework's field layout.
#pragma once

#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace System {

struct Guid {
    std::int32_t _a = 0;
    std::int16_t _b = 0;
    std::int16_t _c = 0;
    std::uint8_t _d[8] = {};

    // A random (version 4) identifier from the system's entropy source.
    static Guid NewGuid();
    static Guid Empty() noexcept { return Guid{}; }
    // "D" form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", also "N", "B" and "P"; FormatException.
    static Guid Parse(std::string_view text);
    static bool TryParse(std::string_view text, Guid& value) noexcept;
    // The 16 bytes in the framework's order (first three fields little-endian).
    void ToByteArray(std::uint8_t out[16]) const noexcept;
    static Guid FromBytes(const std::uint8_t bytes[16]) noexcept;

    // "D" (default), "N", "B", "P".
    std::string Format(std::string_view format = {}) const;
    ferrox::StringRef ToString(std::string_view format = {}) const;

    friend bool operator==(const Guid& a, const Guid& b) noexcept;
};
FERROX_VALUE_TYPE(Guid);

} // namespace System
