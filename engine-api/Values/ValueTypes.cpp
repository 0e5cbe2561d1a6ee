// Class records of the engine's shared value types.
#include "engine-api/Values/ValueTypes.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterEngineValueTypes(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    ferrox::RegisterValueType<Vector2>(image, "OndraEngine", "Vector2", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Vector2, x) FERROX_VALUE_FIELD(b, Vector2, y)
    });
    ferrox::RegisterValueType<Vector3>(image, "OndraEngine", "Vector3", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Vector3, x)
        FERROX_VALUE_FIELD(b, Vector3, y)
        FERROX_VALUE_FIELD(b, Vector3, z)
    });
    ferrox::RegisterValueType<Vector4>(image, "OndraEngine", "Vector4", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Vector4, x)
        FERROX_VALUE_FIELD(b, Vector4, y)
        FERROX_VALUE_FIELD(b, Vector4, z)
        FERROX_VALUE_FIELD(b, Vector4, w)
    });
    ferrox::RegisterValueType<Quaternion>(image, "OndraEngine", "Quaternion", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Quaternion, x)
        FERROX_VALUE_FIELD(b, Quaternion, y)
        FERROX_VALUE_FIELD(b, Quaternion, z)
        FERROX_VALUE_FIELD(b, Quaternion, w)
    });
    ferrox::RegisterValueType<Color>(image, "OndraEngine", "Color", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Color, r)
        FERROX_VALUE_FIELD(b, Color, g)
        FERROX_VALUE_FIELD(b, Color, b)
        FERROX_VALUE_FIELD(b, Color, a)
    });
    ferrox::RegisterValueType<Color32>(image, "OndraEngine", "Color32", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Color32, r)
        FERROX_VALUE_FIELD(b, Color32, g)
        FERROX_VALUE_FIELD(b, Color32, b)
        FERROX_VALUE_FIELD(b, Color32, a)
    });
    ferrox::RegisterValueType<Rect>(image, "OndraEngine", "Rect", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Rect, m_XMin)
        FERROX_VALUE_FIELD(b, Rect, m_YMin)
        FERROX_VALUE_FIELD(b, Rect, m_Width)
        FERROX_VALUE_FIELD(b, Rect, m_Height)
    });
    ferrox::RegisterValueType<Bounds>(image, "OndraEngine", "Bounds", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Bounds, m_Center)
        FERROX_VALUE_FIELD(b, Bounds, m_Extents)
    });
    ferrox::RegisterValueType<Matrix4x4>(image, "OndraEngine", "Matrix4x4");
    ferrox::RegisterValueType<Ray>(image, "OndraEngine", "Ray", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Ray, m_Origin)
        FERROX_VALUE_FIELD(b, Ray, m_Direction)
    });
    ferrox::RegisterValueType<Keyframe>(image, "OndraEngine", "Keyframe", [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Keyframe, m_Time)
        FERROX_VALUE_FIELD(b, Keyframe, m_Value)
        FERROX_VALUE_FIELD(b, Keyframe, m_InTangent)
        FERROX_VALUE_FIELD(b, Keyframe, m_OutTangent)
        FERROX_VALUE_FIELD(b, Keyframe, m_TangentMode)
    });
    ferrox::RegisterValueType<ReferenceData>(image, "OndraEngine", "ReferenceData",
                                             [](ClassBuilder& b) {
                                                 FERROX_VALUE_FIELD(b, ReferenceData, instanceID)
                                                 FERROX_VALUE_FIELD(b, ReferenceData, cachedPtr)
                                             });
}

} // namespace OndraEngine
