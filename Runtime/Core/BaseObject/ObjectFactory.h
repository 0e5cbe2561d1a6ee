#pragma once
// The usual factory of a concrete engine class: allocate under the label, construct.
//   RegisterClass(ClassID_X, ClassID_Base, "X", sizeof(X), &ProduceObject<X>, false);

#include "Core/BaseObject/Object.h"
#include "Core/Memory/MemoryManager.h"

template <class T> Object* ProduceObject(MemLabelId label, ObjectCreationMode mode) {
    void* memory = AllocateWithLabelOrAbort(sizeof(T), alignof(T) < 16 ? 16 : alignof(T), label,
                                            __FILE__, __LINE__);
    return new (memory) T(label, mode);
}
