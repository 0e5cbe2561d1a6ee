/*
 * Gives the agent screens' views small helpers that put values on widgets and format them, with
 * null labels, objects and strings tolerated where noted.
 */
#include "UI/Screens/Agents/AgentViewHelpers.h"

#include "Localization/Strings.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::ViewHelpers {

void SetText(const ferrox::Ref<Label>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text ? text : ferrox::NewString(""));
}

// Goes through SetText, so a null label is ignored here too.
void SetNumber(const ferrox::Ref<Label>& label, std::int64_t value) {
    SetText(label, Number(value));
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// Neither object may be null. The local values are set after SetParent because they are relative
// to the new parent.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent) {
    child->set_layer(parent->get_layer());
    ferrox::Ref<OndraEngine::Transform> t = child->get_transform();
    t->SetParent(parent->get_transform().Get(), false);
    t->set_localPosition({0.0f, 0.0f, 0.0f});
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale({1.0f, 1.0f, 1.0f});
}

ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

ferrox::StringRef Number(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}

// A key without a string gives an empty name: the value 5 then reads "[00FFFF][-] 5".
ferrox::StringRef StatLine(const char* key, std::int64_t value) {
    const ferrox::StringRef name = Localization::Strings::GetString(key);
    return ferrox::NewString(
        ("[00FFFF]" + (name ? name->ToUtf8() : std::string()) + "[-] " + std::to_string(value))
            .c_str());
}

OndraEngine::Color FaintTint(OndraEngine::Color colour) {
    // Keeps a fifth of each channel's distance from 1: 0 gives 0.8, 0.5 gives 0.9 and 1 stays 1.
    const auto blend = [](float c) { return 1.0f + 0.2f * (c - 1.0f); };
    return {blend(colour.r), blend(colour.g), blend(colour.b), blend(colour.a)};
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::ViewHelpers
