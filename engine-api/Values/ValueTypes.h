// Value types shared by the engine and the script side: the same bytes on both sides. Each
// type's script-side members are in its own header; this one gathers them, checks the
// layouts and registers the classes.
#pragma once

#include "engine-api/Values/Bounds.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/GradientAlphaKey.h"
#include "engine-api/Values/GradientColorKey.h"
#include "engine-api/Values/Keyframe.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Plane.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/ScriptName.h"

#include <cstddef>
#include <cstdint>

namespace ferrox {
class Image;
}

namespace OndraEngine {

// The link of a script object to its engine object; the first field of OndraEngine.Object.
struct ReferenceData {
    std::int32_t instanceID;
    void* cachedPtr;
};
FERROX_VALUE_TYPE(ReferenceData);

static_assert(sizeof(Vector2) == 8);
static_assert(sizeof(Vector3) == 12);
static_assert(sizeof(Vector4) == 16);
static_assert(sizeof(Quaternion) == 16);
static_assert(sizeof(Color) == 16);
static_assert(sizeof(Color32) == 4);
static_assert(sizeof(Rect) == 16);
static_assert(sizeof(Bounds) == 24);
static_assert(sizeof(Matrix4x4) == 64);
static_assert(sizeof(Ray) == 24);
static_assert(sizeof(Plane) == 16);
static_assert(sizeof(Keyframe) == 16);
static_assert(sizeof(GradientColorKey) == 20);
static_assert(sizeof(GradientAlphaKey) == 8);
static_assert(sizeof(ReferenceData) == 16 && offsetof(ReferenceData, cachedPtr) == 8);

// Registers these value classes (namespace "OndraEngine") into the engine's script image.
void RegisterEngineValueTypes(ferrox::Image& image);

} // namespace OndraEngine
