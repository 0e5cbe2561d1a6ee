// Script classes the binding tests add to the bridge tests' engine image.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bindingtest {

// Stands for the script-side Application: records what the log callback receives.
class Application : public System::Object {
    FERROX_CLASS(Application, System::Object)
public:
    Application() = default;
    static void CallLogCallback(System::String* message, System::String* stackTrace,
                                std::int32_t type);
    static inline std::vector<std::string> s_Received;
    static inline bool s_Throw = false;
};

} // namespace bindingtest

// The bridge tests' images, with the classes above in the engine image.
void EnsureBindingRuntime();
