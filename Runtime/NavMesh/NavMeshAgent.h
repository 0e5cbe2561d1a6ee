#pragma once
// NavMeshAgent (class 195): the component that makes a game object walk on the navigation
// mesh. While enabled it owns one crowd member: it hands the member its settings, asks for
// destinations, watches arrival and re-plans, and after each crowd step copies the member's
// position into its transform and turns it toward the direction of travel.

#include "NavMesh/NavMeshAgentSettings.h"
#include "NavMesh/NavRuntime/NavCommon.h"
#include "Scene/Behaviour.h"

class Transform;

class NavMeshAgent : public Behaviour {
public:
    static constexpr int kClassID = 195;
    NavMeshAgent(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    bool SetDestination(const float* point);
    float GetRemainingDistance();
    void AddToCrowd();
    void RemoveFromCrowd();
    void Place();
    void Revalidate();
    void PostCrowdUpdate();
    void UpdateTransform(float dt);
    void UpdateCrowdParams();
    void ResetWithContext() override;
    void SetBaseOffset(float value);
    // The off-mesh link the member is crossing; 0 without a member.
    dtPolyId GetLinkTraversalRef() const;
    void SetLinkTraversalRef(dtPolyId id);
    void OnTransformChanged(int mask);

    NavMeshAgentSettings& Settings() { return m_Settings; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    int& ManagerIndex() { return m_ManagerIndex; }
    bool IsArrived() const { return m_Arrived; }

private:
    Transform* GetTransformPtr();
    void BasePointWorld(float* out);
    bool IsFollowingPath() const;

    NavMeshAgentSettings m_Settings;
    float m_ProjectedDestination[3];
    float m_RequestedDestination[3];
    float m_Yaw;
    int m_CrowdHandle = -1;
    int m_ManagerIndex = -1;
    dtPolyId m_TargetPoly = 0xffffffffu;
    bool m_Arrived = false;
    bool m_HasDestination = false;
};
