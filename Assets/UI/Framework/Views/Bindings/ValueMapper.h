// A readable value reached through a view model: it follows an outer readable value holding a
// view model, asks a function for one readable value of that view model, and reads as that inner
// value. Its listeners hear every change of the inner value and every change of the outer one
// (after the new inner value has been chosen). It never polls.
#pragma once

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

template <class TViewModel, class TView>
class ValueMapper final : public System::Object,
                          public System::IDisposable,
                          public ViewModels::IReadableValue<TView> {
    FERROX_CLASS(ValueMapper, System::Object)
public:
    // The inner value for a view model: an object that is a readable value of TView, or null.
    using Mapper = System::Func<ferrox::Ref<System::Object>, TViewModel>;

    ferrox::Ref<Mapper> _mapper;
    ferrox::Ref<System::Object> _superValue;
    ferrox::Ref<System::Object> _subValue;
    ferrox::Ref<ViewModels::ValueChangedHandler> onValueChanged;

    ValueMapper() = default;
    // Raises no change. A missing outer value raises the null-reference error; a missing
    // function fails in the first query.
    static ferrox::Ref<ValueMapper> Create(ViewModels::ReadableRef<TViewModel> value,
                                           ferrox::Ref<Mapper> mapper) {
        ferrox::Ref<ValueMapper> m = ferrox::New<ValueMapper>();
        m->_mapper = std::move(mapper);
        m->_superValue = value.Object();
        m->m_Super = value.Get();
        m->Super().add_onValueChanged(m->SuperHandler());
        m->Query();
        return m;
    }

    TView get_value() override { return m_Sub ? m_Sub->get_value() : TView{}; }
    void add_onValueChanged(ferrox::Ref<ViewModels::ValueChangedHandler> listener) override {
        ViewModels::Listeners::Add(onValueChanged, listener);
    }
    void remove_onValueChanged(ferrox::Ref<ViewModels::ValueChangedHandler> listener) override {
        ViewModels::Listeners::Remove(onValueChanged, listener);
    }
    // Unsubscribes from both values; the last inner value still reads.
    void Dispose() override {
        if (m_Sub)
            m_Sub->remove_onValueChanged(SubHandler());
        Super().remove_onValueChanged(SuperHandler());
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ValueMapper, TViewModel, TView>(kBindingsNamespace,
                                                                                 "ValueMapper`2");
    }

private:
    ViewModels::IReadableValue<TViewModel>& Super() {
        if (!m_Super)
            ferrox::RaiseNullReference();
        return *m_Super;
    }
    ferrox::Ref<ViewModels::ValueChangedHandler> SuperHandler() {
        return ViewModels::ValueChangedHandler::Create<&ValueMapper::HandleSuperStateValueChanged>(
            ferrox::Ref<ValueMapper>(this));
    }
    ferrox::Ref<ViewModels::ValueChangedHandler> SubHandler() {
        return ViewModels::ValueChangedHandler::Create<&ValueMapper::HandleSubStateValueChanged>(
            ferrox::Ref<ValueMapper>(this));
    }
    void Query() {
        if (m_Sub)
            m_Sub->remove_onValueChanged(SubHandler());
        ferrox::Ref<System::Object> sub = _mapper->Invoke(Super().get_value());
        auto* face = dynamic_cast<ViewModels::IReadableValue<TView>*>(sub.Get());
        if (sub && !face)
            ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
        _subValue = sub;
        m_Sub = face;
        if (m_Sub)
            m_Sub->add_onValueChanged(SubHandler());
    }
    void HandleSuperStateValueChanged() {
        ferrox::Ref<ValueMapper> keep(this);
        Query();
        ViewModels::Listeners::Raise(onValueChanged);
    }
    void HandleSubStateValueChanged() { ViewModels::Listeners::Raise(onValueChanged); }

    ViewModels::IReadableValue<TViewModel>* m_Super = nullptr;
    ViewModels::IReadableValue<TView>* m_Sub = nullptr;
};

template <class TViewModel, class TView>
void ValueMapper<TViewModel, TView>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    using Self = ValueMapper;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_mapper", static_cast<std::uint32_t>(offsetof(Self, _mapper)),
                     ferrox::TypeOf<ferrox::Ref<Mapper>>(), ferrox::kFieldPrivate);
    builder.AddField("_superValue", static_cast<std::uint32_t>(offsetof(Self, _superValue)),
                     ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    builder.AddField("_subValue", static_cast<std::uint32_t>(offsetof(Self, _subValue)),
                     ferrox::TypeOf<ferrox::Ref<System::Object>>(), ferrox::kFieldPrivate);
    builder.AddField("onValueChanged", static_cast<std::uint32_t>(offsetof(Self, onValueChanged)),
                     ferrox::TypeOf<ferrox::Ref<ViewModels::ValueChangedHandler>>(),
                     ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings

FERROX_GENERIC_SLOT2(Vorn::Tarnwick::UIIoC::Common::Views::Bindings::ValueMapper)
