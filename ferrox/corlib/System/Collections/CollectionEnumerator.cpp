/*
 * Implements one enumerator for many collections by leaving the actual step to a function pointer.
 * Make stores the collection, its version and that function; MoveNext passes them on with the
 * cursor, which the step function advances, and keeps the element it delivers for get_Current.
 */
#include "ferrox/corlib/System/Collections/CollectionEnumerator.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/MethodThunk.h"

namespace System::Collections {

FERROX_DESCRIBE(CollectionEnumerator) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IEnumerator>());
    builder.AddInterface(ferrox::ClassOf<IDisposable>());
    FERROX_COLLECTION_ENUMERATOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MoveNext);
    FERROX_METHOD(builder, get_Current);
    FERROX_METHOD(builder, Reset);
    FERROX_METHOD(builder, Dispose);
}

ferrox::Ref<CollectionEnumerator> CollectionEnumerator::Make(ObjectRef collection,
                                                             std::int32_t version, StepFn step) {
    ferrox::Ref<CollectionEnumerator> e = ferrox::New<CollectionEnumerator>();
    e->m_collection = std::move(collection);
    e->m_Version = version;
    e->m_Step = step;
    return e;
}

bool CollectionEnumerator::MoveNext() {
    if (m_Done)
        return false;
    if (m_Step(m_collection.Get(), m_Cursor, m_Version, m_current))
        return true;
    // The end is remembered, so later calls return false without running the step function or its
    // version check, and get_Current gives null.
    m_Done = true;
    m_current.Reset();
    return false;
}

// The version from Make is kept, so rewinding does not make the enumerator accept a collection
// that has changed since.
void CollectionEnumerator::Reset() {
    m_Cursor = 0;
    m_Done = false;
    m_current.Reset();
}

} // namespace System::Collections

namespace ferrox::corlib {
void RegisterCollectionEnumerator(Image& image) {
    RegisterClass<System::Collections::CollectionEnumerator>(image, "System.Collections");
}
} // namespace ferrox::corlib
