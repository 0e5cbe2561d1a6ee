/*
 * Keeps the process-wide list of registration groups, and checks, records and passes on the calls
 * they register. Groups are added first; RegisterInternalCallsAndModules then runs them in order,
 * and each gives its table to RegisterInternalCalls, which enters the valid rows in the run time's
 * table. One mutex guards the groups and names, and it is not held while a group runs.
 */
#include "Ferrox/InternalCallRegistration.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace {

struct RegistrationState {
    std::mutex lock;
    std::vector<InternalCallRegistrationFn> groups;
    std::vector<std::string> names;
    // Answers the duplicate test, while the vector above keeps the order; the two are filled and
    // cleared together.
    std::unordered_set<std::string> known;
};

// Built on first use, so a static initialiser in another source can add its group whatever the
// initialisation order.
RegistrationState& State() {
    static RegistrationState state;
    return state;
}

} // namespace

bool IsInternalCallName(const char* name) {
    if (name == nullptr)
        return false;
    const std::string_view text(name);
    constexpr std::string_view kNamespace = "OndraEngine";
    if (text.substr(0, kNamespace.size()) != kNamespace)
        return false;
    // The character after the prefix must end the word: "OndraEngineX.Foo::Bar" leaves
    // "X.Foo::Bar" and is refused.
    const std::string_view rest = text.substr(kNamespace.size());
    if (rest.empty() || (rest[0] != '.' && rest[0] != ':'))
        return false;
    // In "OndraEngine::Foo" the separator is at 11, the length of the namespace, so there is no
    // class name and the name is refused. In "OndraEngine.GameObject::get_transform" it is at 22
    // and passes.
    const std::size_t separator = text.find("::");
    if (separator == std::string_view::npos || separator <= kNamespace.size())
        return false;
    const std::string_view className = text.substr(0, separator);
    const std::string_view method = text.substr(separator + 2);
    // Refuses "OndraEngine.::Foo" for its trailing dot, and a parameter list or second "::" in the
    // method part.
    return className.back() != '.' && !method.empty() &&
           method.find_first_of("(): \t") == std::string_view::npos;
}

void RegisterInternalCalls(std::span<const InternalCallEntry> table) {
    RegistrationState& state = State();
    for (const InternalCallEntry& entry : table) {
        if (!IsInternalCallName(entry.name) || entry.function == nullptr) {
            LogMessage(FormatString("Internal call '%s' was not registered: %s",
                                    entry.name != nullptr ? entry.name : "(null)",
                                    entry.function == nullptr ? "it has no body"
                                                              : "the name is malformed"),
                       0, "", __LINE__, kLogModeError);
            continue;
        }
        {
            std::lock_guard<std::mutex> guard(state.lock);
            if (!state.known.insert(entry.name).second) {
                LogMessage(FormatString("Internal call '%s' is registered twice", entry.name), 0,
                           "", __LINE__, kLogModeError);
            } else {
                state.names.emplace_back(entry.name);
            }
        }
        // Reached for a duplicate name too, which is how the later body takes effect.
        ferrox::AddInternalCall(entry.name, entry.function);
    }
}

void AddInternalCallRegistration(InternalCallRegistrationFn registration) {
    RegistrationState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto& list = state.groups;
    if (registration != nullptr && std::find(list.begin(), list.end(), registration) == list.end())
        list.push_back(registration);
}

void RegisterInternalCallsAndModules() {
    RegistrationState& state = State();
    std::vector<InternalCallRegistrationFn> groups;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // The groups run from a copy after the lock is released: each one may call
        // RegisterInternalCalls, which takes the same non-recursive mutex and would deadlock.
        groups = state.groups;
        // A second run (another start of the run time) registers the same names again.
        state.known.clear();
        state.names.clear();
    }
    for (InternalCallRegistrationFn registration : groups)
        registration();
    // The engine's modules have no internal calls of their own to register.
}

// Hands out the live list, not a copy, so another registration run changes what the caller sees.
const std::vector<std::string>& RegisteredInternalCallNames() {
    return State().names;
}

std::size_t RegisteredInternalCallCount() {
    RegistrationState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.names.size();
}
