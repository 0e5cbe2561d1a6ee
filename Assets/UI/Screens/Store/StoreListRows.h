// The rows of the store's lists (events, mystery boxes, bank, special store): put under the list
// with the first rows' entry slide staggered, named by their place, taken out again, and kept
// between openings when the list has a row pool.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/Ref.h"

#include <cstdint>

namespace OndraEngine {
class GameObject;
}
namespace System {
class Object;
}

namespace Vorn::Tarnwick::UIIoC::Game::Store {

// How many of a list's first rows slide in.
inline constexpr std::int32_t kAnimatedStoreRows = 4;

// Puts `row` under `items`, on the list's layer.
void AttachStoreRow(OndraEngine::GameObject* row, UIWidgetTable* items);
// The row's slide-in curve (the first position curve among its objects): searched for the first
// time and remembered on the row, so a kept row is not searched again.
template <class TView> ferrox::Ref<::UIAnimationCurvesPosition> SlideCurveOf(TView& row) {
    if (!row._slideCurveSought || (row._slideCurve && !OndraEngine::IsAlive(row._slideCurve))) {
        row._slideCurve =
            row.get_gameObject()->template GetComponentInChildren<::UIAnimationCurvesPosition>();
        row._slideCurveSought = true;
    }
    return row._slideCurve;
}
// Plays `curve` (when there is one) from `delay`, moves `delay` on by 0.07 s and counts it in
// `animated`.
void PlayStoreRowSlide(::UIAnimationCurvesPosition* curve, float& delay, std::int32_t& animated);
// While fewer than four rows have slid in (`animated`), plays the row's slide-in curve from
// `delay` and moves `delay` on by 0.07 s.
template <class TView> void SlideStoreRowIn(TView& row, float& delay, std::int32_t& animated) {
    if (animated < kAnimatedStoreRows)
        PlayStoreRowSlide(SlideCurveOf(row).Get(), delay, animated);
}
// Puts a row already under `items` on the list's layer; a row on it already is left as it is
// (it was put there whole when it was attached before).
void MatchStoreRowLayer(OndraEngine::GameObject* row, UIWidgetTable* items);
// Names the row's object after its place: the prefix and two digits ("b03").
void NameStoreRow(const ferrox::Ref<System::Object>& view, char prefix, std::int32_t index);
// Deactivates a live row, takes it out of the list and destroys its object.
void RemoveStoreRow(const ferrox::Ref<System::Object>& view);

using UIIoC::Common::Views::Pool::RowPool;

// A row kept from an earlier opening, put under `items` on the list's layer; null without a pool
// or a kept row of that view.
template <class TView> ferrox::Ref<TView> ReuseStoreRow(RowPool* pool, UIWidgetTable* items) {
    if (!pool)
        return nullptr;
    ferrox::Ref<TView> row = pool->Take<TView>(items->get_transform().Get());
    if (row)
        MatchStoreRowLayer(row->get_gameObject().Get(), items);
    return row;
}

// The kept row for `viewModel`, put under `items` on the list's layer: the row parked still bound
// to it (a kept item view model comes back with the row it was shown in, needing no wiring), else
// an unbound kept row, else a kept row bound to another item (it is wired again when assigned);
// null without a pool or a kept row of that view.
template <class TView, class TViewModel>
ferrox::Ref<TView> ReuseStoreRowFor(RowPool* pool, UIWidgetTable* items,
                                    const TViewModel* viewModel) {
    if (!pool)
        return nullptr;
    OndraEngine::Transform* parent = items->get_transform().Get();
    ferrox::Ref<TView> row = pool->template TakeBoundTo<TView>(parent, viewModel);
    if (!row)
        row = pool->template TakeUnbound<TView>(parent);
    if (!row)
        row = pool->template Take<TView>(parent);
    if (row)
        MatchStoreRowLayer(row->get_gameObject().Get(), items);
    return row;
}

// Ends a live row's slide in place and keeps it in the pool still bound to its item view model
// (kept with it, or destroyed, which unbinds the parked row); without a pool, or when the pool
// refuses it, the row is unbound and removed as RemoveStoreRow does.
template <class TView>
void ReleaseStoreRow(RowPool* pool, const ferrox::Ref<System::Object>& view) {
    auto* row = dynamic_cast<TView*>(view.Get());
    if (pool && row && OndraEngine::IsAlive(ferrox::Ref<TView>(row))) {
        // A slide still running ends in place: the row comes back still, as a new row does.
        if (row->_slideCurve && OndraEngine::IsAlive(row->_slideCurve) &&
            row->_slideCurve->get_Playing()) {
            row->_slideCurve->SetRelativeTime(1.0f);
            row->_slideCurve->Stop();
        }
        if (pool->Park(ferrox::Ref<OndraEngine::Component>(row)))
            return;
        row->set_viewModel(nullptr);
    }
    RemoveStoreRow(view);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
