// OndraEngine.OndraString: string formatting for scripts.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

class OndraString : public System::Object {
    FERROX_CLASS(OndraString, System::Object)
public:
    OndraString() = default;
    // System.String.Format with the same arguments (invariant culture).
    static ferrox::StringRef Format(System::String* fmt,
                                    ferrox::ArrayRef<ferrox::Ref<System::Object>> args);
};

} // namespace OndraEngine
