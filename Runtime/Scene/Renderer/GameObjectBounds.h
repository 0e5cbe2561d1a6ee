#pragma once
// The extent of a game object's visible geometry as an axis-aligned box, whatever renderer
// or mesh holder it carries: colliders, joints and navigation agents fit themselves to it
// when they reset, and scripts read a renderer's bounds through it.

#include "Core/Math/AABB.h"
#include "seams/ServiceSlot.h"

class Component;
class GameObject;

// Mesh filters and sprite renderers belong to the render side; it installs the lookups of
// their bounds. Without them a game object has no mesh or sprite bounds.
class GameObjectBoundsSources {
public:
    virtual ~GameObjectBoundsSources() = default;
    // The local bounds of the filter's mesh; false when it has none.
    virtual bool GetMeshFilterMeshBounds(Component& meshFilter, AABB& out) = 0;
    // The bounds of the sprite renderer's sprite; false when it has none.
    virtual bool GetSpriteRendererBounds(Component& spriteRenderer, AABB& out) = 0;
};
// No render side: no mesh or sprite bounds.
class NullGameObjectBoundsSources final : public GameObjectBoundsSources {
public:
    bool GetMeshFilterMeshBounds(Component&, AABB&) override { return false; }
    bool GetSpriteRendererBounds(Component&, AABB&) override { return false; }
};
ServiceSlot<GameObjectBoundsSources>& GameObjectBoundsSourcesSlot();

// In the game object's own local space; 1 when a box was found, else 0 with the zero box.
int CalculateLocalAABBFromRenderer(GameObject& gameObject, AABB& out);
// In world space; 1 or 0 likewise.
int CalculateWorldAABBForGameObject(GameObject& gameObject, AABB& out);
