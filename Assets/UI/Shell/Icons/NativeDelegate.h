// A delegate of the shell over a C++ function: the function lives in a script object that is
// the delegate's target. Functions kept this way must hold containers weakly (a container that
// held its own factory strongly would never be freed).
#pragma once

#include "Foundation/DI/Container.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <functional>
#include <memory>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

class NativeFunction final : public System::Object {
    FERROX_CLASS(NativeFunction, System::Object)
public:
    NativeFunction() = default;
    std::shared_ptr<void> function;
};

template <class D, class R, class... A, class F> ferrox::Ref<D> NativeDelegate(F fn) {
    using Function = std::function<R(A...)>;
    ferrox::Ref<NativeFunction> target = ferrox::New<NativeFunction>();
    target->function = std::make_shared<Function>(std::move(fn));
    return D::Bind(target, [](NativeFunction* t, A... args) -> R {
        return (*static_cast<Function*>(t->function.get()))(args...);
    });
}

// Registers a factory that captures values (the container's own form takes plain functions).
template <class T, class F>
DI::ServiceEntry* RegisterFactory(DI::Container* container, ferrox::StringRef name, F fn) {
    using Value = DI::ServiceValue<T>;
    return container->Register<T>(
        std::move(name),
        NativeDelegate<DI::Factory<T>, Value, ferrox::Ref<DI::Container>>(std::move(fn)));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
