// Ordered listener lists of the view-model layer, kept in a delegate field of their owner (so
// the collector traces them): adding appends (a listener may be present twice), removing takes
// out the last occurrence (equal target and method; absent: nothing), and a raise calls the
// listeners in the order of adding as the list stood when the raise began (a delegate's
// invocation list never changes in place). Where a listener may be registered once only, the
// framework uses the listener set Vorn::Tarnwick::CustomEvent instead.
#pragma once

#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners {

template <class D> void Add(ferrox::Ref<D>& list, const ferrox::Ref<D>& listener) {
    list = ferrox::corlib::Combine(list, listener);
}

template <class D> void Remove(ferrox::Ref<D>& list, const ferrox::Ref<D>& listener) {
    if (listener)
        list = ferrox::corlib::Remove(list, listener);
}

template <class D, class... A> void Raise(const ferrox::Ref<D>& list, A&&... args) {
    if (ferrox::Ref<D> snapshot = list)
        snapshot->Invoke(std::forward<A>(args)...);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners
