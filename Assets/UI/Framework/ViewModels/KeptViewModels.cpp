/*
 * Moves item view models between two pairs of parallel lists, the lent and the kept, where an item
 * and its model share one index. Lend enters an item among the lent, Keep suspends it and moves it
 * to the kept, and TakeWhere moves it back and resumes it. Any edit must touch both lists of a
 * pair at the same index, or items end up under the wrong models.
 */
#include "UI/Framework/ViewModels/KeptViewModels.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

namespace {
using ModelList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;
using ItemList = System::Collections::Generic::List<ferrox::Ref<BaseViewModel>>;

std::int32_t IndexOf(ItemList& items, const BaseViewModel* item) {
    for (std::int32_t i = 0; i < items.Count(); ++i)
        if (items[i].Get() == item)
            return i;
    return -1;
}
} // namespace

FERROX_DESCRIBE(KeptViewModels) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_KEPTVIEWMODELS_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<KeptViewModels> KeptViewModels::New(std::int32_t capacity) {
    if (capacity < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("capacity");
    ferrox::Ref<KeptViewModels> keeper = ferrox::New<KeptViewModels>();
    keeper->_keptModels = ModelList::New();
    keeper->_kept = ItemList::New();
    keeper->_lentModels = ModelList::New();
    keeper->_lent = ItemList::New();
    keeper->_capacity = capacity;
    return keeper;
}

ferrox::Ref<BaseViewModel> KeptViewModels::Take(const ferrox::Ref<System::Object>& model,
                                                Matcher matches) {
    return TakeWhere(model, matches, nullptr);
}

ferrox::Ref<BaseViewModel> KeptViewModels::TakeWhere(const ferrox::Ref<System::Object>& model,
                                                     Matcher matches,
                                                     bool (*fits)(BaseViewModel*)) {
    if (!model || !_kept)
        return nullptr;
    for (std::int32_t i = 0; i < _kept->Count(); ++i) {
        System::Object* kept = (*_keptModels)[i].Get();
        if (!(matches ? matches(kept, model.Get()) : kept == model.Get()))
            continue;
        ferrox::Ref<BaseViewModel> item = (*_kept)[i];
        // An item of another kind stays in place and the search goes on, so a later entry for the
        // same model can still fit.
        if (fits && !fits(item.Get()))
            continue;
        _kept->RemoveAt(i);
        _keptModels->RemoveAt(i);
        _lent->Add(item);
        // Filed under the wanted model, not the one it was kept under, so the next Keep stores the
        // newer object.
        _lentModels->Add(model);
        ++_reused;
        item->Resume();
        return item;
    }
    return nullptr;
}

void KeptViewModels::Lend(const ferrox::Ref<System::Object>& model,
                          const ferrox::Ref<BaseViewModel>& item) {
    // An item already lent keeps its first model.
    if (!model || !item || !_lent || IndexOf(*_lent, item.Get()) >= 0)
        return;
    // With capacity 64, the 257th item pushes out index 0, the oldest. With capacity 0 the limit
    // is 0, and the second test avoids removing from an empty list.
    if (_lent->Count() >= 4 * _capacity && _lent->Count() > 0) {
        _lent->RemoveAt(0);
        _lentModels->RemoveAt(0);
    }
    _lent->Add(item);
    _lentModels->Add(model);
}

bool KeptViewModels::Keep(const ferrox::Ref<BaseViewModel>& item) {
    if (!item || !_lent)
        return false;
    const std::int32_t at = IndexOf(*_lent, item.Get());
    if (at < 0)
        return false;
    ferrox::Ref<System::Object> model = (*_lentModels)[at];
    _lent->RemoveAt(at);
    _lentModels->RemoveAt(at);
    // Checked after the removal, so a refused item is no longer lent either.
    if (_kept->Count() >= _capacity)
        return false;
    item->Suspend();
    _kept->Add(item);
    _keptModels->Add(std::move(model));
    return true;
}

void KeptViewModels::Forget(const BaseViewModel* item) {
    if (!item || !_lent)
        return;
    const std::int32_t at = IndexOf(*_lent, item);
    if (at < 0)
        return;
    _lent->RemoveAt(at);
    _lentModels->RemoveAt(at);
}

void KeptViewModels::DropKept() {
    if (!_kept || _kept->Count() == 0)
        return;
    // The fields get fresh lists before any Destroy runs, so a call back into the keeper cannot
    // change the list being walked.
    ferrox::Ref<ItemList> kept = _kept;
    _kept = ItemList::New();
    _keptModels = ModelList::New();
    for (std::int32_t i = 0; i < kept->Count(); ++i)
        if (ferrox::Ref<BaseViewModel> item = (*kept)[i])
            item->Destroy();
}

void KeptViewModels::Dispose() {
    if (!_kept)
        return;
    // Lent items are not destroyed here, and a later Keep of one returns false.
    _lent = ItemList::New();
    _lentModels = ModelList::New();
    DropKept();
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
