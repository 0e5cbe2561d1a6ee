// Rows of a list kept between openings: a list hands back a row it no longer shows (already
// unbound from its view model), the pool deactivates it and takes it out of the list, and the
// next opening takes it again instead of making a new one. A row is found by the class of its
// view component, so one pool serves a list of mixed rows. Rows destroyed while parked (a scene
// change) are skipped; rows beyond the capacity are refused and the list destroys them.
#pragma once

#include "UI/Framework/Views/Pool/Pool.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Pool {

inline constexpr std::int32_t kRowPoolCapacity = 64;

#define VORN_ROWPOOL_FIELDS(F)                                                                     \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _parked,       \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _capacity, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, _reused, ferrox::kFieldPrivate)

class RowPool final : public System::Object, public System::IDisposable {
    FERROX_CLASS(RowPool, System::Object)
public:
    VORN_ROWPOOL_FIELDS(FERROX_DECLARE_FIELD)
    RowPool() = default;
    // A capacity below zero raises the argument-out-of-range error.
    static ferrox::Ref<RowPool> New(std::int32_t capacity = kRowPoolCapacity);

    // The most recently parked live row whose view is a `TView`, put under `parent` (its local
    // transform kept) and made as active as it was when parked; null when there is none.
    template <class TView> ferrox::Ref<TView> Take(OndraEngine::Transform* parent) {
        ferrox::Ref<System::Object> row = TakeMatching(
            parent,
            +[](System::Object* view, const void*) {
                return dynamic_cast<TView*>(view) != nullptr;
            },
            nullptr);
        return ferrox::Ref<TView>(dynamic_cast<TView*>(row.Get()));
    }
    // As Take, but only a row whose view is a `TView` still bound to `viewModel` (a row parked
    // without being unbound); null when there is none or `viewModel` is null. At most one row is
    // bound to a view model, so the rows are searched oldest first: a list parking its rows in
    // order and taking them back in order finds each at once.
    template <class TView, class TViewModel>
    ferrox::Ref<TView> TakeBoundTo(OndraEngine::Transform* parent, const TViewModel* viewModel) {
        if (!viewModel)
            return nullptr;
        ferrox::Ref<System::Object> row = TakeMatching(
            parent,
            +[](System::Object* view, const void* wanted) {
                auto* row = dynamic_cast<TView*>(view);
                return row && static_cast<const void*>(row->get_viewModel().Get()) == wanted;
            },
            static_cast<const void*>(viewModel), true);
        return ferrox::Ref<TView>(dynamic_cast<TView*>(row.Get()));
    }
    // As Take, but only a row whose view is a `TView` bound to no view model; null when there is
    // none.
    template <class TView> ferrox::Ref<TView> TakeUnbound(OndraEngine::Transform* parent) {
        ferrox::Ref<System::Object> row = TakeMatching(
            parent,
            +[](System::Object* view, const void*) {
                auto* row = dynamic_cast<TView*>(view);
                return row && !row->get_viewModel();
            },
            nullptr);
        return ferrox::Ref<TView>(dynamic_cast<TView*>(row.Get()));
    }
    // Parks a live row (unbound, or bound for TakeBoundTo): deactivated and taken out of its
    // parent. False (the row left
    // as it is) for a null or destroyed row, a row already parked, or a full pool.
    bool Park(ferrox::Ref<OndraEngine::Component> view);

    std::int32_t ParkedCount() const;
    // How many rows Take has handed out again.
    std::int32_t ReusedCount() const { return _reused; }
    // Destroys the parked rows.
    void Dispose() override;

private:
    // The most recently parked matching row (the oldest with `oldestFirst`), taken back.
    ferrox::Ref<System::Object> TakeMatching(OndraEngine::Transform* parent,
                                             bool (*matches)(System::Object*, const void*),
                                             const void* context, bool oldestFirst = false);
    // Whether each parked row was active when parked (beside _parked, index for index).
    std::vector<bool> m_WasActive;
};

void RegisterRowPoolClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Pool
