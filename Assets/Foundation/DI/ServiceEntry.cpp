/*
 * Builds and copies registration entries, and describes them to the script runtime.
 */
#include "Foundation/DI/ServiceEntry.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::DI {

FERROX_DESCRIBE(ServiceEntry) {
    builder.AddInterface(ferrox::ClassOf<IScopedOwned>());
    VORN_SERVICE_ENTRY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OwnedExternally, ferrox::kMethodVirtual);
}

ferrox::Ref<ServiceEntry> ServiceEntry::Make(ferrox::Ref<System::Delegate> factory,
                                             FactoryCall call) {
    ferrox::Ref<ServiceEntry> entry = ferrox::New<ServiceEntry>();
    entry->factory = std::move(factory);
    entry->call = call;
    entry->scope = Scope::None;
    return entry;
}

ferrox::Ref<ServiceEntry> ServiceEntry::CloneSetup() const {
    // The delegate and call must stay a pair, because call casts the delegate to the factory type
    // it was registered with.
    ferrox::Ref<ServiceEntry> clone = Make(factory, call);
    clone->scope = scope;
    clone->isExternallyOwned = isExternallyOwned;
    return clone;
}

IOwned* ServiceEntry::Scoped(Scope value) {
    scope = value;
    // Returned as IOwned, so a chain can go on to OwnedExternally but cannot set the scope twice.
    return this;
}

} // namespace Vorn::DI
