// One registration: the factory, its scope, whether its instances are owned by the caller, the
// cached instance of a Container or Hierarchy entry, and the guard that detects a factory
// reaching itself again.
#pragma once

#include "Foundation/DI/Interfaces.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::DI {

// Calls a typed factory delegate with the container and gives its result as an object
// (values boxed, null for nothing).
using FactoryCall = ferrox::ObjectRef (*)(System::Delegate* factory, Container* container);

#define VORN_SERVICE_ENTRY_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Delegate>, factory, ferrox::kFieldPublic)                                \
    F(Vorn::DI::Scope, scope, ferrox::kFieldPublic)                                                \
    F(bool, isExternallyOwned, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<System::Object>, instance, ferrox::kFieldPublic)                                 \
    F(bool, circularDependencyGuard, ferrox::kFieldPublic)

class ServiceEntry final : public System::Object, public IScopedOwned {
    FERROX_CLASS(ServiceEntry, System::Object)
public:
    VORN_SERVICE_ENTRY_FIELDS(FERROX_DECLARE_FIELD)
    FactoryCall call = nullptr;

    ServiceEntry() = default;
    static ferrox::Ref<ServiceEntry> Make(ferrox::Ref<System::Delegate> factory, FactoryCall call);

    // A new entry with the same factory, scope and ownership; no instance, guard clear.
    ferrox::Ref<ServiceEntry> CloneSetup() const;
    IOwned* Scoped(Scope value) override;
    void OwnedExternally() override { isExternallyOwned = true; }
};

} // namespace Vorn::DI
