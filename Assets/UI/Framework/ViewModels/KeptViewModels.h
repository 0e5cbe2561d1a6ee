// Item view models of a list kept between its openings. A list lends out each item view model it
// makes (under the model it was made for); when the list closes it hands the items back and the
// keeper suspends them; the next opening asks for the item of each model first and gets the kept
// one resumed (only the values that changed meanwhile are signalled) instead of making a new one.
// A row view still bound to a kept item needs no wiring when it is taken again with it.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

inline constexpr std::int32_t kKeptViewModelsCapacity = 64;

#define VORN_KEPTVIEWMODELS_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _keptModels,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::BaseViewModel>>>,               \
      _kept, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _lentModels,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::BaseViewModel>>>,               \
      _lent, ferrox::kFieldPrivate)                                                                \
    F(std::int32_t, _capacity, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, _reused, ferrox::kFieldPrivate)

class KeptViewModels final : public System::Object, public System::IDisposable {
    FERROX_CLASS(KeptViewModels, System::Object)
public:
    VORN_KEPTVIEWMODELS_FIELDS(FERROX_DECLARE_FIELD)
    // Whether a kept item's model stands for the wanted one (null: the same object).
    using Matcher = bool (*)(System::Object* keptModel, System::Object* wantedModel);

    KeptViewModels() = default;
    // A capacity below zero raises the argument-out-of-range error.
    static ferrox::Ref<KeptViewModels> New(std::int32_t capacity = kKeptViewModelsCapacity);

    // The kept item whose model matches `model`, resumed and lent from now on under `model`;
    // null when none is kept (or `model` is null).
    ferrox::Ref<BaseViewModel> Take(const ferrox::Ref<System::Object>& model,
                                    Matcher matches = nullptr);
    // As Take, the item as a `T` (a kept item of another kind stays kept).
    template <class T>
    ferrox::Ref<T> TakeAs(const ferrox::Ref<System::Object>& model, Matcher matches = nullptr) {
        return ferrox::Ref<T>(dynamic_cast<T*>(TakeWhere(model, matches, &IsA<T>).Get()));
    }
    // Records an item made for `model` as lent, so that Keep knows its model. Null items or
    // models are ignored. Past four times the capacity the oldest lent item is forgotten (it is
    // destroyed instead of kept when handed back), so items destroyed without Forget cannot make
    // the keeper grow.
    void Lend(const ferrox::Ref<System::Object>& model, const ferrox::Ref<BaseViewModel>& item);
    // Takes a lent item back: suspended and kept (true). False, the item no longer lent but
    // otherwise left as it is, for an item that was not lent or a full keeper: the caller
    // destroys it.
    bool Keep(const ferrox::Ref<BaseViewModel>& item);
    // The list destroys a lent item instead of handing it back: it is no longer lent.
    void Forget(const BaseViewModel* item);
    // A list's item going: kept when `keep` (the list closing) and the keeper takes it back,
    // else no longer lent, for the caller to destroy (false).
    bool HandBack(const ferrox::Ref<BaseViewModel>& item, bool keep) {
        if (keep && Keep(item))
            return true;
        Forget(item.Get());
        return false;
    }

    std::int32_t KeptCount() const { return _kept ? _kept->Count() : 0; }
    std::int32_t LentCount() const { return _lent ? _lent->Count() : 0; }
    // How many items Take has handed out again.
    std::int32_t ReusedCount() const { return _reused; }
    // Destroys the items still kept: a list calls it once it has taken the items it shows, so
    // the items of models it no longer lists do not wait on.
    void DropKept();
    // Destroys the kept items and forgets the lent ones.
    void Dispose() override;

private:
    template <class T> static bool IsA(BaseViewModel* item) {
        return dynamic_cast<T*>(item) != nullptr;
    }
    ferrox::Ref<BaseViewModel> TakeWhere(const ferrox::Ref<System::Object>& model, Matcher matches,
                                         bool (*fits)(BaseViewModel*));
};

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
