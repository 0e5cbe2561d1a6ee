// Physics through the engine against the libraries used directly, in the same run.

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Physics/SkinnedCloth.h"
#include "Physics/WheelCollider.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Sprites/SpriteOutline.h"
#include "Testing/EngineWorld.h"

#include "physics/PhysicsKit.h"
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// As many boxes as PilePosition needs for ten full layers of 100.
constexpr int kBodies = 1000;
constexpr float kStep = 0.02f;

// The pile: 10 x 10 columns of 10 boxes over a floor.
Vector3f PilePosition(int i) {
    // Box 237 is column 7, row 3, layer 2, so it starts at (7.7, 3.1, 3.3). Unit boxes at this
    // spacing leave gaps of 0.1 sideways and 0.05 between layers, and the lowest layer's underside
    // is at 0.5, so the pile has to fall before it settles.
    return Vector3f(float(i % 10) * 1.1f, 1.0f + float(i / 100) * 1.05f,
                    float((i / 10) % 10) * 1.1f);
}

// A component that hears every collision message and does nothing with it, so the touches of
// its game object are reported, turned into contact records and sent.
constexpr int kListenerClassID = 99; // no module of this world registers it
// Raised by Hear and set back to zero before the timed steps, because the counter outlives a
// single benchmark run.
int g_Heard = 0;
class CollisionListener : public Component {
public:
    CollisionListener(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kListenerClassID; }
    unsigned GetSupportedMessages() override { return kHasCollisionStay | kHasCollisionEnterExit; }
};
// One handler serves enter, stay and exit, so the count is the sum of the three kinds.
void Hear(Object*, int, MessageData&) {
    ++g_Heard;
}

// An engine world with the physics module and a physics manager put in its context by hand. The
// benchmarks step or query through the manager pointer, which is valid once the constructor has
// finished.
struct EngineWorld3D {
    std::unique_ptr<EngineWorld> world;
    PhysicsManager* manager = nullptr;
    EngineWorld3D() {
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
        options.registerClasses = [] {
            // The listener's record names Component as its base, so that class has to be on record
            // first; the check keeps it from being registered twice.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kListenerClassID, ClassID_Component, "CollisionListener",
                            sizeof(CollisionListener), &ProduceObject<CollisionListener>, false);
        };
        options.registerMessageHandlers = [] {
            using namespace EngineMessages;
            // The same three kinds of message that the listener's mask asks for; a kind in the
            // mask without a handler here would not be counted.
            for (const MessageIdentifier* m :
                 {&kOnCollisionEnter, &kOnCollisionExit, &kOnCollisionStay})
                RegisterMessageHandler(kListenerClassID, *m, &Hear);
        };
        world = std::make_unique<EngineWorld>(options);
        // Created after the world, whose options bring in the physics module, because creation
        // goes by class ID. The manager is reset, then entered in the context, then awakened, so
        // whatever looks it up from the awake call on finds it.
        manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        SetManagerInContext(kPhysicsManager, manager);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    ~EngineWorld3D() {
        // The slot is emptied before the world is torn down, the reverse of the order in the
        // constructor.
        SetManagerInContext(kPhysicsManager, nullptr);
        world.reset();
    }
    // Makes a transform and a box collider with no rigid body, which is all a floor or a ray
    // target needs; callers that want a moving box add the Rigidbody themselves. The position is
    // set before the collider is added.
    static GameObject* Box(const Vector3f& at, const Vector3f& size) {
        GameObject* go = CreateGameObject("box", "Transform", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(at);
        auto* box = static_cast<BoxCollider*>(AddComponentByName(*go, "BoxCollider", nullptr));
        box->SetSize(size);
        return go;
    }
};

// Argument 1: every box hears its collisions (contact records and messages every step).
void BM_SettleThroughManager(benchmark::State& state) {
    EngineWorld3D w;
    // One unit thick and centred at -0.5, so its top is at y = 0. It reaches from -15 to 25 in x
    // and z, well past the pile, whose centres run from 0 to 9.9.
    EngineWorld3D::Box(Vector3f(5, -0.5f, 5), Vector3f(40, 1, 40));
    for (int i = 0; i < kBodies; ++i) {
        GameObject* go = EngineWorld3D::Box(PilePosition(i), Vector3f(1, 1, 1));
        AddComponentByName(*go, "Rigidbody", nullptr);
        if (state.range(0) != 0)
            AddComponentByName(*go, "CollisionListener", nullptr);
    }
    // Building the pile stays outside the count and outside the timing.
    g_Heard = 0;
    for (auto _ : state)
        w.manager->FixedUpdate();
    // Averaged over the run; with argument 0 no object has a listener and the figure stays zero.
    state.counters["messages/step"] = double(g_Heard) / double(state.iterations());
}
// The iteration count is fixed because the cost of a step changes as the pile falls, collides and
// comes to rest: runs of different lengths would average different stretches of the motion.
BENCHMARK(BM_SettleThroughManager)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(0)->Arg(1);

// 100 cars (a 2 x 0.4 x 4 box body of 100 kg) rolling over a floor, ms per fixed step;
// argument 1: each on four wheel colliders, 0: the same bodies resting on the floor without.
void BM_CarsThroughManager(benchmark::State& state) {
    EngineWorld3D w;
    EngineWorld3D::Box(Vector3f(0, -0.5f, 0), Vector3f(400, 1, 400));
    const bool wheels = state.range(0) != 0;
    for (int i = 0; i < 100; ++i) {
        // Without wheels the centre is at 0.2, half the body's height, so it starts exactly on the
        // floor. With wheels the centre is at 0.98 and the wheel objects at 0.78, just inside the
        // 0.8 that radius 0.3 and suspension distance 0.5 add up to. Cars are 6 and 8 apart
        // against a body of 2 by 4, so neighbours do not touch at the start.
        const Vector3f at(float(i % 10) * 6.0f, wheels ? 0.98f : 0.2f, float(i / 10) * 8.0f);
        GameObject* car = EngineWorld3D::Box(at, Vector3f(2, 0.4f, 4));
        AddComponentByName(*car, "Rigidbody", nullptr);
        auto* body = static_cast<Rigidbody*>(car->QueryComponentExactClass(Rigidbody::kClassID));
        body->SetMass(100);
        // The same speed along z for both arguments, so the rows keep their distance as they roll
        // or slide.
        body->SetVelocity(Vector3f(0, 0, 5));
        if (!wheels)
            continue;
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.5f, 1.5f}) {
                GameObject* go = CreateGameObject("wheel", "Transform", nullptr);
                auto* t = static_cast<Transform*>(go->GetTransformComponent());
                // The parent is set first, so that the local position below is an offset from the
                // car: one wheel near each corner of the body, at its underside.
                t->SetParent(static_cast<Transform*>(car->GetTransformComponent()), 0);
                t->SetLocalPosition(Vector3f(x, -0.2f, z));
                // Added when the wheel object already hangs under the car and the car already has
                // its Rigidbody.
                auto* wheel =
                    static_cast<WheelCollider*>(AddComponentByName(*go, "WheelCollider", nullptr));
                wheel->SetRadius(0.3f);
                wheel->SetSuspensionDistance(0.5f);
                wheel->SetSuspensionSpring(JointSpring{10000, 1000, 0});
            }
    }
    // Untimed steps that let the start pass, when contacts are first made and suspensions take up
    // the load.
    for (int i = 0; i < 50; ++i)
        w.manager->FixedUpdate();
    for (auto _ : state)
        w.manager->FixedUpdate();
}
BENCHMARK(BM_CarsThroughManager)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(0)->Arg(1);

// A 32 x 32 cloth (0.1 apart) pinned at two corners, ms per step: through the kit (its own
// gravity, stiffness materials, results and bounds fetched every step) against the same soft
// body stepped directly in a soft-rigid world.
struct Sheet32 {
    // The sheet's raw data, shared by the three cloth benchmarks: 1024 points as flat x, y, z
    // triples, lying level at y = 2 and spanning 0 to 3.1 in x and z.
    std::vector<float> points;
    std::vector<int> triangles;
    Sheet32() {
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                points.insert(points.end(), {float(c) * 0.1f, 2.0f, float(r) * 0.1f});
        for (int r = 0; r + 1 < 32; ++r)
            for (int c = 0; c + 1 < 32; ++c) {
                // Two triangles per grid square, 1922 in total. For r = 1, c = 2 the index i is 34
                // and the triangles are (34, 66, 35) and (35, 66, 67). The loops stop one short of
                // 32 because the last row and column have no neighbour to close a square with.
                const int i = r * 32 + c;
                triangles.insert(triangles.end(), {i, i + 32, i + 1, i + 1, i + 32, i + 33});
            }
    }
};

void BM_ClothThroughKit(benchmark::State& state) {
    auto kit = physkit::CreateKit();
    auto scene = kit->CreateScene();
    const Sheet32 sheet;
    physkit::ClothDesc d;
    for (std::size_t i = 0; i < sheet.points.size(); i += 3)
        d.points.push_back(
            physkit::Vec3{sheet.points[i], sheet.points[i + 1], sheet.points[i + 2]});
    // The highest index is 1023, so narrowing to 16 bits loses nothing.
    for (int i : sheet.triangles)
        d.indices.push_back(std::uint16_t(i));
    d.flags = physkit::kClothGravity | physkit::kClothBending | physkit::kClothDamping;
    d.dampingCoefficient = 0.05f;
    physkit::Cloth* cloth = scene->CreateCloth(d);
    // The two pins sit on points 0 and 31, the ends of the first row. Their half extent of 0.02 is
    // well below the point spacing of 0.1, so no other point lies inside them.
    for (float x : {0.0f, 3.1f}) {
        physkit::Pose p;
        p.position = physkit::Vec3{x, 2, 0};
        physkit::ShapeDesc pin;
        pin.halfExtents = physkit::Vec3{0.02f, 0.02f, 0.02f};
        cloth->AttachToShape(scene->CreateActor(false, p, nullptr)->CreateShape(pin), 0);
    }
    for (auto _ : state)
        scene->Step(kStep);
    benchmark::DoNotOptimize(cloth->GetPositions().data());
}
BENCHMARK(BM_ClothThroughKit)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ClothRawBullet(benchmark::State& state) {
    // The world holds pointers to these four objects, so they are declared before it and destroyed
    // after it.
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet's soft bodies take their gravity from this record and not from the world's own
    // setting, so it is given in both places.
    btSoftBodyWorldInfo& info = world.getWorldInfo();
    info.m_broadphase = &broadphase;
    info.m_dispatcher = &dispatcher;
    info.m_gravity = btVector3(0, -9.81f, 0);
    info.air_density = 0.0f;
    info.m_sparsesdf.Initialize();
    const Sheet32 sheet;
    // The final false turns off the helper's random shuffling of the links, which would make the
    // solving order, and so the result, depend on random numbers.
    btSoftBody* body = btSoftBodyHelpers::CreateFromTriMesh(
        info, sheet.points.data(), sheet.triangles.data(), int(sheet.triangles.size() / 3), false);
    // Separate materials let stretching and bending have their own stiffness. At this point the
    // body has just the links along triangle edges, so the loop below must run before the bending
    // links are generated, or those would get the stretch material too.
    btSoftBody::Material* stretch = body->appendMaterial();
    btSoftBody::Material* bend = body->appendMaterial();
    for (int i = 0; i < body->m_links.size(); ++i)
        body->m_links[i].m_material = stretch;
    // Distance 2 links points that are two edges apart, which resists folding across the point
    // between them.
    body->generateBendingConstraints(2, bend);
    body->m_cfg.piterations = 8;
    // The same damping figure as the kit's cloth is given.
    body->m_cfg.kDP = 0.05f;
    // The sheet's area is taken as its mass, 9.61, spread over the points by the area of their
    // faces. This recomputes the mass of each point, so the two pinned points must be set after
    // it.
    body->setTotalMass(3.1f * 3.1f, true);
    // Mass zero means an inverse mass of zero in Bullet, which fixes the point: these are the
    // corners the kit version pins with shapes.
    body->setMass(0, 0.0f);
    body->setMass(31, 0.0f);
    world.addSoftBody(body);
    // With zero substeps allowed Bullet advances by exactly the step given. Otherwise it would cut
    // time into its default slices of 1/60 s and carry the remainder over, so that calls would
    // differ in work.
    for (auto _ : state)
        world.stepSimulation(kStep, 0);
    benchmark::DoNotOptimize(body->m_nodes[0].m_x);
    // The world does not own the body, so it is taken out before it is deleted.
    world.removeSoftBody(body);
    delete body;
}
BENCHMARK(BM_ClothRawBullet)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same 32 x 32 sheet as a skinned cloth, ms per frame through the component: the skinned
// mesh renderer's CPU skinning, the skinned input, the cloth scene's step on the job scheduler's
// path (no workers here), the write-back and the upload into the renderer's buffer. Argument 1:
// the kit step alone of the same cloth in its cloth scene (what the frame adds is the rest).
void BM_SkinnedClothThroughComponent(benchmark::State& state) {
    // Declared before the world, which is therefore destroyed first, while the device its services
    // point at still exists.
    RecordingGfxDevice device;
    EngineWorldOptions options;
    options.modules = {&MeshesModule(), &PhysicsModule()};
    options.installServices = [&] {
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
    };
    options.uninstallServices = [] {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    };
    EngineWorld world(options);
    auto* manager = static_cast<PhysicsManager*>(
        CreateObjectFromClassID(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    // The same order as in EngineWorld3D, which cannot be used here because it loads the physics
    // module alone.
    SetManagerInContext(kPhysicsManager, manager);
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    const Sheet32 sheet;
    std::vector<Vector3f> p, down;
    for (std::size_t i = 0; i < sheet.points.size(); i += 3)
        p.push_back(Vector3f(sheet.points[i], sheet.points[i + 1], sheet.points[i + 2]));
    down.assign(p.size(), Vector3f(0, -1, 0));
    std::vector<std::uint32_t> indices(sheet.triangles.begin(), sheet.triangles.end());
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    mesh->SetVertices(p.data(), int(p.size()));
    mesh->SetNormals(down.data(), int(down.size()));
    mesh->SetTriangles(indices.data(), int(indices.size()), 0, kMeshTopologyTriangles);
    // One bone with an identity bind pose, and below it full weight on bone 0 for every vertex:
    // the bone object is left where it was created, so skinning does its full arithmetic on a
    // simple pose.
    mesh->GetBindPose().assign(1, Matrix4x4f().SetIdentity());
    mesh->GetBoneNameHashes().assign(1, 0);
    std::vector<BoneInfluence> skin(p.size(), BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    mesh->SetBoneWeights(skin.data(), int(skin.size()));
    mesh->RecalculateBounds();
    GameObject* go = CreateGameObject("skinned", "Transform", "SkinnedMeshRenderer", nullptr);
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        go->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
    GameObject* bone = CreateGameObject("bone", "Transform", nullptr);
    renderer->SetBones({bone->GetTransformComponent()->GetInstanceID()});
    renderer->SetMesh(mesh->GetInstanceID());
    auto* cloth = static_cast<SkinnedCloth*>(AddComponentByName(*go, "SkinnedCloth", nullptr));
    cloth->AwakeFromLoad(kDefaultAwakeFromLoad);
    // No camera is set up in this world, so the renderer is told by hand that it is visible.
    renderer->OnBecameVisible();
    // Ten whole frames before timing, in the order of the timed loop: the component's late update
    // first, then the manager's cloth step. The first frames' set-up thus stays out of the
    // figures, for both arguments.
    for (int f = 0; f < 10; ++f) {
        cloth->LateUpdateAt(kStep, 1.0f / kStep);
        manager->UpdateClothAt(kStep);
    }
    // Fetched after the warm-up frames, when the cloth has already been stepped in it.
    physkit::Scene* scene = GetClothScene(0);
    for (auto _ : state) {
        // Steps the kit scene without the component's late update or the manager's call, so
        // skinning and write-back are left out.
        if (state.range(0) != 0) {
            scene->Step(kStep);
            continue;
        }
        cloth->LateUpdateAt(kStep, 1.0f / kStep);
        manager->UpdateClothAt(kStep);
    }
    benchmark::DoNotOptimize(renderer->GetCPUVertices().data());
    // Reads 1 if the renderer ended with CPU vertices and 0 if it has none, as a sign that the
    // component path produced output.
    state.counters["written back"] = double(renderer->GetCPUVertices().size() != 0);
    // Done by hand while the world still exists; it is destroyed when the function returns.
    SetManagerInContext(kPhysicsManager, nullptr);
}
BENCHMARK(BM_SkinnedClothThroughComponent)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Arg(0)
    ->Arg(1);

void BM_SettleRawBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet takes half extents, so this is the engine pile's 40 x 1 x 40 floor. The mass of 0
    // given to the body below makes it static.
    btBoxShape floorShape(btVector3(20, 0.5f, 20));
    btRigidBody floor(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape, btVector3(0, 0, 0)));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5, -0.5f, 5)));
    // The engine's defaults, so both runs simulate the same world: the default material's
    // friction, the manager's sleep speeds and the rigid body's angular drag.
    floor.setFriction(0.6f);
    world.addRigidBody(&floor);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btVector3 inertia;
    // The boxes share one shape and a mass of 1, so the inertia is worked out once: 1/6 about each
    // axis for a unit cube.
    boxShape.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < kBodies; ++i) {
        Vector3f p = PilePosition(i);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        // The vector owns the bodies and the world keeps plain pointers to them.
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setFriction(0.6f);
        bodies.back()->setSleepingThresholds(0.15f, 0.14f);
        bodies.back()->setDamping(0.0f, 0.05f);
        world.addRigidBody(bodies.back().get());
    }
    // One step of exactly 0.02 s per iteration, so the 200 iterations cover the first 4 s of the
    // fall.
    for (auto _ : state)
        world.stepSimulation(kStep, 0);
    // The bodies are destroyed before the world, being declared after it, so they are taken out
    // first and the world is not left pointing at freed ones.
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
    world.removeRigidBody(&floor);
}
BENCHMARK(BM_SettleRawBullet)->Unit(benchmark::kMillisecond)->Iterations(200);

// The fixed seed gives the engine and the raw run the same 1000 rays. They start at z = -10, in
// front of the grid, and point straight at it. The range of 35 x 35 is larger than the grid: boxes
// of 0.8 x 0.8 cover 640 of its 1225 square units, so about half the rays hit and the rest measure
// misses.
std::vector<std::pair<Vector3f, Vector3f>> Rays() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xy(-2.0f, 33.0f);
    std::vector<std::pair<Vector3f, Vector3f>> rays;
    for (int i = 0; i < 1000; ++i)
        rays.push_back({Vector3f(xy(rng), xy(rng), -10.0f), Vector3f(0, 0, 1)});
    return rays;
}

// UI widgets: 1,000 flat boxes in a 32 x 32 grid at z = 0.
void BM_TouchRoadThroughManager(benchmark::State& state) {
    EngineWorld3D w;
    // Box 70 sits at column 6, row 2. The last row, 31, holds just 8 boxes, since 31 full rows
    // make 992.
    for (int i = 0; i < 1000; ++i)
        EngineWorld3D::Box(Vector3f(float(i % 32), float(i / 32), 0), Vector3f(0.8f, 0.8f, 0.0f));
    const auto rays = Rays();
    int hits = 0;
    for (auto _ : state)
        for (const auto& r : rays) {
            RaycastHit hit;
            hits += w.manager->RaycastClosest(r.first, r.second,
                                              std::numeric_limits<float>::infinity(), hit, ~0u);
        }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TouchRoadThroughManager)->Unit(benchmark::kMillisecond);

void BM_TouchRoadRawBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    // A plain collision world without a solver is enough, as nothing moves here.
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    // Half extents again: the same flat 0.8 x 0.8 boxes, one shape shared by all 1000 objects.
    btBoxShape shape(btVector3(0.4f, 0.4f, 0.0f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < 1000; ++i) {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&shape);
        objects.back()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(float(i % 32), float(i / 32), 0)));
        world.addCollisionObject(objects.back().get());
    }
    // Nothing steps this world, so the bounds the ray test searches are brought up to date once by
    // hand.
    world.updateAabbs();
    const auto rays = Rays();
    int hits = 0;
    for (auto _ : state)
        for (const auto& r : rays) {
            btVector3 from(r.first.x, r.first.y, r.first.z);
            // Bullet's ray needs an end point where the engine call is given an infinite distance;
            // ending at z = 990 takes it far past the boxes at z = 0.
            btVector3 to = from + btVector3(0, 0, 1000.0f);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
    benchmark::DoNotOptimize(hits);
    for (auto& o : objects)
        world.removeCollisionObject(o.get());
}
BENCHMARK(BM_TouchRoadRawBullet)->Unit(benchmark::kMillisecond);

// Same range as Rays, so again about half of the points fall on a box, and a fixed seed, so the
// three point benchmarks ask the same questions.
std::vector<Vector2f> Points() {
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> xy(-2.0f, 33.0f);
    std::vector<Vector2f> points;
    for (int i = 0; i < 1000; ++i)
        points.push_back(Vector2f(xy(rng), xy(rng)));
    return points;
}

void BM_OverlapPoint2DThroughManager(benchmark::State& state) {
    EngineWorldOptions options;
    options.modules = {&Physics2DModule()};
    EngineWorld world(options);
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = CreateGameObject("box", "Transform", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())
            ->SetPosition(Vector3f(float(i % 32), float(i / 32), 0));
        static_cast<BoxCollider2D*>(AddComponentByName(*go, "BoxCollider2D", nullptr))
            ->SetSize(Vector2f(0.8f, 0.8f));
    }
    const auto points = Points();
    const float inf = std::numeric_limits<float>::infinity();
    int found = 0;
    // The infinite depth range and the full layer mask leave nothing filtered out by depth or
    // layer.
    for (auto _ : state)
        for (const Vector2f& p : points)
            found += GetPhysics2DManager()->OverlapPoint(p, ~0u, -inf, inf) != nullptr;
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapPoint2DThroughManager)->Unit(benchmark::kMillisecond);

void BM_OverlapPoint2DRawBox2D(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef def;
    // A default body definition is static. This one body carries the 1000 fixtures, where the
    // engine run has a game object for each box.
    b2Body* ground = world.CreateBody(&def);
    for (int i = 0; i < 1000; ++i) {
        b2PolygonShape box;
        // The centre is baked into the polygon's points, because the body itself stays at the
        // origin.
        box.SetAsBox(0.4f, 0.4f, b2Vec2(float(i % 32), float(i / 32)), 0.0f);
        ground->CreateFixture(&box, 0.0f);
    }
    struct Query final : b2QueryCallback {
        b2Vec2 point;
        b2Fixture* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            // Box2D reports fixtures whose bounds overlap the query box, and those bounds are
            // padded, so the exact test is still needed. Returning true goes on to the next
            // candidate; the false below ends the query at the first real hit.
            if (!f->TestPoint(point))
                return true;
            found = f;
            return false;
        }
    };
    const auto points = Points();
    int found = 0;
    for (auto _ : state)
        for (const Vector2f& p : points) {
            Query q;
            q.point = b2Vec2(p.x, p.y);
            b2AABB box;
            // A box of no size: both corners are the point itself.
            box.lowerBound = box.upperBound = q.point;
            world.QueryAABB(&q, box);
            found += q.found != nullptr;
        }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapPoint2DRawBox2D)->Unit(benchmark::kMillisecond);

// The question the engine answers: every fixture under the point is visited and the one of the
// lowest depth (its object's z, kept beside the fixture) wins.
void BM_OverlapPoint2DRawBox2DLowestDepth(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    // Sized once and not grown afterwards, because the fixtures keep the addresses of its
    // elements.
    std::vector<float> depths(1000, 0.0f);
    for (int i = 0; i < 1000; ++i) {
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f, b2Vec2(float(i % 32), float(i / 32)), 0.0f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(&depths[std::size_t(i)]);
        ground->CreateFixture(&fixture);
    }
    struct Query final : b2QueryCallback {
        b2Vec2 point;
        b2Fixture* found = nullptr;
        float depth = 0.0f;
        bool ReportFixture(b2Fixture* f) override {
            if (!f->TestPoint(point))
                return true;
            const float d = *reinterpret_cast<const float*>(f->GetUserData().pointer);
            // The null check lets the first hit in whatever its depth, so the initial 0 is not
            // compared. With depths 2 and then -1 the second wins; equal depths, as here where all
            // are 0, keep the first one found.
            if (found == nullptr || d < depth) {
                found = f;
                depth = d;
            }
            // Goes on after a hit, since a later fixture may lie lower. This is the cost the
            // first-hit version above avoids.
            return true;
        }
    };
    const auto points = Points();
    int found = 0;
    for (auto _ : state)
        for (const Vector2f& p : points) {
            Query q;
            q.point = b2Vec2(p.x, p.y);
            b2AABB box;
            box.lowerBound = box.upperBound = q.point;
            world.QueryAABB(&q, box);
            found += q.found != nullptr;
        }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapPoint2DRawBox2DLowestDepth)->Unit(benchmark::kMillisecond);

// Polygon colliders of n points (a wavy ring, so the pieces are many) made through the
// component (decomposition and fixtures) against the GLU tessellation of the same outline
// alone.
std::vector<Vector2f> WavyOutline(int n) {
    std::vector<Vector2f> points;
    for (int i = 0; i < n; ++i) {
        // Radii alternate between 5 and 5.6. For n = 20, point 1 is at 18 degrees and radius 5.6,
        // about (5.33, 1.73). The points at radius 5 lie inside the line between their outer
        // neighbours, so the outline is notched all round and cannot be a single convex piece. An
        // even n keeps the alternation unbroken where the ring closes.
        const float a = 6.2831855f * float(i) / float(n);
        const float r = 5.0f + ((i % 2) != 0 ? 0.6f : 0.0f);
        points.push_back(Vector2f(r * std::cos(a), r * std::sin(a)));
    }
    return points;
}

void BM_PolygonColliderThroughComponent(benchmark::State& state) {
    EngineWorldOptions options;
    options.modules = {&Physics2DModule()};
    EngineWorld world(options);
    GameObject* go = CreateGameObject("poly", "Transform", nullptr);
    AddComponentByName(*go, "PolygonCollider2D", nullptr);
    auto* collider =
        static_cast<PolygonCollider2D*>(go->QueryComponentExactClass(PolygonCollider2D::kClassID));
    // Made once before the loop, so its sines and cosines are not timed.
    const std::vector<Vector2f> outline = WavyOutline(int(state.range(0)));
    for (auto _ : state) {
        collider->SetPath(0, outline);
        // A step between edits empties Box2D's proxy move buffer, as a running game does.
        state.PauseTiming();
        GetPhysics2DManager()->FixedUpdate();
        state.ResumeTiming();
    }
    // Read after the last edit, to set the time against the number of shapes the outline was split
    // into.
    state.counters["pieces"] = collider->GetShapeCount();
}
BENCHMARK(BM_PolygonColliderThroughComponent)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(20)
    ->Arg(100)
    ->Arg(500);

void BM_PolygonGluTessellationOnly(benchmark::State& state) {
    // The tessellation takes a list of contours; the outline is its single entry.
    const std::vector<std::vector<Vector2f>> contours = {WavyOutline(int(state.range(0)))};
    std::vector<Vector2f> vertices;
    std::vector<int32_t> triangles;
    for (auto _ : state) {
        TessellateContoursOdd(contours, vertices, triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_PolygonGluTessellationOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(20)
    ->Arg(100)
    ->Arg(500);

} // namespace

BENCHMARK_MAIN();
