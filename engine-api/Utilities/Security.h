// OndraEngine.Security: assemblies cannot be loaded at run time here.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace System {
class String;
}

namespace OndraEngine {

class Security : public System::Object {
    FERROX_CLASS(Security, System::Object)
public:
    Security() = default;
    // Always null: downloaded code is never loaded.
    static ferrox::ObjectRef LoadAndVerifyAssembly(ferrox::ArrayRef<std::uint8_t> assemblyData,
                                                   System::String* authorizationKey);
};

} // namespace OndraEngine
