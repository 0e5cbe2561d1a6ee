// The small types of the dependency-injection container: scopes, the registration chain's
// interfaces, the registration-class contract and marker, and the container's errors.
#pragma once

#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>

namespace Vorn::DI {

class Container;

enum class Scope : std::int32_t {
    None = 0,      // no caching: every resolution runs the factory
    Container = 1, // one instance per container
    Hierarchy = 2, // one instance for the whole hierarchy, kept where it was registered
};
FERROX_ENUM(Scope);

class IOwned {
    FERROX_INTERFACE(IOwned)
public:
    virtual ~IOwned() = default;
    // Keeps the instance out of the container's disposables.
    virtual void OwnedExternally() = 0;
};

class IScoped {
    FERROX_INTERFACE(IScoped)
public:
    virtual ~IScoped() = default;
    virtual IOwned* Scoped(Scope scope) = 0;
};

// What registration returns, so a registration reads as one chain.
class IScopedOwned : public IScoped, public IOwned {
    FERROX_INTERFACE(IScopedOwned)
};

// A registration class: registers its services into the container.
class IRegistrator {
    FERROX_INTERFACE(IRegistrator)
public:
    virtual ~IRegistrator() = default;
    virtual void Register(Container* container) = 0;
};

// Marks a registration class that the process-wide container runs at first use.
class DefaultRegistratorAttribute : public System::Attribute {
    FERROX_CLASS(DefaultRegistratorAttribute, System::Attribute)
public:
    DefaultRegistratorAttribute() = default;
};

FERROX_DECLARE_EXCEPTION(ResolutionException, System::Exception)
FERROX_DECLARE_EXCEPTION(InjectionException, System::Exception)
FERROX_DECLARE_EXCEPTION(CircularDependencyException, System::Exception)

} // namespace Vorn::DI
