/*
 * Handles the engine side of a store row's life: parenting it under the list's table, setting its
 * layer, starting its slide, naming it and destroying it. The templates in the header choose
 * between kept and new rows and call in here.
 */
#include "UI/Screens/Store/StoreListRows.h"

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::Store {

namespace {
constexpr float kRowAnimationStep = 0.07f;
} // namespace

void AttachStoreRow(OndraEngine::GameObject* row, UIWidgetTable* items) {
    row->get_transform()->SetParent(items->get_transform().Get(), false);
    ::NGUITools::SetLayer(row, items->get_gameObject()->get_layer());
}

void MatchStoreRowLayer(OndraEngine::GameObject* row, UIWidgetTable* items) {
    const std::int32_t layer = items->get_gameObject()->get_layer();
    if (row->get_layer() != layer)
        ::NGUITools::SetLayer(row, layer);
}

// A null curve leaves both counters alone, so a row without a slide uses up none of the four
// animated places. From a delay of 0, four sliding rows start at 0, 0.07, 0.14 and 0.21.
void PlayStoreRowSlide(::UIAnimationCurvesPosition* curve, float& delay, std::int32_t& animated) {
    if (!curve)
        return;
    // A kept row may have been parked with its curve at 1, so it is rewound first.
    curve->SetRelativeTime(0.0f);
    curve->Delay = delay;
    curve->Play(1);
    delay += kRowAnimationStep;
    ++animated;
}

void NameStoreRow(const ferrox::Ref<System::Object>& view, char prefix, std::int32_t index) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    if (!component)
        return;
    // Sixteen bytes fit the prefix, the longest 32-bit number (11 characters) and the terminator;
    // index 100 gives three digits.
    char name[16];
    std::snprintf(name, sizeof name, "%c%02d", prefix, static_cast<int>(index));
    component->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

void RemoveStoreRow(const ferrox::Ref<System::Object>& view) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    if (!component || !OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(component)))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = component->get_gameObject();
    go->SetActive(false);
    // Detached first, so the list loses this child whenever the destruction itself happens.
    component->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
