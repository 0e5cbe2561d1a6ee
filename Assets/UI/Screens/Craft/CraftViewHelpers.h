// What the laboratory's and the assembly details' views do alike to their widgets: texts, shown
// objects, tints, the rarity's two colours and the bindings they make.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::ViewHelpers {

using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;

void SetText(const ferrox::Ref<Label>& label, const ferrox::StringRef& text);
void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active);
void SetColor(const ferrox::Ref<UISprite>& sprite, const OndraEngine::Color& color);
// In invariant upper case; none reads as "".
ferrox::StringRef Upper(const ferrox::StringRef& text);
OndraEngine::Color Bytes(int r, int g, int b, int a);
// The rarity's colour on the frame and its background colour on the background, through the
// shell's RarityToColor (nothing without one).
void ShowRarityOn(const ferrox::Ref<System::Object>& mapper, const ferrox::Ref<UISprite>& frame,
                  const ferrox::Ref<UISprite>& background, Rarity rarity);

template <class V, class T>
void Bind(V& view, UIIoC::Common::ViewModels::ReadableRef<T> value, void (*show)(V*, T)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// The icon from the folder "Gear/" on the texture, through the shell's TextureBindingFactory
// (nothing without one).
template <class V>
void BindIcon(V& view, const ferrox::Ref<System::Object>& factory,
              const ferrox::Ref<System::Object>& icon, const ferrox::Ref<UITexture>& target) {
    using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
    if (auto* textures = dynamic_cast<TextureFactory*>(factory.Get()))
        if (ferrox::Ref<System::Object> picture =
                textures->Invoke(icon, target, ferrox::NewString("Gear/")))
            view.AddBinding(std::move(picture));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::ViewHelpers
