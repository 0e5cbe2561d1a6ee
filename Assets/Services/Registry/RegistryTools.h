// Small helpers the registration sources share.
#pragma once

#include "Foundation/DI/Container.h"
#include "Services/Registry/FeatureRegistrations.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Registry::Tools {

using ContainerRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
// Functions without parameters (deferred getters, factory functions), told apart by name.
using Getter = System::Func<ObjectRef>;

inline ferrox::StringRef Name(const char* text) {
    return ferrox::NewString(text);
}

// The registered offline flag.
inline bool Offline(DI::Container* c) {
    return c->Resolve<bool>(Name(kUseOfflineEmulation));
}

template <class T> ObjectRef AsObject(const ferrox::Ref<T>& value) {
    return ObjectRef(static_cast<System::Object*>(value.Get()));
}

// The object a container value holds, as one of its interfaces (null when it has none).
template <class I> I* As(const ObjectRef& value) {
    return dynamic_cast<I*>(value.Get());
}

} // namespace Vorn::Tarnwick::Registry::Tools
