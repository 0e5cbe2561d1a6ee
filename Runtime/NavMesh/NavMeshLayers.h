#pragma once
// NavMeshLayers (class 126, manager slot 15): the project's 32 navigation layers. A layer index
// is an area of the tile mesh; its cost is what query filters charge per metre in that area.

#include <string>

#include "Core/BaseObject/GameManager.h"
#include "Serialize/TransferDeclare.h"

struct NavMeshLayerData {
    std::string name;
    float cost = 1.0f;
    int editType = 3; // bit 0: the name may change; bit 1: the cost may change

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class NavMeshLayers : public GlobalGameManager {
public:
    static constexpr int kClassID = 126;
    static constexpr int kLayerCount = 32;
    NavMeshLayers(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void Reset() override;

    // The cost of layer index; logs "Index out of bounds" and answers 0 for 32 and above.
    float GetLayerCost(unsigned index) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }
    NavMeshLayerData& GetLayer(int index) { return m_Layers[index]; }

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

NavMeshLayers* GetNavMeshLayers();
