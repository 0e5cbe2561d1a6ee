// The rows of the events store's and the mystery box store's lists: put under the list with
// the first rows' entry slide staggered, named by their place, and taken out again.
#pragma once

#include "ferrox/runtime/Ref.h"

#include <cstdint>

class UIWidgetTable;
namespace OndraEngine {
class GameObject;
}
namespace System {
class Object;
}

namespace Vorn::Tarnwick::UIIoC::Game::Store {

// Puts `row` under `items`, on the list's layer.
void AttachStoreRow(OndraEngine::GameObject* row, UIWidgetTable* items);
// While fewer than four rows have slid in (`animated`), plays the row's position curve from
// `delay` and moves `delay` on by 0.07 s.
void SlideStoreRowIn(OndraEngine::GameObject* row, float& delay, std::int32_t& animated);
// Names the row's object after its place: the prefix and two digits ("b03").
void NameStoreRow(const ferrox::Ref<System::Object>& view, char prefix, std::int32_t index);
// Deactivates a live row, takes it out of the list and destroys its object.
void RemoveStoreRow(const ferrox::Ref<System::Object>& view);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
