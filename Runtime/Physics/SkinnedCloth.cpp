/*
 * Lets a cloth simulation move the vertices of a skinned mesh. SetSkinnedInput takes the
 * renderer's skinned streams, folds them onto the simulated vertices and gives them to the kit
 * cloth as constraint targets; ClothSceneFetched later turns the results and writes them over the
 * same streams. In between, LateUpdate derives an acceleration from the movement of the root bone
 * and advances a fade that scales how far vertices may stray. Create, ReleaseCloth and SetEnabled
 * keep the link to the renderer in step with the kit cloth. The stream pointers are good for one
 * input only and are dropped after the write-back.
 */
#include "Physics/SkinnedCloth.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Meshes/Mesh.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeManager.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using physics_detail::ToKit;

namespace {

// The streams are interleaved bytes, so the vector is copied out with memcpy, which needs no
// alignment. With a stride of 24, index 2 starts at byte 48.
Vector3f ReadVector(const std::uint8_t* base, std::size_t index, int stride) {
    Vector3f v;
    std::memcpy(&v, base + index * std::size_t(stride), sizeof v);
    return v;
}

// Touches only the bytes of the vector itself; whatever else shares the stride stays as it was.
void WriteVector(std::uint8_t* base, std::size_t index, int stride, const Vector3f& v) {
    std::memcpy(base + index * std::size_t(stride), &v, sizeof v);
}

float VectorLength(const Vector3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

template <class T> void ClothConstrainCoefficients::Transfer(T& transfer) {
    transfer.Transfer(maxDistance, "maxDistance");
    transfer.Transfer(maxDistanceBias, "maxDistanceBias");
    transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
    transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
}

SkinnedCloth::SkinnedCloth(MemLabelId label, ObjectCreationMode mode)
    : Cloth(label, mode), m_LateNode(this) {
    // Identity holds until the first skinned input supplies the rotation of the root bone.
    m_RootRotation.SetIdentity();
}

SkinnedCloth::~SkinnedCloth() {
    m_Coefficients.clear();
    // The node lies inside this object, so it has to leave the late update list before its memory
    // goes.
    if (m_LateNode.IsInList())
        m_LateNode.RemoveFromList();
    // The renderer must not keep pointing at a component that is gone. A game object being
    // destroyed deactivated its components first (the link went then); its renderer may
    // already be gone here.
    if (m_RendererLinked)
        UnlinkRenderer();
}

void SkinnedCloth::RegisterClass() {
    // The base class must have its record before a derived one refers to it, and the check keeps
    // it from being registered twice.
    if (FindClassRecord(Cloth::kClassID) == nullptr)
        Cloth::RegisterClass();
    ::RegisterClass(kClassID, Cloth::kClassID, "SkinnedCloth", sizeof(SkinnedCloth),
                    &ProduceObject<SkinnedCloth>, false);
}

template <class TransferFunction> void SkinnedCloth::Transfer(TransferFunction& transfer) {
    Cloth::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients");
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

void SkinnedCloth::Reset() {
    Cloth::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::AddToManager() {
    GetLateBehaviourManager().AddBehaviour(m_LateNode, -1);
}

void SkinnedCloth::RemoveFromManager() {
    if (m_LateNode.IsInList())
        m_LateNode.RemoveFromList();
}

SkinnedMeshRenderer* SkinnedCloth::FindRenderer() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr ? static_cast<SkinnedMeshRenderer*>(
                               go->QueryComponentOfClass(SkinnedMeshRenderer::kClassID))
                         : nullptr;
}

Vector3f SkinnedCloth::RootPosition(SkinnedMeshRenderer& renderer) const {
    return renderer.GetActualRootBone().GetPosition();
}

void SkinnedCloth::LinkRenderer(SkinnedMeshRenderer& renderer) {
    renderer.SetCloth(static_cast<void*>(this));
    m_RendererLinked = true;
}

void SkinnedCloth::UnlinkRenderer() {
    m_RendererLinked = false;
    // The renderer is cleared only while it still points at this cloth, so a link that another
    // cloth has set in the meantime survives.
    if (SkinnedMeshRenderer* renderer = FindRenderer())
        if (renderer->GetCloth() == static_cast<void*>(this))
            renderer->SetCloth(nullptr);
}

void SkinnedCloth::Create() {
    // The base version is named explicitly, which skips the unlinking that this class's own
    // ReleaseCloth does.
    Cloth::ReleaseCloth();
    SkinnedMeshRenderer* renderer = FindRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return;
    // Starting from the current position with zero velocity keeps the first late update from
    // seeing a jump.
    m_PreviousRootPosition = RootPosition(*renderer);
    m_RootVelocity = Vector3f(0, 0, 0);
    LinkRenderer(*renderer);
    // SetSkinnedInput compares the mesh ID and vertex count with these to find out when the cloth
    // has to be rebuilt.
    m_Mesh = mesh->GetInstanceID();
    m_BuiltVertexCount = mesh->GetVertexCount();
    // Local space, no render copies: the vertex map from mesh vertex to simulated vertex stays.
    physkit::Scene* scene = nullptr;
    if (SetupMeshData(*mesh, false, true, 1) && (scene = PickClothScene()) != nullptr) {
        physkit::ClothDesc desc;
        FillClothDesc(desc);
        desc.flags |= physkit::kClothCollisionDisabled;
        SetKitCloth(scene->CreateCloth(desc), scene);
    }
    // Without a kit cloth the renderer goes on drawing its own skinned mesh (linked, it would
    // wait for a cloth step that never comes).
    if (GetKitCloth() == nullptr) {
        UnlinkRenderer();
        return;
    }
    ApplyCoefficients();
    // Pointers from an earlier input belong to the old cloth's layout and must not be written
    // through.
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
}

void SkinnedCloth::ReleaseCloth() {
    Cloth::ReleaseCloth();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    UnlinkRenderer();
}

void SkinnedCloth::SetCoefficients(std::vector<ClothConstrainCoefficients> coefficients) {
    m_Coefficients = std::move(coefficients);
    ApplyCoefficients();
}

void SkinnedCloth::ApplyCoefficients() {
    // The list must hold exactly one entry per simulated vertex. With 100 vertices and 80 entries,
    // 20 default ones are appended; surplus entries are cut off.
    m_Coefficients.resize(GetSimulatedVertexCount());
    physkit::Cloth* kit = GetKitCloth();
    if (kit == nullptr)
        return;
    std::vector<physkit::ClothConstrainCoefficients> list(m_Coefficients.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ClothConstrainCoefficients& c = m_Coefficients[i];
        // The fade scales maxDistance alone. At a fade of 0.25 a distance of 2 becomes 0.5; at
        // exactly 1 the stored value goes through untouched.
        list[i] = physkit::ClothConstrainCoefficients{
            m_FadeValue != 1.0f ? c.maxDistance * m_FadeValue : c.maxDistance, c.maxDistanceBias,
            c.collisionSphereRadius, c.collisionSphereDistance};
    }
    kit->SetConstrainCoefficients(list);
}

void SkinnedCloth::SetSkinnedInput(void* positions, void* normals, void* tangents, int stride) {
    SkinnedMeshRenderer* renderer = FindRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // Normals and tangents may be null, positions may not. A stride below the size of a vector
    // would make neighbouring vertices overlap.
    if (mesh == nullptr || positions == nullptr || stride < int(sizeof(Vector3f)))
        return;
    // This has to come before the kit cloth and the vertex map are fetched, because Create
    // replaces both.
    if (mesh->GetInstanceID() != m_Mesh || mesh->GetVertexCount() != m_BuiltVertexCount)
        Create();
    physkit::Cloth* kit = GetKitCloth();
    const DynamicArray<std::uint16_t>& map = GetVertexMap();
    // The loops below use the map's size to index the mesh streams, so it must have one entry per
    // mesh vertex.
    if (kit == nullptr || map.size() != std::uint32_t(mesh->GetVertexCount()))
        return;

    // For a unit quaternion the conjugate is the inverse, so this matrix turns vectors into the
    // root bone's own orientation. It is kept for WriteBackResults.
    Quaternionf conjugate = Conjugate(renderer->GetActualRootBone().GetRotation());
    QuaternionToMatrix(conjugate, m_RootRotation);

    DynamicArray<Vector3f>& receivePositions = ReceivePositions();
    DynamicArray<Vector3f>& receiveNormals = ReceiveNormals();
    const auto* in = static_cast<const std::uint8_t*>(positions);
    const auto* inNormals = static_cast<const std::uint8_t*>(normals);
    for (std::uint32_t i = 0; i < map.size(); ++i) {
        // Several mesh vertices can share one simulated vertex, and the last one wins: with the
        // map 0, 1, 0 the third vertex overwrites the first.
        receivePositions[map[i]] = ReadVector(in, i, stride);
        if (inNormals != nullptr)
            receiveNormals[map[i]] = ReadVector(inNormals, i, stride);
    }
    const std::uint32_t simulated = GetSimulatedVertexCount();
    std::vector<physkit::Vec3> points(simulated);
    for (std::uint32_t i = 0; i < simulated; ++i)
        points[i] = ToKit(receivePositions[i]);
    // On the first input after enabling, the particles are placed right on the skinned pose, so
    // that the cloth does not rush there from an old one.
    if (m_FirstInput) {
        m_FirstInput = false;
        kit->SetPositions(points);
    }
    kit->SetConstrainPositions(points);
    if (inNormals != nullptr) {
        // The same buffer is refilled with normals, so the position calls must come before this
        // loop.
        for (std::uint32_t i = 0; i < simulated; ++i)
            points[i] = ToKit(receiveNormals[i]);
        kit->SetConstrainNormals(points);
    }
    m_OutStride = stride;
    m_OutPositions = static_cast<std::uint8_t*>(positions);
    m_OutNormals = static_cast<std::uint8_t*>(normals);
    m_OutTangents = static_cast<std::uint8_t*>(tangents);
}

void SkinnedCloth::ClothSceneFetched() {
    ProcessSimulationResults();
    WriteBackResults();
}

void SkinnedCloth::WriteBackResults() {
    // Null means that no input has arrived since the last write-back.
    if (m_OutPositions == nullptr)
        return;
    DynamicArray<Vector3f>& positions = ReceivePositions();
    DynamicArray<Vector3f>& normals = ReceiveNormals();
    const std::uint32_t simulated = GetSimulatedVertexCount();
    // The results are turned here, once per simulated vertex. Doing it in the loop over the map
    // would turn shared vertices again for each mesh vertex that uses them.
    for (std::uint32_t i = 0; i < simulated; ++i) {
        positions[i] = m_RootRotation.MultiplyVector3(positions[i]);
        normals[i] = m_RootRotation.MultiplyVector3(normals[i]);
    }
    const DynamicArray<std::uint16_t>& map = GetVertexMap();
    for (std::uint32_t i = 0; i < map.size(); ++i) {
        WriteVector(m_OutPositions, i, m_OutStride, positions[map[i]]);
        if (m_OutNormals != nullptr)
            WriteVector(m_OutNormals, i, m_OutStride, normals[map[i]]);
        // Tangents are not simulated; the skinned ones are just turned in place.
        if (m_OutTangents != nullptr)
            WriteVector(m_OutTangents, i, m_OutStride,
                        m_RootRotation.MultiplyVector3(ReadVector(m_OutTangents, i, m_OutStride)));
    }
    // The streams belong to the renderer and hold for this input only.
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
}

void SkinnedCloth::LateUpdate() {
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager both values are 0, so the root counts as still and a timed fade does
    // not advance.
    LateUpdateAt(time != nullptr ? time->GetDeltaTime() : 0.0f,
                 time != nullptr ? time->GetActiveTime().invDeltaTime : 0.0f);
}

void SkinnedCloth::LateUpdateAt(float frameTime, float inverseFrameTime) {
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (physkit::Cloth* kit = GetKitCloth(); kit != nullptr && renderer != nullptr) {
        const Vector3f& random = GetRandomAcceleration();
        // Drawing the numbers in separate declarations fixes their order as x, y, z. The factor 1
        // - 2u maps 0 to 1 onto 1 to -1.
        const float u1 = NextRandom(), u2 = NextRandom(), u3 = NextRandom();
        Vector3f a = GetExternalAcceleration() + Vector3f(random.x * (1.0f - 2.0f * u1),
                                                          random.y * (1.0f - 2.0f * u2),
                                                          random.z * (1.0f - 2.0f * u3));
        const Vector3f p = RootPosition(*renderer);
        const float k = inverseFrameTime;
        // This points against the root's movement. If the root moves 0.1 along x at k = 50, n.x is
        // -5. With scales of 0.5 and 1 and no earlier velocity, drag adds -5 * 5 * 0.5 = -12.5 and
        // inertia -5 * 50 = -250.
        const Vector3f n = (m_PreviousRootPosition - p) * k;
        // Air drag from the root's speed, inertia from its change.
        a = a + n * (VectorLength(n) * m_WorldVelocityScale) -
            (m_RootVelocity - n) * (k * m_WorldAccelerationScale);
        m_PreviousRootPosition = p;
        m_RootVelocity = n;
        SetLastAcceleration(a);
        kit->SetExternalAcceleration(ToKit(a));
    }
    // A finished fade stops here, so the coefficients are not sent again each frame.
    if (m_FadeValue == m_FadeTarget)
        return;
    if (m_FadeTime != 0.0f) {
        const float step = frameTime / m_FadeTime;
        // The clamp makes the fade land exactly on its target, which the equality test above
        // relies on. With a fade time of 0.1 and frames of 0.02 each step is 0.2.
        m_FadeValue = m_FadeValue < m_FadeTarget ? std::min(m_FadeValue + step, m_FadeTarget)
                                                 : std::max(m_FadeValue - step, m_FadeTarget);
    } else {
        m_FadeValue = m_FadeTarget;
    }
    ApplyCoefficients();
    // Once faded out completely, the cloth disables itself, which also hands drawing back to the
    // renderer.
    if (m_FadeValue == 0.0f && m_FadeTarget == 0.0f)
        SetEnabled(false);
}

void SkinnedCloth::SetEnabled(bool enabled) {
    if (enabled == GetEnabled())
        return;
    Cloth::SetEnabled(enabled);
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (!enabled) {
        UnlinkRenderer();
        return;
    }
    // Each enabling fades in afresh from 0 to 1 over 0.1 seconds.
    m_FadeValue = 0.0f;
    m_FadeTarget = 1.0f;
    m_FadeTime = 0.1f;
    m_FirstInput = true;
    // Without a kit cloth (its making failed) it is tried again; it links the renderer.
    GameObject* go = GetGameObjectPtr();
    if (GetKitCloth() == nullptr && go != nullptr && go->IsActiveInHierarchy())
        Create();
    else if (renderer != nullptr && GetKitCloth() != nullptr)
        LinkRenderer(*renderer);
    // Taken anew so that the distance covered while disabled is not read as one huge velocity.
    if (renderer != nullptr)
        m_PreviousRootPosition = RootPosition(*renderer);
    m_RootVelocity = Vector3f(0, 0, 0);
    // The constraint distances open from 0.
    ApplyCoefficients();
}

// The Cloth base's callbacks come with the interactive cloth's registration.
void RegisterSkinnedClothClass() {
    RegisterClassCallbacks(SkinnedCloth::kClassID, &SkinnedCloth::RegisterClass, nullptr, nullptr,
                           nullptr);
}
