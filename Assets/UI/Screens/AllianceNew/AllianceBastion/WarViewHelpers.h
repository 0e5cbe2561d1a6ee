// What the alliance war screens' views do alike to their widgets: texts on plain labels, shown
// objects, sprite names, upper-cased texts, putting a new item view under its parent, picture
// bindings through the shell's texture binding factory, and one-line value bindings.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::WarViews {

// Each does nothing when the prefab left the widget unassigned.
void SetText(const ferrox::Ref<UILabel>& label, const ferrox::StringRef& text);
void SetText(const ferrox::Ref<UILabel>& label, const std::string& text);
void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active);
void SetWidgetActive(const ferrox::Ref<UIWidget>& widget, bool active);
void SetSprite(const ferrox::Ref<UISprite>& sprite, const ferrox::StringRef& name);
// In invariant upper case; none stays none.
ferrox::StringRef Upper(const ferrox::StringRef& text);
// The child's object under the parent's: its layer, zero position, no rotation, unit scale.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent);
// "[06FEFE]{IDS_RANK}:[-] {rank}".
std::string RankText(std::int32_t rank);
// "IDS_LEVEL_X" filled with "[F9C505]{level}[-]".
ferrox::StringRef LevelText(std::int32_t level);

template <class V, class T>
void Bind(V& view, UIIoC::Common::ViewModels::ReadableRef<T> value, void (*show)(V*, T)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// The value's picture on the texture from `folder`, through the shell's TextureBindingFactory
// (nothing without one or without a texture).
ferrox::Ref<System::Object> TextureBinding(const ferrox::Ref<System::Object>& factory,
                                           const ferrox::Ref<System::Object>& value,
                                           const ferrox::Ref<UITexture>& target,
                                           const char* folder);

// The localized text of the key; empty for a key the pack lacks.
std::string WarText(const char* key);
// "[06FEFE]{caption}[-] {value}" with the caption localized.
std::string WarCaptioned(const char* key, std::int32_t value);
// value / maximum on the bar, its foreground shown exactly while the value is above 0; a maximum
// below 1 reads as an empty bar, never a quotient that is not a number.
void ShowWarFraction(const ferrox::Ref<UIProgressBar>& bar, std::int32_t value,
                     std::int32_t maximum);
// A collection item's object named after its index ("000", "001", ...), so that the grid's
// order by name follows the list.
void NameWarRow(OndraEngine::GameObject* go, std::int32_t index);
// Takes a removed item's object out of its grid before it is destroyed.
void DetachWarRow(OndraEngine::GameObject* go);
// A removed item's view: out of its grid, unwired, and its object destroyed (a view's own Destroy
// only unwires: the detached object would outlive every screen).
void DisposeWarRow(OndraEngine::GameObject* go);
// A new instance of the prefab made with no parent (its list puts it under its own grid or
// anchor); NullReferenceException without a prefab factory or an instance.
ferrox::Ref<OndraEngine::GameObject> InstantiateWithoutParent(DI::Container& c,
                                                              System::String* prefab);
// The view component of such an instance; the shell's missing-component error without one.
template <class TView> ferrox::Ref<TView> SpawnWithoutParent(DI::Container& c, const char* prefab) {
    const ferrox::StringRef name = ferrox::NewString(prefab);
    ferrox::Ref<TView> view =
        InstantiateWithoutParent(c, name.Get())->template GetComponent<TView>();
    if (!view)
        UIIoC::Game::Common::RegistrationDetail::RaiseMissingComponent(name.Get(),
                                                                       ferrox::ClassOf<TView>());
    return view;
}

// A curve or curve group set back to its start, or also played forwards.
template <class C> void RestartWarCurve(const ferrox::Ref<C>& curve) {
    if (curve)
        curve->SetRelativeTime(0.0f);
}
template <class C> void ReplayWarCurve(const ferrox::Ref<C>& curve) {
    if (curve) {
        curve->SetRelativeTime(0.0f);
        curve->Play(1);
    }
}
template <class C> void CollectWarCurve(const ferrox::Ref<C>& curve) {
    if (curve) {
        curve->CollectElements();
        curve->SetRelativeTime(0.0f);
    }
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::WarViews
