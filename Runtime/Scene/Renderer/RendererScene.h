#pragma once
// What the renderer component needs of the render side: the renderer scene that culling
// reads (one node per registered renderer), LOD groups, and the material services behind
// material instances, property lookups and the colour space. The renderer system installs
// its implementations in their service slots at start-up; without a scene no renderer is
// registered (every add answers -1), without material services materials stay as they are.

#include "Core/Math/AABB.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

class Renderer;
class BaseRenderer;
class LODGroup;

// One node of the renderer scene (and of the one-frame renderer lists, which share the
// layout): world bounds, the renderer, layer, occlusion index and level-of-detail membership.
struct RendererSceneNode {
    AABB bounds{};
    std::uint32_t layer = 0;
    bool needsCullCallback = false; // the game object wants OnWillRenderObject
    std::int32_t lodGroupIndex = 0;
    std::uint32_t lodMask = 0; // bit per level of the group listing the renderer; 0 = none
    bool dirty = false;        // queued in the scene's dirty list
    bool removalPending = false;
    bool hidden = false;              // never visible
    BaseRenderer* renderer = nullptr; // null: an empty slot
    std::int32_t occlusionIndex = -1; // the object's index in the occlusion data, -1 none
};

class RendererScene {
public:
    virtual ~RendererScene() = default;
    // The new node's handle; -1 while the scene is locked for culling.
    virtual int AddRenderer(Renderer& renderer) = 0;
    // The removed node's renderer (null for a bad handle).
    virtual BaseRenderer* RemoveRenderer(int handle) = 0;
    virtual RendererSceneNode& GetNode(int handle) = 0;
    // Appends the handle to the scene's list of nodes whose bounds changed.
    virtual void AppendDirty(int handle) = 0;

    // LOD groups (none by default): the group's index and the mask of the LOD levels that
    // list the renderer, and the swap-removal from the group's renderer array.
    virtual void GetRendererLODMask(LODGroup& group, Renderer& renderer, std::int32_t& index,
                                    std::uint32_t& mask) {
        index = 0;
        mask = 0;
    }
    virtual void RemoveFromLODGroup(LODGroup& group, Renderer& renderer) {}
};

class MaterialServices {
public:
    virtual ~MaterialServices() = default;
    // The renderer's private copy of the material (0: of the default material): the
    // material itself when it already is the renderer's copy.
    virtual int CreateInstance(int materialID, Renderer& owner) = 0;
    virtual bool HasProperty(int materialID, int propertyID) = 0;
    virtual float GetFloat(int materialID, int propertyID) = 0;
    // Colour converted back for the active colour space.
    virtual void GetColor(int materialID, int propertyID, float out[4]) = 0;
    virtual void GetVector(int materialID, int propertyID, float out[4]) = 0;
    // Property ID whose registered name has that hash; -1 when none.
    virtual int FindPropertyByHash(std::uint32_t hash) = 0;
    virtual bool IsLinearColorSpace() = 0;
    // Recomputes the renderer's batching key (its custom-properties hash) after its property
    // block changed, so that renderers with other values no longer batch together.
    virtual void UpdateMaterialsHash(Renderer& renderer);
};

// No renderer scene: every add answers -1, so no renderer holds a node. A renderer that
// kept a handle from a scene uninstalled since writes into a scratch node.
class NullRendererScene final : public RendererScene {
public:
    int AddRenderer(Renderer&) override { return -1; }
    BaseRenderer* RemoveRenderer(int) override { return nullptr; }
    RendererSceneNode& GetNode(int) override { return m_Scratch; }
    void AppendDirty(int) override {}

private:
    RendererSceneNode m_Scratch;
};
ServiceSlot<RendererScene>& RendererSceneSlot();

// No material services: no material has a property, no property hash is known, gamma
// colour space. Renderers make no material instances while none is installed
// (Renderer::GetMaterialInstance answers 0 and keeps its materials).
class NullMaterialServices final : public MaterialServices {
public:
    int CreateInstance(int materialID, Renderer&) override { return materialID; }
    bool HasProperty(int, int) override { return false; }
    float GetFloat(int, int) override { return 0.0f; }
    void GetColor(int, int, float out[4]) override { out[0] = out[1] = out[2] = out[3] = 0.0f; }
    void GetVector(int, int, float out[4]) override { out[0] = out[1] = out[2] = out[3] = 0.0f; }
    int FindPropertyByHash(std::uint32_t) override { return -1; }
    bool IsLinearColorSpace() override { return false; }
};
ServiceSlot<MaterialServices>& MaterialServicesSlot();
