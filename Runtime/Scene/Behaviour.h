#pragma once
// Behaviour (class 8, abstract): a component that can be enabled and disabled and takes
// part in the per-frame calls. It is registered with its managers exactly while it is
// enabled and its game object is active in the hierarchy; each concrete behaviour links
// its own list nodes in AddToManager and unlinks them in RemoveFromManager.

#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/GameObject.h"
#include "Serialize/TransferFlags.h"

#include <cstdint>

class Behaviour : public Component {
public:
    static constexpr int kClassID = 8;

    Behaviour(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() {}
    virtual void RemoveFromManager() {}

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }
    // Loading and cloning: stores the flag without registering.
    void SetEnabledFlagInternal(bool enabled) { m_Enabled = enabled ? 1 : 0; }
    void UpdateEnabledState(bool active);

    // The Component fields, then "m_Enabled" (UInt8, kMetaEnabledFlag) and alignment to
    // 4 bytes. Concrete behaviours call it first from their own transfers.
    DECLARE_OBJECT_SERIALIZE();

    static void RegisterClass();

private:
    bool IsGameObjectActive();

    // A new behaviour is enabled (one added by a script plays, draws and updates at once);
    // loading and cloning store the saved flag over it.
    std::uint8_t m_Enabled = 1;
    std::uint8_t m_IsAddedToManager = 0;
};

template <class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer) {
    TransferComponentFields(*this, transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaEnabledFlag);
    transfer.Align();
}
