/*
 * Declares an obstacle component with three kinds of state: the saved settings, the handles that
 * tie it to the manager, crowd and carving registry, and the shape it had when last carved. The
 * manager and registry side reaches the two indices by reference, while the crowd handle can only
 * be read from outside. Transform messages set change bits, NeedsRecarve reads them and
 * RecordCarveShape clears them.
 */
#pragma once
// NavMeshObstacle (class 208): something agents must keep away from. Not carving, it is a
// moving cylinder the crowd avoids; carving, it cuts its box out of the tiles it overlaps
// (the manager's carving registry decides when it has moved far enough to re-carve).

#include <cstdint>

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"

class Transform;
struct CarveObstacleRecord;

class NavMeshObstacle : public Behaviour {
public:
    static constexpr int kClassID = 208;
    // These values are not those of the transform message mask, where scale is 8;
    // OnTransformChanged converts.
    enum ChangeBits : uint32_t { kMoved = 1, kRotated = 2, kScaled = 4, kForced = 8 };

    NavMeshObstacle(MemLabelId label, ObjectCreationMode mode);
    ~NavMeshObstacle() override;
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetWithContext() override;
    unsigned GetSupportedMessages() override { return 32; }
    void AddToManager() override;
    void RemoveFromManager() override;

    void SetRadius(float value);
    void SetHeight(float value);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    // Takes effect at the next NeedsRecarve, with no need to tell the crowd.
    void SetMoveThreshold(float value) { m_MoveThreshold = value < 0.0f ? 0.0f : value; }
    void SetCarving(bool carve);
    bool GetCarving() const { return m_Carve; }

    void AddToCrowd();
    void RemoveFromCrowd();
    void UpdateCarvingRegistration();
    void PlaceAfterLoad();
    void RecordCarveShape(CarveObstacleRecord& record);
    bool NeedsRecarve();

    void OnTransformChanged(int mask);
    void OnDidVelocityChange(const Vector3f& velocity);

    // A writable reference, because the manager rewrites the index when another obstacle's removal
    // moves this one within the array.
    int& ManagerIndex() { return m_ManagerIndex; }
    int& CarveIndex() { return m_CarveIndex; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    uint32_t GetChangeBits() const { return m_ChangeBits; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

private:
    Transform* GetTransformPtr() const;
    void ScaledSize(float& radius, float& height) const;
    Vector3f CarveExtents() const;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_MoveThreshold = 0.0f;
    bool m_Carve = false;

    int m_ManagerIndex = -1;
    int m_CrowdHandle = -1;
    int m_CarveIndex = -1;
    Vector3f m_Velocity{0, 0, 0};
    // Starts forced, so the first check asks for a carve although no shape has been recorded.
    uint32_t m_ChangeBits = kForced;
    // The transform at the last carve; NeedsRecarve measures movement, rotation and scaling from
    // here.
    Vector3f m_CarvePosition{0, 0, 0};
    Quaternionf m_CarveRotation{0, 0, 0, 1};
    Vector3f m_CarveScale{1, 1, 1};
    float m_CarveExtentsSqr = 0.0f;
};
