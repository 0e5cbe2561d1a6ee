#pragma once
// Transform (class 4): a game object's local position, rotation and scale and its place
// in the scene hierarchy (one father, ordered children). Every change goes through
// SendTransformChanged, which invalidates the world-matrix caches of the subtree and
// tells the components that asked for it. Main thread only.

#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"

#include <cstdint>

class Transform;

// Scale classification of one transform or of a chain of them: the shared maths'
// kNoScaleTransform (0), kUniformScaleTransform (1) and kNonUniformScaleTransform (2),
// plus the mirror bit (an odd number of negative scale axes, only stored with 2).
constexpr std::uint8_t kOddNegativeScaleTransform = 4;

// Bits sent with every change notification.
enum TransformChangeMask : int {
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentChanged = 0x20,
    kAwakeChanged = 0x40,
    kSiblingOrderChanged = 0x80,
    kInheritedChange = 0x100,
};

// Options of Transform::SetParent.
enum SetParentOption : int {
    kWorldPositionStays = 1,
    kDisableTransformMessage = 8,
};

class Transform : public Component {
public:
    static constexpr int kClassID = 4;
    static constexpr float kEpsilon = 1e-5f;

    Transform(MemLabelId label, ObjectCreationMode mode);
    ~Transform() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    unsigned GetSupportedMessages() override;
    void SupportedMessagesDidChange(unsigned flags) override;

    // Serialized fields; visited by the four transfers (see TransformTransfer.h).
    DECLARE_OBJECT_SERIALIZE();

    // --- hierarchy ---
    Transform* GetParent() { return ResolveLink(m_Father); }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) {
        return ResolveLink(m_Children[static_cast<std::uint32_t>(index)]);
    }
    bool SetParent(Transform* newParent, int options = kWorldPositionStays);
    void RemoveFromParent(int mode);
    void RemoveChild(Transform* child);
    // Index of the child, or GetChildCount() when absent.
    int FindChild(const Transform* child);
    void SetAsFirstSibling();
    Transform* FindRelativeTransformWithPath(const char* path);
    Transform* GetRoot();
    bool IsChildOf(Transform* other);
    int GetHierarchyDepth();
    void SendMessageRecursive(const MessageIdentifier& message, MessageData& data);
    void SendBeforeParentChangedRecursive();
    void InvalidateMatrixCacheRecursive();
    void SendTransformChanged(int mask) { SendTransformChanged(mask, false); }

    // Direct link access for loading and cloning: stores links as given, no messages.
    void SetFatherInternal(Transform* father) { m_Father = LinkTo(father); }
    void SetFatherInstanceIDInternal(int instanceID) { m_Father = UnresolvedLink(instanceID); }
    void AppendChildInternal(Transform* child) { m_Children.PushBack(LinkTo(child)); }
    void AppendChildInstanceIDInternal(int instanceID);
    void ResizeChildrenInternal(int count);
    void SetChildInternal(int index, Transform* child) {
        m_Children[static_cast<std::uint32_t>(index)] = LinkTo(child);
    }

    // Loading and cloning: stores the local values and reclassifies, without messages.
    void SetLocalValuesInternal(const Vector3f& position, const Quaternionf& rotation,
                                const Vector3f& scale) {
        m_LocalPosition = position;
        m_LocalRotation = rotation;
        m_LocalScale = scale;
        UpdateTransformType();
    }

    // --- local values ---
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    std::uint8_t GetTransformType() const { return m_TransformType; }
    void UpdateTransformType();
    std::uint8_t GetPendingChangeMask() const { return m_PendingChangeMask; }
    bool IsMatrixCacheValid() const { return m_CacheValid != 0; }
    bool HasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    bool SendsTransformChanged() const { return m_SendsTransformChanged != 0; }

    // --- world space queries (TransformWorld.cpp) ---
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    std::uint8_t GetPositionRotationAndTransformType(Vector3f& position,
                                                     Quaternionf& rotation) const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformVector(const Vector3f& vector) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    Matrix3x3f GetWorldRotationScaleMatrix() const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Vector3f GetWorldScaleLossy() const;
    std::uint8_t GetLocalToWorldMatrix(Matrix4x4f& out) { return CalculateTransformMatrix(out); }
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    std::uint8_t CalculateTransformMatrix(Matrix4x4f& out);
    std::uint8_t CalculateTransformMatrixAndScale(Matrix4x4f& world, Matrix4x4f& scale,
                                                  float& uniformScale) const;
    std::uint8_t CalculateScaleMatrix(Matrix4x4f& out);
    Vector3f CalculatePositionForLocalOffset(const Vector3f& target, const Vector3f& offset) const;
    // Local TR or TRS matrix; returns the local transform type.
    std::uint8_t GetLocalTRSMatrix(Matrix4x4f& out) const;

    // --- setters ---
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    void SetLocalScale(const Vector3f& scale);
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithLocalOffset(const Vector3f& target, const Vector3f& offset);
    void RotateAroundInternal(const Vector3f& axis, float angle);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position,
                                                   const Quaternionf& rotation);
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    void SendDeferredTransformChanged();
    // Local scale so that the world rotation-scale matrix comes as close to target as a
    // diagonal scale can (shear is dropped).
    void SetWorldRotationAndScaleLossy(const Matrix3x3f& target);

    static void RegisterClass();

    // Re-parenting keeps a derived transform's own placement state: SetParent saves it before
    // the move and, when the world pose is kept, restores it after the pose is back. A plain
    // transform has nothing more to keep.
    virtual void SaveStateBeforeReparent() {}
    virtual void RestoreStateAfterReparent() {}
    // The local position a duplicate transform hands over when it is merged into this one.
    virtual void MergeLocalPosition(const Vector3f& position) { SetLocalPosition(position); }

private:
    // A link word: the transform's address, or its instance ID with bit 0 set.
    using Link = std::uintptr_t;
    static Link LinkTo(Transform* t) { return reinterpret_cast<Link>(t); }
    static Link UnresolvedLink(int instanceID) {
        return instanceID == 0 ? 0
                               : (static_cast<Link>(static_cast<std::intptr_t>(instanceID)) | 1u);
    }
    static Transform* ResolveLink(Link& link);
    static int LinkInstanceID(Link link);
    Transform* ParentOf() const { return ResolveLink(const_cast<Transform*>(this)->m_Father); }

    Quaternionf NormalizedOrIdentity(const Quaternionf& q) const;
    Vector3f WorldToLocalPosition(const Vector3f& world) const;
    Quaternionf WorldToLocalRotation(const Quaternionf& world) const;
    std::uint8_t CalculateTransformMatrixRecursive(Matrix4x4f& out);
    std::uint8_t CombineTransformTypeWithAncestors(std::uint8_t type);
    void StoreCache(const Matrix4x4f& world, std::uint8_t type);
    void RemoveChildAt(std::uint32_t index);
    // activationWalked: an ancestor's activation walk in this notification already went over
    // this subtree, so an object whose cache it left right is only re-filed, not walked again.
    void SendTransformChanged(int mask, bool activationWalked);

    template <class T> friend void TransferTransformFields(Transform&, T&);

    Quaternionf m_LocalRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f m_LocalPosition{0.0f, 0.0f, 0.0f};
    Vector3f m_LocalScale{0.0f, 0.0f, 0.0f};
    Matrix4x4f m_CachedWorld;
    std::uint8_t m_CachedWorldType = 0;
    std::uint8_t m_CacheValid = 0;
    std::uint8_t m_HasChanged = 0;
    std::uint8_t m_PendingChangeMask = 11;
    std::uint8_t m_TransformType = 0;
    std::uint8_t m_SendsTransformChanged = 0;
    DynamicArray<Link> m_Children{MemLabelId(kMemDynamicArray)};
    Link m_Father = 0;
};

// Lookup from the active game objects by a slash-separated path; a leading '/' finds
// root objects only.
Transform* FindActiveTransformWithPath(const char* path);

#include "Scene/TransformTransfer.h"
