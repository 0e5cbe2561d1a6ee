// Bodies of OndraEngine.RectOffset.
#include "engine-api/Math/RectOffsetBindings.h"

#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "engine-api/Math/RectOffset.h"
#include "ferrox/runtime/Exception.h"

#include <mutex>
#include <unordered_set>

namespace OndraEngine {

namespace {

// The records a wrapper allocated itself. Ownership cannot be read from the source-style
// field: a cycle collection clears the fields of its garbage before the finalisers run, so a
// wrapper of a style's record would look like its owner and free memory inside the style.
class OwnedRecords {
public:
    // Only the address is stored and it is never dereferenced here; deleting the record stays with
    // the caller. The lock allows wrappers to be made and finalised on different threads.
    void Add(const void* record) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Records.insert(record);
    }
    // True (and forgotten) when the record was allocated by a wrapper.
    bool Take(const void* record) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // erase returns 0 or 1, so the test and the forgetting are one step under the lock, and
        // two callers cannot both be told to free the same record. Null is never added, so it
        // gives false.
        return m_Records.erase(record) != 0;
    }

private:
    std::mutex m_Mutex;
    std::unordered_set<const void*> m_Records;
};

OwnedRecords& OwnedOffsets() {
    static OwnedRecords* records = new OwnedRecords(); // used by finalisers until exit
    return *records;
}

// Gives null for a null object or one of a foreign class instead of raising, which lets Cleanup
// ignore such an object while the other bodies raise.
RectOffset* OffsetObjectOf(System::Object* self) {
    if (self == nullptr || (self->GetClass() != ferrox::ClassOf<RectOffset>() &&
                            !ferrox::IsSubclassOf(self->GetClass(), ferrox::ClassOf<RectOffset>())))
        return nullptr;
    return static_cast<RectOffset*>(self);
}

// The common gate of the accessors. The reference it returns lasts only until Init or Cleanup
// frees the record, so it must not be kept beyond the call.
RectOffsetValue& RecordOrRaise(System::Object* self) {
    RectOffset* object = OffsetObjectOf(self);
    if (object == nullptr || object->m_Ptr == nullptr)
        ferrox::Throw<System::NullReferenceException>("GetRef");
    return *static_cast<RectOffsetValue*>(object->m_Ptr);
}

} // namespace

void RectOffset_Init(System::Object* self) {
    RectOffset* object = OffsetObjectOf(self);
    if (object == nullptr)
        ferrox::Throw<System::NullReferenceException>("GetRef");
    // Running Init again frees the record the wrapper already owns, before the pointer to it is
    // overwritten. A null or borrowed pointer is not in the set and is left alone.
    if (OwnedOffsets().Take(object->m_Ptr))
        delete static_cast<RectOffsetValue*>(object->m_Ptr);
    // The parentheses value-initialise the record, which is what makes the four offsets start at
    // 0.
    object->m_Ptr = new RectOffsetValue();
    OwnedOffsets().Add(object->m_Ptr);
    // The wrapper is now an owner. A style left here would make the finaliser skip Cleanup and
    // leak the new record.
    object->m_SourceStyle = nullptr;
}

// Frees an owned record; the field is cleared, so a second call frees nothing.
void RectOffset_Cleanup(System::Object* self) {
    RectOffset* object = OffsetObjectOf(self);
    // Take stands last because it also forgets the record. For a borrowed record it gives false,
    // and m_Ptr stays as it was.
    if (object == nullptr || object->m_Ptr == nullptr || !OwnedOffsets().Take(object->m_Ptr))
        return;
    auto* record = static_cast<RectOffsetValue*>(object->m_Ptr);
    object->m_Ptr = nullptr;
    delete record;
}

std::int32_t RectOffset_get_left(System::Object* self) {
    return RecordOrRaise(self).left;
}
void RectOffset_set_left(System::Object* self, std::int32_t value) {
    RecordOrRaise(self).left = value;
}
std::int32_t RectOffset_get_right(System::Object* self) {
    return RecordOrRaise(self).right;
}
void RectOffset_set_right(System::Object* self, std::int32_t value) {
    RecordOrRaise(self).right = value;
}
std::int32_t RectOffset_get_top(System::Object* self) {
    return RecordOrRaise(self).top;
}
void RectOffset_set_top(System::Object* self, std::int32_t value) {
    RecordOrRaise(self).top = value;
}
std::int32_t RectOffset_get_bottom(System::Object* self) {
    return RecordOrRaise(self).bottom;
}
void RectOffset_set_bottom(System::Object* self, std::int32_t value) {
    RecordOrRaise(self).bottom = value;
}

// Sums wrap as script integer arithmetic does.
std::int32_t RectOffset_get_horizontal(System::Object* self) {
    const RectOffsetValue& r = RecordOrRaise(self);
    // Signed overflow is undefined in C++, so the addition is done unsigned and converted back:
    // 2147483647 + 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.left) +
                                     static_cast<std::uint32_t>(r.right));
}
std::int32_t RectOffset_get_vertical(System::Object* self) {
    const RectOffsetValue& r = RecordOrRaise(self);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.top) +
                                     static_cast<std::uint32_t>(r.bottom));
}

void RectOffset_INTERNAL_CALL_Remove(System::Object* self, const Rect* rect, Rect* result) {
    const RectOffsetValue& r = RecordOrRaise(self);
    // The offsets become floats before the arithmetic, so magnitudes above 16777216 may be
    // rounded. The size is not clamped: width 10 with left 8 and right 5 gives -3.
    const auto left = static_cast<float>(r.left), right = static_cast<float>(r.right);
    const auto top = static_cast<float>(r.top), bottom = static_cast<float>(r.bottom);
    *result = Rect(rect->x() + left, rect->y() + top, rect->width() - left - right,
                   rect->height() - top - bottom);
}

namespace {

// The names here carry no parameter list, while the wrappers ask with one, as in
// set_left(System.Int32). The part before the parenthesis has to stay the same on both sides.
const InternalCallEntry kRectOffsetCalls[] = {
    {"OndraEngine.RectOffset::Init", &RectOffset_Init},
    {"OndraEngine.RectOffset::Cleanup", &RectOffset_Cleanup},
    {"OndraEngine.RectOffset::get_left", &RectOffset_get_left},
    {"OndraEngine.RectOffset::set_left", &RectOffset_set_left},
    {"OndraEngine.RectOffset::get_right", &RectOffset_get_right},
    {"OndraEngine.RectOffset::set_right", &RectOffset_set_right},
    {"OndraEngine.RectOffset::get_top", &RectOffset_get_top},
    {"OndraEngine.RectOffset::set_top", &RectOffset_set_top},
    {"OndraEngine.RectOffset::get_bottom", &RectOffset_get_bottom},
    {"OndraEngine.RectOffset::set_bottom", &RectOffset_set_bottom},
    {"OndraEngine.RectOffset::get_horizontal", &RectOffset_get_horizontal},
    {"OndraEngine.RectOffset::get_vertical", &RectOffset_get_vertical},
    {"OndraEngine.RectOffset::INTERNAL_CALL_Remove", &RectOffset_INTERNAL_CALL_Remove},
};

} // namespace

// The span views a static array, so it stays valid for the whole run and nothing is copied.
std::span<const InternalCallEntry> RectOffsetBindingCalls() {
    return kRectOffsetCalls;
}

} // namespace OndraEngine
