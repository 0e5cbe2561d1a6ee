// Test support: a call log, named listeners (each name its own target, so the same name made
// twice is the same listener) and getters over shared slots.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/String.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Testing {

// A named target: listeners made for the same name are equal.
class Named final : public System::Object {
    FERROX_CLASS(Named, System::Object)
public:
    Named() = default;
    std::string name;
};

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline ferrox::Ref<Named> Target(const std::string& name) {
    static std::map<std::string, ferrox::Ref<Named>> targets;
    auto& slot = targets[name];
    if (!slot) {
        slot = ferrox::New<Named>();
        slot->name = name;
    }
    return slot;
}

// A listener logging its name.
inline ferrox::Ref<System::Action<>> Listener(const std::string& name) {
    return System::Action<>::Bind(Target(name), [](Named* n) { Log().push_back(n->name); });
}

void RegisterViewModelTestClasses(ferrox::Image& image);
void RegisterFsmTestClasses(ferrox::Image& image);

inline void RegisterTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Named>(image, "Vorn.Tests");
    RegisterViewModelTestClasses(image);
    RegisterFsmTestClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Testing
