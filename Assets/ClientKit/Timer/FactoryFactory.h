// Vorn.ClientKit.Common.IFactoryFactory: how game code obtains generated factory types (and any
// other registered service) from the dependency-injection container: Create<T> is the
// container's Resolve<T>, failing as Resolve fails for an unregistered type.
#pragma once

#include "Foundation/DI/Container.h"

namespace Vorn::ClientKit::Common {

class IFactoryFactory {
    FERROX_INTERFACE(IFactoryFactory)
public:
    virtual ~IFactoryFactory() = default;
    template <class T> DI::ServiceValue<T> Create() { return ResolvingContainer()->Resolve<T>(); }

protected:
    virtual ferrox::Ref<DI::Container> ResolvingContainer() = 0;
};

#define VORN_FACTORYFACTORY_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)

class FactoryFactory final : public System::Object, public IFactoryFactory {
    FERROX_CLASS(FactoryFactory, System::Object)
public:
    VORN_FACTORYFACTORY_FIELDS(FERROX_DECLARE_FIELD)

    FactoryFactory() = default;
    static ferrox::Ref<FactoryFactory> New(ferrox::Ref<DI::Container> container);

protected:
    ferrox::Ref<DI::Container> ResolvingContainer() override { return _container; }
};

} // namespace Vorn::ClientKit::Common
