// The script enumerator of the library's collections: a cursor over a collection object, moved
// by the collection's step function, checking the collection's version on every step.
#pragma once

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace System::Collections {

#define FERROX_COLLECTION_ENUMERATOR_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, m_collection, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, m_current, ::ferrox::kFieldPrivate)

class CollectionEnumerator final : public Object, public IEnumerator, public IDisposable {
    FERROX_CLASS(CollectionEnumerator, Object)
public:
    // Moves to the next element: stores it in `current` and returns true, or returns false at
    // the end. Raises InvalidOperationException when the collection's version differs.
    using StepFn = bool (*)(Object* collection, std::int32_t& cursor, std::int32_t version,
                            ObjectRef& current);

    FERROX_COLLECTION_ENUMERATOR_FIELDS(FERROX_DECLARE_FIELD)
    CollectionEnumerator() = default;
    static ferrox::Ref<CollectionEnumerator> Make(ObjectRef collection, std::int32_t version,
                                                  StepFn step);

    bool MoveNext() override;
    ObjectRef get_Current() override { return m_current; }
    void Reset() override;
    void Dispose() override {}

private:
    StepFn m_Step = nullptr;
    std::int32_t m_Cursor = 0;
    std::int32_t m_Version = 0;
    bool m_Done = false;
};

} // namespace System::Collections

namespace ferrox::corlib {
void RegisterCollectionEnumerator(Image& image);
}
