#pragma once
// CanvasGroup (class 225): fades and gates a UI subtree. Its alpha multiplies into every canvas
// renderer below it, up to the next canvas; its interactable and blocks-raycasts flags are read
// by the script-side UI. A group may cut itself off from the groups above it.

#include "Scene/Behaviour.h"

class Transform;

class CanvasGroup : public Behaviour {
public:
    static constexpr int kClassID = 225;

    CanvasGroup(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
        SetEnabledFlagInternal(true); // a new group is enabled
    }

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    DECLARE_OBJECT_SERIALIZE();

    float GetAlpha() const { return m_Alpha; }
    // Kept within 0..1 (a NaN becomes 1); tells the subtree.
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetInteractable(bool value) { m_Interactable = value; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    void SetIgnoreParentGroups(bool value);

    // "OnCanvasGroupChanged" to the game object and all its descendants, when it is active.
    void NotifyChanged();

    // The product of the alphas of the enabled groups from `start` up to, not including,
    // `stop` (up to the root when null), times startValue; a group that ignores its parents
    // ends the walk and startValue is then not applied.
    static float GetGroupAlphaBetween(Transform* start, Transform* stop, float startValue);

    static void RegisterClass();
    static void InitializeClass();

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

template <class TransferFunction> void CanvasGroup::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", kMetaPlainSetting);
    transfer.Transfer(m_Interactable, "m_Interactable", kMetaPlainSetting);
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts", kMetaPlainSetting);
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups", kMetaPlainSetting);
    transfer.Align();
}
