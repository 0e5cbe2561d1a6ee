// System.Array: allocation, checked element access, release of reference elements.
#include "ferrox/runtime/Array.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <limits>
#include <string>

namespace System {

FERROX_DESCRIBE(Array) {
    builder.AddFlags(ferrox::kClassSerializable);
}

// Gives null when the object has no class, and the callers below handle that.
const ferrox::Class* Array::GetElementClass() const noexcept {
    const ferrox::Class* cls = GetClass();
    return cls ? cls->elementClass : nullptr;
}

std::uint32_t Array::GetElementSize() const noexcept {
    const ferrox::Class* element = GetElementClass();
    return element ? element->ElementSizeInArray() : 0;
}

// The bounds check comes first, so the index is known to be non-negative before the cast to
// size_t. With 4-byte elements, index 3 yields the address 12 bytes past the data start.
void* Array::ElementAt(std::int32_t index) {
    if (index < 0 || index >= GetLength())
        ferrox::RaiseIndexOutOfRange(index, GetLength());
    return static_cast<char*>(GetData()) + static_cast<std::size_t>(index) * GetElementSize();
}

Array::~Array() {
    const ferrox::Class* element = GetElementClass();
    // Value elements hold no counted reference, so only arrays of reference classes go on to the
    // loop, where the storage is treated as RefBase slots.
    if (!element || element->valueType)
        return;
    auto* slots = static_cast<ferrox::RefBase*>(GetData());
    for (std::int32_t i = 0, n = GetLength(); i < n; ++i)
        slots[i].Reset();
}

} // namespace System

namespace ferrox {

Ref<System::Array> NewArray(const Class* elementClass, std::int32_t length) {
    if (!elementClass)
        RaiseNullReference();
    if (length < 0)
        RaiseArgument("Array length must be non-negative");
    const Class* arrayClass = ArrayClassOf(elementClass);
    const std::size_t elementSize = elementClass->ElementSizeInArray();
    // Dividing the limit avoids an overflowing multiplication, and the zero test avoids dividing
    // by zero. With 8-byte elements the largest accepted length is 2147483647 / 8 = 268435455.
    if (elementSize != 0 &&
        static_cast<std::size_t>(length) > (std::numeric_limits<std::int32_t>::max() / elementSize))
        RaiseOutOfMemory();
    auto* array = ObjectAccess::Construct<System::Array>(
        arrayClass, kArrayDataOffset + static_cast<std::size_t>(length) * elementSize);
    // GetLength reads this field, so bounds checks and the destructor's loop depend on it being
    // set before the array is handed out.
    array->m_FerroxAux = static_cast<std::uint32_t>(length);
    return Ref<System::Array>(array);
}

std::int32_t ArrayLength(const System::Array* array) noexcept {
    return array ? array->GetLength() : 0;
}

void RaiseIndexOutOfRange(std::int64_t index, std::int64_t length) {
    Throw<System::IndexOutOfRangeException>("Index " + std::to_string(index) +
                                            " was outside the bounds of the array (length " +
                                            std::to_string(length) + ").");
}

} // namespace ferrox
