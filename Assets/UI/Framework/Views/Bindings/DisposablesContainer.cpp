/*
 * Keeps disposables in a list that fixes their order, and adds a hash set of their addresses once
 * the list outgrows a short scan. Both ways of adding end in AddDisposable, which refuses
 * duplicates through Contains. The set must mirror the list whenever more than kScannedItems are
 * held and be empty otherwise, because Contains picks its search by Count alone.
 */
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

FERROX_DESCRIBE(DisposablesContainer) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    // The macro that declares the fields in the header also records them here, so a field added
    // there is covered in both places. m_Held stays out: it has bare pointers, and the list holds
    // the references.
    VORN_DISPOSABLESCONTAINER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Dispose, ferrox::kMethodVirtual);
}

ferrox::Ref<DisposablesContainer> DisposablesContainer::New() {
    // Room for a view's usual handful of bindings from the start.
    constexpr std::int32_t kRoom = 8;
    ferrox::Ref<DisposablesContainer> container = ferrox::New<DisposablesContainer>();
    container->_disposables =
        System::Collections::Generic::List<ferrox::Ref<System::Object>>::New(kRoom);
    return container;
}

bool DisposablesContainer::Contains(System::Object* disposable) const {
    if (Count() > kScannedItems)
        return m_Held.count(disposable) != 0;
    for (std::int32_t i = 0; i < Count(); ++i)
        if ((*_disposables)[i].Get() == disposable)
            return true;
    return false;
}

ferrox::Ref<DisposablesContainer>
DisposablesContainer::New(const ferrox::ArrayRef<ferrox::Ref<System::Object>>& items) {
    ferrox::Ref<DisposablesContainer> container = New();
    if (!items)
        ferrox::corlib::ThrowArgumentNull("items");
    // Repeats are skipped here because AddObject would raise on them. A null entry passes this
    // test and raises in AddObject.
    for (std::int32_t i = 0; i < items.Length(); ++i)
        if (!container->Contains(items[i].Get()))
            container->AddObject(items[i]);
    return container;
}

void DisposablesContainer::AddObject(ferrox::Ref<System::Object> disposable) {
    if (!disposable)
        ferrox::corlib::ThrowArgumentNull("disposable");
    if (!dynamic_cast<System::IDisposable*>(disposable.Get()))
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    AddDisposable(std::move(disposable));
}

void DisposablesContainer::AddDisposable(ferrox::Ref<System::Object> disposable) {
    if (!disposable)
        ferrox::corlib::ThrowArgumentNull("disposable");
    if (Contains(disposable.Get()))
        ferrox::Throw<System::ArgumentException>("Item has already been added");
    // Taken before the move below empties the reference.
    System::Object* item = disposable.Get();
    _disposables->Add(std::move(disposable));
    if (Count() <= kScannedItems)
        return;
    // The 17th item finds the set empty and enters all 17; the 18th enters only itself.
    if (m_Held.empty()) // outgrown the scan: every item held so far goes into the set
        for (std::int32_t i = 0; i < Count(); ++i)
            m_Held.insert((*_disposables)[i].Get());
    else
        m_Held.insert(item);
}

void DisposablesContainer::Remove(System::Object* disposable) {
    if (!Contains(disposable))
        ferrox::Throw<System::ArgumentException>("Item is not present in the collection");
    _disposables->Remove(ferrox::Ref<System::Object>(disposable));
    // Going from 17 items to 16 returns to scanning. The set must be emptied, since the next
    // growth refills it only when it is empty.
    if (Count() <= kScannedItems)
        m_Held.clear();
    else
        m_Held.erase(disposable);
}

void DisposablesContainer::Dispose() {
    ferrox::Ref<DisposablesContainer> keep(this);
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>> items =
        _disposables;
    // Count is read on every pass, so an item added by another's Dispose is reached too.
    for (std::int32_t i = 0; i < items->Count(); ++i) {
        ferrox::Ref<System::Object> item = (*items)[i];
        dynamic_cast<System::IDisposable&>(*item).Dispose();
    }
    m_Held.clear();
    _disposables = System::Collections::Generic::List<ferrox::Ref<System::Object>>::New();
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings
