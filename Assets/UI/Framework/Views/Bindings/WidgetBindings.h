// Bindings between the widget kit's controls and a view model: a button to an action or a
// command, an integer slider over an observable range, a check box, a group of toggles standing
// for the values of one value, and a text input. Each is wired from its construction until
// Dispose; the two-way ones also re-push the model's value on ForceRead.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Widgets/UIControls.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

// A counted reference to an object that is a read-write value of T with change notification
// (both faces of a ValueHolder). Empty when made from null; use raises the null-reference error.
template <class T> class BidirectionalRef {
public:
    BidirectionalRef() = default;
    template <class C>
    requires std::is_convertible_v < C*, ViewModels::IBidirectionalValue<T>
    * > &&std::is_convertible_v<C*, ViewModels::IReadableValue<T>*>
        BidirectionalRef(const ferrox::Ref<C>& value) // NOLINT: converts like the interface would
        : m_Object(value),
    m_Value(value.Get()), m_Readable(value.Get()) {}
    explicit operator bool() const noexcept { return m_Value != nullptr; }
    ViewModels::IBidirectionalValue<T>* operator->() const {
        if (!m_Value)
            ferrox::RaiseNullReference();
        return m_Value;
    }
    ViewModels::IReadableValue<T>& Readable() const {
        if (!m_Readable)
            ferrox::RaiseNullReference();
        return *m_Readable;
    }
    const ferrox::Ref<System::Object>& Object() const noexcept { return m_Object; }

private:
    ferrox::Ref<System::Object> m_Object;
    ViewModels::IBidirectionalValue<T>* m_Value = nullptr;
    ViewModels::IReadableValue<T>* m_Readable = nullptr;
};

#define VORN_UIBUTTONBINDING_FIELDS(F)                                                             \
    F(ferrox::Ref<UIButton>, _button, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<System::Action<>>, _onClickAction, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<EventDelegate>, _eventDelegate, ferrox::kFieldPrivate)

class UIButtonBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(UIButtonBinding, System::Object)
public:
    VORN_UIBUTTONBINDING_FIELDS(FERROX_DECLARE_FIELD)
    UIButtonBinding() = default;
    // A missing button raises the null-reference error.
    static ferrox::Ref<UIButtonBinding> Create(ferrox::Ref<UIButton> button,
                                               ferrox::Ref<System::Action<>> action);
    // The constructor: the same as Create.
    static ferrox::Ref<UIButtonBinding> New(ferrox::Ref<UIButton> button,
                                            ferrox::Ref<System::Action<>> action) {
        return Create(std::move(button), std::move(action));
    }
    void HandleClick();
    void Dispose() override;
};

#define VORN_UIBUTTONTOCOMMANDBINDING_FIELDS(F)                                                    \
    F(ferrox::Ref<UIButton>, _button, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<System::Object>, _command, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<EventDelegate>, _eventDelegate, ferrox::kFieldPrivate)

// The button runs the command and is enabled exactly while the command can execute (a command
// without a can-execute value always can).
class UIButtonToCommandBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(UIButtonToCommandBinding, System::Object)
public:
    VORN_UIBUTTONTOCOMMANDBINDING_FIELDS(FERROX_DECLARE_FIELD)
    UIButtonToCommandBinding() = default;
    // A missing button or command raises the null-reference error.
    template <class C>
    static ferrox::Ref<UIButtonToCommandBinding> New(ferrox::Ref<UIButton> button,
                                                     const ferrox::Ref<C>& command) {
        return Make(std::move(button), command, command.Get());
    }
    void Dispose() override;

private:
    static ferrox::Ref<UIButtonToCommandBinding> Make(ferrox::Ref<UIButton> button,
                                                      ferrox::Ref<System::Object> object,
                                                      ViewModels::ICommand* command);
    void Execute();
    void UpdateButton();
    ViewModels::ICommand* m_Command = nullptr;
    ferrox::Ref<ViewModels::DelegateValue<bool>> m_CanExecute;
};

#define VORN_INTEGERUISLIDERBINDING_FIELDS(F)                                                      \
    F(ferrox::Ref<UISlider>, _slider, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<System::Object>, _value, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _minValue, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _maxValue, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<EventDelegate>, _changedEventDelegate, ferrox::kFieldPrivate)

// A slider whose position stands for an integer between an observable minimum and maximum.
class IntegerUISliderBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(IntegerUISliderBinding, System::Object)
public:
    VORN_INTEGERUISLIDERBINDING_FIELDS(FERROX_DECLARE_FIELD)
    IntegerUISliderBinding() = default;
    // Missing arguments raise the null-reference error.
    static ferrox::Ref<IntegerUISliderBinding> New(ferrox::Ref<UISlider> slider,
                                                   BidirectionalRef<std::int32_t> value,
                                                   ViewModels::ReadableRef<std::int32_t> minValue,
                                                   ViewModels::ReadableRef<std::int32_t> maxValue);
    void Dispose() override;
    // minimum + slider value x (maximum - minimum), rounded half away from zero.
    std::int32_t GetSliderValue();
    void HandleSliderChanged();
    void HandleValueChanged();
    void HandleMinMaxValueChanged();

private:
    ferrox::Ref<ViewModels::ValueChangedHandler> Handler(void (IntegerUISliderBinding::*)());
    BidirectionalRef<std::int32_t> m_Value;
    ViewModels::ReadableRef<std::int32_t> m_Min, m_Max;
};

#define VORN_UITOGGLECHECKBOXBINDING_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _value, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<UIToggle>, _toggle, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<EventDelegate>, _eventDelegate, ferrox::kFieldPrivate)

// A check box bound both ways to a boolean.
class UIToggleCheckBoxBinding final : public System::Object,
                                      public System::IDisposable,
                                      public IReadableBinding {
    FERROX_CLASS(UIToggleCheckBoxBinding, System::Object)
public:
    VORN_UITOGGLECHECKBOXBINDING_FIELDS(FERROX_DECLARE_FIELD)
    UIToggleCheckBoxBinding() = default;
    static ferrox::Ref<UIToggleCheckBoxBinding> Create(BidirectionalRef<bool> value,
                                                       ferrox::Ref<UIToggle> toggle);
    // The constructor: the same as Create.
    static ferrox::Ref<UIToggleCheckBoxBinding> New(BidirectionalRef<bool> value,
                                                    ferrox::Ref<UIToggle> toggle) {
        return Create(std::move(value), std::move(toggle));
    }
    void HandleValueChanged();
    void HandleToggleChange();
    void ForceRead() override { HandleValueChanged(); }
    void Dispose() override;

private:
    ferrox::Ref<ViewModels::ValueChangedHandler> ValueHandler();
    BidirectionalRef<bool> m_Value;
};

// When a text input writes its text back to its value.
enum class UpdateEvent : std::int32_t { OnSubmit = 0, OnChange = 1, OnDeselect = 2 };
FERROX_ENUM(UpdateEvent);

namespace detail {
// The script type argument of a binding over T; an optional value stands for the underlying one.
template <class T> struct BindingTypeArg {
    using type = T;
    static constexpr const char* prefix = "";
};
template <class T> struct BindingTypeArg<std::optional<T>> {
    using type = T;
    static constexpr const char* prefix = "Optional";
};
} // namespace detail

// A group of toggles standing for the values of one value: exactly the toggles whose key equals
// the value are on; a click on another writes its key.
template <class T>
class UIToggleBinding final : public System::Object,
                              public System::IDisposable,
                              public IReadableBinding {
    FERROX_CLASS(UIToggleBinding, System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<T, ferrox::Ref<UIToggle>>;
    ferrox::Ref<System::Object> _value;
    ferrox::Ref<Map> _toggles;

    UIToggleBinding() = default;
    static ferrox::Ref<UIToggleBinding> Create(BidirectionalRef<T> value,
                                               ferrox::Ref<Map> toggles) {
        return New(std::move(value), std::move(toggles));
    }
    // Makes every toggle passive and groupless, wires, then shows the value. Missing arguments
    // (or a missing toggle) raise the null-reference error.
    static ferrox::Ref<UIToggleBinding> New(BidirectionalRef<T> value, ferrox::Ref<Map> toggles) {
        if (!toggles)
            ferrox::RaiseNullReference();
        ferrox::Ref<UIToggleBinding> b = ferrox::New<UIToggleBinding>();
        b->_value = value.Object();
        b->m_Value = std::move(value);
        b->_toggles = std::move(toggles);
        std::vector<T> keys;
        std::vector<ferrox::Ref<UIToggle>> members;
        b->Entries(keys, members);
        for (const ferrox::Ref<UIToggle>& toggle : members) {
            if (!toggle)
                ferrox::RaiseNullReference();
            toggle->passive = true;
            toggle->group = 0;
        }
        b->Wire();
        b->HandleValueChanged();
        return b;
    }

    void HandleValueChanged() {
        const T current = m_Value->get_value();
        // Copies: a toggle's change callbacks may run any script code.
        std::vector<T> keys;
        std::vector<ferrox::Ref<UIToggle>> toggles;
        Entries(keys, toggles);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (OndraEngine::IsAlive(toggles[i]))
                toggles[i]->set_value(ViewModels::ValuesEqual(keys[i], current));
    }
    void HandleToggleChange(ferrox::Ref<UIToggle> toggle) {
        std::vector<T> keys;
        std::vector<ferrox::Ref<UIToggle>> toggles;
        Entries(keys, toggles);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (toggles[i].Get() != toggle.Get())
                continue;
            const T key = keys[i];
            if (!ViewModels::ValuesEqual(m_Value->get_value(), key))
                m_Value->set_value(key);
            return;
        }
        ferrox::Throw<System::InvalidOperationException>("Sequence contains no matching element");
    }
    void ForceRead() override { HandleValueChanged(); }
    void Dispose() override { Unwire(); }

    static ferrox::Class* FerroxMakeClass() {
        using Arg = detail::BindingTypeArg<T>;
        static const std::string name = std::string(Arg::prefix) + "UIToggleBinding`1";
        return ferrox::corlib::MakeClosedClassOf<UIToggleBinding, typename Arg::type>(
            kBindingsNamespace, name.c_str());
    }

private:
    // The map's entries in its order.
    void Entries(std::vector<T>& keys, std::vector<ferrox::Ref<UIToggle>>& toggles) {
        for (auto pair : *_toggles) {
            keys.push_back(pair.Key);
            toggles.push_back(pair.Value);
        }
    }
    ferrox::Ref<ViewModels::ValueChangedHandler> ValueHandler() {
        return ViewModels::ValueChangedHandler::Create<&UIToggleBinding::HandleValueChanged>(
            ferrox::Ref<UIToggleBinding>(this));
    }
    ferrox::Ref<UIToggleClicked> ToggleHandler() {
        return UIToggleClicked::Create<&UIToggleBinding::HandleToggleChange>(
            ferrox::Ref<UIToggleBinding>(this));
    }
    void Wire() {
        std::vector<T> keys;
        std::vector<ferrox::Ref<UIToggle>> toggles;
        Entries(keys, toggles);
        for (const ferrox::Ref<UIToggle>& toggle : toggles)
            toggle->add_onClicked(ToggleHandler());
        m_Value.Readable().add_onValueChanged(ValueHandler());
    }
    void Unwire() {
        m_Value.Readable().remove_onValueChanged(ValueHandler());
        std::vector<T> keys;
        std::vector<ferrox::Ref<UIToggle>> toggles;
        Entries(keys, toggles);
        for (const ferrox::Ref<UIToggle>& toggle : toggles)
            if (toggle)
                toggle->remove_onClicked(ToggleHandler());
    }
    BidirectionalRef<T> m_Value;
};

template <class T> void UIToggleBinding<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<IReadableBinding>());
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_value", static_cast<std::uint32_t>(offsetof(UIToggleBinding, _value)),
                     ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    builder.AddField("_toggles", static_cast<std::uint32_t>(offsetof(UIToggleBinding, _toggles)),
                     ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

// A value shown as the text of a text input and read back, converted, on the chosen event.
template <class T>
class UIInputBinding final : public System::Object,
                             public System::IDisposable,
                             public IReadableBinding {
    FERROX_CLASS(UIInputBinding, System::Object)
public:
    using ToText = System::Func<ferrox::Ref<System::String>, T>;
    using FromText = System::Func<T, ferrox::Ref<System::String>>;
    UpdateEvent _updateEvent = UpdateEvent::OnSubmit;
    ferrox::Ref<System::Object> _value;
    ferrox::Ref<UIInput> _input;
    ferrox::Ref<EventDelegate> _eventDelegate;
    ferrox::Ref<ToText> _converterT2String;
    ferrox::Ref<FromText> _converterString2T;

    UIInputBinding() = default;
    // Wires, then shows the value. Missing arguments raise the null-reference error.
    static ferrox::Ref<UIInputBinding> New(BidirectionalRef<T> value, ferrox::Ref<UIInput> input,
                                           ferrox::Ref<ToText> converterT2String,
                                           ferrox::Ref<FromText> converterString2T,
                                           UpdateEvent updateEvent) {
        if (!input || !converterT2String || !converterString2T)
            ferrox::RaiseNullReference();
        ferrox::Ref<UIInputBinding> b = ferrox::New<UIInputBinding>();
        b->_updateEvent = updateEvent;
        b->_value = value.Object();
        b->m_Value = std::move(value);
        b->_input = std::move(input);
        b->_converterT2String = std::move(converterT2String);
        b->_converterString2T = std::move(converterString2T);
        b->Wire();
        b->HandleValueChanged();
        return b;
    }

    void HandleValueChanged() {
        _input->set_value(_converterT2String->Invoke(m_Value->get_value()));
    }
    void HandleChange() { m_Value->set_value(_converterString2T->Invoke(_input->get_value())); }
    void HandleDeselected(ferrox::Ref<UIInput>) { HandleChange(); }
    void ForceRead() override { HandleValueChanged(); }
    void Dispose() override { Unwire(); }

    static ferrox::Class* FerroxMakeClass() {
        using Arg = detail::BindingTypeArg<T>;
        static const std::string name = std::string(Arg::prefix) + "UIInputBinding`1";
        return ferrox::corlib::MakeClosedClassOf<UIInputBinding, typename Arg::type>(
            kBindingsNamespace, name.c_str());
    }

private:
    ferrox::Ref<ViewModels::ValueChangedHandler> ValueHandler() {
        return ViewModels::ValueChangedHandler::Create<&UIInputBinding::HandleValueChanged>(
            ferrox::Ref<UIInputBinding>(this));
    }
    ferrox::Ref<UIInputDeselected> DeselectHandler() {
        return UIInputDeselected::Create<&UIInputBinding::HandleDeselected>(
            ferrox::Ref<UIInputBinding>(this));
    }
    void Wire() {
        _eventDelegate = EventDelegate::New(EventCallback::Create<&UIInputBinding::HandleChange>(
            ferrox::Ref<UIInputBinding>(this)));
        if (_updateEvent == UpdateEvent::OnChange)
            EventDelegate::Add(_input->OnChangeList().Get(), _eventDelegate);
        else if (_updateEvent == UpdateEvent::OnSubmit)
            EventDelegate::Add(_input->OnSubmitList().Get(), _eventDelegate);
        else
            _input->add_OnDeselected(DeselectHandler());
        m_Value.Readable().add_onValueChanged(ValueHandler());
    }
    void Unwire() {
        m_Value.Readable().remove_onValueChanged(ValueHandler());
        if (_updateEvent == UpdateEvent::OnChange)
            EventDelegate::Remove(_input->OnChangeList().Get(), _eventDelegate.Get());
        else if (_updateEvent == UpdateEvent::OnSubmit)
            EventDelegate::Remove(_input->OnSubmitList().Get(), _eventDelegate.Get());
        else
            _input->remove_OnDeselected(DeselectHandler());
        _eventDelegate = nullptr;
    }
    BidirectionalRef<T> m_Value;
};

template <class T> void UIInputBinding<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<IReadableBinding>());
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_updateEvent",
                     static_cast<std::uint32_t>(offsetof(UIInputBinding, _updateEvent)),
                     ferrox::TypeOf<UpdateEvent>(), ferrox::kFieldPrivate);
    builder.AddField("_value", static_cast<std::uint32_t>(offsetof(UIInputBinding, _value)),
                     ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    builder.AddField("_input", static_cast<std::uint32_t>(offsetof(UIInputBinding, _input)),
                     ferrox::TypeOf<ferrox::Ref<UIInput>>(), ferrox::kFieldPrivate);
    builder.AddField("_eventDelegate",
                     static_cast<std::uint32_t>(offsetof(UIInputBinding, _eventDelegate)),
                     ferrox::TypeOf<ferrox::Ref<EventDelegate>>(), ferrox::kFieldPrivate);
    builder.AddField("_converterT2String",
                     static_cast<std::uint32_t>(offsetof(UIInputBinding, _converterT2String)),
                     ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    builder.AddField("_converterString2T",
                     static_cast<std::uint32_t>(offsetof(UIInputBinding, _converterString2T)),
                     ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

// UIInputBinding.Create: the text-input bindings with the converters of their value type.
namespace UIInputBindings {
// Text, shown and read unchanged.
ferrox::Ref<UIInputBinding<ferrox::Ref<System::String>>>
Create(ferrox::Ref<UIInput> input, BidirectionalRef<ferrox::Ref<System::String>> value,
       UpdateEvent updateEvent = UpdateEvent::OnChange);
// An integer: decimal text; read trimmed, empty or not a 32-bit decimal integer gives 0.
ferrox::Ref<UIInputBinding<std::int32_t>> Create(ferrox::Ref<UIInput> input,
                                                 BidirectionalRef<std::int32_t> value);
// An optional integer: its decimal text, or the default text when it has none; read trimmed,
// text that is not a decimal integer gives none.
ferrox::Ref<UIInputBinding<std::optional<std::int32_t>>>
Create(ferrox::Ref<UIInput> input, BidirectionalRef<std::optional<std::int32_t>> value,
       ferrox::Ref<System::String> defaultText, UpdateEvent updateEvent);
// The converters, for tests and other bindings.
std::int32_t ParseIntegerOrZero(System::String* text);
std::optional<std::int32_t> ParseOptionalInteger(System::String* text);
} // namespace UIInputBindings

void RegisterWidgetBindingClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Views::Bindings::UIToggleBinding)
FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Views::Bindings::UIInputBinding)
