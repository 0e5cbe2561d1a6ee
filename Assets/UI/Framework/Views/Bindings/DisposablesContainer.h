// The disposables a view owns for one wiring: a set held by identity in the order of adding.
// Dispose disposes each item once, in that order, then empties the set; an item's error stops
// it there (the rest stay held and undisposed).
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <type_traits>
#include <unordered_set>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

inline constexpr const char* kBindingsNamespace = "Vorn.Tarnwick.UIIoC.Common.Views.Bindings";

#define VORN_DISPOSABLESCONTAINER_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _disposables,  \
      ferrox::kFieldPrivate)

class DisposablesContainer final : public System::Object, public System::IDisposable {
    FERROX_CLASS(DisposablesContainer, System::Object)
public:
    VORN_DISPOSABLESCONTAINER_FIELDS(FERROX_DECLARE_FIELD)
    DisposablesContainer() = default;
    static ferrox::Ref<DisposablesContainer> New();
    // The array's items in order; a repeated item is held once.
    static ferrox::Ref<DisposablesContainer>
    New(const ferrox::ArrayRef<ferrox::Ref<System::Object>>& items);

    // Adds and returns the item; ArgumentException "Item has already been added" when held,
    // ArgumentNullException for null, InvalidCastException for an object that is not disposable.
    template <class D> ferrox::Ref<D> Add(ferrox::Ref<D> disposable) {
        if constexpr (std::is_base_of_v<System::IDisposable, D>)
            AddDisposable(ferrox::Ref<System::Object>(disposable.Get())); // disposable by type
        else
            AddObject(ferrox::Ref<System::Object>(disposable.Get()));
        return disposable;
    }
    void AddObject(ferrox::Ref<System::Object> disposable);
    // Takes the item out without disposing it; ArgumentException "Item is not present in the
    // collection" when absent.
    void Remove(System::Object* disposable);
    bool Contains(System::Object* disposable) const;
    std::int32_t Count() const { return _disposables ? _disposables->Count() : 0; }
    void Dispose() override;

private:
    // AddObject for an object known to be disposable.
    void AddDisposable(ferrox::Ref<System::Object> disposable);
    // A view's wiring holds a handful of items: up to this many they are searched in order,
    // beyond it through m_Held, filled while more are held.
    static constexpr std::int32_t kScannedItems = 16;
    std::unordered_set<System::Object*> m_Held;
};

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings
