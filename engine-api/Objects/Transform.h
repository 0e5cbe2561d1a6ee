// OndraEngine.Transform: position, rotation and scale of a game object in local and world
// space, its place in the hierarchy and the conversions between the spaces. Enumerable over its
// children.
#pragma once

#include "engine-api/Objects/Component.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"

#include <cstdint>

namespace OndraEngine {

enum class Space : std::int32_t { World = 0, Self = 1 };
FERROX_ENUM(Space);

class Transform : public Component, public System::Collections::IEnumerable {
    FERROX_CLASS(Transform, Component)
public:
    // The child enumerator: the count and each child are read afresh on every step.
    class Enumerator : public System::Object, public System::Collections::IEnumerator {
        FERROX_CLASS(Enumerator, System::Object)
    public:
#define ONDRA_TRANSFORM_ENUMERATOR_FIELDS(F)                                                       \
    F(ferrox::Ref<::OndraEngine::Transform>, outer, ::ferrox::kFieldPrivate)                       \
    F(std::int32_t, currentIndex, ::ferrox::kFieldPrivate)
        ONDRA_TRANSFORM_ENUMERATOR_FIELDS(FERROX_DECLARE_FIELD)

        Enumerator() = default;
        static ferrox::Ref<Enumerator> Make(ferrox::Ref<Transform> outer);
        bool MoveNext() override;
        ferrox::ObjectRef get_Current() override;
        void Reset() override {
            currentIndex = -1;
        }
        ferrox::Ref<Transform> CurrentTransform();
    };

    Transform() = default;

    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    void set_localEulerAngles(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_lossyScale();
    // The world rotation applied to (1, 0, 0) and to (0, 0, 1).
    Vector3 get_right();
    Vector3 get_forward();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    ferrox::Ref<Transform> get_parent() {
        return get_parentInternal();
    }
    // Re-parents keeping the world values; a rectangle transform is warned first.
    void set_parent(Transform* value);
    ferrox::Ref<Transform> get_parentInternal();
    void set_parentInternal(Transform* value);
    void SetParent(Transform* parent, bool worldPositionStays = true);
    ferrox::Ref<Transform> get_root();
    std::int32_t get_childCount();
    ferrox::Ref<Transform> GetChild(std::int32_t index);
    void SetAsFirstSibling();
    ferrox::Ref<Transform> Find(System::String* name);
    ferrox::Ref<Transform> FindChild(System::String* name) {
        return Find(name);
    }
    bool get_hasChanged();
    void set_hasChanged(bool value);

    void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);
    void RotateAxis(Vector3 axis, float angle, Space relativeTo = Space::Self);
    // About the world axis through the position; the angle in radians.
    void RotateAroundInternal(Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp);
    Vector3 TransformDirection(Vector3 direction);
    Vector3 InverseTransformDirection(Vector3 direction);
    Vector3 InverseTransformVector(Vector3 vector);
    Vector3 TransformPoint(Vector3 position);
    Vector3 TransformPointXYZ(float x, float y, float z) {
        return TransformPoint({x, y, z});
    }
    Vector3 InverseTransformPoint(Vector3 position);

    ferrox::ObjectRef GetEnumerator() override;
};

} // namespace OndraEngine
