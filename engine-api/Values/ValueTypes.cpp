// Class records of the engine's shared value types.
#include "engine-api/Values/ValueTypes.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

// Describes the shared value types to the script image, with one RegisterValueType call per type.
// Apart from Matrix4x4, each call passes a lambda that captures nothing and lists the type's
// fields on the builder it receives. The entries name the C++ members themselves, so renaming a
// member in a type's header means changing its entry here too.
void RegisterEngineValueTypes(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    ferrox::RegisterValueType<Vector2>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Vector2, x) FERROX_VALUE_FIELD(b, Vector2, y)
    });
    ferrox::RegisterValueType<Vector3>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Vector3, x)
        FERROX_VALUE_FIELD(b, Vector3, y)
        FERROX_VALUE_FIELD(b, Vector3, z)
    });
    ferrox::RegisterValueType<Vector4>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Vector4, x)
        FERROX_VALUE_FIELD(b, Vector4, y)
        FERROX_VALUE_FIELD(b, Vector4, z)
        FERROX_VALUE_FIELD(b, Vector4, w)
    });
    ferrox::RegisterValueType<Quaternion>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Quaternion, x)
        FERROX_VALUE_FIELD(b, Quaternion, y)
        FERROX_VALUE_FIELD(b, Quaternion, z)
        FERROX_VALUE_FIELD(b, Quaternion, w)
    });
    // In the entry for the member b, the first b is the builder and the last is the Color member.
    ferrox::RegisterValueType<Color>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Color, r)
        FERROX_VALUE_FIELD(b, Color, g)
        FERROX_VALUE_FIELD(b, Color, b)
        FERROX_VALUE_FIELD(b, Color, a)
    });
    // Same member names as Color, but 4 bytes in all against Color's 16, so the two layouts are
    // not interchangeable.
    ferrox::RegisterValueType<Color32>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Color32, r)
        FERROX_VALUE_FIELD(b, Color32, g)
        FERROX_VALUE_FIELD(b, Color32, b)
        FERROX_VALUE_FIELD(b, Color32, a)
    });
    // Only stored fields are listed; xMax, yMax and center are computed from these four and have
    // no storage to describe.
    ferrox::RegisterValueType<Rect>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Rect, m_XMin)
        FERROX_VALUE_FIELD(b, Rect, m_YMin)
        FERROX_VALUE_FIELD(b, Rect, m_Width)
        FERROX_VALUE_FIELD(b, Rect, m_Height)
    });
    ferrox::RegisterValueType<Bounds>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Bounds, m_Center)
        FERROX_VALUE_FIELD(b, Bounds, m_Extents)
    });
    // No lambda is passed, so this call names no fields; the header still fixes the size at 64
    // bytes.
    ferrox::RegisterValueType<Matrix4x4>(image, "OndraEngine");
    // Two nested Vector3 values of 12 bytes each make up the 24 bytes the header checks.
    ferrox::RegisterValueType<Ray>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Ray, m_Origin)
        FERROX_VALUE_FIELD(b, Ray, m_Direction)
    });
    ferrox::RegisterValueType<Plane>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Plane, m_Normal)
        FERROX_VALUE_FIELD(b, Plane, m_Distance)
    });
    ferrox::RegisterValueType<GradientColorKey>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, GradientColorKey, color)
        FERROX_VALUE_FIELD(b, GradientColorKey, time)
    });
    ferrox::RegisterValueType<GradientAlphaKey>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, GradientAlphaKey, alpha)
        FERROX_VALUE_FIELD(b, GradientAlphaKey, time)
    });
    ferrox::RegisterValueType<Keyframe>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Keyframe, m_Time)
        FERROX_VALUE_FIELD(b, Keyframe, m_Value)
        FERROX_VALUE_FIELD(b, Keyframe, m_InTangent)
        FERROX_VALUE_FIELD(b, Keyframe, m_OutTangent)
    });
    // The 4-byte instanceID is followed by 4 bytes of padding, which get no entry, so that
    // cachedPtr starts at offset 8 as the header asserts.
    ferrox::RegisterValueType<ReferenceData>(image, "OndraEngine", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, ReferenceData, instanceID)
        FERROX_VALUE_FIELD(b, ReferenceData, cachedPtr)
    });
}

} // namespace OndraEngine
