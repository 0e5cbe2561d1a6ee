/*
 * Finds a box for a game object by trying sources in order: an active, visible renderer first,
 * then the mesh filter's mesh and, for the world box, a sprite renderer. Renderer boxes come from
 * the renderer's own data, the others from the installed bounds sources. When no source answers,
 * the result is the zero box and 0.
 */
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/ReferencedClassIDs.h"

#include "Core/BaseObject/GameObject.h"
#include "Scene/BoundsMath.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"

namespace {

const AABB kZeroBox{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

// The first renderer when it counts: its game object active and its visible flag set.
Renderer* DrawingRenderer(GameObject& go) {
    // A hidden or inactive renderer counts as absent, so callers fall through to the mesh, whose
    // bounds do not depend on visibility.
    auto* renderer = static_cast<Renderer*>(go.QueryComponentOfClass(Renderer::kClassID));
    if (renderer == nullptr || !go.IsActiveInHierarchy() || !renderer->GetVisibleFlag())
        return nullptr;
    return renderer;
}

bool MeshBounds(GameObject& go, AABB& out) {
    Component* filter = go.QueryComponentOfClass(kMeshFilterClassID);
    return filter != nullptr &&
           GameObjectBoundsSourcesSlot().Get().GetMeshFilterMeshBounds(*filter, out);
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(GameObjectBoundsSourcesSlot, GameObjectBoundsSources,
                          NullGameObjectBoundsSources)

int CalculateLocalAABBFromRenderer(GameObject& go, AABB& out) {
    if (Renderer* renderer = DrawingRenderer(go)) {
        BaseRendererData& base = renderer->GetBaseData();
        // The cached matrix and box may be stale; they are refreshed before use, and the flags
        // cleared so the next call skips the work.
        if (base.transformDirty != 0 || base.boundsDirty != 0) {
            renderer->UpdateTransformInfo();
            base.transformDirty = 0;
            base.boundsDirty = 0;
        }
        auto* transform = static_cast<Transform*>(go.GetTransformComponent());
        Matrix4x4f m;
        if (transform != nullptr) {
            // Read right to left: the renderer's matrix takes its local box to world space, then
            // the inverse transform brings it into the game object's space. If the two cancel out,
            // the box is unchanged.
            m = transform->GetWorldToLocalMatrix();
            m *= base.worldMatrix;
        } else {
            m = base.worldMatrix;
        }
        TransformAABB(base.localAABB, m, out);
        return 1;
    }
    if (MeshBounds(go, out))
        return 1;
    out = kZeroBox;
    return 0;
}

int CalculateWorldAABBForGameObject(GameObject& go, AABB& out) {
    if (Renderer* renderer = DrawingRenderer(go)) {
        out = renderer->GetWorldAABB();
        return 1;
    }
    AABB box;
    bool found = MeshBounds(go, box);
    if (!found) {
        Component* sprite = go.QueryComponentExactClass(kSpriteRendererClassID);
        found = sprite != nullptr &&
                GameObjectBoundsSourcesSlot().Get().GetSpriteRendererBounds(*sprite, box);
    }
    if (!found) {
        out = kZeroBox;
        return 0;
    }
    // Identity first, so without a transform the box passes through unchanged.
    Matrix4x4f world;
    world.SetIdentity();
    if (auto* transform = static_cast<Transform*>(go.GetTransformComponent()))
        transform->CalculateTransformMatrix(world);
    TransformAABB(box, world, out);
    return 1;
}

int Renderer::GetBoundsForScripting(AABB& out, GameObject& gameObject) {
    out = kZeroBox;
    return CalculateWorldAABBForGameObject(gameObject, out);
}
