#pragma once
// The "OnAnimatorMoveBuiltin" record: an animator applying root motion sends it to the
// components of its game object. The first receiver that applies the motion sets `handled`;
// the others then leave it alone.

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"

#include <cstdint>

struct AnimatorMoveRecord {
    Vector3f deltaPosition{0.0f, 0.0f, 0.0f};
    Quaternionf newRotation{0.0f, 0.0f, 0.0f, 1.0f};
    float gravityWeight = 0.0f;
    std::uint8_t handled = 0;
};
