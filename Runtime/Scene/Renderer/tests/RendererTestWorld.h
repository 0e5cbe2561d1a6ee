#pragma once
// A real engine world for the renderer tests: the core and scene classes, Renderer with
// two concrete test renderers (mesh renderer 23, sprite renderer 212), stand-ins for the
// mesh filter, meshes, sprites, materials, textures, asset bundles and script behaviours,
// an in-memory renderer scene, material services and bounds sources, and a capture of
// every log line and console print.

#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/NamedObject.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Scene/Behaviour.h"
#include "Scene/Renderer/CollectUnusedAssets.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Renderer/RendererScene.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

enum RendererTestClassID : int {
    kTestMaterial = 21,
    kTestMeshRenderer = 23,
    kTestTexture = 27,
    kTestTexture2D = 28,
    kTestMeshFilter = 33,
    kTestMesh = 43,
    kTestBoxCollider = 65,
    kTestFerroxBehaviour = 114,
    kTestAssetBundle = 142,
    kTestSpriteRenderer = 212,
    kTestSprite = 213,
};

class TestRenderer : public Renderer {
public:
    TestRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(label, mode) {}
    void UpdateLocalAABB() override {
        GetBaseData().localAABB = localBounds;
        ++localUpdates;
    }
    AABB localBounds{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)};
    int localUpdates = 0;
};

class TestMeshRenderer : public TestRenderer {
public:
    using TestRenderer::TestRenderer;
    int GetClassID() const override { return kTestMeshRenderer; }
};

class TestSpriteRenderer : public TestRenderer {
public:
    using TestRenderer::TestRenderer;
    int GetClassID() const override { return kTestSpriteRenderer; }
    int sprite = 0;
};

// A component holding one reference (mesh filter: its mesh; box collider: its material).
class TestReferenceComponent : public Component {
public:
    TestReferenceComponent(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return classID; }
    void TransferRemap(RemapPPtrTransfer& transfer) override;
    int classID = 0;
    int reference = 0;
};

// An asset with a bounds box, any number of references and material properties.
class TestAsset : public NamedObject {
public:
    TestAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return classID; }
    void TransferRemap(RemapPPtrTransfer& transfer) override;
    int classID = 0;
    AABB bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    std::vector<int> references;
    std::map<int, std::array<float, 4>> properties;
    int instanceOwner = 0; // the renderer whose private copy this is
    // Runs when the asset's references are visited (as a reference read from its file would).
    std::function<void()> onRemap;
};

class TestFerroxBehaviour : public Behaviour {
public:
    TestFerroxBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassID() const override { return kTestFerroxBehaviour; }
    int script = 0;
};

struct TestRendererScene : RendererScene {
    std::vector<RendererSceneNode> nodes;
    std::vector<bool> used;
    std::vector<int> dirty;
    bool locked = false;
    int AddRenderer(Renderer&) override;
    BaseRenderer* RemoveRenderer(int handle) override {
        used[static_cast<std::size_t>(handle)] = false;
        return nullptr;
    }
    RendererSceneNode& GetNode(int handle) override {
        return nodes[static_cast<std::size_t>(handle)];
    }
    void AppendDirty(int handle) override { dirty.push_back(handle); }
    int LiveCount() const;
};

struct TestMaterialServices : MaterialServices {
    std::map<std::string, int> propertyIDs; // name -> ID
    bool linear = false;
    int hashUpdates = 0;
    int CreateInstance(int materialID, Renderer& owner) override;
    bool HasProperty(int materialID, int propertyID) override;
    float GetFloat(int materialID, int propertyID) override;
    void GetColor(int materialID, int propertyID, float out[4]) override;
    void GetVector(int materialID, int propertyID, float out[4]) override;
    int FindPropertyByHash(std::uint32_t hash) override;
    bool IsLinearColorSpace() override { return linear; }
    void UpdateMaterialsHash(Renderer& renderer) override {
        ++hashUpdates;
        MaterialServices::UpdateMaterialsHash(renderer);
    }
};

struct TestCollectorHooks : NullUnusedAssetCollectorHooks, NullScriptingBridge {
    std::vector<int> liveWrapperIDs; // engine objects script code still reaches
    std::vector<int> unloaded;       // behaviours told to unload
    int streamsUnloaded = 0;
    int GetMeshFilterMesh(Component& c) override;
    int GetColliderMaterial(Component& c) override;
    int GetBehaviourScript(Component& c) override;
    bool BeginScriptLiveness(int, LiveWrappersCallback callback, void* user) override;
    void TraceFromStatics() override;
    int GetWrapperInstanceID(ScriptingObjectPtr wrapper) override;
    void WillUnload(Component& c) override { unloaded.push_back(c.GetInstanceID()); }
    void UnloadUnusedStreams() override { ++streamsUnloaded; }

    LiveWrappersCallback callback = nullptr;
    void* user = nullptr;
};

TestRendererScene& Scene();
TestMaterialServices& Materials();
TestCollectorHooks& CollectorHooks();
std::vector<std::string>& Logs();
std::vector<std::string>& Console();
std::vector<std::string>& Messages(); // "<go> <message>" received by mesh filters
// Box colliders run this hook when they receive "OnDidModifyMotion".
std::function<void(Object&)>& MotionMessageHook();

GameObject* MakeGameObject(const std::string& name, bool active = true);
Component* Add(GameObject& go, int classID);
TestAsset* MakeAsset(int classID, const std::string& name, int instanceID = 0);
Transform* TransformOf(GameObject& go);
bool Alive(int instanceID);

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
