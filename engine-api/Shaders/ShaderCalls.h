// The property-name conversion shared by the name-based members of Shader and Material.
#pragma once

#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {
std::int32_t PropertyIDOf(System::String* name);
}
