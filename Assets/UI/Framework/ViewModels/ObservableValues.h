// Observable values of the view-model layer. DelegateValue caches a getter's result and re-reads
// it only when signalled; MappingDelegateValue maps a model read by a getter to a view-model
// object it owns (the old one is destroyed before the new one is made); ValueHolder is a plain
// read-write value. A value notifies only a real change (ValueEquality.h). DelegateValue and
// MappingDelegateValue keep ordered listener lists (Listeners.h); ValueHolder keeps a listener
// set (CustomEvent: a listener added twice is called once).
#pragma once

#include "Game/Model/State/Events/CustomEvent.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/ViewModels/ValueEquality.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"

#include <type_traits>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

inline constexpr const char* kViewModelsNamespace = "Vorn.Tarnwick.UIIoC.Common.ViewModels";

using ValueChangedHandler = System::Action<>;

class ISignallable {
    FERROX_INTERFACE(ISignallable)
public:
    virtual ~ISignallable() = default;
    // Re-reads the source; a value that differs is stored and notified.
    virtual void SignalIfChanged() = 0;
};

template <class T> class IReadableValue {
public:
    virtual ~IReadableValue() = default;
    virtual void add_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) = 0;
    virtual void remove_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) = 0;
    virtual T get_value() = 0;
};

// The name is the framework's ("Writibale").
template <class T> class IWritibaleValue {
public:
    virtual ~IWritibaleValue() = default;
    virtual void set_value(T value) = 0;
};

template <class T> class IBidirectionalValue {
public:
    virtual ~IBidirectionalValue() = default;
    virtual T get_value() = 0;
    virtual void set_value(T value) = 0;
};

// A counted reference to an object that is a readable value of T (what bindings and mappers
// hold). Empty when made from null.
template <class T> class ReadableRef {
public:
    ReadableRef() = default;
    template <class C>
    ReadableRef(const ferrox::Ref<C>& value) // NOLINT: converts like the interface would
        : m_Object(value), m_Value(value.Get()) {}
    explicit operator bool() const noexcept { return m_Value != nullptr; }
    // Null reads raise the run time's null-reference error.
    IReadableValue<T>* operator->() const {
        if (!m_Value)
            ferrox::RaiseNullReference();
        return m_Value;
    }
    const ferrox::Ref<System::Object>& Object() const noexcept { return m_Object; }
    IReadableValue<T>* Get() const noexcept { return m_Value; }

private:
    ferrox::Ref<System::Object> m_Object;
    IReadableValue<T>* m_Value = nullptr;
};

namespace detail {
// Whether a view-model value is there to destroy: a reference or optional when it holds one; a
// plain value always is (a zero or an empty record is a view model too).
template <class T> bool IsPresent(const T& value) {
    if constexpr (ferrox::detail::IsRef<T>::value || std::is_pointer_v<T>)
        return static_cast<bool>(value);
    else if constexpr (IsOptional<T>::value)
        return value.has_value();
    else
        return (void)value, true;
}

// Records a field of a generic value type when the run time can describe it (references and
// primitives); other value types stay plain members (they hold no counted references).
template <class Self, class V>
void RecordValueField(ferrox::ClassBuilder& builder, const char* name, std::size_t offset) {
    if constexpr (ferrox::detail::IsRef<V>::value ||
                  ferrox::detail::PrimitiveCode<V>() != ferrox::TypeCode::End)
        builder.AddField(name, static_cast<std::uint32_t>(offset), ferrox::TypeOf<V>(),
                         ferrox::kFieldPrivate);
    else
        (void)builder, (void)name, (void)offset;
}
} // namespace detail

template <class T>
class DelegateValue final : public System::Object, public ISignallable, public IReadableValue<T> {
    FERROX_CLASS(DelegateValue, System::Object)
public:
    T _currentValue{};
    ferrox::Ref<System::Func<T>> _delegate;
    ferrox::Ref<ValueChangedHandler> _onValueChanged;

    DelegateValue() = default;
    // Reads the getter once; no listener is called.
    static ferrox::Ref<DelegateValue> New(ferrox::Ref<System::Func<T>> getter) {
        if (!getter)
            ferrox::corlib::ThrowArgumentNull("delegate");
        ferrox::Ref<DelegateValue> value = ferrox::New<DelegateValue>();
        value->_delegate = std::move(getter);
        value->_currentValue = value->_delegate->Invoke();
        return value;
    }

    T get_value() override { return _currentValue; }
    // The caller holds the value (its table or its copy) while it signals.
    void SignalIfChanged() override {
        T next = _delegate->Invoke();
        if (ValuesEqual(_currentValue, next))
            return;
        _currentValue = std::move(next);
        OnValueChanged();
    }
    void add_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) override {
        Listeners::Add(_onValueChanged, listener);
    }
    void remove_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) override {
        Listeners::Remove(_onValueChanged, listener);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<DelegateValue, T>(kViewModelsNamespace,
                                                                   "DelegateValue`1");
    }

private:
    // Every listener, in the order of adding.
    void OnValueChanged() { Listeners::Raise(_onValueChanged); }
};

template <class T> void DelegateValue<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<ISignallable>());
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    detail::RecordValueField<DelegateValue, T>(builder, "_currentValue",
                                               offsetof(DelegateValue, _currentValue));
    builder.AddField("_delegate", static_cast<std::uint32_t>(offsetof(DelegateValue, _delegate)),
                     ferrox::TypeOf<ferrox::Ref<System::Func<T>>>(), ferrox::kFieldPrivate);
    builder.AddField("_onValueChanged",
                     static_cast<std::uint32_t>(offsetof(DelegateValue, _onValueChanged)),
                     ferrox::TypeOf<ferrox::Ref<ValueChangedHandler>>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

template <class TModel, class TViewModel>
class MappingDelegateValue final : public System::Object,
                                   public System::IDisposable,
                                   public ISignallable,
                                   public IReadableValue<TViewModel> {
    FERROX_CLASS(MappingDelegateValue, System::Object)
public:
    TModel _modelValue{};
    TViewModel _viewModel{};
    ferrox::Ref<System::Func<TModel>> _modelQuery;
    ferrox::Ref<System::Func<TViewModel, TModel>> _map;
    ferrox::Ref<System::Action<TViewModel>> _destroy;
    ferrox::Ref<ValueChangedHandler> _onValueChanged;

    MappingDelegateValue() = default;
    // Reads the model once and maps it (also an absent model); no listener is called.
    static ferrox::Ref<MappingDelegateValue> New(ferrox::Ref<System::Func<TModel>> modelQuery,
                                                 ferrox::Ref<System::Func<TViewModel, TModel>> map,
                                                 ferrox::Ref<System::Action<TViewModel>> destroy) {
        if (!modelQuery)
            ferrox::corlib::ThrowArgumentNull("modelQuery");
        if (!map)
            ferrox::corlib::ThrowArgumentNull("map");
        ferrox::Ref<MappingDelegateValue> value = ferrox::New<MappingDelegateValue>();
        value->_modelQuery = std::move(modelQuery);
        value->_map = std::move(map);
        value->_destroy = std::move(destroy);
        value->_modelValue = value->_modelQuery->Invoke();
        value->_viewModel = value->_map->Invoke(value->_modelValue);
        return value;
    }

    TViewModel get_value() override { return _viewModel; }
    // The identity under which a cache files this value: the model getter.
    ferrox::Ref<System::Object> get_Key() const { return _modelQuery; }

    void SignalIfChanged() override {
        ferrox::Ref<MappingDelegateValue> keep(this);
        TModel next = _modelQuery->Invoke();
        if (ValuesEqual(_modelValue, next))
            return;
        _modelValue = std::move(next);
        ClearViewModel();
        _viewModel = _map->Invoke(_modelValue);
        OnValueChanged();
    }
    void Dispose() override { ClearViewModel(); }
    void add_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) override {
        Listeners::Add(_onValueChanged, listener);
    }
    void remove_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) override {
        Listeners::Remove(_onValueChanged, listener);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<MappingDelegateValue, TModel, TViewModel>(
            kViewModelsNamespace, "MappingDelegateValue`2");
    }

private:
    // Every listener, in the order of adding.
    void OnValueChanged() { Listeners::Raise(_onValueChanged); }
    void ClearViewModel() {
        if (!detail::IsPresent(_viewModel))
            return;
        if (!_destroy)
            ferrox::corlib::ThrowArgumentNull("destroy");
        TViewModel old = std::exchange(_viewModel, TViewModel{});
        _destroy->Invoke(old);
    }
};

template <class TModel, class TViewModel>
void MappingDelegateValue<TModel, TViewModel>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<ISignallable>());
    using Self = MappingDelegateValue;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    detail::RecordValueField<Self, TModel>(builder, "_modelValue", offsetof(Self, _modelValue));
    detail::RecordValueField<Self, TViewModel>(builder, "_viewModel", offsetof(Self, _viewModel));
    builder.AddField("_modelQuery", static_cast<std::uint32_t>(offsetof(Self, _modelQuery)),
                     ferrox::TypeOf<decltype(Self::_modelQuery)>(), ferrox::kFieldPrivate);
    builder.AddField("_map", static_cast<std::uint32_t>(offsetof(Self, _map)),
                     ferrox::TypeOf<decltype(Self::_map)>(), ferrox::kFieldPrivate);
    builder.AddField("_destroy", static_cast<std::uint32_t>(offsetof(Self, _destroy)),
                     ferrox::TypeOf<decltype(Self::_destroy)>(), ferrox::kFieldPrivate);
    builder.AddField("_onValueChanged", static_cast<std::uint32_t>(offsetof(Self, _onValueChanged)),
                     ferrox::TypeOf<decltype(Self::_onValueChanged)>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

template <class T>
class ValueHolder final : public System::Object,
                          public IBidirectionalValue<T>,
                          public IReadableValue<T>,
                          public IWritibaleValue<T> {
    FERROX_CLASS(ValueHolder, System::Object)
public:
    T _value{};
    Vorn::Tarnwick::CustomEvent<ferrox::Ref<ValueChangedHandler>> _onValueChanged;

    ValueHolder() = default;
    explicit ValueHolder(T defaultValue) : _value(std::move(defaultValue)) {}
    static ferrox::Ref<ValueHolder> New() { return ferrox::New<ValueHolder>(); }
    static ferrox::Ref<ValueHolder> New(T defaultValue) {
        return ferrox::New<ValueHolder>(std::move(defaultValue));
    }

    T get_value() override { return _value; }
    // An equal value stores nothing and calls no listener.
    void set_value(T value) override {
        if (ValuesEqual(_value, value))
            return;
        ferrox::Ref<ValueHolder> keep(this);
        _value = std::move(value);
        _onValueChanged.Invoke(
            [](const ferrox::Ref<ValueChangedHandler>& listener) { listener->Invoke(); });
    }
    void add_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) override {
        _onValueChanged.Add(listener);
    }
    void remove_onValueChanged(ferrox::Ref<ValueChangedHandler> listener) override {
        _onValueChanged.Remove(listener);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ValueHolder, T>(kViewModelsNamespace,
                                                                 "ValueHolder`1");
    }
};

template <class T> void ValueHolder<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    detail::RecordValueField<ValueHolder, T>(builder, "_value", offsetof(ValueHolder, _value));
    _Pragma("GCC diagnostic pop");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::ViewModels::DelegateValue)
FERROX_GENERIC_SLOT2(Vorn::Tarnwick::UIIoC::Common::ViewModels::MappingDelegateValue)
FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder)
