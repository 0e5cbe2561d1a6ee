#include "Ferrox/Bindings/ScriptBindings.h"

#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "ferrox/runtime/InternalCalls.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kModuleCount = 21;

const std::array<ScriptBindingModule, kModuleCount>& Modules() {
    static const std::array<ScriptBindingModule, kModuleCount> modules = {{
        {"objects", ObjectBindingCalls()},
        {"components", ComponentBindingCalls()},
        {"game objects", GameObjectBindingCalls()},
        {"transforms", TransformBindingCalls()},
        {"behaviours", BehaviourBindingCalls()},
        {"script behaviours", FerroxBehaviourBindingCalls()},
        {"time", TimeBindingCalls()},
        {"random", RandomBindingCalls()},
        {"debug", DebugBindingCalls()},
        {"maths", MathsBindingCalls()},
        {"layers, system information, coroutines, scriptable objects and resources",
         ResourceBindingCalls()},
        {"gradients", GradientBindingCalls()},
        {"web requests, asynchronous operations and text assets", WebBindingCalls()},
        {"asset bundles", AssetBundleBindingCalls()},
        {"application", ApplicationBindingCalls()},
        {"input", InputBindingCalls()},
        {"player preferences", PlayerPrefsBindingCalls()},
        {"screen and quality settings", ScreenBindingCalls()},
        {"device", DeviceBindingCalls()},
        {"notifications", NotificationBindingCalls()},
        {"social platform", SocialBindingCalls()},
    }};
    return modules;
}

template <std::size_t Index> void RegisterModule() {
    RegisterInternalCalls(Modules()[Index].calls);
}

template <std::size_t... Index> void AddRegistrations(std::index_sequence<Index...>) {
    (AddInternalCallRegistration(&RegisterModule<Index>), ...);
}

// Calls whose bodies come with the engine module that owns the operation they reach (a list
// rather than an array: it may be empty).
const std::initializer_list<WaitingInternalCall> kWaiting = {
#include "Ferrox/Bindings/WaitingInternalCalls.inc"
};

std::string_view WithoutParameterList(std::string_view name) {
    const std::size_t open = name.find('(');
    return open == std::string_view::npos ? name : name.substr(0, open);
}

} // namespace

std::span<const ScriptBindingModule> ScriptBindingModules() {
    return Modules();
}

void AddScriptBindingRegistrations() {
    AddRegistrations(std::make_index_sequence<kModuleCount>());
}

std::span<const WaitingInternalCall> WaitingInternalCalls() {
    return {kWaiting.begin(), kWaiting.size()};
}

bool IsWaitingInternalCall(const char* name) {
    if (name == nullptr)
        return false;
    const std::string_view bare = WithoutParameterList(name);
    for (const WaitingInternalCall& waiting : kWaiting) {
        const std::string_view entry = waiting.name;
        const bool classPrefix = entry.size() >= 2 && entry.substr(entry.size() - 2) == "::";
        if (classPrefix ? bare.substr(0, entry.size()) == entry : bare == entry)
            return true;
    }
    return false;
}

std::vector<std::string> FindUnboundInternalCalls(std::span<const char* const> scriptSideNames) {
    std::vector<std::string> unbound;
    for (const char* name : scriptSideNames) {
        if (name == nullptr)
            continue;
        if (ferrox::ResolveInternalCall(name) == nullptr && !IsWaitingInternalCall(name))
            unbound.emplace_back(name);
    }
    return unbound;
}
