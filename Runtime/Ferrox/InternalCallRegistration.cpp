#include "Ferrox/InternalCallRegistration.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<InternalCallRegistrationFn>& Registrations() {
    static std::vector<InternalCallRegistrationFn> registrations;
    return registrations;
}

} // namespace

void AddInternalCallRegistration(InternalCallRegistrationFn registration) {
    auto& list = Registrations();
    if (registration != nullptr && std::find(list.begin(), list.end(), registration) == list.end())
        list.push_back(registration);
}

void RegisterInternalCallsAndModules() {
    for (InternalCallRegistrationFn registration : Registrations())
        registration();
    // The engine's modules have no internal calls of their own to register.
}
