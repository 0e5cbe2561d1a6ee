#pragma once
// OcclusionPortal: a component that opens or closes one gate of the scene's occlusion data
// (a door between two cells). The renderer scene binds it to its gate when it rebuilds the
// static occlusion layout; opening or closing it later updates that gate. Main thread only.

#include "Core/BaseObject/Component.h"

class OcclusionPortal final : public Component {
public:
    // A class number no other engine class uses (no scene file of this system stores
    // portals yet).
    static constexpr int kClassID = 41;
    OcclusionPortal(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kClassID; }

    bool GetOpen() const { return m_Open; }
    // Stores the flag and, while the portal is bound to a gate, sets that gate's state.
    void SetOpen(bool open);
    // The gate this portal drives (-1: none).
    int GetGateIndex() const { return m_GateIndex; }
    void SetGateIndex(int gate) { m_GateIndex = gate; }
    // Open when the flag is set or the portal's game object is missing or inactive.
    bool CountsAsOpen();

    static void RegisterClass();

private:
    bool m_Open = false;
    int m_GateIndex = -1;
};
void RegisterOcclusionPortalClasses();
