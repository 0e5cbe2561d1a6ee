/*
 * Wraps the widget, localization and prefab calls that the alliance war views repeat. The setters
 * skip an unassigned widget, and the text builders put colour markup around captions or numbers.
 * The row functions cover an item object's life, from an instance without a parent, through its
 * name, to detaching and destruction. No state is kept between calls.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::WarViews {

void SetText(const ferrox::Ref<UILabel>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_text(text);
}

void SetText(const ferrox::Ref<UILabel>& label, const std::string& text) {
    if (label)
        label->set_text(ferrox::NewString(text.c_str()));
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

void SetWidgetActive(const ferrox::Ref<UIWidget>& widget, bool active) {
    if (widget)
        widget->get_gameObject()->SetActive(active);
}

void SetSprite(const ferrox::Ref<UISprite>& sprite, const ferrox::StringRef& name) {
    if (sprite)
        sprite->set_spriteName(name);
}

ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::StringRef();
}

// Neither object is checked, so both must be non-null.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent) {
    ferrox::Ref<OndraEngine::Transform> t = child->get_transform();
    t->SetParent(parent->get_transform().Get(), false);
    // The pose is set after the parent change because these values are local to the new parent.
    t->set_localPosition(OndraEngine::Vector3(0.0f, 0.0f, 0.0f));
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale(OndraEngine::Vector3(1.0f, 1.0f, 1.0f));
    NGUITools::SetLayer(child, parent->get_layer());
}

// Rank 3 with the caption "Rank" gives "[06FEFE]Rank:[-] 3"; without a caption the colon and
// number remain.
std::string RankText(std::int32_t rank) {
    const ferrox::StringRef caption = Localization::Strings::GetString("IDS_RANK");
    return "[06FEFE]" + (caption ? caption->ToUtf8() : std::string()) + ":[-] " +
           std::to_string(rank);
}

// Level 12 is passed as "[F9C505]12[-]", so only the number is coloured, wherever the localized
// pattern places it.
ferrox::StringRef LevelText(std::int32_t level) {
    return Localization::Strings::GetStringFormat("IDS_LEVEL_X",
                                                  {"[F9C505]" + std::to_string(level) + "[-]"});
}

std::string WarText(const char* key) {
    const ferrox::StringRef text = Localization::Strings::GetString(key);
    return text ? text->ToUtf8() : std::string();
}

// Unlike RankText, this adds no colon; a caption that needs one must carry it in its localized
// text.
std::string WarCaptioned(const char* key, std::int32_t value) {
    return "[06FEFE]" + WarText(key) + "[-] " + std::to_string(value);
}

void ShowWarFraction(const ferrox::Ref<UIProgressBar>& bar, std::int32_t value,
                     std::int32_t maximum) {
    if (!bar)
        return;
    if (ferrox::Ref<UIWidget> fg = bar->get_foregroundWidget())
        fg->get_gameObject()->SetActive(value > 0);
    // The casts keep the fraction: 3 of 4 gives 0.75, where integer division would give 0. The
    // ratio is not clamped here.
    bar->set_value(maximum >= 1 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f);
}

void NameWarRow(OndraEngine::GameObject* go, std::int32_t index) {
    char name[16];
    // Zero padding makes name order match index order from 0 to 999: 10 becomes "010" and sorts
    // after "009". The buffer holds any 32-bit value with its sign.
    std::snprintf(name, sizeof name, "%03d", static_cast<int>(index));
    go->set_name(ferrox::NewString(name).Get());
}

void DetachWarRow(OndraEngine::GameObject* go) {
    // Hidden before it loses its parent, so the row is not left active outside its grid.
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
}

ferrox::Ref<OndraEngine::GameObject> InstantiateWithoutParent(DI::Container& c,
                                                              System::String* prefab) {
    // Held while used: the container may hand out a new factory per resolution.
    const ferrox::Ref<System::Object> factory =
        c.Resolve<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>();
    auto* prefabs =
        dynamic_cast<UIIoC::Common::Views::PrefabFactory::IPrefabFactory*>(factory.Get());
    if (!prefabs)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go = prefabs->CreateInstance(prefab, nullptr);
    // Raising here lets callers use the result unchecked, as SpawnWithoutParent does when it asks
    // for the component.
    if (!go)
        ferrox::RaiseNullReference();
    return go;
}

void DisposeWarRow(OndraEngine::GameObject* go) {
    if (!go)
        return;
    // Detaching comes first, so the grid no longer has the row as a child when destruction begins.
    DetachWarRow(go);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go);
}

ferrox::Ref<System::Object> TextureBinding(const ferrox::Ref<System::Object>& factory,
                                           const ferrox::Ref<System::Object>& value,
                                           const ferrox::Ref<UITexture>& target,
                                           const char* folder) {
    auto* textures =
        dynamic_cast<UIIoC::Game::Common::Asset::TextureBindingFactory*>(factory.Get());
    // A null factory also fails the cast, so a missing factory means no binding here, not an
    // exception as in InstantiateWithoutParent.
    if (!textures || !target)
        return nullptr;
    return textures->Invoke(value, target, ferrox::NewString(folder));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::WarViews
