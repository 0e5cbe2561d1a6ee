// The engine's value structs as the internal-call bodies declare them: script values cross by
// pointer, read in place as the engine's own struct of the same bytes.
#pragma once

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "engine-api/Values/ValueTypes.h"

namespace OndraEngine {

static_assert(sizeof(Vector3) == sizeof(Vector3f) && alignof(Vector3) == alignof(Vector3f));
static_assert(sizeof(Quaternion) == sizeof(Quaternionf));

inline Vector3f* Native(Vector3* value) {
    return reinterpret_cast<Vector3f*>(value);
}
inline const Vector3f* Native(const Vector3* value) {
    return reinterpret_cast<const Vector3f*>(value);
}
inline Quaternionf* Native(Quaternion* value) {
    return reinterpret_cast<Quaternionf*>(value);
}
inline const Quaternionf* Native(const Quaternion* value) {
    return reinterpret_cast<const Quaternionf*>(value);
}

} // namespace OndraEngine
