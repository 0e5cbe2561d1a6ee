#pragma once
// Stand-ins for engine classes the player refers to by class ID (built-in resources and the
// lightmap settings) whose modules are not built: named assets and a level manager; and a
// renderer of no drawing module, for what level loading does to renderers.

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/NamedObject.h"
#include "Scene/Renderer/Renderer.h"
#include "Serialize/TransferDeclare.h"

template <int ID> class TestNamedAsset : public NamedObject {
public:
    static constexpr int kClassID = ID;
    TestNamedAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return ID; }
};
using TestTexture = TestNamedAsset<28>;
using TestMaterial = TestNamedAsset<21>;
using TestFont = TestNamedAsset<128>;
using TestShader = TestNamedAsset<48>;

class TestLightmapSettings : public LevelGameManager {
public:
    static constexpr int kClassID = 157;
    TestLightmapSettings(MemLabelId label, ObjectCreationMode mode)
        : LevelGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    int m_Mode = 0;
    int m_Count = 0;
};

class TestRenderer : public Renderer {
public:
    static constexpr int kClassID = 97; // an ID no module of the player registers
    TestRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(label, mode) {}
    int GetClassID() const override { return kClassID; }
};
