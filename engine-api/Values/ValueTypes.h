// Value types shared by the engine and the script side: the same bytes on both sides.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ferrox {
class Image;
}

namespace OndraEngine {

struct Vector2 {
    float x, y;
};
struct Vector3 {
    float x, y, z;
};
struct Vector4 {
    float x, y, z, w;
};
struct Quaternion {
    float x, y, z, w;
};
struct Color {
    float r, g, b, a;
};
struct Color32 {
    std::uint8_t r, g, b, a;
};
struct Rect {
    float m_XMin, m_YMin, m_Width, m_Height;
};
struct Bounds {
    Vector3 m_Center;
    Vector3 m_Extents;
};
struct Matrix4x4 {
    // Column-major: m<row><column>.
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;
};
struct Ray {
    Vector3 m_Origin;
    Vector3 m_Direction;
};
struct Keyframe {
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;
    std::int32_t m_TangentMode;
};
// The link of a script object to its engine object; the first field of OndraEngine.Object.
struct ReferenceData {
    std::int32_t instanceID;
    void* cachedPtr;
};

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
static_assert(sizeof(Keyframe) == 20);
static_assert(sizeof(ReferenceData) == 16 && offsetof(ReferenceData, cachedPtr) == 8);

// Registers these value classes (namespace "OndraEngine") into the engine's script image.
void RegisterEngineValueTypes(ferrox::Image& image);

} // namespace OndraEngine
