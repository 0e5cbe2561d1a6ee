#pragma once
// The rigid-body physics kit the 3D physics components run on: scenes stepped in fixed
// steps, actors (static or dynamic) made of box, sphere, capsule, mesh and height-field
// shapes, a 32 x 32 layer collision matrix, closest and all-hits raycasts filtered by a layer
// mask, box overlap queries, and per-step touch reports found by comparing each step's
// touching shape pairs with the previous step's.
//
// A shape belongs to one actor; its layer selects it in raycasts and overlap queries (bit l
// of a mask selects layer l). An actor's solid shapes move and collide as one body whose
// layer (SetLayer) the collision matrix reads; each trigger shape is a body of its own that
// follows its actor, reports touches and never pushes.
//
// Meshes are cooked into bytes of the kit's own format (CookConvexMesh, CookTriangleMesh) and
// turned into shared mesh objects (CreateCookedMesh) that convex and triangle-mesh shapes use;
// a mesh lives while its creator or any shape holds it.
//
// A wheel shape collides with nothing itself: before each step it casts a ray down its pose's
// -y axis from its origin (the top of the suspension) over the suspension travel plus the
// radius, and when that meets a solid shape of another actor on a layer its body's layer
// collides with, the suspension spring and the two tire forces act on its body at the contact.
//
// Everything here runs on the thread that owns the scene, except that Raycast and Overlap
// may be called from other threads while the owner neither steps nor edits the scene, as
// long as those callers serialise among themselves.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace physkit {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
struct Quat {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};
struct Pose {
    Vec3 position;
    Quat rotation;
};

enum class ShapeKind { kBox, kSphere, kCapsule, kConvexMesh, kTriangleMesh, kHeightField, kWheel };

// A grid of 16-bit height samples: `rows` along x, `columns` along z; sample (row, column) is
// element row * columns + column. Each cell is split along its diagonal from (row, column) to
// (row + 1, column + 1). Height-field shapes use it; it lives while its creator or any shape
// holds it.
class HeightField {
public:
    virtual int GetRows() const = 0;
    virtual int GetColumns() const = 0;
    virtual const std::vector<std::int16_t>& GetSamples() const = 0;
    // New samples in place (the grid may change size); false (nothing changed) when the
    // counts are out of range. Shapes made before keep the old heights until they are made
    // again.
    virtual bool Load(int rows, int columns, const std::int16_t* samples) = 0;
    virtual void AddRef() = 0;
    // Drops one hold; the last one frees the field.
    virtual void Release() = 0;

protected:
    virtual ~HeightField() = default;
};

// A field held once by the caller; null when rows or columns lie outside 2..32769, there
// are more than 2^28 samples or `samples` is null.
HeightField* CreateHeightField(int rows, int columns, const std::int16_t* samples);
// Height fields alive in the process (leak checks and tests).
std::size_t GetHeightFieldCount();

// A cooked mesh: the hull's points (convex) or the welded points and triangles (triangle mesh),
// in the shape's own space.
class CookedMesh {
public:
    virtual bool IsConvex() const = 0;
    virtual const std::vector<Vec3>& GetPoints() const = 0;
    // Three indices a triangle (triangle meshes; a hull's faces are its own).
    virtual const std::vector<std::uint16_t>& GetTriangles() const = 0;
    virtual void AddRef() = 0;
    // Drops one hold; the last one frees the mesh.
    virtual void Release() = 0;

protected:
    virtual ~CookedMesh() = default;
};

// The hull of the points, cooked; false (nothing appended) for fewer than 4 points that are
// finite, or points that span no volume and no face.
bool CookConvexMesh(const Vec3* points, std::size_t count, std::vector<std::uint8_t>& out);
// The triangles, cooked: `flipNormals` turns every triangle round. False (nothing appended)
// for no triangles, an index past the points or a point that is not finite.
bool CookTriangleMesh(const Vec3* points, std::size_t count, const std::uint16_t* indices,
                      std::size_t triangleCount, bool flipNormals, std::vector<std::uint8_t>& out);
// A mesh from cooked bytes, held once by the caller; null when the bytes do not read.
CookedMesh* CreateCookedMesh(const std::uint8_t* data, std::size_t size);
// Cooked meshes alive in the process (leak checks and tests).
std::size_t GetCookedMeshCount();

struct Material {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    // Anisotropic friction: along this unit direction of the shape's own axes the second
    // friction pair holds; (0, 0, 0) leaves it off.
    Vec3 anisotropyDirection{0.0f, 0.0f, 0.0f};
    float dynamicFriction2 = 0.0f;
    float staticFriction2 = 0.0f;
};

// A tire's force against its slip (the slip velocity at the contact, m/s, along the curve's
// direction): rising from 0 to `extremumValue` at `extremumSlip`, easing to `asymptoteValue` at
// `asymptoteSlip` and flat beyond, times `stiffnessFactor`. A wheel's tire force is never more
// than the load on it (the suspension's push) nor than what stops the slip within the step.
struct TireFunction {
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;
};
// Force of a tire function for a slip (its sign is the slip's).
float EvaluateTire(const TireFunction& f, float slip);

// Compression x of the suspension is travel + radius - the ray's distance; the spring pushes
// the body up by spring * (x - targetValue * travel) + damper * (rate of x), never pulling; the
// damper's part never more than stops the rate within the step.
// The longitudinal force works on the slip between the ground and the wheel's rim (its spin
// follows from that force and the wheel's mass); the wheels have no drive or brake.
struct WheelDesc {
    float radius = 1.0f;
    float suspensionTravel = 1.0f;
    float spring = 0.0f, damper = 0.0f, targetValue = 0.0f;
    TireFunction longitudinal;
    TireFunction lateral;
    float inverseWheelMass = 1.0f;
};

class Shape;

// What a wheel met in the last step.
struct WheelContact {
    bool grounded = false;
    Vec3 point;
    Vec3 normal;
    float compression = 0.0f;
    float suspensionForce = 0.0f;
    float longitudinalSlip = 0.0f;
    float lateralSlip = 0.0f;
    float spin = 0.0f; // radians per second about the axle (the pose's x)
    Shape* other = nullptr;
};

struct ShapeDesc {
    ShapeKind kind = ShapeKind::kBox;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f}; // box
    float radius = 0.5f;                // sphere, capsule
    float height = 2.0f;                // capsule: end to end, caps included
    int axis = 1;                       // capsule: 0 x, 1 y, 2 z
    Pose local;                         // relative to the actor
    bool trigger = false;
    bool raycastable = true; // false: raycasts pass through
    bool swept = false;      // a segment (capsule): lends its body no inertia
    int layer = 0;
    Material material;
    void* userData = nullptr;
    CookedMesh* mesh = nullptr; // convex and triangle-mesh shapes; the shape holds it too
    bool smoothSpheres = false; // triangle meshes: a mesh flag the kit keeps for its owner
    // Height fields (static actors): sample (r, c) of value s lies at (r * rowScale,
    // s * heightScale, c * columnScale) in the shape's space; the shape holds the field too.
    HeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    WheelDesc wheel; // wheels
};

class Actor;
struct RaycastHit;

class Shape {
public:
    virtual ~Shape() = default;
    virtual Actor& GetActor() = 0;
    virtual void* GetUserData() const = 0;
    virtual ShapeKind GetKind() const = 0;
    virtual bool IsTrigger() const = 0;
    virtual int GetLayer() const = 0;
    virtual void SetLayer(int layer) = 0;
    virtual void SetLocalPose(const Pose& pose) = 0;
    virtual Pose GetLocalPose() const = 0;
    virtual Pose GetGlobalPose() const = 0;
    // World bounds of the shape.
    virtual void GetBounds(Vec3& min, Vec3& max) const = 0;
    virtual void SetBox(const Vec3& halfExtents) = 0;
    virtual void SetSphere(float radius) = 0;
    virtual void SetCapsule(float radius, float height, int axis) = 0;
    // Convex and triangle-mesh shapes: their mesh (null for the other kinds).
    virtual CookedMesh* GetMesh() const = 0;
    // Height-field shapes: their field (null for the other kinds).
    virtual HeightField* GetHeightField() const = 0;
    virtual bool GetSmoothSpheres() const = 0;
    virtual void SetRaycastable(bool raycastable) = 0;
    // Wheels: their settings and last contact (other kinds ignore and answer the defaults).
    virtual void SetWheel(const WheelDesc& wheel) = 0;
    virtual WheelDesc GetWheel() const = 0;
    virtual WheelContact GetWheelContact() const = 0;
    virtual void SetMaterial(const Material& material) = 0;
    // This shape alone; `direction` must be a unit vector. The hit's shape is this one.
    virtual bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                         RaycastHit& hit) const = 0;
};

enum : std::uint32_t {
    kConstrainPositionX = 2,
    kConstrainPositionY = 4,
    kConstrainPositionZ = 8,
    kConstrainRotationX = 16,
    kConstrainRotationY = 32,
    kConstrainRotationZ = 64,
};

enum : int { kContinuousOff = 0, kContinuousStatic = 1, kContinuousAll = 2 };

struct BodyState {
    Vec3 linearVelocity;
    Vec3 angularVelocity;
    bool sleeping = false;
};

class Actor {
public:
    virtual ~Actor() = default;
    virtual bool IsDynamic() const = 0;
    virtual void* GetUserData() const = 0;
    virtual Shape* CreateShape(const ShapeDesc& desc) = 0;
    virtual void ReleaseShape(Shape* shape) = 0;
    virtual std::vector<Shape*> GetShapes() const = 0;
    virtual void SetLayer(int layer) = 0;
    virtual void SetGlobalPose(const Pose& pose) = 0;
    virtual Pose GetGlobalPose() const = 0;

    // Dynamic actors only (a static actor ignores these and answers zeros).
    virtual void SetKinematic(bool kinematic) = 0;
    virtual bool IsKinematic() const = 0;
    virtual void MoveKinematic(const Pose& target) = 0;
    virtual void SetGravityEnabled(bool enabled) = 0;
    // Which touches of this actor's solid shapes are reported: 0 none (unless the other actor
    // asks), 1 their start and end, 2 also every step they last (the default). Triggers always
    // report.
    virtual void SetReportGroup(int group) = 0;
    // Continuous collision: a body that moves further in a step than half the thickness of its
    // thinnest solid shape is swept along its path (a sphere of that half thickness, its
    // rotation not swept), so it cannot pass through what lies between. Mode 0 off;
    // kContinuousStatic sweeps against the shapes of static actors only; kContinuousAll against
    // the solid shapes of dynamic actors (kinematic ones too) as well, taken where they stand
    // at the end of the step's solve (their own motion in the step is not swept). The sweep
    // stops the body at the first touch; what is left of the step's motion is dropped, its
    // velocity kept for the contact that follows. Other values count as 0.
    virtual void SetContinuous(int mode) = 0;
    // With automatic mass the inertia comes from the solid shapes; with none, unit inertia.
    virtual void SetMass(float mass) = 0;
    virtual float GetMass() const = 0;
    virtual void SetDamping(float linear, float angular) = 0;
    virtual void SetConstraints(std::uint32_t bits) = 0;
    virtual void SetLinearVelocity(const Vec3& v) = 0;
    virtual void SetAngularVelocity(const Vec3& v) = 0;
    virtual BodyState GetState() const = 0;
    // Force in newtons applied over the next step (world or body axes).
    virtual void AddForce(const Vec3& force, bool local) = 0;
    virtual void AddTorque(const Vec3& torque, bool local) = 0;
    virtual void WakeUp() = 0;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    Shape* shape = nullptr;
    // Mesh shapes: the triangle hit (its index in the cooked list, the mesh's order) and the
    // barycentric weights of its second and third corners at the hit; 0 for other shapes.
    std::uint32_t faceIndex = 0;
    float u = 0.0f, v = 0.0f;
};

// The first shape a swept capsule meets.
struct SweepHit {
    float fraction = 1.0f; // of the motion, at the first touch
    Vec3 point;
    Vec3 normal; // towards the capsule
    Shape* shape = nullptr;
};

enum class TouchStatus : std::uint8_t { kEntered = 1, kLeft = 2, kStaying = 3 };

struct ContactPoint {
    Vec3 point;
    Vec3 normal; // from shape b towards shape a
};

// One pair of touching (or just parted) shapes after a step. For a trigger pair `a` is the
// trigger; otherwise `a` is the shape made first. A pair ends silently when one of its shapes
// or actors is released.
struct Touch {
    TouchStatus status = TouchStatus::kStaying;
    bool trigger = false;
    Shape* a = nullptr;
    Shape* b = nullptr;
    Actor* actorA = nullptr;
    Actor* actorB = nullptr;
    Vec3 normalImpulse; // summed over the points, on a
    Vec3 relativeVelocity;
    std::vector<ContactPoint> points;
    // For a solid pair, the touch of its two actors as a whole: entered when no other shape
    // pair of the same actors touched before, left when none touches any more, staying
    // otherwise. Shape pairs of two actors are handed out or held back together.
    TouchStatus actorStatus = TouchStatus::kStaying;
};

// Joints link two actors (or one actor and the world, actors[1] null) at frames given in each
// actor's own space (the world's for a missing actor). Angles are radians.
enum class JointKind { kRevolute, kDistance, kD6 };
enum JointMotion : int { kMotionLocked = 0, kMotionLimited = 1, kMotionFree = 2 };

struct JointLimitHalf {
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;
};
struct JointSoftLimit {
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};
// type bit 0: pull towards the target position; bit 1: towards the target velocity.
struct JointDrive {
    int type = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = 3.40282347e+38f;
};

struct JointDesc {
    JointKind kind = JointKind::kD6;
    Actor* actors[2] = {nullptr, nullptr};
    Vec3 localAnchor[2];
    Vec3 localAxis[2] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    Vec3 localNormal[2] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    float maxForce = 3.40282347e+38f;
    float maxTorque = 3.40282347e+38f;
    std::uint32_t jointFlags = 0; // bit 0: the two actors collide with each other
    void* userData = nullptr;

    // Revolute: about the axis. revoluteFlags bit 0 limits, bit 1 motor, bit 2 spring.
    JointLimitHalf limitLow{}, limitHigh{};
    float motorVelocity = 0.0f;
    float motorMaxForce = 3.40282347e+38f;
    bool motorFreeSpin = false;
    float spring = 0.0f, damper = 0.0f, springTarget = 0.0f; // the distance spring too
    std::uint32_t revoluteFlags = 0;

    // Distance between the anchors. distanceFlags bit 0 maximum, bit 1 minimum, bit 2 the
    // limits are soft (held by the spring).
    float minDistance = 0.0f, maxDistance = 0.0f;
    std::uint32_t distanceFlags = 0;

    // D6: the frame's x is the axis (twist), y the normal (swing 1), z their cross (swing 2).
    int linearMotion[3] = {kMotionFree, kMotionFree, kMotionFree};
    int twistMotion = kMotionFree, swing1Motion = kMotionFree, swing2Motion = kMotionFree;
    JointSoftLimit linearLimit{}, swing1Limit{}, swing2Limit{}, twistLow{}, twistHigh{};
    JointDrive xDrive{}, yDrive{}, zDrive{}, swingDrive{}, twistDrive{}, slerpDrive{};
    Vec3 drivePosition;
    Quat driveOrientation; // the first actor's frame turned against the second's
    Vec3 driveLinearVelocity, driveAngularVelocity;
    // Projection after each step: 0 none, 1 position and rotation, 2 position only. The second
    // actor (the first when the second cannot move) is put back to `projectionDistance` from
    // what the locked and limited linear axes allow, and with mode 1 to `projectionAngle` from
    // the frames' agreement when all three angles are locked.
    int projectionMode = 0;
    float projectionDistance = 0.1f, projectionAngle = 0.0872665f;
    std::uint32_t d6Flags = 0; // bit 0: the slerp drive turns all three angles
};

class Joint {
public:
    virtual ~Joint() = default;
    virtual JointKind GetKind() const = 0;
    virtual void* GetUserData() const = 0;
    // 1 simulating, 2 broken (or one of its actors released).
    virtual int GetState() const = 0;
    virtual void GetDesc(JointDesc& desc) const = 0;
    // A whole descriptor of the same kind and actors; false (nothing changed) otherwise, or
    // when the joint is broken.
    virtual bool LoadFromDesc(const JointDesc& desc) = 0;
    virtual void SetDriveOrientation(const Quat& q) = 0;
};

// Cloth: a sheet of triangles simulated in the scene's step, in world space, colliding with the
// solid shapes on the layers its layer collides with. Flags: kClothPressure keeps a closed
// sheet's volume, kClothSelfCollision, kClothGravity, kClothBending (bending stiffness acts),
// kClothDamping (the damping coefficient acts), kClothCollisionDisabled (no shape stops it; self
// collision still follows its flag), kClothTearable (links tear, below); kClothTwoWay is kept
// for the owner (the cloth does not push bodies back beyond its attachments), as are bits the kit
// does not know.
//
// Tearing: after each step, a link along a triangle edge of a tearable cloth that is longer
// than tearFactor x its rest length tears. The vertex at one end of it is split in two: the
// triangles on the edge and those beside them up to the triangles' other edges at that vertex
// take the new vertex (a copy of the old one, the two sharing its mass), so the sheet opens
// across the stretched edge. The new vertex is appended after the others (its parent index is
// the vertex it came from); the triangles keep their count and order, their indices rewritten.
// A split needs room (maxVertices); an edge neither of whose ends can be split (a lone
// triangle's) loses its link alone. Bending links are remade from the new edges, none joining
// the two sides of a tear.
//
// Attachments (AttachToShape) with kClothAttachmentTearable let go of their vertex when it is
// pulled from its place on the shape by more than (attachmentTearFactor - 1) x the shortest
// rest length of the vertex's edges.
enum : std::uint32_t { kClothAttachmentTwoWay = 0x1, kClothAttachmentTearable = 0x2 };
enum : std::uint32_t {
    kClothPressure = 0x1,
    kClothCollisionDisabled = 0x4,
    kClothSelfCollision = 0x8,
    kClothGravity = 0x20,
    kClothBending = 0x40,
    kClothDamping = 0x100,
    kClothTwoWay = 0x200,
    kClothTearable = 0x1000,
};

// How far one vertex may leave its constrain position: within maxDistance of the position moved
// maxDistanceBias x maxDistance along its constrain normal, and outside the sphere of
// collisionSphereRadius whose surface lies collisionSphereDistance behind the position (against
// the normal; radius 0 or no normal: no sphere).
struct ClothConstrainCoefficients {
    float maxDistance = 0.0f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.0f;
    float collisionSphereDistance = 0.0f;
};

struct ClothDesc {
    std::vector<Vec3> points;
    std::vector<std::uint16_t> indices; // three a triangle
    float thickness = 0.01f;
    float bendingStiffness = 1.0f;    // 0..1
    float stretchingStiffness = 1.0f; // 0..1
    float dampingCoefficient = 0.5f;  // 0..1
    float friction = 0.5f;
    float density = 1.0f; // mass per unit of area
    float pressure = 1.0f;
    std::uint32_t flags = kClothGravity;
    float tearFactor = 1.5f;           // above 1
    float attachmentTearFactor = 1.5f; // above 1
    // Vertices the cloth may have once torn; fewer than the points leaves no room to tear.
    std::size_t maxVertices = 0;
    int layer = 0;
    void* userData = nullptr;
};

// Whether the kit can make a cloth of the description's mesh: 1 to 65536 finite points, whole
// triangles of indices within them, every point in a triangle. `Scene::CreateCloth` refuses the
// others (null).
bool CookClothMesh(const ClothDesc& desc);

class Cloth {
public:
    virtual ~Cloth() = default;
    virtual void* GetUserData() const = 0;
    virtual std::uint32_t GetFlags() const = 0;
    virtual void SetFlags(std::uint32_t flags) = 0;
    virtual void SetBendingStiffness(float stiffness) = 0;
    virtual void SetStretchingStiffness(float stiffness) = 0;
    virtual void SetDampingCoefficient(float damping) = 0;
    virtual void SetThickness(float thickness) = 0;
    virtual void SetFriction(float friction) = 0;
    virtual void SetPressure(float pressure) = 0;
    virtual float GetDensity() const = 0;
    // Added to gravity (when it acts) on every vertex.
    virtual void SetExternalAcceleration(const Vec3& acceleration) = 0;
    // A sleeping cloth is not simulated and keeps its last results.
    virtual void PutToSleep() = 0;
    virtual void WakeUp() = 0;
    virtual bool IsSleeping() const = 0;
    // Factors of 1 or less, or not finite, are refused (the factor stays).
    virtual void SetTearFactor(float factor) = 0;
    virtual void SetAttachmentTearFactor(float factor) = 0;
    // Holds the vertices within the shape's bounds to its actor; how many were attached.
    virtual int AttachToShape(Shape* shape, std::uint32_t flags) = 0;
    // Vertices held to a shape now (torn attachments no longer count).
    virtual int GetAttachedVertexCount() const = 0;
    // The last step's vertices and normals, in the order of the description's points, then the
    // vertices tearing made, in the order they were made.
    virtual const std::vector<Vec3>& GetPositions() const = 0;
    virtual const std::vector<Vec3>& GetNormals() const = 0;
    // The triangles now (three indices each, the description's count and order).
    virtual const std::vector<std::uint16_t>& GetIndices() const = 0;
    // Per vertex: the vertex it was split from (itself for the description's points).
    virtual const std::vector<std::uint16_t>& GetParentIndices() const = 0;
    // Vertices put where given (no velocity change); fewer points than vertices leave the rest.
    virtual void SetPositions(const std::vector<Vec3>& points) = 0;
    // Each vertex i held within maxDistances[i] of points[i] after every step (vertices without
    // both stay free; a negative distance counts as 0). An empty list lets all go.
    virtual void SetConstrainPositions(const std::vector<Vec3>& points) = 0;
    virtual void SetConstrainMaxDistances(const std::vector<float>& maxDistances) = 0;
    // The full per-vertex rule (replaces the distances); normals orient the bias and the sphere.
    virtual void SetConstrainCoefficients(const std::vector<ClothConstrainCoefficients>& c) = 0;
    virtual void SetConstrainNormals(const std::vector<Vec3>& normals) = 0;
    // Grows by one each time new results are delivered (after a step it took part in).
    virtual std::uint64_t GetResultCount() const = 0;
    virtual void GetBounds(Vec3& min, Vec3& max) const = 0;
};

struct BrokenJoint {
    Joint* joint = nullptr;
    float impulse = 0.0f; // the force that broke it
};

class Scene {
public:
    virtual ~Scene() = default;
    virtual void SetGravity(const Vec3& gravity) = 0;
    virtual Vec3 GetGravity() const = 0;
    virtual void SetLayerCollision(int a, int b, bool collide) = 0;
    virtual bool GetLayerCollision(int a, int b) const = 0;
    // Speeds under which a resting body may fall asleep.
    virtual void SetSleepThresholds(float linear, float angular) = 0;
    virtual Actor* CreateActor(bool dynamic, const Pose& pose, void* userData) = 0;
    virtual void ReleaseActor(Actor* actor) = 0;
    virtual int GetActorCount() const = 0;
    // One step of dt seconds, then the touches are gathered (TakeTouches).
    virtual void Step(float dt) = 0;
    // The touches of the last step, in a fixed order: enters and stays, then exits.
    virtual std::vector<Touch> TakeTouches() = 0;
    // `direction` must be a unit vector. Distance <= 0 finds nothing.
    virtual bool RaycastClosest(const Vec3& origin, const Vec3& direction, float distance,
                                std::uint32_t layerMask, RaycastHit& hit) const = 0;
    virtual void RaycastAll(const Vec3& origin, const Vec3& direction, float distance,
                            std::uint32_t layerMask, std::vector<RaycastHit>& hits) const = 0;
    // A y-axis capsule (radius, distance between the cap centres) swept from `from` along
    // `motion` against the solid shapes on the layers of the mask, the actor `ignore` left
    // out; false when it meets nothing.
    virtual bool SweepCapsule(const Vec3& from, float radius, float cylinderHeight,
                              const Vec3& motion, std::uint32_t layerMask, const Actor* ignore,
                              SweepHit& hit) const = 0;
    // Shapes whose bounds overlap the box [min, max] on the layers of the mask.
    virtual void OverlapBounds(const Vec3& min, const Vec3& max, std::uint32_t layerMask,
                               std::vector<Shape*>& shapes) const = 0;
    // Null when the descriptor is refused (no first actor, an actor of another scene, a
    // non-finite frame). A joint whose actor is released stays, broken, until released.
    virtual Joint* CreateJoint(const JointDesc& desc) = 0;
    virtual void ReleaseJoint(Joint* joint) = 0;
    // The joints that broke in the steps since the last call; each stays, broken, until
    // released.
    virtual std::vector<BrokenJoint> TakeBrokenJoints() = 0;
    // Null when the description is refused (no triangle, an index past the points, a point
    // that is not finite or in no triangle, more than 65,536 points).
    virtual Cloth* CreateCloth(const ClothDesc& desc) = 0;
    virtual void ReleaseCloth(Cloth* cloth) = 0;
    virtual int GetClothCount() const = 0;
    // The cloths in creation order (null past the count).
    virtual Cloth* GetCloth(int index) const = 0;
};

class Kit {
public:
    virtual ~Kit() = default;
    virtual std::unique_ptr<Scene> CreateScene() = 0;
};

// Null when the kit cannot start.
std::unique_ptr<Kit> CreateKit();

} // namespace physkit
