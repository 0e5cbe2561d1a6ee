/*
 * Connects mesh data to a simulated cloth of the physics kit and brings the results back for
 * drawing. SetupMeshData welds the mesh into the receive arrays and decides whether separate
 * render arrays are needed; FillClothDesc describes the welded data to the kit, and
 * ProcessSimulationResults later copies positions, normals and torn vertices back. An empty
 * m_VertexMap means that simulated and drawn vertices are the same, and the accessors choose their
 * arrays by it. Setters store a value, pass it to a live kit cloth and raise m_Changed, which
 * FixedUpdate turns into a wake-up. All cloths draw from one random state.
 */
#include "Physics/Cloth.h"
#include "Core/Math/FiniteValues.h"

#include "Camera/EngineServices.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "Meshes/Mesh.h"
#include "Physics/MeshCooking.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kAtLeastZero[] = "value must be greater than or equal to 0";
constexpr char kAboveZero[] = "value must be greater than 0";
constexpr char kAtMostOne[] = "value must be smaller than or equal to 1";

// xorshift-128, shared by every cloth.
std::uint32_t g_Random[4] = {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};

// The requires test singles out transfer types that build a tree and gives them an enclosing
// Vector3f node; the others get three plain floats.
template <class T> void TransferClothVector(T& transfer, Vector3f& v, const char* name) {
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "Vector3f", &v, 0);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    transfer.Transfer(v.z, "z");
    if constexpr (kTree)
        transfer.EndTransfer();
}

// 0..1 with the messages of the cloth setters.
float ClampUnit(float value) {
    if (value < 0.0f) {
        ONDRA_ERROR(kAtLeastZero);
        return 0.0f;
    }
    if (value > 1.0f) {
        ONDRA_ERROR(kAtMostOne);
        return 1.0f;
    }
    return value;
}

// Hashes the exact bits, so 0.0 and -0.0 give different keys although they compare equal.
// Different positions may share a key, which is why the user of this key compares the bytes
// afterwards.
std::uint64_t PositionKey(const Vector3f& p) {
    std::uint32_t b[3];
    std::memcpy(b, &p, sizeof b);
    return (std::uint64_t(b[0]) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(b[1]) << 21) ^
           (std::uint64_t(b[2]) * 0xC2B2AE3D27D4EB4Full);
}

} // namespace

Cloth::Cloth(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
}

Cloth::~Cloth() {
    ReleaseCloth();
}

void Cloth::RegisterClass() {
    // The base has to be known before a class can name it as its parent, and another class may
    // have registered it already.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "Cloth", sizeof(Cloth), nullptr, true);
}

void Cloth::InitializeClass() {
    // Loading a level restarts the sequence, so the same level sees the same random draws as long
    // as its cloths draw in the same order.
    GetGlobalCallbacks().lists[kCallbackDidLoadLevel].Register(&Cloth::ResetRandom);
}

void Cloth::CleanupClass() {
    // Has to name the same function as InitializeClass, or the callback stays in the list.
    GetGlobalCallbacks().lists[kCallbackDidLoadLevel].Unregister(&Cloth::ResetRandom);
}

// These repeat the initial values of g_Random; change both together, or the first level differs
// from later ones. They must not all be zero, since the generator would then return zero forever.
void Cloth::ResetRandom() {
    g_Random[0] = 1u;
    g_Random[1] = 0x6C078966u;
    g_Random[2] = 0x714ACB3Fu;
    g_Random[3] = 0xDBFFE6DCu;
}

float Cloth::NextRandom() {
    std::uint32_t t = g_Random[0] ^ (g_Random[0] << 11);
    g_Random[0] = g_Random[1];
    g_Random[1] = g_Random[2];
    g_Random[2] = g_Random[3];
    g_Random[3] = g_Random[3] ^ (g_Random[3] >> 19) ^ t ^ (t >> 8);
    // Keeps 23 bits, which a float holds exactly, and scales them by about 1 / 8388608, so the
    // result is from 0 up to just under 1. The first draw after a reset keeps 8385962 and returns
    // about 0.99968.
    return float(g_Random[3] & 0x7FFFFFu) * 1.1920930e-07f;
}

template <class TransferFunction> void Cloth::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // Pads after the two flags so that the vectors begin on an aligned position; every reader and
    // writer has to do it at the same place.
    transfer.Align();
    TransferClothVector(transfer, m_ExternalAcceleration, "m_ExternalAcceleration");
    TransferClothVector(transfer, m_RandomAcceleration, "m_RandomAcceleration");
}

// Transfer is a template defined in this source file, so the explicit instantiations after the
// macro let code in other source files, such as a derived class, link to it.
IMPLEMENT_OBJECT_SERIALIZE(Cloth)
template void Cloth::Transfer(StreamedBinaryWrite&);
template void Cloth::Transfer(StreamedBinaryRead&);
template void Cloth::Transfer(RemapPPtrTransfer&);
template void Cloth::Transfer(TypeTreeBuilder&);

void Cloth::Reset() {
    Behaviour::Reset();
    m_Mesh = 0;
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f(0, 0, 0);
    m_RandomAcceleration = Vector3f(0, 0, 0);
}

void Cloth::AwakeFromLoad(AwakeFromLoadMode mode) {
    // Loaded values went straight into the fields. Passing each through its own setter clamps it
    // and hands it to the kit cloth that already exists.
    if (m_KitCloth != nullptr) {
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Behaviour::AwakeFromLoad(mode);
    // An inactive object keeps no kit cloth. An active one keeps the cloth it has or creates one,
    // never both.
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy())
        ReleaseCloth();
    else if (m_KitCloth != nullptr)
        m_Changed = true;
    else
        Create();
    // Comes last, since the kit cloth may only just have been created.
    if (!(GetEnabled() && m_PauseCount == 0))
        PutToSleep();
}

void Cloth::Deactivate(DeactivateOperation mode) {
    Behaviour::Deactivate(mode);
    ReleaseCloth();
}

void Cloth::FixedUpdate() {
    if (m_KitCloth != nullptr) {
        const Vector3f& a = m_RandomAcceleration;
        // Drawn into named variables so that x, y and z get their numbers in a fixed order; the
        // order in which function arguments are evaluated is not specified. Three draws are taken
        // even when the random acceleration is zero.
        const float u1 = NextRandom(), u2 = NextRandom(), u3 = NextRandom();
        // 1 - 2u maps a draw from 0..1 to -1..1: with a.x = 4, a draw of 0.25 adds 2 and a draw of
        // 0.75 takes 2 away.
        m_LastAcceleration =
            m_ExternalAcceleration +
            Vector3f(a.x * (1.0f - 2.0f * u1), a.y * (1.0f - 2.0f * u2), a.z * (1.0f - 2.0f * u3));
        m_KitCloth->SetExternalAcceleration(physics_detail::ToKit(m_LastAcceleration));
        // A cloth put to sleep on purpose stays asleep whatever changed; only one that fell asleep
        // by itself is woken.
        if (m_Changed && !m_PutToSleep)
            m_KitCloth->WakeUp();
    }
    m_Changed = false;
}

void Cloth::SetEnabled(bool enabled) {
    // Ignoring a repeated value keeps the pause count balanced: one step up for disabling, one
    // down for enabling.
    if (enabled == GetEnabled())
        return;
    Behaviour::SetEnabled(enabled);
    m_PauseCount += enabled ? -1 : 1;
    ApplyPause();
}

// Counts without comparing with an earlier call, so each true needs exactly one matching false.
void Cloth::SetRendererPaused(bool paused) {
    m_PauseCount += paused ? 1 : -1;
    ApplyPause();
}

void Cloth::ApplyPause() {
    if (m_KitCloth == nullptr)
        return;
    // Every reason to pause has to go first. A cloth both disabled and paused by its renderer
    // counts 2; enabling it leaves 1 and it sleeps on.
    if (m_PauseCount != 0)
        PutToSleep();
    else
        WakeUp();
}

void Cloth::PutToSleep() {
    if (m_KitCloth == nullptr || m_KitCloth->IsSleeping())
        return;
    // Marks a sleep asked for from here, as opposed to one the kit entered by itself; FixedUpdate
    // and WakeUp both depend on the difference.
    m_PutToSleep = true;
    m_KitCloth->PutToSleep();
}

void Cloth::WakeUp() {
    if (!m_PutToSleep)
        return;
    m_PutToSleep = false;
    if (m_KitCloth != nullptr)
        m_KitCloth->WakeUp();
}

// Takes over a cloth already made in the scene, or forgets the present one when given null. The
// kit's current result count becomes the starting point, so earlier results do not look new to
// GetKitVertexCount.
void Cloth::SetKitCloth(physkit::Cloth* cloth, physkit::Scene* scene) {
    m_KitCloth = cloth;
    m_KitScene = cloth != nullptr ? scene : nullptr;
    m_KitResultsSeen = cloth != nullptr ? cloth->GetResultCount() : 0;
    m_PutToSleep = false;
}

void Cloth::ReleaseCloth() {
    // A scene torn down or replaced took its cloths with it.
    if (m_KitCloth != nullptr && IsLiveKitScene(m_KitScene))
        m_KitScene->ReleaseCloth(m_KitCloth);
    m_KitCloth = nullptr;
    m_KitScene = nullptr;
    m_PutToSleep = false;
    // Only the counts return to zero; the arrays keep their contents until the next setup.
    m_SimulatedVertexCount = m_KitVertexCount = m_RenderVertexCount = 0;
    m_SimulatedIndexCount = m_RenderIndexCount = 0;
}

const DynamicArray<Vector3f>& Cloth::GetPositions() const {
    return m_VertexMap.empty() ? m_ReceivePositions : m_RenderPositions;
}
const DynamicArray<Vector3f>& Cloth::GetNormals() const {
    return m_VertexMap.empty() ? m_ReceiveNormals : m_RenderNormals;
}
const DynamicArray<std::uint16_t>& Cloth::GetIndices() const {
    return m_VertexMap.empty() ? m_ReceiveIndices : m_RenderIndices;
}

// Fills the arrays that FillClothDesc and ProcessSimulationResults work on, so it has to run
// before either. It returns false, with the members untouched, when the mesh yields no collision
// data. tearMultiplier is the factor by which room is reserved for the vertices and indices that
// tearing adds; values below 1 count as 1.
bool Cloth::SetupMeshData(Mesh& mesh, bool toWorldSpace, bool skipRenderData, int tearMultiplier) {
    DynamicArray<Vector3f> welded;
    DynamicArray<std::uint16_t> weldedIndices;
    if (!ExtractCollisionMeshData(mesh, welded, weldedIndices) || welded.empty())
        return false;
    const int meshVertices = mesh.GetVertexCount();
    std::vector<Vector3f> meshPositions(static_cast<std::size_t>(meshVertices));
    mesh.GetVertexPositions(meshPositions.data());
    // The extraction welds identical positions: each mesh vertex's welded vertex by position.
    std::unordered_map<std::uint64_t, std::vector<std::uint16_t>> byPosition;
    for (std::uint32_t i = 0; i < welded.size(); ++i)
        byPosition[PositionKey(welded[i])].push_back(std::uint16_t(i));
    std::vector<std::uint16_t> map(std::size_t(meshVertices), 0);
    for (int i = 0; i < meshVertices; ++i)
        for (std::uint16_t w : byPosition[PositionKey(meshPositions[std::size_t(i)])])
            if (std::memcmp(&welded[w], &meshPositions[std::size_t(i)], sizeof(Vector3f)) == 0) {
                map[std::size_t(i)] = w;
                break;
            }
    m_SimulatedVertexCount = welded.size();
    m_SimulatedIndexCount = weldedIndices.size();

    const std::uint32_t channels = mesh.GetAvailableChannels();
    std::vector<Vector2f> uv0, uv1;
    std::vector<std::uint32_t> colors;
    std::vector<Vector4f> tangents;
    std::vector<Vector3f> normals;
    if ((channels & (1u << kShaderChannelTexCoord0)) != 0) {
        uv0.resize(std::size_t(meshVertices));
        mesh.GetUV(0, uv0.data());
    }
    if ((channels & (1u << kShaderChannelTexCoord1)) != 0) {
        uv1.resize(std::size_t(meshVertices));
        mesh.GetUV(1, uv1.data());
    }
    if ((channels & (1u << kShaderChannelColor)) != 0) {
        colors.resize(std::size_t(meshVertices));
        mesh.GetColors32(colors.data());
    }
    if ((channels & (1u << kShaderChannelTangent)) != 0) {
        tangents.resize(std::size_t(meshVertices));
        mesh.GetTangents(tangents.data());
    }
    if ((channels & (1u << kShaderChannelNormal)) != 0) {
        normals.resize(std::size_t(meshVertices));
        mesh.GetNormals(normals.data());
    }

    // Render copies when a duplicated vertex differs from its welded one in uv0, uv1 or colour.
    bool copies = false;
    if (!skipRenderData) {
        // Exact comparison on purpose: any difference at all between two vertices at one position
        // needs its own render vertex.
        auto same2 = [](const Vector2f& a, const Vector2f& b) { return a.x == b.x && a.y == b.y; };
        for (int i = int(m_SimulatedVertexCount); i < meshVertices && !copies; ++i) {
            const std::size_t m = map[std::size_t(i)];
            // The welded index is used directly as a mesh index here. With 6 mesh vertices welded
            // to 4, vertex 4 lying on vertex 1 but with another uv0 is enough to need copies, and
            // the loop stops there.
            copies = (!uv0.empty() && !same2(uv0[std::size_t(i)], uv0[m])) ||
                     (!uv1.empty() && !same2(uv1[std::size_t(i)], uv1[m])) ||
                     (!colors.empty() && colors[std::size_t(i)] != colors[m]);
        }
    }
    m_VertexMap.clear();
    // Left empty when each drawn vertex is its simulated one. Without render data the map is still
    // kept, to lead from mesh vertices to welded ones.
    if (skipRenderData || copies)
        for (std::uint16_t m : map)
            m_VertexMap.PushBack(m);

    const std::uint32_t tear = std::uint32_t(std::max(tearMultiplier, 1));
    // Never less than the kit last delivered, so results already on their way still fit. With 4
    // welded vertices, a multiplier of 2 and nothing delivered yet, the capacity is 8.
    const std::uint32_t vertexCapacity =
        std::max(std::max(m_SimulatedVertexCount, m_KitVertexCount), m_SimulatedVertexCount * tear);
    const std::uint32_t indexCapacity = m_SimulatedIndexCount * tear;
    m_ReceivePositions.Resize(vertexCapacity, Vector3f(0, 0, 0));
    m_ReceiveNormals.Resize(vertexCapacity, Vector3f(0, 0, 0));
    m_ReceiveIndices.Resize(indexCapacity, 0);
    for (std::uint32_t i = 0; i < m_SimulatedVertexCount; ++i)
        m_ReceivePositions[i] = welded[i];
    for (std::uint32_t i = 0; i < m_SimulatedIndexCount; ++i)
        m_ReceiveIndices[i] = weldedIndices[i];

    if (copies && !skipRenderData) {
        std::vector<std::uint32_t> meshIndices;
        mesh.GetTriangles(meshIndices);
        m_RenderIndices.clear();
        // The mesh's own indices, not the welded ones, since these triangles refer to the unwelded
        // render vertices.
        for (std::uint32_t index : meshIndices)
            m_RenderIndices.PushBack(std::uint16_t(index));
        m_RenderIndexCount = m_RenderIndices.size();
        // The count was taken before resizing: it marks the triangles in use, while the tail is
        // room for torn ones. 6 mesh and 6 welded indices with a multiplier of 2 give 12 entries,
        // 6 of them in use.
        m_RenderIndices.Resize(m_RenderIndexCount + (tear - 1) * m_SimulatedIndexCount, 0);
        // All mesh vertices plus the extra ones tearing may add: 4 * (2 - 1) + 6 = 10 for the 6
        // mesh vertices above.
        const std::uint32_t renderSize =
            m_SimulatedVertexCount * (tear - 1) + std::uint32_t(meshVertices);
        m_RenderPositions.Resize(renderSize, Vector3f(0, 0, 0));
        m_RenderNormals.Resize(renderSize, Vector3f(0, 0, 0));
        m_RenderVertexCount = std::uint32_t(meshVertices);
    } else {
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_RenderIndices.clear();
        m_RenderVertexCount = m_SimulatedVertexCount;
        m_RenderIndexCount = m_SimulatedIndexCount;
    }

    if (normals.empty()) {
        ONDRA_WARNING("Cloth simulation requires normals!");
    } else if (!m_VertexMap.empty()) {
        for (int i = 0; i < meshVertices; ++i)
            m_ReceiveNormals[m_VertexMap[std::uint32_t(i)]] = normals[std::size_t(i)];
    } else {
        for (std::uint32_t i = 0; i < m_SimulatedVertexCount && i < normals.size(); ++i)
            m_ReceiveNormals[i] = normals[i];
    }

    m_UV0.clear();
    m_UV1.clear();
    m_Colors.clear();
    m_Tangents.clear();
    if (!skipRenderData) {
        const std::size_t n = std::min<std::size_t>(m_RenderVertexCount, std::size_t(meshVertices));
        for (std::size_t i = 0; i < n && !uv0.empty(); ++i) {
            m_UV0.PushBack(uv0[i].x);
            m_UV0.PushBack(uv0[i].y);
        }
        for (std::size_t i = 0; i < n && !uv1.empty(); ++i) {
            m_UV1.PushBack(uv1[i].x);
            m_UV1.PushBack(uv1[i].y);
        }
        for (std::size_t i = 0; i < n && !colors.empty(); ++i)
            m_Colors.PushBack(colors[i]);
        for (std::size_t i = 0; i < n && !tangents.empty(); ++i)
            for (float f : {tangents[i].x, tangents[i].y, tangents[i].z, tangents[i].w})
                m_Tangents.PushBack(f);
        // Room for the vertices tearing adds: as many entries as the arrays drawn from.
        const std::uint32_t room = GetPositions().size();
        if (!m_UV0.empty())
            m_UV0.Resize(2 * room, 0.0f);
        if (!m_UV1.empty())
            m_UV1.Resize(2 * room, 0.0f);
        if (!m_Colors.empty())
            m_Colors.Resize(room, 0u);
        if (!m_Tangents.empty())
            m_Tangents.Resize(4 * room, 0.0f);
    }
    m_ParentIndices.clear();
    // Without tearing the parents are not kept, and the empty array also stops the copy loop in
    // ProcessSimulationResults.
    if (tear >= 2)
        m_ParentIndices.Resize(vertexCapacity, 0);

    if (toWorldSpace) {
        GameObject* go = GetGameObjectPtr();
        auto* t = go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
        if (t != nullptr) {
            Matrix4x4f m;
            t->GetLocalToWorldMatrix(m);
            for (std::uint32_t i = 0; i < m_SimulatedVertexCount; ++i) {
                // Positions are multiplied as points and take the translation; normals and
                // tangents are multiplied as vectors and do not.
                m_ReceivePositions[i] = m.MultiplyPoint3(m_ReceivePositions[i]);
                m_ReceiveNormals[i] = m.MultiplyVector3(m_ReceiveNormals[i]);
            }
            // Four floats per tangent, of which the fourth is left alone as it is no part of the
            // direction. The zero entries reserved for tearing pass through here too, and the
            // length test keeps them zero instead of dividing by zero.
            for (std::uint32_t i = 0; i + 3 < m_Tangents.size(); i += 4) {
                Vector3f v = m.MultiplyVector3(
                    Vector3f(m_Tangents[i], m_Tangents[i + 1], m_Tangents[i + 2]));
                const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                v = length < 1e-5f ? Vector3f(0, 0, 0) : v * (1.0f / length);
                m_Tangents[i] = v.x;
                m_Tangents[i + 1] = v.y;
                m_Tangents[i + 2] = v.z;
            }
        }
        m_KitVertexCount = m_SimulatedVertexCount;
    }
    return true;
}

// Reads the counts and receive arrays left by SetupMeshData. An effect is switched on by a flag as
// well as by its value, with the same conditions as in the setters, so creating a cloth and
// changing it later agree.
void Cloth::FillClothDesc(physkit::ClothDesc& desc) const {
    desc.points.clear();
    for (std::uint32_t i = 0; i < m_SimulatedVertexCount; ++i)
        desc.points.push_back(physics_detail::ToKit(m_ReceivePositions[i]));
    desc.indices.assign(m_ReceiveIndices.data(), m_ReceiveIndices.data() + m_SimulatedIndexCount);
    GameObject* go = GetGameObjectPtr();
    desc.layer = go != nullptr ? go->GetLayer() : 0;
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.userData = const_cast<Cloth*>(this);
    std::uint32_t flags = 0;
    if (m_BendingStiffness > 0.0f)
        flags |= physkit::kClothBending;
    if (m_Damping > 0.0f)
        flags |= physkit::kClothDamping;
    if (m_UseGravity)
        flags |= physkit::kClothGravity;
    if (m_SelfCollision)
        flags |= physkit::kClothSelfCollision;
    desc.flags = flags;
    // A failure leaves points and indices empty, by which the caller can recognise it.
    if (!physkit::CookClothMesh(desc)) {
        ONDRA_ERROR_OBJECT("Failed cooking cloth", GetInstanceID());
        desc.points.clear();
        desc.indices.clear();
    }
}

void Cloth::ProcessSimulationResults() {
    if (m_KitCloth == nullptr)
        return;
    // The kit's results in simulated-vertex order, the vertices tearing made after the others,
    // as far as the receive arrays have room.
    const auto& positions = m_KitCloth->GetPositions();
    const auto& normals = m_KitCloth->GetNormals();
    const auto& indices = m_KitCloth->GetIndices();
    const auto& parents = m_KitCloth->GetParentIndices();
    // Vertices beyond the receive arrays are cut off here, and every later step uses this reduced
    // count.
    const std::uint32_t kitVertices =
        std::min<std::uint32_t>(std::uint32_t(positions.size()), m_ReceivePositions.size());
    for (std::uint32_t i = 0; i < kitVertices; ++i) {
        m_ReceivePositions[i] = physics_detail::FromKit(positions[i]);
        m_ReceiveNormals[i] = physics_detail::FromKit(normals[i]);
    }
    const std::uint32_t kitIndices =
        std::min<std::uint32_t>(std::uint32_t(indices.size()), m_ReceiveIndices.size());
    // The indices are taken all together or not at all. With 8 vertices kept, a single index of 8
    // leaves the previous triangles in place, so nothing refers to a vertex that was cut off.
    bool indexInRange = true;
    for (std::uint32_t i = 0; i < kitIndices; ++i)
        indexInRange = indexInRange && indices[i] < kitVertices;
    if (indexInRange)
        for (std::uint32_t i = 0; i < kitIndices; ++i)
            m_ReceiveIndices[i] = indices[i];
    for (std::uint32_t i = 0; i < m_ParentIndices.size() && i < parents.size(); ++i)
        m_ParentIndices[i] = parents[i];
    m_KitVertexCount = kitVertices;
    m_KitResultsSeen = m_KitCloth->GetResultCount();

    // New (torn) vertices: the render side gains as many, each with its parent's attributes.
    if (kitVertices > m_SimulatedVertexCount) {
        const std::uint32_t n = kitVertices - m_SimulatedVertexCount;
        const std::uint32_t oldSimulated = m_SimulatedVertexCount;
        // Read before the map grows below; afterwards its size would point past the new vertices.
        const std::uint32_t first = m_VertexMap.empty() ? oldSimulated : m_VertexMap.size();
        if (!m_VertexMap.empty())
            for (std::uint32_t k = 0; k < n; ++k)
                m_VertexMap.PushBack(std::uint16_t(oldSimulated + k));
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t to = first + k;
            const std::uint32_t parent =
                oldSimulated + k < m_ParentIndices.size() ? m_ParentIndices[oldSimulated + k] : 0;
            // Copies one vertex's worth of an attribute, width values at a time, and skips an
            // array that is empty or has no room for either vertex.
            auto copy = [&](auto& array, std::uint32_t width) {
                if (array.empty() || std::size_t(to + 1) * width > array.size() ||
                    std::size_t(parent + 1) * width > array.size())
                    return;
                for (std::uint32_t c = 0; c < width; ++c)
                    array[to * width + c] = array[parent * width + c];
            };
            copy(m_UV0, 2);
            copy(m_UV1, 2);
            copy(m_Colors, 1);
            copy(m_Tangents, 4);
        }
        // Raised only after the loops that use the old count, and needed so the same torn vertices
        // are not added again at the next call.
        m_SimulatedVertexCount = kitVertices;
        m_RenderVertexCount += n;
    }
    if (m_VertexMap.empty()) {
        if (kitIndices > m_SimulatedIndexCount)
            m_SimulatedIndexCount = m_RenderIndexCount = kitIndices;
        return;
    }
    // Spreads each simulated vertex to all the render vertices lying on it, so the two sides of a
    // texture seam stay together.
    for (std::uint32_t i = 0; i < m_VertexMap.size() && i < m_RenderPositions.size(); ++i) {
        m_RenderPositions[i] = m_ReceivePositions[m_VertexMap[i]];
        m_RenderNormals[i] = m_ReceiveNormals[m_VertexMap[i]];
    }
    // Starts at the old index count, so only triangle indices that are new since the last call are
    // appended, as far as the room reserved in SetupMeshData reaches.
    for (std::uint32_t i = m_SimulatedIndexCount; i < kitIndices; ++i)
        if (m_RenderIndexCount < m_RenderIndices.size())
            m_RenderIndices[m_RenderIndexCount++] = m_ReceiveIndices[i];
    m_SimulatedIndexCount = std::max(m_SimulatedIndexCount, kitIndices);
}

// Not a plain getter: when the kit's result count has moved on, it also records that count and
// resets the vertex count to the full simulated set.
std::uint32_t Cloth::GetKitVertexCount() {
    // A step of the kit since the last look delivered a full set of vertices.
    if (m_KitCloth != nullptr && m_KitCloth->GetResultCount() != m_KitResultsSeen) {
        m_KitResultsSeen = m_KitCloth->GetResultCount();
        m_KitVertexCount = m_SimulatedVertexCount;
    }
    return m_KitVertexCount;
}

void Cloth::SetThickness(float value) {
    if (!IsFiniteValue(value))
        return;
    if (value <= 0.0f) {
        ONDRA_ERROR(kAboveZero);
        value = 0.0f;
    }
    // Compared after clamping, so a refused value that ends up equal to the present one does not
    // wake the cloth.
    if (value != m_Thickness)
        m_Changed = true;
    m_Thickness = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->SetThickness(value);
}

void Cloth::SetBendingStiffness(float value) {
    if (!IsFiniteValue(value))
        return;
    value = ClampUnit(value);
    if (value != m_BendingStiffness)
        m_Changed = true;
    m_BendingStiffness = value;
    if (m_KitCloth != nullptr) {
        // Clears only its own bit and keeps the rest, since the other setters keep their switches
        // in the same word. At 0 the kit keeps its old stiffness value, but the effect is off.
        std::uint32_t flags = m_KitCloth->GetFlags() & ~std::uint32_t(physkit::kClothBending);
        if (value > 0.0f) {
            m_KitCloth->SetBendingStiffness(value);
            flags |= physkit::kClothBending;
        }
        m_KitCloth->SetFlags(flags);
    }
}

void Cloth::SetStretchingStiffness(float value) {
    if (!IsFiniteValue(value))
        return;
    if (value <= 0.0f) {
        ONDRA_ERROR(kAboveZero);
        value = 0.0f;
    } else if (value > 1.0f) {
        ONDRA_ERROR(kAtMostOne);
        value = 1.0f;
    }
    if (value != m_StretchingStiffness)
        m_Changed = true;
    m_StretchingStiffness = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->SetStretchingStiffness(value);
}

void Cloth::SetDamping(float value) {
    if (!IsFiniteValue(value))
        return;
    value = ClampUnit(value);
    if (value != m_Damping)
        m_Changed = true;
    m_Damping = value;
    if (m_KitCloth != nullptr) {
        // Works like the bending setter: the coefficient is passed on only above 0, and the
        // cleared bit is what turns damping off.
        std::uint32_t flags = m_KitCloth->GetFlags() & ~std::uint32_t(physkit::kClothDamping);
        if (value > 0.0f) {
            m_KitCloth->SetDampingCoefficient(value);
            flags |= physkit::kClothDamping;
        }
        m_KitCloth->SetFlags(flags);
    }
}

void Cloth::SetUseGravity(bool use) {
    if (use != m_UseGravity)
        m_Changed = true;
    m_UseGravity = use;
    if (m_KitCloth != nullptr) {
        std::uint32_t flags = m_KitCloth->GetFlags() & ~std::uint32_t(physkit::kClothGravity);
        m_KitCloth->SetFlags(use ? flags | physkit::kClothGravity : flags);
    }
}

void Cloth::SetSelfCollision(bool on) {
    if (on != m_SelfCollision)
        m_Changed = true;
    m_SelfCollision = on;
    if (m_KitCloth != nullptr) {
        std::uint32_t flags = m_KitCloth->GetFlags() & ~std::uint32_t(physkit::kClothSelfCollision);
        m_KitCloth->SetFlags(on ? flags | physkit::kClothSelfCollision : flags);
    }
}

// Not sent to the kit here; FixedUpdate adds the random part and hands over the sum at the next
// step.
void Cloth::SetExternalAcceleration(const Vector3f& a) {
    if (!IsFiniteValue(a))
        return;
    m_ExternalAcceleration = a;
    m_Changed = true;
}

void Cloth::SetRandomAcceleration(const Vector3f& a) {
    if (!IsFiniteValue(a))
        return;
    m_RandomAcceleration = a;
    m_Changed = true;
}
