/*
 * Draws a particle system, together with child systems that have no renderer of their own, as
 * camera-facing, stretched or flat quads or as copies of up to kMaxMeshes meshes. Render and
 * RenderMultiple first wait for the particle jobs, then count the particles, and that count sizes
 * all later buffers. RenderParticles gathers children if there are any, sorts, works out colours
 * and sizes, and then either writes quads into a caller's batch buffer or draws by itself through
 * the device's dynamic vertex buffer. Quads are built in camera space and drawn with an identity
 * view matrix, while mesh particles stay in particle space and use the real matrices. The
 * main-thread draws share static scratch arrays, and the mesh cache lives from AwakeFromLoad until
 * a mesh is deleted or the cache is rebuilt.
 */
#include "Particles/ParticleSystemRenderer.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/Quaternion.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/Stripifier.h"
#include "GfxDevice/VertexBuffer.h"
#include "Meshes/Mesh.h"
#include "Particles/ParticleSystem.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Transform.h"
#include "Scene/TransformTransfer.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Position, normal, colour, uv0 and tangent.
constexpr std::uint32_t kQuadChannelMask = 47;
// Up to this many particles are sorted without touching the heap: 248 pairs of 8 bytes and 248
// visited flags take 2232 bytes of stack.
constexpr std::uint32_t kSortPairsOnStack = 248;

// Equal to its own transpose, so it serves matrix calls of either storage order.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Vectors shorter than 1e-5 become zero rather than being divided by a length near zero, which
// would give huge or infinite components.
Vector3f NormalizeOrZero(const Vector3f& v) {
    const float length = Magnitude(v);
    return length < 1e-5f ? Vector3f(0, 0, 0) : v / length;
}

// Null when the component is not attached to a game object, so callers test the result before
// using a matrix.
Transform* TransformOf(const Component& component) {
    GameObject* go = component.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// The lookup matches the exact class ID, which is what makes the unchecked cast to T valid: T has
// to be the class that classID names.
template <class T> T* ComponentOn(GameObject* go, int classID) {
    return go != nullptr ? static_cast<T*>(go->QueryComponentExactClass(classID)) : nullptr;
}

// Calls f on the particle system of every child game object that has no renderer of its own.
template <class F> void ForEachRendererlessChild(ParticleSystem& system, F&& f) {
    // Looks at direct children only; a callback that wants deeper levels recurses from the system
    // it is given. A child without a particle system, or with its own renderer, therefore cuts off
    // everything below it for such a walk.
    Transform* transform = TransformOf(system);
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        GameObject* go = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        auto* childSystem = ComponentOn<ParticleSystem>(go, ParticleSystem::kClassID);
        if (childSystem == nullptr ||
            ComponentOn<ParticleSystemRenderer>(go, ParticleSystemRenderer::kClassID) != nullptr)
            continue;
        f(*childSystem);
    }
}

// Working arrays of the main-thread draws, kept so that steady frames do not allocate.
struct RenderScratch {
    // renderData describes the whole draw, while childData holds one system at a time during a
    // gather before its values are copied into renderData.
    ParticleRenderData renderData;
    ParticleRenderData childData;
    ParticleArrays gathered;
    std::vector<std::uint64_t> sortPairs;
    std::vector<std::uint8_t> visited;
};

// One instance shared by every renderer, so it must not be used from two threads at once, and a
// draw must finish with the arrays before the next begins.
RenderScratch& Scratch() {
    static RenderScratch scratch;
    return scratch;
}

// Appends the system's particles at offset, then those of its rendererless children, depth first,
// in the same walk as CountParticles. The caller sizes target and data from that count beforehand.
// A system whose particles would not fit is left out whole, so nothing is written past the end.
void GatherParticles(ParticleSystem& system, ParticleArrays& target, ParticleRenderData& data,
                     std::uint32_t& offset, bool keepAxis) {
    ParticleArrays& source = system.GetParticles();
    const std::uint32_t n = source.GetCount();
    if (n != 0 && offset + n <= target.GetCount()) {
        target.AppendFrom(source, offset, keepAxis && source.usesAxisOfRotation, false);
        // The target carries an axis for each particle, but this source has none to copy. The y
        // axis is filled in, the same default RenderMeshParticles uses for particles without an
        // axis.
        if (keepAxis && !source.usesAxisOfRotation)
            for (std::uint32_t i = 0; i < n; ++i)
                target.axisOfRotation[offset + i] = Vector3f(0, 1, 0);
        // Systems that move with their transform store particles in local space. Bringing them to
        // world space here gives all gathered particles one space, which is why RenderParticles
        // leaves particleToWorld as identity for a gathered draw. Velocities and axes are
        // directions and take no translation.
        if (system.GetSettings().moveWithTransform) {
            if (Transform* transform = TransformOf(system)) {
                const Matrix4x4f m = transform->GetLocalToWorldMatrixNoScale();
                for (std::uint32_t i = offset; i < offset + n; ++i) {
                    target.position[i] = m.MultiplyPoint3(target.position[i]);
                    target.velocity[i] = m.MultiplyVector3(target.velocity[i]);
                    target.animatedVelocity[i] = m.MultiplyVector3(target.animatedVelocity[i]);
                    if (keepAxis)
                        target.axisOfRotation[i] = m.MultiplyVector3(target.axisOfRotation[i]);
                }
            }
        }
        // The one childData buffer can serve the whole recursion because its values are copied out
        // below before any child is visited. ComputeRenderData numbers the entries from 0, so they
        // are shifted by offset on the way into data.
        ParticleRenderData& own = Scratch().childData;
        own.particleCount = 0;
        system.ComputeRenderData(own, 0, n);
        for (std::uint32_t i = 0; i < n; ++i) {
            data.color[offset + i] = own.color[i];
            data.size[offset + i] = own.size[i];
        }
        // data.frame has entries only when the root system's texture sheet module is enabled.
        // Particles of a child that produced no frames then take frame 0, the first tile.
        if (data.frame.size() != 0)
            for (std::uint32_t i = 0; i < n; ++i)
                data.frame[offset + i] = own.frame.size() > i ? own.frame[i] : 0.0f;
        offset += n;
    }
    ForEachRendererlessChild(system, [&](ParticleSystem& child) {
        GatherParticles(child, target, data, offset, keepAxis);
    });
}

// Texture coordinates of tile t: u0, u1, vBottom, vTop. 64-bit: a sheet may hold more tiles
// than an int counts.
void TileCoordinates(const ParticleRenderParams& p, std::int64_t t, float out[4]) {
    // Tiles count from the top left, row by row, with v running upwards. In a 4 by 2 sheet tile 5
    // has column 1 and row 1, giving u 0.25 to 0.5 and v 0 to 0.5. A tile past the last is not
    // wrapped here: tile 8 gives v -0.5 to 0, one whole sheet below tile 0.
    const std::int64_t column = t % p.tilesX;
    const std::int64_t row = t / p.tilesX;
    out[0] = float(column) * p.invTilesX;
    out[1] = out[0] + p.invTilesX;
    out[2] = (1.0f - p.invTilesY) - float(row) * p.invTilesY;
    out[3] = out[2] + p.invTilesY;
}

} // namespace

// ---- quads ----

namespace {

// One loop per mode and frame setting: the choices are made once per draw, not per particle.
template <int kMode, bool kFrames>
void GenerateQuads(const ParticleRenderParams& p, const ParticleArrays& particles,
                   const ParticleRenderData& renderData, std::uint32_t first, std::uint32_t end,
                   ParticleVertex* out) {
    // Each particle gives four vertices in camera space, so out needs room for 4 * (end - first).
    // Vertex i of the output belongs to particle first + i / 4, whatever first is.
    const Matrix4x4f& toCamera = p.particleToCamera;
    for (std::uint32_t i = first; i < end; ++i, out += 4) {
        const Vector3f center = toCamera.MultiplyPoint3(particles.position[i]);
        const float size = renderData.size[i];
        // The size is capped by the limit at this depth and then halved. Visible particles have
        // negative z and maxSizePerDepth is zero or negative, so the cap grows with distance: with
        // -1 per unit, a particle at z -10 is at most 10 wide and h at most 5.
        const float h = std::min(size, p.maxSizeConstant + p.maxSizePerDepth * center.z) * 0.5f;
        const std::uint32_t color = renderData.color[i];

        // Without frames every quad takes the same coordinates.
        static const float kUV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        static const float kTangent[4][4] = {
            {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
        const float(*uvs)[2] = kUV;
        const float(*tangents)[4] = kTangent;
        float uv[4][2], tangent[4][4];
        // When the frame array is shorter than the particle range, the remaining particles keep
        // the coordinates of the whole texture.
        if (kFrames && i < renderData.frame.size()) {
            uvs = uv;
            tangents = tangent;
            // The frame is a fraction of the whole sheet. With 8 tiles, frame 0.3 gives f 2.4, so
            // tile 2 is shown and blended 0.4 of the way towards tile 3.
            const float f = renderData.frame[i] * p.tileCount;
            const std::int64_t t = std::int64_t(f);
            const float blend = f - float(t);
            float a[4], b[4];
            TileCoordinates(p, t, a);
            TileCoordinates(p, t + 1, b);
            const float corners[4][2][2] = {{{a[0], a[3]}, {b[0], b[3]}},
                                            {{a[1], a[3]}, {b[1], b[3]}},
                                            {{a[1], a[2]}, {b[1], b[2]}},
                                            {{a[0], a[2]}, {b[0], b[2]}}};
            for (int k = 0; k < 4; ++k) {
                uv[k][0] = corners[k][0][0];
                uv[k][1] = corners[k][0][1];
                // The tangent channel does not hold a tangent here: x and y are the coordinates in
                // the following tile and z is the blend weight, so a shader can fade between two
                // frames.
                tangent[k][0] = corners[k][1][0];
                tangent[k][1] = corners[k][1][1];
                tangent[k][2] = blend;
                tangent[k][3] = 0.0f;
            }
        }

        // Corner positions and their offset directions (the offset over h).
        Vector3f corner[4];
        Vector3f direction[4];
        if constexpr (kMode == ParticleSystemRenderer::kStretched) {
            const Vector3f velocity = particles.velocity[i] + particles.animatedVelocity[i];
            // The camera's own motion is taken off, scaled by cameraVelocityScale, so the stretch
            // can follow the movement seen on screen. Both velocities are in camera space by now.
            const Vector3f v =
                toCamera.MultiplyVector3(velocity) - p.cameraVelocity * p.cameraVelocityScale;
            Vector3f tail = center;
            Vector3f d(1, 0, 0);
            const float speed2 = SqrMagnitude(v);
            if (speed2 > 1e-5f) {
                const float speed = std::sqrt(speed2);
                // The tail trails the centre by speed * velocityScale + lengthScale * size. With
                // speed 4, size 0.5, velocityScale 0.1 and lengthScale 2 that is 0.4 + 1.0 = 1.4
                // units. The length uses the uncapped size; the cap narrows only the width through
                // h.
                tail = center - v * (p.velocityScale + p.lengthScale * size / speed);
                // The eye is the origin of camera space, so the cross product of the two positions
                // is perpendicular to the plane through the eye and both ends. Its x and y part
                // gives the direction in which the streak is widened on screen.
                const Vector3f side = Cross(tail, center);
                const float length = std::sqrt(side.x * side.x + side.y * side.y);
                // A velocity straight along the view gives no side: fall back to camera x.
                if (length > 1e-12f)
                    d = Vector3f(side.x / length, side.y / length, 0.0f);
            }
            corner[0] = center + d * h;
            corner[1] = tail + d * h;
            corner[2] = tail - d * h;
            corner[3] = center - d * h;
            direction[0] = direction[1] = d;
            direction[2] = direction[3] = -d;
        } else if constexpr (kMode == ParticleSystemRenderer::kHorizontal) {
            // The extra eighth of a turn (pi / 4) puts the corners on the diagonals, so that at
            // rotation 0 the edges of the quad run along axis1 and axis2. Both axes are already in
            // camera space.
            const float phi = particles.rotation[i] + 0.785398f;
            const float c = std::cos(phi), s = std::sin(phi);
            const Vector3f u = p.axis1 * c + p.axis2 * s;
            const Vector3f w = p.axis2 * c - p.axis1 * s;
            direction[0] = u;
            direction[1] = w;
            direction[2] = -u;
            direction[3] = -w;
            for (int k = 0; k < 4; ++k)
                corner[k] = center + direction[k] * h;
        } else {
            // At rotation 0 the first two directions are (-1, 1) and (1, 1), so corners lie h away
            // along both x and y and the quad is 2h wide. These directions have length sqrt(2),
            // unlike the unit ones of the other modes; params.bend makes up for that in the
            // normals.
            const float s = std::sin(particles.rotation[i]), c = std::cos(particles.rotation[i]);
            direction[0] = Vector3f(s - c, s + c, 0.0f);
            direction[1] = Vector3f(s + c, c - s, 0.0f);
            direction[2] = -direction[0];
            direction[3] = -direction[1];
            for (int k = 0; k < 4; ++k)
                corner[k] = center + direction[k] * h;
        }

        // Opposite corners have opposite offsets: two rotations serve all four (negating the
        // input of a rotation negates its output exactly).
        const Vector3f turned0 = p.cameraToWorldRot.MultiplyVector3(direction[0]);
        const Vector3f turned1 = p.cameraToWorldRot.MultiplyVector3(direction[1]);
        const Vector3f turned[4] = {turned0, turned1, -turned0, -turned1};
        for (int k = 0; k < 4; ++k) {
            ParticleVertex& vertex = out[k];
            vertex.position = corner[k];
            // baseNormal is in world space, so the corner directions are turned out of camera
            // space before the two are added.
            vertex.normal = p.baseNormal + turned[k] * p.bend;
            vertex.color = color;
            vertex.uv[0] = uvs[k][0];
            vertex.uv[1] = uvs[k][1];
            std::memcpy(vertex.tangent, tangents[k], sizeof(vertex.tangent));
        }
    }
}

// Turns the run-time frame setting into a template argument, so the per-particle loop carries no
// test for it when frames are off.
template <int kMode>
void GenerateQuadsForMode(const ParticleRenderParams& p, const ParticleArrays& particles,
                          const ParticleRenderData& renderData, std::uint32_t first,
                          std::uint32_t end, ParticleVertex* out) {
    if (p.hasFrames)
        GenerateQuads<kMode, true>(p, particles, renderData, first, end, out);
    else
        GenerateQuads<kMode, false>(p, particles, renderData, first, end, out);
}

} // namespace

void GenerateParticleQuads(const ParticleRenderParams& p, const ParticleArrays& particles,
                           const ParticleRenderData& renderData, std::uint32_t first,
                           std::uint32_t end, ParticleVertex* out) {
    // Horizontal and vertical quads differ only in their axes.
    if (p.renderMode == ParticleSystemRenderer::kStretched)
        GenerateQuadsForMode<ParticleSystemRenderer::kStretched>(p, particles, renderData, first,
                                                                 end, out);
    else if (p.renderMode == ParticleSystemRenderer::kHorizontal ||
             p.renderMode == ParticleSystemRenderer::kVertical)
        GenerateQuadsForMode<ParticleSystemRenderer::kHorizontal>(p, particles, renderData, first,
                                                                  end, out);
    else
        GenerateQuadsForMode<ParticleSystemRenderer::kBillboard>(p, particles, renderData, first,
                                                                 end, out);
}

// ---- sorting ----

void SortParticlesForRender(int sortMode, const Matrix4x4f& particleToCamera,
                            ParticleArrays& particles, ParticleRenderData* renderData) {
    // Any mode outside the three sorting modes leaves the particles in the order they are stored.
    if (sortMode < ParticleSystemRenderer::kSortDistance ||
        sortMode > ParticleSystemRenderer::kSortOldestFirst)
        return;
    const std::uint32_t n = particles.GetCount();
    if (n < 2)
        return;
    // A pair is the key in the high word (biased to sort as unsigned) and the index below.
    std::uint64_t onStack[kSortPairsOnStack];
    std::uint8_t visitedOnStack[kSortPairsOnStack];
    std::uint64_t* pairs = onStack;
    std::uint8_t* visited = visitedOnStack;
    RenderScratch& scratch = Scratch();
    if (n > kSortPairsOnStack) {
        scratch.sortPairs.resize(n);
        scratch.visited.resize(n);
        pairs = scratch.sortPairs.data();
        visited = scratch.visited.data();
    }
    // The third row gives a particle's camera-space z up to a constant; the translation is left
    // out because it shifts all keys alike. The camera looks along -z, so ascending keys draw far
    // particles first: z -10 gives -400000 and sorts before z -5 with -200000.
    const Vector3f row(particleToCamera.Get(2, 0), particleToCamera.Get(2, 1),
                       particleToCamera.Get(2, 2));
    for (std::uint32_t i = 0; i < n; ++i) {
        float value;
        if (sortMode == ParticleSystemRenderer::kSortDistance)
            value = 40000.0f * Dot(particles.position[i], row);
        else {
            // The lifetime field counts down, so this difference is the age. Ascending keys put
            // the smallest age first; the negative factor of the other mode puts the greatest
            // first.
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            value =
                (sortMode == ParticleSystemRenderer::kSortYoungestFirst ? 40000.0f : -40000.0f) *
                age;
        }
        // Out-of-range keys saturate rather than wrap.
        const float clamped = std::clamp(value, -2147483520.0f, 2147483520.0f);
        const std::int32_t key = std::isnan(value) ? 0 : std::int32_t(clamped);
        // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and
        // 0 becomes 0x80000000. Equal keys fall back to the index in the low word, so ties keep
        // their stored order.
        const std::uint32_t biased = std::uint32_t(key) ^ 0x80000000u;
        pairs[i] = (std::uint64_t(biased) << 32) | i;
    }
    std::sort(pairs, pairs + n);
    // Position k takes the particle at pairs[k]: follow each cycle with swaps.
    std::memset(visited, 0, n);
    // Each swap puts the right particle at j and moves the displaced one along the cycle. For
    // sorted indices 2, 0, 1 the swaps are (0, 2) and (2, 1), after which the slots hold particles
    // 2, 0, 1. The flags keep a finished cycle from being walked and undone again.
    for (std::uint32_t start = 0; start < n; ++start) {
        if (visited[start])
            continue;
        std::uint32_t j = start;
        for (;;) {
            visited[j] = 1;
            const std::uint32_t next = std::uint32_t(pairs[j] & 0xFFFFFFFFu);
            if (next == start)
                break;
            particles.SwapParticles(j, next);
            // Colours and sizes that already exist must move with their particles; a caller that
            // computes them after sorting passes null.
            if (renderData != nullptr)
                renderData->SwapEntries(j, next);
            j = next;
        }
    }
}

// ---- class ----

ParticleSystemRenderer::ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(label, mode, kBatchRendererParticles), m_MeshNodes{
                                                          UserListNode(this), UserListNode(this),
                                                          UserListNode(this), UserListNode(this)} {
    // Stays hidden until AwakeFromLoad or UpdateSceneRegistration finds a particle system on the
    // same game object.
    SetVisible(false);
}

namespace {
void OnRendererMeshDeleted(Object* receiver, int, MessageData&) {
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted();
}
} // namespace

// The handler is registered for messages sent by meshes. The nodes that BuildMeshCache puts into
// the meshes' user lists name this renderer as the receiver.
void ParticleSystemRenderer::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMeshDelete, &OnRendererMeshDeleted,
                           ClassID_Mesh);
}

// Rebuilds the cache from m_Meshes, packing usable meshes to the front, so entries [0,
// m_MeshCount) hold a mesh. Null references, objects that are not meshes and meshes without
// exactly one submesh are skipped, so a cache index need not match the index in m_Meshes.
void ParticleSystemRenderer::BuildMeshCache() {
    for (int i = 0; i < kMaxMeshes; ++i) {
        m_MeshNodes[i].Clear();
        m_MeshCache[i].mesh = nullptr;
        m_MeshCache[i].instanceID = 0;
        m_MeshCache[i].indices.clear();
    }
    m_MeshCount = 0;
    for (const PPtr<Mesh>& reference : m_Meshes) {
        Object* object =
            reference.GetInstanceID() != 0 ? ResolveInstanceID(reference.GetInstanceID()) : nullptr;
        if (object == nullptr || !object->IsDerivedFrom(ClassID_Mesh))
            continue;
        auto* mesh = static_cast<Mesh*>(object);
        if (mesh->GetSubMeshCount() != 1)
            continue;
        MeshCacheEntry& entry = m_MeshCache[m_MeshCount];
        entry.mesh = mesh;
        entry.instanceID = mesh->GetInstanceID();
        const SubMesh& sub = mesh->GetSubMesh(0);
        const std::uint16_t* indices = mesh->GetSubMeshIndices(0);
        const int count = indices != nullptr ? int(sub.indexCount) : 0;
        std::vector<std::uint16_t> list;
        // Lists are cut to whole triangles, so 8 indices give 6, and strips are unrolled into
        // lists. Other topologies leave the list empty; the mesh still gets an entry and a share
        // of the particles, but adds no triangles.
        if (sub.topology == kMeshTopologyTriangles) {
            list.assign(indices, indices + (count / 3) * 3);
        } else if (sub.topology == kMeshTopologyTriangleStrip) {
            list.resize(std::size_t(std::max(CountTrianglesInStrip(indices, count), 0)) * 3);
            list.resize(std::size_t(Destripify(indices, count, list.data(), int(list.size()))));
        }
        // Triangles naming a vertex the mesh does not have are left out.
        const int vertexCount = mesh->GetVertexCount();
        for (std::size_t k = 0; k + 2 < list.size(); k += 3)
            if (list[k] < vertexCount && list[k + 1] < vertexCount && list[k + 2] < vertexCount)
                entry.indices.insert(entry.indices.end(), &list[k], &list[k] + 3);
        // A mesh listed twice has two entries, and so twice the chance of being chosen, but joins
        // the user list once. For meshes A, A, B, nodes 0 and 2 are linked and node 1 stays free.
        bool linked = false;
        for (int j = 0; j < m_MeshCount; ++j)
            linked = linked || m_MeshCache[j].mesh == mesh;
        if (!linked)
            mesh->GetUserList().AddUser(m_MeshNodes[m_MeshCount]);
        ++m_MeshCount;
    }
}

void ParticleSystemRenderer::OnMeshDeleted() {
    // The mesh being deleted is already gone from the object map: keep the others.
    int kept = 0;
    for (int i = 0; i < m_MeshCount; ++i) {
        MeshCacheEntry& entry = m_MeshCache[i];
        // The stored pointer is only compared, not followed, because the mesh behind it may be the
        // one going away.
        if (FindObjectByInstanceIDNoLock(entry.instanceID) != entry.mesh) {
            entry.mesh = nullptr;
            entry.indices.clear();
            continue;
        }
        // Swapping moves the index list without copying it and keeps the survivors in order: if B
        // of A, B, C is deleted, C moves to slot 1 and slot 2 is cleared below.
        if (kept != i)
            std::swap(m_MeshCache[kept], entry);
        ++kept;
    }
    for (int i = kept; i < kMaxMeshes; ++i) {
        m_MeshCache[i].mesh = nullptr;
        m_MeshCache[i].indices.clear();
    }
    m_MeshCount = kept;
    // Nodes follow the meshes still cached, once per mesh.
    for (UserListNode& node : m_MeshNodes)
        node.Clear();
    for (int i = 0; i < m_MeshCount; ++i) {
        bool linked = false;
        for (int j = 0; j < i; ++j)
            linked = linked || m_MeshCache[j].mesh == m_MeshCache[i].mesh;
        if (!linked)
            m_MeshCache[i].mesh->GetUserList().AddUser(m_MeshNodes[i]);
    }
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

// The base class record has to exist before a class that names it as parent is registered, so it
// is added here if nothing has done so yet.
void ParticleSystemRenderer::RegisterClass() {
    if (FindClassRecord(Renderer::kClassID) == nullptr)
        Renderer::RegisterClass();
    ::RegisterClass(kClassID, Renderer::kClassID, "ParticleSystemRenderer",
                    sizeof(ParticleSystemRenderer), &ProduceObject<ParticleSystemRenderer>, false);
}

// Defaults for a new component: unsorted billboards capped at half the view width, with normals
// facing the viewer and no meshes.
void ParticleSystemRenderer::Reset() {
    Renderer::Reset();
    m_RenderMode = 0;
    m_SortMode = 0;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalBounds = AABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
}

void ParticleSystemRenderer::CheckConsistency() {
    Renderer::CheckConsistency();
    // The constant comes first on purpose to keep: std::max and std::min return their first
    // argument when the comparison fails, so a NaN size becomes 0 and a NaN normal direction
    // becomes 1.
    m_MaxParticleSize = std::max(0.0f, m_MaxParticleSize);
    m_NormalDirection = m_NormalDirection < 0.0f ? 0.0f : std::min(1.0f, m_NormalDirection);
}

// The mesh cache is built here rather than in Transfer, which stores only the references. Code
// that changes m_Meshes later has to rebuild the cache for the change to be drawn.
void ParticleSystemRenderer::AwakeFromLoad(AwakeFromLoadMode mode) {
    Renderer::AwakeFromLoad(mode);
    SetVisible(FindSystem() != nullptr);
    SetDirty();
    BuildMeshCache();
}

void ParticleSystemRenderer::UpdateSceneRegistration() {
    const bool drawsSomething = FindSystem() != nullptr;
    if (drawsSomething) {
        SetVisible(true);
        SetDirty();
    } else {
        SetInUpdateList(false);
    }
    Renderer::UpdateSceneRegistration();
    // Becoming visible above queued the renderer for a registration that has now happened.
    if (drawsSomething && GetSceneHandle() != -1)
        SetInUpdateList(false);
}

// Visibility drives the system's sleep: this call wakes it and BecameInvisible lets it drop its
// particles, if it can rebuild them.
void ParticleSystemRenderer::BecameVisible() {
    Renderer::BecameVisible();
    if (ParticleSystem* system = FindSystem())
        system->LeaveCulled();
}

void ParticleSystemRenderer::BecameInvisible() {
    Renderer::BecameInvisible();
    if (ParticleSystem* system = FindSystem())
        system->RendererBecameInvisible();
}

ParticleSystem* ParticleSystemRenderer::FindSystem() const {
    return ComponentOn<ParticleSystem>(GetGameObjectPtr(), ParticleSystem::kClassID);
}

void ParticleSystemRenderer::UpdateTransformInfo() {
    // Quads are written in camera space: the object matrix stays identity.
    std::memcpy(&m_Base.worldMatrix, kIdentity, sizeof(kIdentity));
    m_Base.worldTransformType = 0;
    m_Base.inverseUniformScale = 1.0f;
    // The local box has to be refreshed first, since the world box below is made from it.
    if (m_Base.boundsDirty != 0)
        UpdateLocalAABB();
    Transform* transform = TransformOf(*this);
    if (transform == nullptr) {
        m_Base.worldAABB = m_Base.localAABB;
        return;
    }
    // The box is in the transform's unscaled space, the space ComputeBounds produces for the root.
    // Without a transform the local box stands in as the world box.
    m_Base.worldAABB =
        TransformAABBByCorners(m_Base.localAABB, transform->GetLocalToWorldMatrixNoScale());
}

void ParticleSystemRenderer::UpdateLocalAABB() {
    m_Base.localAABB = m_LocalBounds;
}

// The new box is stored aside and marked dirty; it reaches the local and world boxes at the next
// UpdateTransformInfo.
void ParticleSystemRenderer::SetLocalBounds(const AABB& box) {
    m_LocalBounds = box;
    m_Base.boundsDirty = 1;
    SetTransformDirty();
}

// Sizes the buffers that GatherParticles fills, so the two must visit the same systems. The root
// counts although it has a renderer; below it, a system with its own renderer counts as 0 because
// that renderer draws it.
std::uint32_t ParticleSystemRenderer::CountParticles(ParticleSystem& system, bool isRoot) {
    if (!isRoot &&
        ComponentOn<ParticleSystemRenderer>(system.GetGameObjectPtr(), kClassID) != nullptr)
        return 0;
    std::uint32_t count = system.GetParticleCount();
    ForEachRendererlessChild(system,
                             [&](ParticleSystem& child) { count += CountParticles(child, false); });
    return count;
}

void ParticleSystemRenderer::ComputeBounds(ParticleSystem& system, AABB& box, bool isRoot) {
    const ParticleSystemRuntime& rt = system.GetRuntime();
    Vector3f lo = rt.boundsMin, hi = rt.boundsMax;
    // Without moveWithTransform the root's bounds are in world space. They are taken back into the
    // transform's space because UpdateTransformInfo will apply the transform to them again; the
    // box around the moved corners may be larger than the original, never smaller.
    if (isRoot && !system.GetSettings().moveWithTransform) {
        if (Transform* transform = TransformOf(system)) {
            Matrix4x4f toLocal;
            toLocal.SetTRInverse(transform->GetPosition(), transform->GetRotation());
            const AABB moved =
                TransformAABBByCorners(AABB{(lo + hi) * 0.5f, (hi - lo) * 0.5f}, toLocal);
            lo = moved.center - moved.extent;
            hi = moved.center + moved.extent;
        }
    }
    // The root overwrites box, so the caller need not initialise it, while each child widens it.
    // It must therefore be handled before its children.
    if (isRoot) {
        box = AABB{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    } else {
        const Vector3f blo = box.center - box.extent, bhi = box.center + box.extent;
        const Vector3f nlo(std::min(blo.x, lo.x), std::min(blo.y, lo.y), std::min(blo.z, lo.z));
        const Vector3f nhi(std::max(bhi.x, hi.x), std::max(bhi.y, hi.y), std::max(bhi.z, hi.z));
        box = AABB{(nlo + nhi) * 0.5f, (nhi - nlo) * 0.5f};
    }
    ForEachRendererlessChild(system,
                             [&](ParticleSystem& child) { ComputeBounds(child, box, false); });
}

// ---- drawing ----

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels) {
    // The jobs write the particles that are counted, sorted and read below, so they must have
    // finished first.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = FindSystem();
    if (system == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    const std::uint32_t count = CountParticles(*system, true);
    if (count == 0)
        return;
    RenderParticles(*system, count, channels, nullptr);
}

// With a batchBuffer, writes 4 * count quad vertices there and leaves the drawing to the caller;
// with null, reserves and draws its own chunks. count must come from CountParticles on the same
// system, and the jobs must be synced before the call.
void ParticleSystemRenderer::RenderParticles(ParticleSystem& system, std::uint32_t count,
                                             const ChannelAssigns& channels,
                                             ParticleVertex* batchBuffer) {
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    const bool meshes = m_RenderMode == kMesh;
    if (meshes && batchBuffer != nullptr)
        return; // mesh particles never share a quad batch
    if (meshes) {
        // Mesh particles turn about their own axes.
        auto keepAxis = [](ParticleSystem& s) {
            for (ParticleArrays* arrays : {&s.GetParticles(), &s.GetStagingParticles()})
                if (!arrays->usesAxisOfRotation)
                    arrays->EnsureAxisOfRotation();
        };
        keepAxis(system);
        ForEachRendererlessChild(system, keepAxis);
    }
    GfxDevice& device = GetGfxDevice();
    ParticleRenderParams params;
    params.renderMode = m_RenderMode;
    std::memcpy(&params.viewMatrix, device.GetViewMatrix(), sizeof(params.viewMatrix));
    InvertMatrix4x4_Full(params.viewMatrix, params.cameraToWorldRot);

    // Particles to draw: the system's own, or a gathered copy in world space with children.
    RenderScratch& scratch = Scratch();
    ParticleRenderData& data = scratch.renderData;
    // A differing total means that children contribute particles. Children that are empty leave it
    // equal, and the system's own arrays are then used without a copy.
    const bool gathered = count != system.GetParticleCount();
    ParticleArrays* particles = &system.GetParticles();
    Matrix4x4f particleToWorld;
    particleToWorld.SetIdentity();
    const bool hasFrames = system.GetUVModule().enabled;
    data.color.ResizeUninitialized(count);
    data.size.ResizeUninitialized(count);
    // An empty frame array is how GatherParticles learns that no frames are wanted, since children
    // may have texture sheets when the root has none.
    data.frame.ResizeUninitialized(hasFrames ? count : 0);
    data.particleCount = count;
    if (gathered) {
        ParticleArrays& target = scratch.gathered;
        // GatherParticles checks its writes against the target's count, so the target must have
        // its full size before the call.
        target.Resize(count);
        std::uint32_t offset = 0;
        if (meshes && !target.usesAxisOfRotation)
            target.EnsureAxisOfRotation();
        GatherParticles(system, target, data, offset, meshes);
        particles = &target;
    } else if (system.GetSettings().moveWithTransform) {
        if (Transform* transform = TransformOf(system))
            particleToWorld = transform->GetLocalToWorldMatrixNoScale();
    }
    MultiplyMatrices3x4(params.viewMatrix, particleToWorld, params.particleToCamera);

    if (gathered) {
        SortParticlesForRender(m_SortMode, params.particleToCamera, *particles, &data);
    } else {
        // This reorders the system's own stored particles, not a copy. Colours and sizes are
        // computed afterwards so that they match the new order; gathered particles have theirs
        // already, and the sort moves them along.
        SortParticlesForRender(m_SortMode, params.particleToCamera, *particles, nullptr);
        data.particleCount = 0;
        system.ComputeRenderData(data, 0, count);
    }

    if (meshes) {
        RenderMeshParticles(*particles, data, params.viewMatrix, particleToWorld, channels);
        return;
    }

    // The size limit as a fraction of the view's width at the particle's depth.
    const float farWidth = camera->GetFarPlaneWorldWidth();
    // An orthographic view is equally wide at all depths, so the cap is constant. In perspective
    // the width grows with depth: with a far plane 1000 wide at distance 500 and a limit of 0.5,
    // the factor is -1, so at z -10, where the view is 20 wide, particles are at most 10.
    if (camera->GetOrthographic()) {
        params.maxSizeConstant = farWidth * m_MaxParticleSize;
        params.maxSizePerDepth = 0.0f;
    } else {
        params.maxSizeConstant = 0.0f;
        const float farClip = camera->GetFar();
        params.maxSizePerDepth = farClip != 0.0f ? -(farWidth * m_MaxParticleSize) / farClip : 0.0f;
    }
    params.cameraVelocity = params.viewMatrix.MultiplyVector3(camera->GetVelocity());
    params.cameraVelocityScale = m_CameraVelocityScale;
    params.velocityScale = m_VelocityScale;
    params.lengthScale = m_LengthScale;

    // At least one tile each way keeps the divisions below and the modulus in TileCoordinates from
    // dividing by zero.
    system.GetTextureSheetTiles(params.tilesX, params.tilesY);
    params.tilesX = std::max(1, params.tilesX);
    params.tilesY = std::max(1, params.tilesY);
    params.tileCount = float(params.tilesX) * float(params.tilesY);
    params.invTilesX = 1.0f / float(params.tilesX);
    params.invTilesY = 1.0f / float(params.tilesY);
    params.hasFrames = hasFrames;

    Vector3f axis1(-1, 0, 0), axis2(0, 0, 1);
    if (m_RenderMode == kVertical) {
        axis2 = Vector3f(0, 1, 0);
        const float n = params.viewMatrix.Get(0, 2), m = params.viewMatrix.Get(2, 2);
        axis1 = NormalizeOrZero(Vector3f(m, 0.0f, -n));
    }
    Vector3f facing;
    if (m_RenderMode == kHorizontal || m_RenderMode == kVertical)
        facing = NormalizeOrZero(Cross(axis1, axis2));
    else
        facing = params.cameraToWorldRot.MultiplyVector3(Vector3f(0, 0, 1));
    params.axis1 = params.viewMatrix.MultiplyVector3(axis1);
    params.axis2 = params.viewMatrix.MultiplyVector3(axis2);
    // Maps 0 to 1 onto 0 to 90 degrees. At 1 all corners take the facing normal, at 0 they point
    // outwards from the centre, and at 0.5 both parts weigh 0.7071, which makes a flat quad shade
    // as if it were rounded.
    const float angle = m_NormalDirection * 90.0f * 0.0174533f;
    params.baseNormal = facing * std::sin(angle);
    params.bend = std::cos(angle) * (m_RenderMode == kBillboard ? 0.7071068f : 1.0f);

    if (batchBuffer != nullptr) {
        GenerateParticleQuads(params, *particles, data, 0, count, batchBuffer);
        return;
    }
    DynamicVBO& vbo = device.GetDynamicVBO();
    // Splits the draw into chunks: with a limit of 100, 250 particles would go out as 100, 100 and
    // 50. A failed reservation ends the draw, so particles of earlier chunks stay drawn.
    for (std::uint32_t first = 0; first < count;) {
        const std::uint32_t n = std::min(count - first, kMaxParticlesPerDraw);
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kQuadChannelMask, 4 * n, 0, kDrawIndexedQuads, &vertices, &indices))
            return;
        if (vertices == nullptr) {
            vbo.ReleaseChunk(0, 0);
            return;
        }
        GenerateParticleQuads(params, *particles, data, first, first + n,
                              static_cast<ParticleVertex*>(vertices));
        vbo.ReleaseChunk(4 * n, 0);
        // The vertices are already in camera space, so the view must not be applied again. It is
        // put back after the draw because later code, including the next RenderParticles, reads it
        // from the device.
        device.SetViewMatrix(kIdentity);
        vbo.DrawChunk(channels);
        device.SetViewMatrix(params.viewMatrix.m_Data);
        first += n;
    }
}

namespace {

// One cached mesh's vertex channels, read once per draw.
struct MeshSource {
    std::vector<Vector3f> positions, normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uvs;
    std::vector<std::uint32_t> colors;
};

void ReadMeshSource(const Mesh& mesh, MeshSource& out) {
    const std::size_t n = std::size_t(mesh.GetVertexCount());
    out.positions.resize(n);
    out.normals.resize(n);
    out.tangents.resize(n);
    out.uvs.resize(n);
    // The sources persist between draws, so colours left by another mesh are overwritten with
    // white before the mesh's own are read, if it has any.
    out.colors.assign(n, 0xFFFFFFFFu);
    // Missing channels read as zeros, a missing colour as opaque white.
    mesh.GetVertexPositions(out.positions.data());
    mesh.GetNormals(out.normals.data());
    mesh.GetTangents(out.tangents.data());
    mesh.GetUV(0, out.uvs.data());
    if ((mesh.GetAvailableChannels() & kVertexChannelMaskColor) != 0)
        mesh.GetColors32(out.colors.data());
}

} // namespace

void ParticleSystemRenderer::RenderMeshParticles(const ParticleArrays& particles,
                                                 const ParticleRenderData& data,
                                                 const Matrix4x4f& view,
                                                 const Matrix4x4f& particleToWorld,
                                                 const ChannelAssigns& channels) {
    if (m_MeshCount == 0)
        return;
    // Kept between draws to reuse the allocations; main thread only, like the scratch arrays.
    static MeshSource sources[kMaxMeshes];
    for (int m = 0; m < m_MeshCount; ++m)
        ReadMeshSource(*m_MeshCache[m].mesh, sources[m]);
    // The shader's inputs decide which channels are written. Asking for tangents brings normals
    // along, so the vertex layout has three forms.
    const bool wantsTangents = (channels.sourceMap & (1u << kShaderChannelTangent)) != 0;
    const bool wantsNormals =
        wantsTangents || (channels.sourceMap & (1u << kShaderChannelNormal)) != 0;
    std::uint32_t mask =
        kVertexChannelMaskPosition | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    if (wantsNormals)
        mask |= kVertexChannelMaskNormal;
    if (wantsTangents)
        mask |= kVertexChannelMaskTangent;
    // Position, colour and uv0 take 12 + 4 + 8 = 24 bytes; normals make it 36 and tangents 52. The
    // sum must match both mask and the order in which the loop below writes: position, normal,
    // colour, uv0, tangent.
    const std::size_t stride = 24 + (wantsNormals ? 12 : 0) + (wantsTangents ? 16 : 0);

    auto meshOf = [&](std::uint32_t i) {
        // The choice depends on the particle's seed alone, so it stays the same from frame to
        // frame while the cache does. With three meshes, r 0.5 fails 1/3 and passes 2/3, giving
        // mesh 1; the last mesh takes whatever remains. The sizing and writing loops both call
        // this and must get the same answer.
        const float r = ParticleRandom(particles.randomSeed[i] + kMeshChoiceRandom, 1);
        int index = 0;
        while (index + 1 < m_MeshCount && !(r < float(index + 1) / float(m_MeshCount)))
            ++index;
        return index;
    };
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const std::uint32_t count = particles.GetCount();
    for (std::uint32_t first = 0; first < count;) {
        // The chunk: particles while the totals stay below the limits (at least one).
        std::uint32_t end = first, vertices = 0, indices = 0;
        while (end < count) {
            const int m = meshOf(end);
            const std::uint32_t v = std::uint32_t(sources[m].positions.size());
            const std::uint32_t k = std::uint32_t(m_MeshCache[m].indices.size());
            // The first particle is taken even if it alone exceeds the limits, so each round moves
            // forward. Were the vertex limit 1000, meshes of 300 vertices would go three to a
            // chunk, because a fourth makes 1200.
            if (end > first &&
                (vertices + v >= kMeshChunkVertices || indices + k >= kMeshChunkIndices))
                break;
            vertices += v;
            indices += k;
            ++end;
        }
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        // A run with no vertices or no triangles has nothing to draw; stepping over it keeps the
        // loop moving.
        if (vertices == 0 || indices == 0) {
            first = end;
            continue;
        }
        if (!vbo.GetChunk(mask, vertices, indices, kDrawIndexedTriangles, &vertexOut, &indexOut))
            return;
        if (vertexOut == nullptr || indexOut == nullptr) {
            vbo.ReleaseChunk(0, 0);
            return;
        }
        auto* out = static_cast<std::uint8_t*>(vertexOut);
        auto* indexWrite = static_cast<std::uint16_t*>(indexOut);
        std::uint32_t written = 0;
        for (std::uint32_t i = first; i < end; ++i) {
            const int m = meshOf(i);
            const MeshSource& source = sources[m];
            Vector3f axis =
                particles.usesAxisOfRotation ? particles.axisOfRotation[i] : Vector3f(0, 1, 0);
            const float length = Magnitude(axis);
            // An axis too short to normalise is replaced by y, because a zero axis would leave a
            // quaternion that is not of unit length.
            axis = length < 1e-5f ? Vector3f(0, 1, 0) : axis / length;
            const float half = particles.rotation[i] * 0.5f;
            const float sh = std::sin(half);
            const Quaternionf q(axis.x * sh, axis.y * sh, axis.z * sh, std::cos(half));
            const float size = data.size[i];
            Matrix4x4f transform, rotation;
            transform.SetTRS(particles.position[i], q, Vector3f(size, size, size));
            // Normals and tangents use the rotation without the size, so their length does not
            // change with the particle's.
            rotation.SetTR(Vector3f(0, 0, 0), q);
            const std::uint32_t color = data.color[i];
            for (std::size_t v = 0; v < source.positions.size(); ++v) {
                std::uint8_t* vertex = out;
                const Vector3f position = transform.MultiplyPoint3(source.positions[v]);
                std::memcpy(vertex, &position, 12);
                vertex += 12;
                if (wantsNormals) {
                    const Vector3f normal = rotation.MultiplyVector3(source.normals[v]);
                    std::memcpy(vertex, &normal, 12);
                    vertex += 12;
                }
                const std::uint32_t tinted = TintColor(color, source.colors[v]);
                std::memcpy(vertex, &tinted, 4);
                vertex += 4;
                std::memcpy(vertex, &source.uvs[v], 8);
                vertex += 8;
                if (wantsTangents) {
                    const Vector4f& t = source.tangents[v];
                    const Vector3f turned = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
                    const float tangent[4] = {turned.x, turned.y, turned.z, t.w};
                    std::memcpy(vertex, tangent, 16);
                }
                out += stride;
            }
            // Mesh indices start at 0, so each copy is shifted by the vertices written before it:
            // after a mesh of 24 vertices, index 5 becomes 29.
            for (std::uint16_t index : m_MeshCache[m].indices)
                *indexWrite++ = std::uint16_t(index + written);
            written += std::uint32_t(source.positions.size());
        }
        vbo.ReleaseChunk(vertices, indices);
        // These vertices are in particle space, so the real view and particle matrices apply here.
        // The world matrix is reset afterwards because quads are drawn on the assumption that it
        // is identity.
        device.SetViewMatrix(view.m_Data);
        device.SetWorldMatrix(particleToWorld.m_Data);
        vbo.DrawChunk(channels);
        device.SetWorldMatrix(kIdentity);
        first = end;
    }
}

namespace {

// The cast relies on items of this batch type holding particle renderers and nothing else.
ParticleSystemRenderer& RendererOf(const BatchItem& item) {
    return *static_cast<ParticleSystemRenderer*>(item.renderer);
}

ParticleSystem* SystemOf(const BatchItem& item) {
    return ComponentOn<ParticleSystem>(RendererOf(item).GetGameObjectPtr(),
                                       ParticleSystem::kClassID);
}

} // namespace

// Collects consecutive quad systems in [start, i) until their total would pass
// kMaxParticlesPerDraw, then draws them as one batch in item order. Were the limit 100, counts of
// 60, 30 and 20 would give a batch of 90 and one of 20. Items without a system may lie inside the
// range; DrawBatch skips them.
void ParticleSystemRenderer::RenderMultiple(const BatchItem* items, int count,
                                            const ChannelAssigns& channels) {
    ParticleSystem::SyncJobs();
    if (items == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    std::uint32_t total = 0;
    int start = 0;
    for (int i = 0; i < count;) {
        ParticleSystem* system = SystemOf(items[i]);
        if (system == nullptr) {
            ++i;
            continue;
        }
        const std::uint32_t n = CountParticles(*system, true);
        if (RendererOf(items[i]).GetRenderMode() == kMesh) {
            // Mesh particles draw on their own, between the quad batches around them.
            if (total > 0)
                DrawBatch(items + start, i - start, total, channels);
            total = 0;
            if (n > 0)
                RendererOf(items[i]).RenderParticles(*system, n, channels, nullptr);
            start = ++i;
            continue;
        }
        if (total + n <= kMaxParticlesPerDraw) {
            total += n;
            ++i;
            continue;
        }
        if (total > 0) {
            DrawBatch(items + start, i - start, total, channels);
            total = 0;
            start = i; // this system is looked at again
            continue;
        }
        // total is 0 here, so this system exceeds the limit on its own. DrawBatch then reserves no
        // shared buffer and RenderParticles splits the particles into chunks itself.
        DrawBatch(items + i, 1, n, channels);
        ++i;
        start = i;
    }
    if (total > 0)
        DrawBatch(items + start, count - start, total, channels);
}

void ParticleSystemRenderer::DrawBatch(const BatchItem* items, int count, std::uint32_t total,
                                       const ChannelAssigns& channels) {
    GfxDevice& device = GetGfxDevice();
    // The first item's properties apply to the whole batch, since its quads go out in a single
    // draw.
    if (const PropertyBlock* block = RendererOf(items[0]).GetCustomProperties())
        device.SetMaterialProperties(*block);
    // RenderParticles reads the view from the device to build its quads, so the identity matrix
    // may be set only after the loop has written them all. The saved copy restores the view
    // afterwards.
    Matrix4x4f saved;
    std::memcpy(&saved, device.GetViewMatrix(), sizeof(saved));
    DynamicVBO& vbo = device.GetDynamicVBO();
    ParticleVertex* buffer = nullptr;
    if (total <= kMaxParticlesPerDraw) {
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kQuadChannelMask, 4 * total, 0, kDrawIndexedQuads, &vertices, &indices))
            return;
        if (vertices == nullptr) {
            vbo.ReleaseChunk(0, 0);
            return;
        }
        buffer = static_cast<ParticleVertex*>(vertices);
    }
    std::uint32_t written = 0;
    for (int i = 0; i < count; ++i) {
        ParticleSystem* system = SystemOf(items[i]);
        if (system == nullptr)
            continue;
        const std::uint32_t n = CountParticles(*system, true);
        if (n == 0)
            continue;
        // A batch never outgrows its count; the guard keeps a changed hierarchy in bounds.
        if (buffer != nullptr && written + n > total)
            break;
        RendererOf(items[i]).RenderParticles(*system, n, channels,
                                             buffer != nullptr ? buffer + 4 * written : nullptr);
        written += n;
    }
    // Without a shared buffer each RenderParticles call has already drawn its own particles.
    if (buffer == nullptr)
        return;
    // Releases what was really written, which can be less than the 4 * total vertices reserved
    // when a system was skipped.
    vbo.ReleaseChunk(4 * written, 0);
    device.SetViewMatrix(kIdentity);
    vbo.DrawChunk(channels);
    // Each quad counts as two triangles and four vertices, so 50 particles add 100 and 200. A
    // single renderer saved no draw call and is not counted.
    if (count > 1)
        device.AddBatchingStats(int(2 * written), int(4 * written), count);
    device.SetViewMatrix(saved.m_Data);
}

// ---- serialization ----

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer) {
    // The base fields come first, and the order of the calls below is the order in the stream, so
    // moving one changes the layout of saved data.
    Renderer::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode", 0);
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize", 0);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale", 0);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale", 0);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 0);
    transfer.Transfer(m_SortingFudge, "m_SortingFudge", 0);
    transfer.Transfer(m_NormalDirection, "m_NormalDirection", 0);
    transfer.Transfer(m_SortMode, "m_SortMode", 0);
    static const char* const kNames[4] = {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};
    for (int i = 0; i < 4; ++i) {
        // The ID goes through a local because the same code both reads and writes: when writing,
        // the value comes back unchanged, and when reading, it is the new reference.
        std::int32_t id = m_Meshes[i].GetInstanceID();
        TransferObjectReference(transfer, id, "PPtr<Mesh>", kNames[i], 0);
        m_Meshes[i].SetInstanceID(id);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)
