#pragma once
// A renderer of the unit box at its transform, for culling tests that only need bounds.

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/Renderer/Renderer.h"

class UnitBoxRenderer final : public Renderer {
public:
    static constexpr int kClassID = 231; // no engine class uses it
    UnitBoxRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void UpdateLocalAABB() override {
        GetBaseData().localAABB = AABB{Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    }
    static void RegisterClass() {
        ::RegisterClass(kClassID, Renderer::kClassID, "UnitBoxRenderer", sizeof(UnitBoxRenderer),
                        &ProduceObject<UnitBoxRenderer>, false);
    }
};
