// A readable binding pushes one to four readable values into a setter: once when it is made,
// and again on every change signal of any of them, until it is disposed. It compares nothing
// and caches nothing: each push reads every value afresh. Its change listener is a delegate over
// the binding, so Dispose removes exactly the listener Wire added.
#pragma once

#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

using ViewModels::IReadableValue;
using ViewModels::ValueChangedHandler;

class IReadableBinding {
    FERROX_INTERFACE(IReadableBinding)
public:
    virtual ~IReadableBinding() = default;
    virtual void ForceRead() = 0;
};

template <class... Ts>
class ReadableBinding final : public System::Object,
                              public System::IDisposable,
                              public IReadableBinding {
    FERROX_CLASS(ReadableBinding, System::Object)
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4, "one to four values");

public:
    using Setter = System::Action<Ts...>;
    ferrox::Ref<Setter> _action;
    // The values, in order, held in the binding itself (traced as `_value`, or `_value1` up to
    // `_valueN`); their readable faces below.
    ferrox::Ref<System::Object> _values[sizeof...(Ts)];
    // The one change listener every value got, kept while wired so that Dispose removes it
    // without making another.
    ferrox::Ref<ValueChangedHandler> _handler;

    ReadableBinding() = default;
    // Subscribes to each value in order, then pushes once. A missing value raises the
    // null-reference error when it is to be subscribed; a missing setter at the first push.
    static ferrox::Ref<ReadableBinding> New(ferrox::Ref<Setter> action,
                                            ViewModels::ReadableRef<Ts>... values) {
        ferrox::Ref<ReadableBinding> binding = ferrox::New<ReadableBinding>();
        binding->_action = std::move(action);
        std::size_t i = 0;
        ((binding->_values[i++] = values.Object()), ...);
        binding->m_Faces = std::make_tuple(values.Get()...);
        binding->Wire();
        binding->CallDelegate();
        return binding;
    }

    void ForceRead() override { CallDelegate(); }
    void Dispose() override { Unwire(); }

    static ferrox::Class* FerroxMakeClass() {
        static const std::string name = "ReadableBinding`" + std::to_string(sizeof...(Ts));
        return ferrox::corlib::MakeClosedClassOf<ReadableBinding, Ts...>(kBindingsNamespace,
                                                                         name.c_str());
    }

private:
    ferrox::Ref<ValueChangedHandler> Handler() {
        return ValueChangedHandler::Create<&ReadableBinding::_value_ValueChanged>(
            ferrox::Ref<ReadableBinding>(this));
    }
    template <std::size_t I> IReadableValue<std::tuple_element_t<I, std::tuple<Ts...>>>& Face() {
        auto* face = std::get<I>(m_Faces);
        if (!face)
            ferrox::RaiseNullReference();
        return *face;
    }
    void Wire() {
        _handler = Handler();
        ForEach([this](auto& face) { face.add_onValueChanged(_handler); });
    }
    void Unwire() {
        // Dropped here: it holds this binding, which holds it.
        const ferrox::Ref<ValueChangedHandler> handler = _handler ? std::move(_handler) : Handler();
        ForEach([&handler](auto& face) { face.remove_onValueChanged(handler); });
    }
    template <class F> void ForEach(F&& f) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (f(Face<I>()), ...);
        }
        (std::index_sequence_for<Ts...>());
    }
    void CallDelegate() {
        ferrox::Ref<ReadableBinding> keep(this);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            // Read in order, then call.
            std::tuple<Ts...> read{Face<I>().get_value()...};
            _action->Invoke(std::get<I>(read)...);
        }
        (std::index_sequence_for<Ts...>());
    }
    void _value_ValueChanged() { CallDelegate(); }

    std::tuple<IReadableValue<Ts>*...> m_Faces{};
};

template <class... Ts> void ReadableBinding<Ts...>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<IReadableBinding>());
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_action", static_cast<std::uint32_t>(offsetof(ReadableBinding, _action)),
                     ferrox::TypeOf<ferrox::Ref<Setter>>(), ferrox::kFieldPrivate);
    static const char* const kOne[] = {"_value"};
    static const char* const kMany[] = {"_value1", "_value2", "_value3", "_value4"};
    for (std::size_t i = 0; i < sizeof...(Ts); ++i)
        builder.AddField(sizeof...(Ts) == 1 ? kOne[0] : kMany[i],
                         static_cast<std::uint32_t>(offsetof(ReadableBinding, _values) +
                                                    i * sizeof(ferrox::Ref<System::Object>)),
                         ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    builder.AddField("_handler", static_cast<std::uint32_t>(offsetof(ReadableBinding, _handler)),
                     ferrox::TypeOf<ferrox::Ref<ValueChangedHandler>>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

// ReadableBinding.Create: the binding form with as many values as given, setter last.
namespace ReadableBindingFactory {
template <class V> using ValueOf = decltype(std::declval<V&>().get_value());

template <class V1>
ferrox::Ref<ReadableBinding<ValueOf<V1>>> Create(const ferrox::Ref<V1>& value,
                                                 ferrox::Ref<System::Action<ValueOf<V1>>> action) {
    return ReadableBinding<ValueOf<V1>>::New(std::move(action), value);
}
template <class V1, class V2>
ferrox::Ref<ReadableBinding<ValueOf<V1>, ValueOf<V2>>>
Create(const ferrox::Ref<V1>& value1, const ferrox::Ref<V2>& value2,
       ferrox::Ref<System::Action<ValueOf<V1>, ValueOf<V2>>> action) {
    return ReadableBinding<ValueOf<V1>, ValueOf<V2>>::New(std::move(action), value1, value2);
}
template <class V1, class V2, class V3>
ferrox::Ref<ReadableBinding<ValueOf<V1>, ValueOf<V2>, ValueOf<V3>>>
Create(const ferrox::Ref<V1>& value1, const ferrox::Ref<V2>& value2, const ferrox::Ref<V3>& value3,
       ferrox::Ref<System::Action<ValueOf<V1>, ValueOf<V2>, ValueOf<V3>>> action) {
    return ReadableBinding<ValueOf<V1>, ValueOf<V2>, ValueOf<V3>>::New(std::move(action), value1,
                                                                       value2, value3);
}
template <class V1, class V2, class V3, class V4>
ferrox::Ref<ReadableBinding<ValueOf<V1>, ValueOf<V2>, ValueOf<V3>, ValueOf<V4>>>
Create(const ferrox::Ref<V1>& value1, const ferrox::Ref<V2>& value2, const ferrox::Ref<V3>& value3,
       const ferrox::Ref<V4>& value4,
       ferrox::Ref<System::Action<ValueOf<V1>, ValueOf<V2>, ValueOf<V3>, ValueOf<V4>>> action) {
    return ReadableBinding<ValueOf<V1>, ValueOf<V2>, ValueOf<V3>, ValueOf<V4>>::New(
        std::move(action), value1, value2, value3, value4);
}
} // namespace ReadableBindingFactory

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings

FERROX_GENERIC_SLOTN(Vorn::Tarnwick::UIIoC::Common::Views::Bindings::ReadableBinding)
