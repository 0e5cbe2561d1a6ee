/*
 * Owns the kit with its dynamics, holding and cloth scenes, and drives them for the game. A fixed
 * step records the poses of interpolated bodies, steps the dynamics scene, queues the touches and
 * broken joints, writes the new poses to transforms and only then sends the queued messages.
 * Between fixed steps, transforms are blended or extrapolated for display, and the cloth scenes
 * are stepped on job workers with a smoothed frame time. The scenes are file-level state that
 * exists once InitializeSDK has succeeded; without a dynamics scene, stepping and raycasts do
 * nothing.
 */
#include "Physics/PhysicsManager.h"
#include "Core/Math/FiniteValues.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Jobs/JobScheduler.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Rotation.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Physics/Cloth.h"
#include "Physics/Collider.h"
#include "Physics/Joints.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/Rigidbody.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeManager.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>

using physics_detail::FromKit;
using physics_detail::ToKit;

namespace {

// Declared before the scenes, so destruction at exit, which runs in reverse order, frees the
// scenes before the kit that made them. CleanupSDK keeps the same order by hand.
std::unique_ptr<physkit::Kit> g_Kit;
std::unique_ptr<physkit::Scene> g_Dynamics;
std::unique_ptr<physkit::Scene> g_Holding;
// A slot stays null until PickClothScene fills it, and UpdateClothAt empties it again once its
// last cloth is gone.
std::vector<std::unique_ptr<physkit::Scene>> g_ClothScenes;
bool g_KitFailsForTesting = false;
// Set by InitializeSDK. A default id means no initialisation has happened yet, and the assertion
// in RaycastAll lets that case through.
std::thread::id g_MainThread;

// The script side refuses directions of length 1e-5 or less.
bool NormalizedRay(const Vector3f& direction, float distance, physkit::Vec3& unit,
                   float& kitDistance) {
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                             direction.z * direction.z);
    // Written as a negated comparison so that a NaN length is refused too; the second test catches
    // components so large that the length overflows to infinity.
    if (!(length > 1e-5f) || !std::isfinite(length))
        return false;
    unit = physkit::Vec3{direction.x / length, direction.y / length, direction.z / length};
    // An endless ray becomes the largest finite float, so the kit never gets an infinity.
    kitDistance =
        std::isinf(distance) && distance > 0 ? std::numeric_limits<float>::max() : distance;
    // Zero, negative and NaN distances all fail this comparison and make the ray invalid.
    return kitDistance > 0.0f;
}

RaycastHit HitFromKit(const physkit::RaycastHit& h) {
    RaycastHit hit;
    hit.point = FromKit(h.point);
    hit.normal = FromKit(h.normal);
    hit.faceID = std::int32_t(h.faceIndex);
    hit.distance = h.distance;
    hit.uv = Vector2f(h.u, h.v);
    hit.collider = ColliderFromShape(h.shape);
    return hit;
}

} // namespace

// The scene stays owned here. RecreateSceneIfEmpty may replace it and CleanupSDK frees it, so
// fetch it anew for each use instead of keeping the pointer.
physkit::Scene* GetDynamicsScene() {
    return g_Dynamics.get();
}
physkit::Scene* GetHoldingScene() {
    return g_Holding.get();
}

// Read only by InitializeSDK, so it has to be set before that call to have an effect.
void SetPhysicsKitFailsForTesting(bool fail) {
    g_KitFailsForTesting = fail;
}

namespace {

// 4 slots a processor, at most 32; a single processor gets one.
void SizeClothScenes() {
    // 1 processor gives 1 slot, 4 give 16, and 16 would give 64 but are held to 32. Clearing first
    // destroys the scenes of an earlier sizing.
    const int processors = GfxPlatformServicesSlot().Get().GetProcessorCount();
    g_ClothScenes.clear();
    g_ClothScenes.resize(processors >= 2 ? std::size_t(std::min(4 * processors, 32)) : 1u);
}

// One cloth scene's step on a worker: only that scene and its cloths are touched.
struct ClothSceneJob {
    physkit::Scene* scene = nullptr;
    Vector3f gravity{0, 0, 0};
    // Fixed step divided by the cloth step, applied to gravity and to each cloth's acceleration.
    // With a fixed step of 0.02 and a cloth step of 0.01 it is 2, and 9.81 * 2 * 0.01 equals 9.81
    // * 0.02: acceleration times step time stays that of one fixed step whatever the frame rate.
    float factor = 1.0f;
    float deltaTime = 0.0f;
};

// Runs on a job worker, or on the calling thread when there is no scheduler or it refuses the job.
// Gravity and accelerations must be set before the step, since the step uses them.
std::int32_t StepClothScene(void* data) {
    const ClothSceneJob& job = *static_cast<const ClothSceneJob*>(data);
    job.scene->SetGravity(ToKit(job.gravity * job.factor));
    const int count = job.scene->GetClothCount();
    for (int i = 0; i < count; ++i)
        if (physkit::Cloth* kit = job.scene->GetCloth(i))
            if (auto* cloth = static_cast<Cloth*>(kit->GetUserData()))
                kit->SetExternalAcceleration(ToKit(cloth->GetLastAcceleration() * job.factor));
    job.scene->Step(job.deltaTime);
    // Each component is told only after the step is complete. This still runs on the worker, so
    // ClothSceneFetched must keep to its own cloth.
    for (int i = 0; i < count; ++i)
        if (physkit::Cloth* kit = job.scene->GetCloth(i))
            if (auto* cloth = static_cast<Cloth*>(kit->GetUserData()))
                cloth->ClothSceneFetched();
    return 0;
}

} // namespace

int GetClothSceneSlotCount() {
    return int(g_ClothScenes.size());
}

physkit::Scene* GetClothScene(int slot) {
    return slot >= 0 && std::size_t(slot) < g_ClothScenes.size()
               ? g_ClothScenes[std::size_t(slot)].get()
               : nullptr;
}

// Spreads cloths over the slots: the first scene without a cloth wins, and scenes are made on
// demand, so each new cloth gets a scene to itself while slots last. After that the least loaded
// scene is taken, the earlier one on a tie: counts of 2, 1 and 1 give the second slot.
physkit::Scene* PickClothScene() {
    if (g_Kit == nullptr)
        return nullptr;
    physkit::Scene* best = nullptr;
    for (std::unique_ptr<physkit::Scene>& slot : g_ClothScenes) {
        if (slot == nullptr) {
            slot = g_Kit->CreateScene();
            // One failed creation does not end the search; the result is null only when no slot
            // has a scene to offer.
            if (slot == nullptr)
                continue;
            // Holds only until the first step: StepClothScene sets the manager's scaled gravity
            // each time.
            slot->SetGravity(physkit::Vec3{0.0f, -9.81f, 0.0f});
        }
        if (slot->GetClothCount() == 0)
            return slot.get();
        if (best == nullptr || slot->GetClothCount() < best->GetClothCount())
            best = slot.get();
    }
    return best;
}

// Compares addresses without dereferencing the argument. The holding scene is not counted and
// gives false.
bool IsLiveKitScene(const physkit::Scene* scene) {
    if (scene == nullptr)
        return false;
    if (scene == g_Dynamics.get())
        return true;
    return std::any_of(g_ClothScenes.begin(), g_ClothScenes.end(),
                       [&](const auto& s) { return s.get() == scene; });
}

void InitializeSDK() {
    g_MainThread = std::this_thread::get_id();
    SizeClothScenes();
    // Lets settings stored under the first spelling load into the field that Transfer names
    // m_BounceThreshold, so it has to be registered before those settings are read.
    RegisterRenamedField("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    g_Kit = g_KitFailsForTesting ? nullptr : physkit::CreateKit();
    if (g_Kit != nullptr) {
        g_Holding = g_Kit->CreateScene();
        g_Dynamics = g_Kit->CreateScene();
    }
    // All or nothing: if the kit or either scene is missing, everything is dropped, scenes before
    // kit. The rest of the code then sees null scenes, not a half-working set.
    if (g_Kit == nullptr || g_Dynamics == nullptr || g_Holding == nullptr) {
        ONDRA_ERROR("Couldn't load physics");
        g_Dynamics.reset();
        g_Holding.reset();
        g_Kit.reset();
    }
}

// Swaps in a fresh dynamics scene, but only when no actor or cloth is left in the old one, because
// components hold pointers into it.
void RecreateSceneIfEmpty() {
    if (g_Kit == nullptr || g_Dynamics == nullptr || g_Dynamics->GetActorCount() != 0 ||
        g_Dynamics->GetClothCount() != 0)
        return;
    // Cloth scenes still holding skinned cloths stay: their components point into them.
    for (std::unique_ptr<physkit::Scene>& slot : g_ClothScenes)
        if (slot != nullptr && slot->GetClothCount() == 0)
            slot.reset();
    g_Dynamics = g_Kit->CreateScene();
    // Each material is made again for the new scene; one the kit refuses says so and its
    // colliders take the default material.
    std::vector<Object*> materials;
    FindObjectsOfClass(PhysicMaterial::kClassID, &materials, false);
    for (Object* object : materials) {
        auto* material = static_cast<PhysicMaterial*>(object);
        if (!material->HasValidKitDescription())
            ONDRA_ERROR_OBJECT(std::string("Invalid physics material ") + material->GetName(),
                               material->GetInstanceID());
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // The new scene has none of the settings. Waking the manager, after the materials, pushes
    // gravity, sleep thresholds and the layer matrix into it and has the colliders take their
    // materials again.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Scenes go before the kit that created them. Afterwards the scene getters return null and there
// are no cloth slots until InitializeSDK sizes them again.
void CleanupSDK() {
    g_ClothScenes.clear();
    g_Dynamics.reset();
    g_Holding.reset();
    g_Kit.reset();
}

// The cast is unchecked, so a shape's user data must be either null or a Collider pointer. Null
// comes back as null, and callers such as QueueTouches test for it.
Collider* ColliderFromShape(const physkit::Shape* shape) {
    return shape != nullptr ? static_cast<Collider*>(shape->GetUserData()) : nullptr;
}

PhysicsManager::PhysicsManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {
    // One word per layer with one bit per other layer; all bits set means every pair collides
    // until settings say otherwise.
    m_Matrix.fill(0xFFFFFFFFu);
}

void PhysicsManager::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "PhysicsManager", sizeof(PhysicsManager),
                    &ProduceObject<PhysicsManager>, false);
}

// Restores gravity, the iteration count and the penetration limit, and passes gravity on to a live
// scene. The layer matrix, the sleep thresholds and the default material keep their values.
void PhysicsManager::Reset() {
    GlobalGameManager::Reset();
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_SolverIterationCount = 6;
    m_MinPenetrationForPenalty = 0.01f;
    if (GetDynamicsScene() != nullptr)
        GetDynamicsScene()->SetGravity(ToKit(m_Gravity));
}

void PhysicsManager::SetDefaultMaterial(std::int32_t material) {
    m_DefaultMaterial = material;
    ApplyDefaultMaterial();
}

// Goes to every collider found, not just those without a material, because a collider whose own
// material the kit refuses also uses the default.
void PhysicsManager::ApplyDefaultMaterial() {
    std::vector<Object*> colliders;
    FindObjectsOfClass(Collider::kClassID, &colliders, false);
    for (Object* collider : colliders)
        static_cast<Collider*>(collider)->ApplyMaterial();
}

// Copies the loaded fields into the dynamics scene. Without a scene the values just stay in the
// fields. The default material is pushed only when this is the manager in use.
void PhysicsManager::AwakeFromLoad(AwakeFromLoadMode mode) {
    GlobalGameManager::AwakeFromLoad(mode);
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    scene->SetGravity(ToKit(m_Gravity));
    scene->SetSleepThresholds(m_SleepVelocity, m_SleepAngularVelocity);
    ApplyLayerCollisionMatrix();
    // A default material read with the settings reaches the shapes made before the read.
    if (GetPhysicsManagerPtr() == this)
        ApplyDefaultMaterial();
}

// One body serves reading and writing, so the order of the calls is the stored layout: moving,
// adding or removing a line changes how existing data is read.
template <class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer) {
    // Transfer types with EndArrayTransfer get a named Vector3f node around x, y and z; the others
    // get the three floats directly.
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer("m_Gravity", "Vector3f", &m_Gravity, 0);
    transfer.Transfer(m_Gravity.x, "x");
    transfer.Transfer(m_Gravity.y, "y");
    transfer.Transfer(m_Gravity.z, "z");
    if constexpr (kTree)
        transfer.EndTransfer();
    TransferObjectReference(transfer, m_DefaultMaterial, "PPtr<PhysicMaterial>",
                            "m_DefaultMaterial", 0);
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");
    transfer.Transfer(m_SleepVelocity, "m_SleepVelocity");
    transfer.Transfer(m_SleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(m_MaxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    // Brings the position back to an alignment boundary after the flag, before the word array.
    // Reader and writer must both do it or everything after it shifts.
    transfer.Align();
    // The matrix travels as a variable-length list: writing always gives 32 words, while reading
    // may bring back fewer or more.
    std::vector<std::uint32_t> words(m_Matrix.begin(), m_Matrix.end());
    transfer.Transfer(words, "m_LayerCollisionMatrix");
    // Repairs apply only to values just read; a write leaves the members alone. The iteration
    // count is forced into 1 to 100, so a stored 0 becomes 1 and 500 becomes 100.
    if (TransferFunction::IsReading()) {
        m_SolverIterationCount = std::clamp(m_SolverIterationCount, 1, 100);
        // Stored values that are not finite are replaced by the defaults.
        m_Gravity = FiniteOr(m_Gravity, Vector3f(0.0f, -9.81f, 0.0f));
        m_BounceThreshold = FiniteOr(m_BounceThreshold, 2.0f);
        m_SleepVelocity = FiniteOr(m_SleepVelocity, 0.15f);
        m_SleepAngularVelocity = FiniteOr(m_SleepAngularVelocity, 0.14f);
        m_MaxAngularVelocity = FiniteOr(m_MaxAngularVelocity, 7.0f);
        m_MinPenetrationForPenalty = FiniteOr(m_MinPenetrationForPenalty, 0.01f);
        // Words missing from the data collide with everything.
        m_Matrix.fill(0xFFFFFFFFu);
        // Takes at most 32 words. A list of 8 sets layers 0 to 7 and leaves 8 to 31 at all ones;
        // words past the 32nd are ignored.
        std::copy_n(words.begin(), std::min<std::size_t>(words.size(), 32), m_Matrix.begin());
    }
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

void PhysicsManager::SetGravity(const Vector3f& gravity) {
    // A NaN or infinite component drops the whole call, so field and scene both keep the old
    // gravity. Cloth scenes take a new value from m_Gravity at their next step.
    if (!IsFiniteValue(gravity))
        return;
    m_Gravity = gravity;
    if (physkit::Scene* scene = GetDynamicsScene())
        scene->SetGravity(ToKit(gravity));
}

std::uint32_t PhysicsManager::GetLayerCollisionMask(int layer) const {
    // A layer outside 0 to 31 gives an empty mask.
    return layer >= 0 && layer < 32 ? m_Matrix[std::size_t(layer)] : 0u;
}

// Changes both halves of the matrix so that it stays symmetric: ignoring 3 and 5 clears bit 5 of
// word 3 and bit 3 of word 5. When a equals b, both calls touch the same bit.
void PhysicsManager::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        ONDRA_ERROR("layer numbers must be between 0 and 31");
        return;
    }
    auto set = [&](int i, int j) {
        if (ignore)
            m_Matrix[std::size_t(i)] &= ~(1u << j);
        else
            m_Matrix[std::size_t(i)] |= 1u << j;
    };
    set(a, b);
    set(b, a);
    ApplyLayerCollisionMatrix();
}

// Reads only a's word, which is enough while the matrix is symmetric. An invalid layer counts as
// not ignored.
bool PhysicsManager::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return ((m_Matrix[std::size_t(a)] >> b) & 1u) == 0;
}

// Replaces one layer's word only. The matching bits in the other layers' words are not touched, so
// a caller setting words has to give both sides of a pair the same value.
void PhysicsManager::SetLayerCollisionMatrixWord(int layer, std::uint32_t word) {
    if (layer < 0 || layer > 31)
        return;
    m_Matrix[std::size_t(layer)] = word;
    ApplyLayerCollisionMatrix();
}

void PhysicsManager::ApplyLayerCollisionMatrix() {
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // Visits each unordered pair once, a layer with itself included, which makes 528 pairs. The
    // bit comes from the lower layer's word: for layers 3 and 5 that is bit 5 of word 3.
    for (int i = 0; i < 32; ++i)
        for (int j = i; j < 32; ++j)
            scene->SetLayerCollision(i, j, ((m_Matrix[std::size_t(i)] >> j) & 1u) != 0);
}

bool PhysicsManager::RaycastClosest(const Vector3f& origin, const Vector3f& direction,
                                    float distance, RaycastHit& hit,
                                    std::uint32_t layerMask) const {
    physkit::Scene* scene = GetDynamicsScene();
    physkit::Vec3 unit;
    float kitDistance = 0.0f;
    // On a refused ray or a miss the method returns false and leaves hit as the caller passed it.
    if (scene == nullptr || !NormalizedRay(direction, distance, unit, kitDistance))
        return false;
    physkit::RaycastHit h;
    if (!scene->RaycastClosest(ToKit(origin), unit, kitDistance, layerMask, h))
        return false;
    hit = HitFromKit(h);
    return true;
}

// The returned reference is to m_AllHits, so a caller that needs the hits after another call must
// copy them.
const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Vector3f& origin,
                                                          const Vector3f& direction, float distance,
                                                          std::uint32_t layerMask) {
    // One list refilled by every call: workers use the batch queries instead.
    assert(g_MainThread == std::thread::id() || std::this_thread::get_id() == g_MainThread);
    // Cleared before the ray is checked, so a refused ray gives an empty list and not the hits of
    // the previous call.
    m_AllHits.clear();
    physkit::Scene* scene = GetDynamicsScene();
    physkit::Vec3 unit;
    float kitDistance = 0.0f;
    if (scene == nullptr || !NormalizedRay(direction, distance, unit, kitDistance))
        return m_AllHits;
    std::vector<physkit::RaycastHit> hits;
    scene->RaycastAll(ToKit(origin), unit, kitDistance, layerMask, hits);
    for (const physkit::RaycastHit& h : hits)
        m_AllHits.push_back(HitFromKit(h));
    return m_AllHits;
}

void PhysicsManager::AddToDepthList(Rigidbody& body, int depth) {
    // Taking the body out first lets a reparented body be added again at its new depth without
    // being listed twice.
    RemoveBody(body);
    // 62 is the deepest level kept as it is. Anything deeper is reported and stored as 63, so
    // those bodies are ordered among themselves only by when they were added.
    if (depth > 62) {
        ONDRA_ERROR("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might "
                    "look strange");
        depth = 63;
    }
    // Kept ordered by depth (stable within a depth), so parents are written first.
    auto at = std::upper_bound(m_Bodies.begin(), m_Bodies.end(), depth,
                               [](int d, const BodyEntry& e) { return d < e.depth; });
    // upper_bound finds the first entry deeper than the new one: adding depth 1 to depths 0, 1, 1,
    // 2 puts it just before the 2.
    m_Bodies.insert(at, BodyEntry{&body, depth});
}

// Clears the depth list only. m_Interpolated holds raw body pointers as well, and SetInterpolated
// with false is what removes a body there; both must be done before a body is freed.
void PhysicsManager::RemoveBody(Rigidbody& body) {
    m_Bodies.erase(std::remove_if(m_Bodies.begin(), m_Bodies.end(),
                                  [&](const BodyEntry& e) { return e.body == &body; }),
                   m_Bodies.end());
}

void PhysicsManager::FixedUpdate() {
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // Has to run before the step, while the actor still holds the pose that interpolation will
    // blend from. Clearing skip here ends a SkipInterpolation request or the wait of a newly added
    // body.
    for (InterpolationEntry& e : m_Interpolated) {
        e.skip = false;
        physkit::Actor* actor = e.body->GetActor();
        if (e.body->GetInterpolate() == 1 && actor != nullptr) {
            physkit::Pose pose = actor->GetGlobalPose();
            e.previousPosition = FromKit(pose.position);
            e.previousRotation = physics_detail::FromKit(pose.rotation);
        }
    }
    TimeManager* time = GetTimeManagerPtr();
    float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    scene->Step(dt);
    // Collected straight after the step but sent only at the end, so handlers find the transforms
    // already at their new poses.
    QueueTouches();
    QueueBrokenJoints();

    // Off while poses coming from the kit are written to the transforms, and on again before
    // ProcessMessages, so moves made by touch and joint handlers count as ordinary ones.
    m_ColliderTransformMessages = false;
    // The list may change while transforms move (a body's handlers): walk a copy.
    std::vector<BodyEntry> bodies = m_Bodies;
    for (const BodyEntry& e : bodies) {
        Rigidbody& body = *e.body;
        physkit::Actor* actor = body.GetActor();
        // Only awake dynamic bodies whose transform does not lead take the kit's pose; the other
        // transforms are left as they are.
        if (actor == nullptr || !actor->IsDynamic() || actor->GetState().sleeping ||
            body.GetTransformLeads())
            continue;
        GameObject* go = body.GetGameObjectPtr();
        Transform* t =
            go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
        if (t == nullptr)
            continue;
        physkit::Pose pose = actor->GetGlobalPose();
        // Depth order matters here: if a nested body were placed before its parent, the parent's
        // later move would carry it off its pose.
        t->SetPositionAndRotation(
            FromKit(pose.position),
            Quaternionf(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w));
        if ((go->GetSupportedMessages() & kHasOnDidVelocityChange) != 0) {
            // The message carries the address of this local, so a handler must copy the velocity
            // if it wants it after the call.
            Vector3f v = FromKit(actor->GetState().linearVelocity);
            MessageData data = MessageData::FromPointer(&v, kMessageParamVelocity);
            go->SendMessageToComponents(EngineMessages::kOnDidVelocityChange, data);
        }
    }
    m_ColliderTransformMessages = true;
    ProcessMessages();
}

void PhysicsManager::SetInterpolated(Rigidbody& body, bool interpolated) {
    auto it = std::find_if(m_Interpolated.begin(), m_Interpolated.end(),
                           [&](const InterpolationEntry& e) { return e.body == &body; });
    if (!interpolated) {
        if (it != m_Interpolated.end())
            m_Interpolated.erase(it);
        return;
    }
    // The stored pose is a placeholder at the origin, so the entry starts skipped; otherwise
    // InterpolateAt would blend from (0, 0, 0) before the first FixedUpdate records a real one.
    // Adding a listed body again keeps its entry and pose.
    if (it == m_Interpolated.end())
        m_Interpolated.push_back(
            InterpolationEntry{&body, Vector3f(0, 0, 0), Quaternionf::identity(), true});
}

// Leaves the body's transform alone in InterpolateAt until the next FixedUpdate, for instance
// after a jump that must not be blended from the old pose. A body that is not listed is ignored.
void PhysicsManager::SkipInterpolation(Rigidbody& body) {
    for (InterpolationEntry& e : m_Interpolated)
        if (e.body == &body)
            e.skip = true;
}

void PhysicsManager::UpdateCloth() {
    TimeManager* time = GetTimeManagerPtr();
    UpdateClothAt(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void PhysicsManager::UpdateClothAt(float frameTime) {
    // A running mean, so one long frame does not jolt the cloth.
    m_SmoothedClothDeltaTime = m_SmoothedClothDeltaTime == 0.0f
                                   ? frameTime
                                   : 0.01f * frameTime + 0.99f * m_SmoothedClothDeltaTime;
    if (std::none_of(g_ClothScenes.begin(), g_ClothScenes.end(),
                     [](const auto& s) { return s != nullptr; }))
        return;
    // The skinned meshes feeding cloth are skinned first: their vertices become the cloths'
    // constraints before the steps.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &m_ClothSkinnedMeshes);
    TimeManager* time = GetTimeManagerPtr();
    const float fixedStep = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    const float dt = m_SmoothedClothDeltaTime;
    // No time passed (a paused frame): nothing is stepped, nothing written back.
    const bool stepping = dt > 0.0f && std::isfinite(dt);
    std::vector<ClothSceneJob> jobs;
    jobs.reserve(g_ClothScenes.size());
    for (std::unique_ptr<physkit::Scene>& slot : g_ClothScenes) {
        if (slot == nullptr)
            continue;
        // Scenes without cloth are freed here, on paused frames too; PickClothScene makes a new
        // one when needed.
        if (slot->GetClothCount() == 0) {
            slot.reset();
            continue;
        }
        // The stepping test also guards the division, since dt may be zero.
        if (stepping)
            jobs.push_back(ClothSceneJob{slot.get(), m_Gravity, fixedStep / dt, dt});
    }
    // From here on the jobs vector must not change: workers hold pointers to its elements until
    // the group is finished. A group of -1 means every job runs right here.
    JobScheduler* scheduler = GetJobScheduler();
    const int group =
        scheduler != nullptr && !jobs.empty() ? scheduler->BeginGroup(int(jobs.size())) : -1;
    for (ClothSceneJob& job : jobs)
        if (group < 0 || !scheduler->SubmitJob(group, &StepClothScene, &job, nullptr))
            StepClothScene(&job);
    // The wait keeps the local jobs alive while workers use them, and makes sure the steps are
    // done before the vertices are uploaded.
    if (group >= 0)
        scheduler->WaitForGroup(group);
    SkinnedMeshRenderer::UploadPendingSkinnedVertices(m_ClothSkinnedMeshes);
    m_ClothSkinnedMeshes.clear();
}

void PhysicsManager::Interpolate() {
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || m_Interpolated.empty())
        return;
    // Time since the last fixed step, the distance into the current one.
    InterpolateAt(float(time->GetDynamicTime().curTime - time->GetFixedTime().curTime));
}

// Mode 1 blends the last two fixed poses and so shows the body slightly late; mode 2 projects the
// latest pose forward. With a step of 0.02 and 0.005 elapsed, alpha is 0.25, and a body that went
// from x = 1 to x = 2 is shown at 1.25. A zero step gives alpha 1, the current pose.
void PhysicsManager::InterpolateAt(float elapsed) {
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    const float alpha = std::clamp(dt > 0.0f ? elapsed / dt : 1.0f, 0.0f, 1.0f);
    m_ColliderTransformMessages = false;
    // A copy, as in FixedUpdate, because moving a transform may lead to bodies being added to or
    // removed from the list.
    std::vector<InterpolationEntry> entries = m_Interpolated;
    for (const InterpolationEntry& e : entries) {
        physkit::Actor* actor = e.body->GetActor();
        GameObject* go = e.body->GetGameObjectPtr();
        Transform* t =
            go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
        if (e.skip || actor == nullptr || t == nullptr || actor->GetState().sleeping)
            continue;
        physkit::Pose pose = actor->GetGlobalPose();
        Vector3f position = FromKit(pose.position);
        Quaternionf rotation = physics_detail::FromKit(pose.rotation);
        if (e.body->GetInterpolate() == 2) {
            physkit::BodyState state = actor->GetState();
            // Uses elapsed itself, not the clamped alpha: 4 units a second over 0.005 seconds adds
            // 0.02.
            position = position + FromKit(state.linearVelocity) * elapsed;
            Vector3f w = FromKit(state.angularVelocity);
            float speed = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
            // Below this speed the turn is left out, which also avoids dividing by zero. Dividing
            // the sine by the speed makes w a unit axis in the same step: w = (0, 2, 0) over 0.01
            // seconds gives half = 0.01 and a turn of about (0, 0.01, 0, 1).
            if (speed > 1e-5f) {
                float half = speed * elapsed * 0.5f;
                float s = std::sin(half) / speed;
                Quaternionf turn(w.x * s, w.y * s, w.z * s, std::cos(half));
                if (Magnitude(turn) > 1e-5f)
                    rotation = Normalize(Normalize(turn) * rotation);
            }
        } else if (e.body->GetInterpolate() == 1) {
            position = e.previousPosition * (1.0f - alpha) + position * alpha;
            Quaternionf out;
            Slerp(e.previousRotation, rotation, alpha, out);
            rotation = out;
        }
        t->SetPositionAndRotation(position, rotation);
    }
    m_ColliderTransformMessages = true;
}

// Puts the transforms back on the kit's poses, undoing the display poses of InterpolateAt. It uses
// the call without notification, so the correction is not announced as a move, and it takes
// skipped entries too.
void PhysicsManager::ResetInterpolations() {
    for (const InterpolationEntry& e : m_Interpolated) {
        physkit::Actor* actor = e.body->GetActor();
        GameObject* go = e.body->GetGameObjectPtr();
        Transform* t =
            go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
        if (actor == nullptr || t == nullptr || actor->GetState().sleeping)
            continue;
        physkit::Pose pose = actor->GetGlobalPose();
        t->SetPositionAndRotationWithoutNotification(FromKit(pose.position),
                                                     physics_detail::FromKit(pose.rotation));
    }
}

// Sends trigger and collision messages but writes no transforms. Broken joints are not collected
// here; only FixedUpdate does that.
void PhysicsManager::UpdateWhilePaused() {
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // A zero-time step: no motion, but touches are still found and reported.
    scene->Step(1e-9f);
    QueueTouches();
    ProcessMessages();
}

// Uses the scene without a null test, so the caller must have checked it, as FixedUpdate does.
void PhysicsManager::QueueBrokenJoints() {
    physkit::Scene* scene = GetDynamicsScene();
    for (const physkit::BrokenJoint& b : scene->TakeBrokenJoints()) {
        auto* joint = static_cast<Joint*>(b.joint->GetUserData());
        // The component may be gone or may already hold a different kit joint; then the break is
        // not reported and the old kit joint is just released.
        if (joint != nullptr && joint->GetKitJoint() == b.joint) {
            // The component drops its pointer before ReleaseJoint below, so it never refers to a
            // released joint. The queue keeps an instance ID because the component may be
            // destroyed before the message is sent.
            joint->ForgetKitJoint();
            m_BrokenJoints.push_back(BrokenJointRecord{b.impulse, joint->GetInstanceID()});
        }
        scene->ReleaseJoint(b.joint);
    }
}

void PhysicsManager::QueueTouches() {
    physkit::Scene* scene = GetDynamicsScene();
    const float dt =
        GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    // The kit reports shape pairs; the scripts hear one record per pair of actors, its points
    // gathered from every shape pair of the two, seen from the first pair's actor a.
    std::map<std::pair<const physkit::Actor*, const physkit::Actor*>,
             std::pair<std::size_t, const physkit::Actor*>>
        records;
    for (physkit::Touch& t : scene->TakeTouches()) {
        Collider* a = ColliderFromShape(t.a);
        Collider* b = ColliderFromShape(t.b);
        if (a == nullptr || b == nullptr)
            continue;
        // Triggers are queued per shape pair and are not merged by actor. Status 1 is enter, 2 is
        // exit and 0 is stay, as ProcessMessages reads them.
        if (t.trigger) {
            std::int32_t status = t.status == physkit::TouchStatus::kEntered ? 1
                                  : t.status == physkit::TouchStatus::kLeft  ? 2
                                                                             : 0;
            m_Triggers.push_back(TriggerRecord{status, a, b});
            continue;
        }
        const physkit::Actor* first = t.actorA;
        const physkit::Actor* second = t.actorB;
        // Ordering the two addresses gives one key for both directions of a pair. std::less is
        // used because a plain < on unrelated pointers has no guaranteed order.
        if (std::less<const physkit::Actor*>()(second, first))
            std::swap(first, second);
        const std::pair<const physkit::Actor*, const physkit::Actor*> key(first, second);
        auto found = records.find(key);
        if (found == records.end()) {
            ContactRecord record;
            // Taken from the actors' status, not the shapes': when a second shape joins a contact
            // that already exists, the pair still counts as staying.
            record.events = t.actorStatus == physkit::TouchStatus::kEntered ? 2
                            : t.actorStatus == physkit::TouchStatus::kLeft  ? 4
                                                                            : 8;
            // Null when the actor has no Rigidbody; ProcessMessages then addresses the collider
            // instead.
            record.rigidbody0 = static_cast<Rigidbody*>(t.actorA->GetUserData());
            record.rigidbody1 = static_cast<Rigidbody*>(t.actorB->GetUserData());
            record.collider0 = a;
            record.collider1 = b;
            record.relativeVelocity = FromKit(t.relativeVelocity);
            // Stores an index because m_Contacts may move its elements as it grows. It must come
            // before the push_back, while size() is still the index the new record will get.
            found = records.emplace(key, std::make_pair(m_Contacts.size(), t.actorA)).first;
            m_Contacts.push_back(std::move(record));
        }
        ContactRecord& record = m_Contacts[found->second.first];
        // A shape pair made the other way round has its sides and normals turned.
        const bool turned = t.actorA != found->second.second;
        const float sign = turned ? -1.0f : 1.0f;
        // Impulse over step time gives force: an impulse of 0.2 in a 0.02 step adds 10. The force
        // is summed over all shape pairs of the two actors.
        record.normalForce =
            record.normalForce + FromKit(t.normalImpulse) * (sign * (dt > 0 ? 1.0f / dt : 0.0f));
        for (const physkit::ContactPoint& p : t.points)
            record.contacts.push_back(ContactPointRecord{
                turned ? b : a, turned ? a : b, FromKit(p.point), FromKit(p.normal) * sign});
    }
}

namespace {

GameObject* OwnerOf(Component* c) {
    return c != nullptr ? c->GetGameObjectPtr() : nullptr;
}

void SendTo(Component* target, const MessageIdentifier& message, MessageData& data) {
    if (GameObject* go = OwnerOf(target))
        go->SendMessageToComponents(message, data);
}

} // namespace

void PhysicsManager::ProcessMessages() {
    // Scripts may destroy objects inside the messages: those go once the loop is done.
    const bool wasDisabled = GetDisableImmediateDestruction();
    // This also keeps the queued records usable: they hold raw pointers to colliders and bodies,
    // which must outlive every handler in the loops.
    SetDisableImmediateDestruction(true);

    // Swapping empties the member first, so anything queued while handlers run waits for the next
    // call and cannot disturb this loop.
    std::vector<TriggerRecord> triggers;
    triggers.swap(m_Triggers);
    for (const TriggerRecord& r : triggers) {
        const MessageIdentifier& message = r.status == 1   ? EngineMessages::kOnTriggerEnter
                                           : r.status == 2 ? EngineMessages::kOnTriggerExit
                                                           : EngineMessages::kOnTriggerStay;
        Collider* t = r.trigger;
        Collider* o = r.other;
        Component* bt = t->GetRigidbody();
        Component* bo = o->GetRigidbody();
        // Without a rigidbody the collider stands in for it, so the owner comparisons below find
        // the same object and no one is told twice.
        if (bt == nullptr)
            bt = t;
        if (bo == nullptr)
            bo = o;
        MessageData withOther = MessageData::FromPointer(o, Collider::kClassID);
        MessageData withTrigger = MessageData::FromPointer(t, Collider::kClassID);
        // The trigger's object and the other side's body always hear. A collider on a different
        // object than its body adds a message: the other collider only if it is a trigger itself,
        // the trigger's body in any case. With no bodies at all, each of the two objects hears
        // once.
        SendTo(t, message, withOther);
        SendTo(bo, message, withTrigger);
        if (OwnerOf(bo) != OwnerOf(o) && o->GetIsTrigger())
            SendTo(o, message, withTrigger);
        if (OwnerOf(bt) != OwnerOf(t))
            SendTo(bt, message, withOther);
    }

    std::vector<ContactRecord> contacts;
    contacts.swap(m_Contacts);
    // Enter, exit and stay, in sending order. A record made by QueueTouches has exactly one of
    // these bits set.
    static const int kBits[] = {2, 4, 8};
    for (ContactRecord& r : contacts) {
        for (int bit : kBits) {
            if ((r.events & bit) == 0)
                continue;
            const MessageIdentifier& message = bit == 2   ? EngineMessages::kOnCollisionEnter
                                               : bit == 4 ? EngineMessages::kOnCollisionExit
                                                          : EngineMessages::kOnCollisionStay;
            for (int side = 0; side < 2; ++side) {
                // Both sides get the same record; flipped tells the receiver that it is the second
                // side. It must be set before each send and is put back afterwards.
                r.flipped = side == 1;
                Component* target = side == 0 ? static_cast<Component*>(r.rigidbody0)
                                              : static_cast<Component*>(r.rigidbody1);
                if (target == nullptr)
                    target = side == 0 ? static_cast<Component*>(r.collider0)
                                       : static_cast<Component*>(r.collider1);
                MessageData data = MessageData::FromPointer(&r, kMessageParamCollision);
                SendTo(target, message, data);
            }
            r.flipped = false;
        }
    }

    // A broken joint tells its game object, then goes, before the next joint is told.
    std::vector<BrokenJointRecord> broken;
    broken.swap(m_BrokenJoints);
    for (const BrokenJointRecord& r : broken) {
        // Looked up by ID because an earlier handler may have destroyed the joint; such a record
        // is skipped.
        Object* object = ResolveInstanceID(r.joint);
        if (object == nullptr || !object->IsDerivedFrom(Joint::kClassID))
            continue;
        auto* joint = static_cast<Joint*>(object);
        GameObject* go = joint->GetGameObjectPtr();
        if (go != nullptr && go->IsActiveInHierarchy()) {
            MessageData data = MessageData::FromFloat(r.impulse);
            go->SendMessageToComponents(EngineMessages::kOnJointBreak, data);
        }
        // A handler may have destroyed it already.
        object = ResolveInstanceID(r.joint);
        if (object == nullptr || !object->IsDerivedFrom(Joint::kClassID) ||
            static_cast<Joint*>(object)->GetGameObjectPtr() == nullptr)
            continue;
        // The caller's setting is restored just for the destruction. If immediate destruction was
        // allowed, the joint goes at once; if the caller had it disabled, the joint is queued for
        // delayed destruction.
        SetDisableImmediateDestruction(wasDisabled);
        if (wasDisabled)
            DestroyObjectDelayed(object, 0.0f);
        else
            DestroyObjectHighLevel(object);
        // Disabled again so the next joint's handlers run under the same protection.
        SetDisableImmediateDestruction(true);
    }
    SetDisableImmediateDestruction(wasDisabled);
}

// The cast is unchecked, so the manager registered under kPhysicsManager must be a PhysicsManager.
// Callers in this code test the result for null.
PhysicsManager* GetPhysicsManagerPtr() {
    return static_cast<PhysicsManager*>(GetManagerFromContext(kPhysicsManager));
}
