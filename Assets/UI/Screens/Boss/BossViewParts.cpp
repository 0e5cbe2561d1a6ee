/*
 * Turns view-model values into label text and takes the boss views' list entries and curves from
 * start to removal. Text goes from a ferrox string to UTF-8 and back when SetText writes it, and a
 * missing string becomes an empty one on the way. The helpers keep no state between calls. Setters
 * skip a null target, so a view may lack a widget, whereas SpawnChild raises on a null prefab or
 * parent. Curves pass through ResetCurves before PlayEntrance plays them.
 */
#include "UI/Screens/Boss/BossViewParts.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Boss/BossProtoItem.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/LabelMarkup.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/corlib/System/TimeSpan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::ViewParts {

std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

std::string Str(const char* key) {
    return Utf8(Localization::Strings::GetString(key));
}

std::string Upper(const ferrox::StringRef& text) {
    return text ? Utf8(System::Strings::ToUpperInvariant(text.Get())) : std::string();
}

std::string Literal(const ferrox::StringRef& text) {
    if (!text)
        return std::string();
    return Utf8(ferrox::NewStringUtf16(UI::Widgets::EscapeMarkup(text->View())));
}

// Upper-casing goes first: done after Literal, it could also change letters inside the escapes.
std::string LiteralUpper(const ferrox::StringRef& text) {
    return text ? Literal(System::Strings::ToUpperInvariant(text.Get())) : std::string();
}

std::string PercentText(float progress) {
    float percent = progress * 100.0f;
    if (!(percent > 0.0f)) // NaN shows 0 too
        percent = 0.0f;
    // Clamped before the cast, since converting a float outside int's range is undefined. 0.999
    // gives "99%" and 1.5 gives "100%".
    percent = std::min(percent, 100.0f);
    return std::to_string(static_cast<int>(percent)) + "%";
}

std::string TwoDigits(std::int32_t index) {
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(index));
    return text;
}

std::string BossClock(std::int32_t seconds) {
    return Utf8(BossTimeTexts::Countdown(seconds));
}

std::string TimeSpanText(std::int64_t seconds) {
    return Utf8(System::TimeSpan::FromSeconds(static_cast<double>(seconds)).ToString());
}

void SetText(const ferrox::Ref<UILabel>& label, const std::string& text) {
    if (label)
        label->set_text(ferrox::NewString(text));
}

void SetText(const ferrox::Ref<Label>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text));
}

void SetActive(const GoRef& go, bool active) {
    if (go)
        go->SetActive(active);
}

void SetActive(OndraEngine::Component* component, bool active) {
    if (component)
        component->get_gameObject()->SetActive(active);
}

void SetSprite(const ferrox::Ref<UISprite>& sprite, const ferrox::StringRef& name) {
    if (sprite)
        sprite->set_spriteName(name ? name : ferrox::NewString(""));
}

GoRef SpawnChild(const GoRef& prefab, OndraEngine::Component* parent) {
    if (!prefab || !parent)
        ferrox::RaiseNullReference();
    GoRef go = ::NGUITools::AddChild(parent->get_gameObject().Get(), prefab.Get());
    if (!go)
        ferrox::RaiseNullReference();
    // A prefab kept as an inactive template in the view's own hierarchy makes inactive copies.
    go->SetActive(true);
    return go;
}

// Reads the prefab's name, so the prefab must not be null; SpawnView calls this after SpawnChild,
// which has raised otherwise.
void RaiseMissingView(const GoRef& prefab, const ferrox::Class* type) {
    Common::RegistrationDetail::RaiseMissingComponent(prefab->get_name().Get(), type);
}

void RemoveEntry(OndraEngine::GameObject* go) {
    if (!go)
        return;
    go->SetActive(false);
    // Detached before Destroy, so the former parent no longer counts the entry among its children,
    // even if the object itself lingers.
    go->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go);
}

void SetDelay(UIAnimationCurvesBase* curves, float delay) {
    if (curves)
        curves->Delay = delay;
}

void AddCurves(::Vorn::UI::GameActions::ActionAccord& accord, UIAnimationCurvesBase* curves,
               std::int32_t direction) {
    if (curves)
        accord.Add(::Vorn::UI::GameActions::ActionCurves::New(
            ferrox::Ref<UIAnimationCurvesBase>(curves), direction));
}

void ResetCurves(UIAnimationCurvesBase* curves) {
    if (!curves)
        return;
    // Collected first, so that setting the time to 0 has elements to put at their start.
    curves->CollectElements();
    curves->SetRelativeTime(0.0f);
}

// Two passes, so both curves stand at their start with the delay set before either plays. Either
// may be null.
void PlayEntrance(UIAnimationCurvesBase* position, UIAnimationCurvesBase* white, float delay) {
    for (UIAnimationCurvesBase* curves : {position, white}) {
        ResetCurves(curves);
        if (curves)
            curves->Delay = delay;
    }
    for (UIAnimationCurvesBase* curves : {position, white})
        if (curves)
            curves->Play(1);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::ViewParts
