// What the agent screens' views do alike to their widgets: texts, numbers, shown objects,
// tints, the stat lines "[00FFFF]name[-] value" and the bindings they make.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::ViewHelpers {

using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;

// Sets the label's non-localized text; none reads as "".
void SetText(const ferrox::Ref<Label>& label, const ferrox::StringRef& text);
void SetNumber(const ferrox::Ref<Label>& label, std::int64_t value);
void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active);
// Under the parent as the widget kit puts children: its layer, no offset, turn or scale.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent);
// The component's own game object.
template <class W> void SetShown(const ferrox::Ref<W>& widget, bool shown) {
    if (widget)
        widget->get_gameObject()->SetActive(shown);
}
// In invariant upper case; none reads as "".
ferrox::StringRef Upper(const ferrox::StringRef& text);
ferrox::StringRef Number(std::int64_t value);
// "[00FFFF]{0}[-] {1}": the localized key and the value.
ferrox::StringRef StatLine(const char* key, std::int64_t value);
// White blended towards the colour by a fifth, every channel (alpha too).
OndraEngine::Color FaintTint(OndraEngine::Color colour);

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

template <class V, class A, class B, class C>
void Bind(V& view, UIIoC::Common::ViewModels::ReadableRef<A> a,
          UIIoC::Common::ViewModels::ReadableRef<B> b, UIIoC::Common::ViewModels::ReadableRef<C> c,
          void (*show)(V*, A, B, C)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<A, B, C>::New(
        System::Action<A, B, C>::Bind(ferrox::Ref<V>(&view), show), std::move(a), std::move(b),
        std::move(c)));
}

// The picture binding a shell factory (any of the texture binding delegates) makes for the value
// on the texture with the given kind or folder; nothing without a factory or a texture.
template <class V, class F, class W>
void BindPicture(V& view, const ferrox::Ref<F>& factory, const ferrox::Ref<System::Object>& value,
                 const ferrox::Ref<W>& texture, const char* kind) {
    if (!factory || !texture)
        return;
    if (ferrox::Ref<System::Object> binding =
            factory->Invoke(value, ferrox::Ref<UITexture>(texture), ferrox::NewString(kind)))
        view.AddBinding(std::move(binding));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::ViewHelpers
