// What the boss views do alike to their widgets: texts (plain, localized, other players' text
// escaped), shown objects, the percent and time texts, the list entries made from an item
// prefab under a table and removed again, the entry animation of a list item and the picture
// bindings through the shell's factories.
#pragma once

#include "UI/Animation/UIAnimationActions.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::ViewParts {

using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;

std::string Utf8(const ferrox::StringRef& text);
// The localized text of the key.
std::string Str(const char* key);
// Upper-cased in the invariant culture ("" for none).
std::string Upper(const ferrox::StringRef& text);
// Another player's (or alliance's) text, upper-cased, that shows exactly as typed: its mark-up
// is escaped.
std::string LiteralUpper(const ferrox::StringRef& text);
std::string Literal(const ferrox::StringRef& text);
// Progress × 100, clamped to 0..100, truncated, then "%".
std::string PercentText(float progress);
// The index with at least two digits ("00", "12", "123").
std::string TwoDigits(std::int32_t index);
// The boss times' form: total hours, then minutes and seconds of two digits ("25:01:01").
std::string BossClock(std::int32_t seconds);
// The standard time span of whole seconds ("00:00:01", from one day on "1.01:01:01").
std::string TimeSpanText(std::int64_t seconds);

void SetText(const ferrox::Ref<UILabel>& label, const std::string& text);
// As non-localized text.
void SetText(const ferrox::Ref<Label>& label, const std::string& text);
void SetActive(const GoRef& go, bool active);
void SetActive(OndraEngine::Component* component, bool active);
void SetSprite(const ferrox::Ref<UISprite>& sprite, const ferrox::StringRef& name);

// A new instance of the item prefab as a child of the parent (in the parent's layer), active,
// and its view component; a prefab without it fails with "Prefab '<name>' does not contain
// component of type '<type>'". A missing prefab or parent raises the null-reference error.
GoRef SpawnChild(const GoRef& prefab, OndraEngine::Component* parent);
template <class TView>
ferrox::Ref<TView> SpawnView(const GoRef& prefab, OndraEngine::Component* parent);
[[noreturn]] void RaiseMissingView(const GoRef& prefab, const ferrox::Class* type);
// Deactivated, detached from its parent and destroyed with its view.
void RemoveEntry(OndraEngine::GameObject* go);

// The item's curve of that kind: its field, else (an item whose fields were not kept by the
// copy) the first such curve on the item's object.
template <class C> C* CurveOf(const ferrox::Ref<C>& field, OndraEngine::Component* item) {
    if (field)
        return field.Get();
    return item ? item->get_gameObject()->template GetComponent<C>().Get() : nullptr;
}

// A list item's entry animation: both curves collect their elements, start at 0 and are
// played forward after the delay.
void PlayEntrance(UIAnimationCurvesBase* position, UIAnimationCurvesBase* white, float delay);
// Collects the curves' elements and puts them at their start.
void ResetCurves(UIAnimationCurvesBase* curves);

// The picture named by the value on the texture through one of the shell's picture factories
// (AgentIconBindingFactory, AgentBackgroundBindingFactory, TextureBindingFactory): nothing
// without a factory.
template <class V, class TFactory>
void BindPicture(V& view, const ferrox::Ref<TFactory>& factory,
                 const ferrox::Ref<System::Object>& value, const ferrox::Ref<UITexture>& target,
                 const char* iconType) {
    if (!factory)
        return;
    if (ferrox::Ref<System::Object> binding =
            factory->Invoke(value, target, ferrox::NewString(iconType)))
        view.AddBinding(std::move(binding));
}

template <class T> using Value = UIIoC::Common::ViewModels::ReadableRef<T>;

// Bindings that show values on the view (once at once, then on every change).
template <class V, class T> void Bind(V& view, Value<T> value, void (*show)(V*, T)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}
template <class V, class A, class B>
void Bind(V& view, Value<A> a, Value<B> b, void (*show)(V*, A, B)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<A, B>::New(
        System::Action<A, B>::Bind(ferrox::Ref<V>(&view), show), std::move(a), std::move(b)));
}
template <class V, class A, class B, class C>
void Bind(V& view, Value<A> a, Value<B> b, Value<C> c, void (*show)(V*, A, B, C)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<A, B, C>::New(
        System::Action<A, B, C>::Bind(ferrox::Ref<V>(&view), show), std::move(a), std::move(b),
        std::move(c)));
}
// The view model's command on every click (nothing without the button).
template <class VM, void (VM::*Command)()>
void BindButton(UIIoC::Common::Views::FerroxBehaviourView<VM>& view,
                const ferrox::Ref<UIButton>& button, const ferrox::Ref<VM>& vm) {
    if (button)
        view.AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(
            button, System::Action<>::Create<Command>(vm)));
}

template <class C> UIAnimationCurvesBase* Base(const ferrox::Ref<C>& curves) {
    return curves.Get();
}
void SetDelay(UIAnimationCurvesBase* curves, float delay);
// The curves played in that direction as one more action of the accord (nothing without).
void AddCurves(::Vorn::UI::GameActions::ActionAccord& accord, UIAnimationCurvesBase* curves,
               std::int32_t direction);

template <class TView>
ferrox::Ref<TView> SpawnView(const GoRef& prefab, OndraEngine::Component* parent) {
    GoRef go = SpawnChild(prefab, parent);
    ferrox::Ref<TView> view = go->GetComponent<TView>();
    if (!view)
        RaiseMissingView(prefab, ferrox::ClassOf<TView>());
    return view;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::ViewParts
