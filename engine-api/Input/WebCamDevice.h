// OndraEngine.WebCamDevice: a capture device's name and whether it faces the user.
#pragma once

#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

// The name is an uncounted reference (a value record must be plain bytes): whoever fills the
// record keeps the string alive while it is used.
struct WebCamDevice {
    System::String* m_Name;
    std::int32_t m_Flags;

    System::String* name() const { return m_Name; }
    // Bit 0 of the flags.
    bool isFrontFacing() const { return (m_Flags & 1) != 0; }
};
FERROX_VALUE_TYPE(WebCamDevice);

} // namespace OndraEngine
