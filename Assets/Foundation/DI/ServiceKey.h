// The key of a registration: a service type (its class record, compared by identity) and an
// optional name. An absent name differs from every name, the empty one included; names compare
// ordinally. The hash is the type's, XORed with the name's when there is one.
#pragma once

#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

#include <cstddef>
#include <functional>

namespace Vorn::DI {

struct ServiceKey {
    const ferrox::Class* serviceType = nullptr;
    ferrox::Ref<System::String> name;

    friend bool operator==(const ServiceKey& a, const ServiceKey& b) noexcept {
        return a.serviceType == b.serviceType &&
               (a.name.Get() == b.name.Get() ||
                (a.name && b.name && System::Strings::Equals(a.name.Get(), b.name.Get())));
    }
};

struct ServiceKeyHash {
    std::size_t operator()(const ServiceKey& key) const noexcept {
        std::size_t hash = std::hash<const void*>()(key.serviceType);
        if (key.name)
            hash ^= static_cast<std::size_t>(static_cast<std::uint32_t>(key.name->GetHashCode()));
        return hash;
    }
};

} // namespace Vorn::DI
