// Vorn.DI.Injector: the process-wide container. At first use it makes the container and runs
// every registration class (a class implementing IRegistrator that carries
// DefaultRegistratorAttribute itself) once, in image order and, within an image, in
// declaration order; a later registration of the same key replaces an earlier one.
#pragma once

#include "Foundation/DI/Container.h"

#include <vector>

namespace Vorn::DI {

class Injector final : public System::Object {
    FERROX_CLASS(Injector, System::Object)
public:
    Injector() = default;

    static ferrox::Ref<Container> GetContainerInstance();
    // New registration objects, in run order.
    static std::vector<ferrox::Ref<System::Object>> FindDefaultRegistrators();

    template <class T>
    static void Inject(const ServiceValue<T>& subject, const Container::StringRef& name = {}) {
        GetContainerInstance()->Inject<T>(subject, name);
    }
    template <class T>
    static bool TryInject(const ServiceValue<T>& subject, const Container::StringRef& name = {}) {
        return GetContainerInstance()->TryInject<T>(subject, name);
    }

    // Forgets the process-wide container (tests only: the game never drops it).
    static void ResetForTests();

    static inline ferrox::Ref<Container> _container;
};

} // namespace Vorn::DI
