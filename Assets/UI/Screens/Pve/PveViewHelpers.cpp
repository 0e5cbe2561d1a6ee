/*
 * Passes values from the PvE views to their widgets behind a null check, and builds the upper-case
 * and number strings those widgets show.
 */
#include "UI/Screens/Pve/PveViewHelpers.h"

#include "ferrox/corlib/System/Strings.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::ViewHelpers {

void SetText(const ferrox::Ref<Label>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

void SetText(const ferrox::Ref<UILabel>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_text(text);
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

void ShowObjectOf(OndraEngine::Component* component, bool active) {
    // Switches the whole game object, so other components on the same object go with it.
    if (component)
        component->get_gameObject()->SetActive(active);
}

void SetColor(const ferrox::Ref<UIWidget>& widget, const OndraEngine::Color& color) {
    if (widget)
        widget->set_color(color);
}

void SetEnabled(const ferrox::Ref<UIButton>& button, bool enabled) {
    if (button)
        button->set_isEnabled(enabled);
}

ferrox::StringRef Upper(const ferrox::StringRef& text) {
    // Null is caught before the conversion, so callers get a string object back in either case.
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

ferrox::StringRef Decimal(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}

ferrox::StringRef Signed(const char* prefix, std::int64_t value) {
    // The prefix is put in front unchecked and a negative number keeps its own minus: "+" with -3
    // gives "+-3", so the caller picks the prefix by sign.
    return ferrox::NewString((std::string(prefix) + std::to_string(value)).c_str());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::ViewHelpers
