// What the PvE screens' views do alike to their widgets: texts, shown objects, tints, enabled
// buttons, the bindings of one value to a handler and the shell's picture bindings. Every
// helper does nothing for a widget the prefab leaves unset.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::ViewHelpers {

using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;

void SetText(const ferrox::Ref<Label>& label, const ferrox::StringRef& text);
void SetText(const ferrox::Ref<UILabel>& label, const ferrox::StringRef& text);
void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active);
// The component's game object shown or hidden.
void ShowObjectOf(OndraEngine::Component* component, bool active);
void SetColor(const ferrox::Ref<UIWidget>& widget, const OndraEngine::Color& color);
void SetEnabled(const ferrox::Ref<UIButton>& button, bool enabled);
// In invariant upper case; none reads as "".
ferrox::StringRef Upper(const ferrox::StringRef& text);
ferrox::StringRef Decimal(std::int64_t value);
// `prefix` then the number ("+15", "-3", "/40").
ferrox::StringRef Signed(const char* prefix, std::int64_t value);

template <class V, class T>
void Bind(V& view, UIIoC::Common::ViewModels::ReadableRef<T> value, void (*show)(V*, T)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

template <class V, class A, class B>
void Bind(V& view, UIIoC::Common::ViewModels::ReadableRef<A> a,
          UIIoC::Common::ViewModels::ReadableRef<B> b, void (*show)(V*, A, B)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<A, B>::New(
        System::Action<A, B>::Bind(ferrox::Ref<V>(&view), show), std::move(a), std::move(b)));
}

// A picture binding of one of the shell's binding factories (texture, agent icon, agent
// background: all take the readable id, the texture and a folder or icon type); nothing without
// the factory or the texture.
template <class TFactory, class V>
void BindPicture(V& view, const ferrox::Ref<System::Object>& factory,
                 const ferrox::Ref<System::Object>& id, const ferrox::Ref<UITexture>& target,
                 const char* folder) {
    auto* pictures = dynamic_cast<TFactory*>(factory.Get());
    if (!pictures || !target)
        return;
    if (ferrox::Ref<System::Object> binding =
            pictures->Invoke(id, target, ferrox::NewString(folder)))
        view.AddBinding(std::move(binding));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::ViewHelpers
