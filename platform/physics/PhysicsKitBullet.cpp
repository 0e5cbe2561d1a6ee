// The physics kit over Bullet: one discrete dynamics world per scene, stepped once per call
// with the caller's fixed step. Raycasts and overlap queries take their candidates from the
// world's broadphase and test the shapes analytically in double precision, so hits do not
// depend on the solver's collision margins.
#include "physics/PhysicsKit.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace physkit {
namespace {

class KitActor;
class KitShape;
class KitScene;
class KitJoint;
class KitCloth;

// The overloaded ToBt and FromBt pairs are the border between the kit's float types and Bullet's.
// FromBt casts each part to float, so the code also builds when btScalar is double, at the price
// of rounding.
btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
    return Vec3{float(v.x()), float(v.y()), float(v.z())};
}
btTransform ToBt(const Pose& p) {
    btQuaternion q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
    // A quaternion shorter than 1e-6 has no direction, and normalizing it would divide by nearly
    // zero and fill the transform with NaN. It becomes the identity instead. Other lengths are
    // scaled to one, so (0, 0, 0, 2) gives (0, 0, 0, 1).
    if (q.length2() < 1e-12f)
        q = btQuaternion::getIdentity();
    return btTransform(q.normalized(), ToBt(p.position));
}
Pose FromBt(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return Pose{FromBt(t.getOrigin()),
                Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}};
}

// Double-precision vector and rigid transform for the analytic queries.
struct D3 {
    double x = 0, y = 0, z = 0;
    // An index other than 0 or 1 reads z, so there is no range check. The queries use this to
    // treat the three axes in one loop or to pick a capsule's axis.
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
D3 operator+(D3 a, D3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator-(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator*(D3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The vector comes in by value, so the caller's own copy is untouched and the result is a new
// vector. Set(D3{}, 1, -1.0) is the unit normal (0, -1, 0), and Set(o, ax, 0.0) drops the part of
// o along the axis.
D3 Set(D3 v, int axis, double value) {
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
    return v;
}
// A point goes from the shape's space to the world as Rotate(v) + t. The way back is
// InverseRotate(v - t), with the subtraction first.
struct DPose {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // rotation, rows
    D3 t;
    D3 Rotate(D3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // Multiplies by the transpose, which is the inverse only while the rows are a pure rotation
    // without scale. That also keeps lengths, so a ray parameter found in the shape's space is the
    // same distance in the world.
    D3 InverseRotate(D3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
};
DPose ToD(const btTransform& t) {
    DPose p;
    const btMatrix3x3& b = t.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.m[r][c] = b[r][c];
    p.t = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()};
    return p;
}

// Cooked bytes: "TWCK", version, kind (0 convex, 1 triangles), point count, triangle count,
// the points (three floats each), the triangles (three 16-bit indices each), little-endian as
// this machine writes them. A hull keeps its faces as triangles too, wound outwards.
constexpr char kCookedMagic[4] = {'T', 'W', 'C', 'K'};
// CreateCookedMesh accepts only this number, so it has to change whenever the layout that
// WriteCooked writes changes. Otherwise older bytes would be read with the wrong meaning.
constexpr std::uint32_t kCookedVersion = 1;

// Copies raw bytes, so it suits only plain numbers and arrays of them. It adds to the end and
// leaves what the buffer already holds.
void Append(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The header takes 20 bytes, a point 12 and a triangle 6, and CreateCookedMesh checks the size
// against exactly that. A box hull with 8 points and 12 triangles takes 20 + 96 + 72 = 188 bytes.
// The output is not cleared first, so a caller that reuses a buffer finds the mesh after its
// earlier content.
void WriteCooked(bool convex, const std::vector<Vec3>& points,
                 const std::vector<std::uint16_t>& triangles, std::vector<std::uint8_t>& out) {
    Append(out, kCookedMagic, 4);
    Append(out, &kCookedVersion, 4);
    const std::uint32_t kind = convex ? 0 : 1;
    const auto pointCount = std::uint32_t(points.size());
    const auto triangleCount = std::uint32_t(triangles.size() / 3);
    Append(out, &kind, 4);
    Append(out, &pointCount, 4);
    Append(out, &triangleCount, 4);
    for (const Vec3& v : points) {
        // The three floats are gathered in an array first, so the cooked layout does not depend on
        // how Vec3 is laid out or padded.
        const float xyz[3] = {v.x, v.y, v.z};
        Append(out, xyz, sizeof xyz);
    }
    Append(out, triangles.data(), triangles.size() * 2);
}

// Counts the live KitMesh objects: the constructor adds one, the destructor takes one away. The
// counter is atomic, but a mesh's own reference count is a plain int, so AddRef and Release on one
// mesh must not run at the same time.
std::atomic<std::size_t> g_CookedMeshes{0};

class KitMesh final : public CookedMesh {
public:
    KitMesh(bool convex, std::vector<Vec3> points, std::vector<std::uint16_t> triangles)
        : m_Convex(convex), m_Points(std::move(points)), m_Triangles(std::move(triangles)) {
        ++g_CookedMeshes;
        btVector3 lo(0, 0, 0), hi(0, 0, 0);
        for (std::size_t i = 0; i < m_Points.size(); ++i) {
            btVector3 p(m_Points[i].x, m_Points[i].y, m_Points[i].z);
            // The bounds start from the first point rather than from the origin. Points whose x
            // runs from 2 to 4 then give a half size of 1, where starting at zero would have given
            // 2. A mesh without points keeps zero extents.
            lo = i == 0 ? p : lo;
            hi = i == 0 ? p : hi;
            lo.setMin(p);
            hi.setMax(p);
        }
        m_Extents = (hi - lo) * 0.5f;
    }
    bool IsConvex() const override { return m_Convex; }
    const std::vector<Vec3>& GetPoints() const override { return m_Points; }
    const std::vector<std::uint16_t>& GetTriangles() const override { return m_Triangles; }
    void AddRef() override { ++m_Refs; }
    // The count starts at one, which belongs to whoever created the mesh, and each KitShape that
    // uses it adds one. The mesh deletes itself when the last holder lets go, so a pointer must
    // not be used after its own Release.
    void Release() override {
        if (--m_Refs == 0)
            delete this;
    }
    // Half the size of the points' bounds.
    const btVector3& Extents() const { return m_Extents; }

    // The Bullet shape every shape of this mesh shares, made on first use.
    btCollisionShape* BtShape() {
        // Built once and then handed out again, so shapes of different actors can point at the
        // same Bullet shape. Changing its scaling or margin for one of them would change it for
        // all.
        if (m_Shape)
            return m_Shape.get();
        if (m_Convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& v : m_Points)
                hull->addPoint(btVector3(v.x, v.y, v.z), false);
            // A hull's margin lies outside its points: keep it thin so bodies rest on the mesh.
            hull->setMargin(0.01f);
            // The points were added with the recalculation switched off, which would otherwise run
            // once per point. Without this one call at the end the hull would keep the bounds it
            // had before it got its points.
            hull->recalcLocalAabb();
            m_Shape = std::move(hull);
        } else {
            // Bullet does not copy the mesh data here, it reads m_Points and m_Triangles in place
            // for as long as the shape lives. The two vectors must therefore not grow or change
            // after this. The index stride of 6 is three 16-bit indices.
            btIndexedMesh part;
            part.m_numTriangles = int(m_Triangles.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Triangles.data());
            part.m_triangleIndexStride = 6;
            part.m_numVertices = int(m_Points.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Points.data());
            part.m_vertexStride = sizeof(Vec3);
            part.m_indexType = PHY_SHORT;
            part.m_vertexType = PHY_FLOAT;
            m_Array = std::make_unique<btTriangleIndexVertexArray>();
            m_Array->addIndexedMesh(part, PHY_SHORT);
            m_Shape = std::make_unique<btBvhTriangleMeshShape>(m_Array.get(), true);
        }
        return m_Shape.get();
    }

private:
    // Private, so a mesh can go only through Release and cannot be deleted or put on the stack by
    // accident.
    ~KitMesh() override { --g_CookedMeshes; }

    bool m_Convex;
    std::vector<Vec3> m_Points;
    std::vector<std::uint16_t> m_Triangles;
    btVector3 m_Extents{0, 0, 0};
    int m_Refs = 1;
    // Holds the description of the vertex and index arrays that m_Shape refers to. It is declared
    // before m_Shape so that it is destroyed after it.
    std::unique_ptr<btTriangleIndexVertexArray> m_Array;
    std::unique_ptr<btCollisionShape> m_Shape;
};

// Counts the KitHeightField objects, not the sample grids. A grid can live longer than its field
// while a shape still holds it.
std::atomic<std::size_t> g_HeightFields{0};

// One set of height samples; shapes keep the set they were built from, so a field reloaded
// under them never pulls the samples away.
struct HeightGrid {
    int rows = 0, columns = 0;
    std::vector<std::int16_t> samples; // row * columns + column
    std::vector<short> bulletOrder;    // column * rows + row: rows along Bullet's x
    // The smallest and largest raw sample, before any scaling. A negative height scale turns them
    // round, so users take the minimum and maximum again after multiplying.
    int lowest = 0, highest = 0;
};

// Two rows and two columns make one cell, the least that has a surface. The product is taken in 64
// bits so it cannot overflow: 16384 by 16384 is exactly 2^28 samples and passes, while 32769 by
// 32769 passes the limits per side and fails on the product.
bool HeightGridSizeOk(int rows, int columns) {
    return rows >= 2 && columns >= 2 && rows <= 32769 && columns <= 32769 &&
           std::int64_t(rows) * columns <= (std::int64_t(1) << 28);
}

// Copies the caller's samples, so the source array may go away afterwards. It reads samples[0]
// without a check, so callers first test for null and call HeightGridSizeOk. The result is const
// and shared, which lets a field and its shapes hold it together.
std::shared_ptr<const HeightGrid> MakeHeightGrid(int rows, int columns,
                                                 const std::int16_t* samples) {
    auto grid = std::make_shared<HeightGrid>();
    grid->rows = rows;
    grid->columns = columns;
    const std::size_t count = std::size_t(rows) * std::size_t(columns);
    grid->samples.assign(samples, samples + count);
    grid->bulletOrder.resize(count);
    grid->lowest = grid->highest = samples[0];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::int16_t v = samples[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
            // The second copy has rows and columns exchanged, because Bullet's height field runs
            // along its x first and the kit lays rows along x. With 2 rows and 3 columns, sample
            // (1, 0) sits at index 3 in samples and at index 1 in bulletOrder.
            grid->bulletOrder[std::size_t(c) * std::size_t(rows) + std::size_t(r)] = v;
            grid->lowest = std::min(grid->lowest, int(v));
            grid->highest = std::max(grid->highest, int(v));
        }
    return grid;
}

// Bullet's height field with bounds a little larger than its samples: a static object's
// broadphase bounds are its shape's own, and a ray along the field's outer edge must still
// find it.
class PaddedHeightfield final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        btHeightfieldTerrainShape::getAabb(t, aabbMin, aabbMax);
        const btVector3 pad(0.01f, 0.01f, 0.01f);
        aabbMin -= pad;
        aabbMax += pad;
    }
};

class KitHeightField final : public HeightField {
public:
    explicit KitHeightField(std::shared_ptr<const HeightGrid> grid) : m_Grid(std::move(grid)) {
        ++g_HeightFields;
    }
    int GetRows() const override { return m_Grid->rows; }
    int GetColumns() const override { return m_Grid->columns; }
    const std::vector<std::int16_t>& GetSamples() const override { return m_Grid->samples; }
    // Bad input leaves the present samples in place. Good input puts a new grid beside the old one
    // instead of writing over it, so existing shapes keep the grid they were built from until
    // their actor is rebuilt and MakeBtShape asks for the latest.
    bool Load(int rows, int columns, const std::int16_t* samples) override {
        if (samples == nullptr || !HeightGridSizeOk(rows, columns))
            return false;
        m_Grid = MakeHeightGrid(rows, columns, samples);
        return true;
    }
    void AddRef() override { ++m_Refs; }
    void Release() override {
        if (--m_Refs == 0)
            delete this;
    }
    std::shared_ptr<const HeightGrid> Grid() const { return m_Grid; }

private:
    ~KitHeightField() override { --g_HeightFields; }

    std::shared_ptr<const HeightGrid> m_Grid;
    int m_Refs = 1;
};

// What a Bullet object stands for: an actor's solid body, or one trigger shape.
// What a collision object of the world is: an actor's body, a trigger shape's object, or a
// cloth (no actor).
struct ObjectTag {
    KitActor* actor = nullptr;
    KitShape* trigger = nullptr;
    // Serves LayerFilter both as a row index and as a shift count, so it has to stay between 0 and
    // 31. Every place that writes it clamps the value first.
    int layer = 0;
};

class KitShape final : public Shape {
public:
    // Works on its own copy of the description and turns combinations the later code cannot handle
    // into harmless ones, so the methods below can rely on the kind. The Bullet shape is not made
    // here; that happens when the actor's Rebuild calls MakeBtShape.
    KitShape(KitActor& actor, const ShapeDesc& desc, std::uint64_t serial)
        : m_Actor(actor), m_Desc(desc), m_Serial(serial) {
        m_Desc.layer = std::clamp(desc.layer, 0, 31);
        const bool meshKind =
            desc.kind == ShapeKind::kConvexMesh || desc.kind == ShapeKind::kTriangleMesh;
        // A mesh shape without a mesh of its kind is an empty box.
        if (meshKind && (desc.mesh == nullptr ||
                         desc.mesh->IsConvex() != (desc.kind == ShapeKind::kConvexMesh))) {
            m_Desc.kind = ShapeKind::kBox;
            m_Desc.halfExtents = Vec3{};
        }
        if (!meshKind)
            m_Desc.mesh = nullptr;
        if (m_Desc.mesh != nullptr)
            m_Desc.mesh->AddRef();
        // Likewise a height field without its field; a height field never triggers.
        if (desc.kind == ShapeKind::kHeightField) {
            m_Desc.trigger = false;
            if (desc.heightField == nullptr) {
                m_Desc.kind = ShapeKind::kBox;
                m_Desc.halfExtents = Vec3{};
            }
        }
        if (m_Desc.kind != ShapeKind::kHeightField)
            m_Desc.heightField = nullptr;
        // A wheel is a ray of its own: no trigger, nothing a query meets.
        if (m_Desc.kind == ShapeKind::kWheel) {
            m_Desc.trigger = false;
            m_Desc.raycastable = false;
            // Sends the description's wheel through the same cleaning that later calls get.
            // SetWheel does nothing unless the kind is already kWheel, so the kind has to be
            // settled before this call.
            SetWheel(desc.wheel);
        }
        if (m_Desc.heightField != nullptr) {
            m_Desc.heightField->AddRef();
            // Takes the samples right away, because BtOffset and Extents read m_Grid and may be
            // asked before the first MakeBtShape.
            m_Grid = static_cast<KitHeightField*>(m_Desc.heightField)->Grid();
            // Row and column spacings are made positive because RaycastHeightField divides by them
            // and gives up when one is not above zero. The height scale keeps its sign, so a field
            // may hang downwards.
            m_Desc.rowScale = std::fabs(m_Desc.rowScale);
            m_Desc.columnScale = std::fabs(m_Desc.columnScale);
        }
    }
    ~KitShape() override {
        if (m_Desc.mesh != nullptr)
            m_Desc.mesh->Release();
        if (m_Desc.heightField != nullptr)
            m_Desc.heightField->Release();
    }
    KitShape(const KitShape&) = delete;
    KitShape& operator=(const KitShape&) = delete;

    Actor& GetActor() override;
    KitActor& Owner() { return m_Actor; }
    void* GetUserData() const override { return m_Desc.userData; }
    ShapeKind GetKind() const override { return m_Desc.kind; }
    bool IsTrigger() const override { return m_Desc.trigger; }
    int GetLayer() const override { return m_Desc.layer; }
    void SetLayer(int layer) override;
    void SetLocalPose(const Pose& pose) override;
    Pose GetLocalPose() const override { return m_Desc.local; }
    Pose GetGlobalPose() const override;
    void GetBounds(Vec3& min, Vec3& max) const override {
        btVector3 a(0, 0, 0), b(0, 0, 0);
        if (IsWheel()) {
            // The wheel at both ends of its travel.
            const btTransform g = GlobalTransform();
            const btVector3 r(m_Desc.wheel.radius, m_Desc.wheel.radius, m_Desc.wheel.radius);
            const btVector3 low =
                g.getOrigin() - g.getBasis().getColumn(1) * m_Desc.wheel.suspensionTravel;
            a = g.getOrigin() - r;
            b = g.getOrigin() + r;
            a.setMin(low - r);
            b.setMax(low + r);
        }
        // A wheel has no Bullet shape, so the box worked out above stands. For the other kinds the
        // call fills in Bullet's own bounds, which may include its collision margin.
        if (BtShape() != nullptr)
            BtShape()->getAabb(ShapeTransform(), a, b);
        min = FromBt(a);
        max = FromBt(b);
    }
    void SetBox(const Vec3& halfExtents) override;
    void SetSphere(float radius) override;
    void SetCapsule(float radius, float height, int axis) override;
    CookedMesh* GetMesh() const override { return m_Desc.mesh; }
    HeightField* GetHeightField() const override { return m_Desc.heightField; }
    bool GetSmoothSpheres() const override { return m_Desc.smoothSpheres; }
    void SetRaycastable(bool raycastable) override {
        m_Desc.raycastable = raycastable && !IsWheel();
    }
    void SetWheel(const WheelDesc& wheel) override {
        if (!IsWheel())
            return;
        WheelDesc& w = m_Desc.wheel;
        w = wheel;
        // Turns a negative value round and lifts a tiny one to the floor: -0.3 becomes 0.3, and 0
        // or NaN becomes the floor itself. The radius must not be zero because DriveWheels divides
        // by it.
        auto positive = [](float v, float low) {
            return std::isfinite(v) ? std::max(std::fabs(v), low) : low;
        };
        w.radius = positive(w.radius, 1e-5f);
        w.suspensionTravel = positive(w.suspensionTravel, 1e-5f);
        // An infinite or NaN inverse mass is read as a wheel that weighs almost nothing and gets
        // the upper limit. Zero is allowed and means a wheel whose spin no tire force can change.
        w.inverseWheelMass = std::isfinite(w.inverseWheelMass)
                                 ? std::clamp(w.inverseWheelMass, 0.0f, 100000.0f)
                                 : 100000.0f;
    }
    WheelDesc GetWheel() const override { return IsWheel() ? m_Desc.wheel : WheelDesc{}; }
    WheelContact GetWheelContact() const override { return wheelContact; }
    bool IsWheel() const { return m_Desc.kind == ShapeKind::kWheel; }
    void SetMaterial(const Material& material) override;
    // Tests this one shape and ignores its layer and its raycastable flag. The direction is used
    // as given, so it should have unit length: the sphere test relies on that, and only then is
    // the distance in world units. A zero, negative or NaN maximum distance finds nothing.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 RaycastHit& hit) const override {
        D3 o{origin.x, origin.y, origin.z};
        D3 d{direction.x, direction.y, direction.z};
        double t = 0.0;
        D3 n;
        if (!(maxDistance > 0.0f) || !Raycast(o, d, maxDistance, t, n))
            return false;
        D3 p = o + d * t;
        hit.point = Vec3{float(p.x), float(p.y), float(p.z)};
        hit.normal = Vec3{float(n.x), float(n.y), float(n.z)};
        hit.distance = float(t);
        hit.shape = const_cast<KitShape*>(this);
        return true;
    }

    const ShapeDesc& Desc() const { return m_Desc; }
    std::uint64_t Serial() const { return m_Serial; }
    btTransform GlobalTransform() const;
    // Where the Bullet shape sits in the shape's space: Bullet centres a height field on its
    // bounds, the kit puts sample (0, 0) at the origin.
    btTransform BtOffset() const {
        // With 3 rows spaced 2 apart, 5 columns spaced 1 apart, samples from 0 to 10 and a height
        // scale of 0.5, the offset is (2, 2.5, 2), the middle of the field's box.
        if (m_Desc.kind != ShapeKind::kHeightField || !m_Grid)
            return btTransform::getIdentity();
        const float a = float(m_Grid->lowest) * m_Desc.heightScale;
        const float b = float(m_Grid->highest) * m_Desc.heightScale;
        return btTransform(btQuaternion::getIdentity(),
                           btVector3(0.5f * float(m_Grid->rows - 1) * m_Desc.rowScale,
                                     0.5f * (a + b),
                                     0.5f * float(m_Grid->columns - 1) * m_Desc.columnScale));
    }
    btTransform ShapeTransform() const { return GlobalTransform() * BtOffset(); }

    // Builds the Bullet shape from the description.
    btCollisionShape* MakeBtShape() {
        float margin = 0.04f;
        switch (m_Desc.kind) {
        case ShapeKind::kBox: {
            btVector3 h(std::fabs(m_Desc.halfExtents.x), std::fabs(m_Desc.halfExtents.y),
                        std::fabs(m_Desc.halfExtents.z));
            auto box = std::make_unique<btBoxShape>(h);
            // Bullet keeps a box's margin inside its half extents. A margin larger than the
            // thinnest half extent would make the inner core negative, so a plate with a half
            // thickness of 0.01 gets a margin of 0.01 instead of 0.04.
            box->setMargin(std::min(margin, float(h.minAxis() == 0   ? h.x()
                                                  : h.minAxis() == 1 ? h.y()
                                                                     : h.z())));
            m_BtShape = std::move(box);
            break;
        }
        case ShapeKind::kSphere:
            m_BtShape = std::make_unique<btSphereShape>(std::fabs(m_Desc.radius));
            break;
        case ShapeKind::kCapsule: {
            float r = std::fabs(m_Desc.radius);
            // The description gives the capsule's whole height, Bullet wants only the straight
            // part between the cap centres. Height 2 with radius 0.5 leaves a cylinder of 1, and a
            // height of at most two radii leaves none, which is a sphere.
            float cylinder = std::max(0.0f, std::fabs(m_Desc.height) - 2.0f * r);
            if (m_Desc.axis == 0)
                m_BtShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (m_Desc.axis == 2)
                m_BtShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                m_BtShape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ShapeKind::kConvexMesh:
        case ShapeKind::kTriangleMesh:
            // The mesh's own shape, shared by every shape that uses the mesh.
            m_BtShape.reset();
            return static_cast<KitMesh*>(m_Desc.mesh)->BtShape();
        case ShapeKind::kWheel:
            m_BtShape.reset();
            return nullptr;
        case ShapeKind::kHeightField: {
            // The field's latest samples; the diagonal runs from (r, c) to (r + 1, c + 1).
            m_BtShape.reset();
            // The old Bullet shape has to go before this line, because it reads the bulletOrder
            // array of the old grid without a copy and this assignment may free that grid.
            m_Grid = static_cast<KitHeightField*>(m_Desc.heightField)->Grid();
            const float a = float(m_Grid->lowest) * m_Desc.heightScale;
            const float b = float(m_Grid->highest) * m_Desc.heightScale;
            // Rows are passed as the width along x and columns as the length along z, with y as
            // the up axis. Minimum and maximum are sorted again because a negative height scale
            // swaps them: samples 0 to 10 with scale -1 run from -10 to 0.
            auto field = std::make_unique<PaddedHeightfield>(
                m_Grid->rows, m_Grid->columns, m_Grid->bulletOrder.data(), m_Desc.heightScale,
                std::min(a, b), std::max(a, b), 1, true);
            // Bullet's grid has cells of size one, and the scaling stretches them to the row and
            // column spacing. The y factor stays 1 because the height scale has already gone into
            // the constructor.
            field->setLocalScaling(btVector3(m_Desc.rowScale, 1.0f, m_Desc.columnScale));
            m_BtShape = std::move(field);
            break;
        }
        }
        return m_BtShape.get();
    }
    // Returns what MakeBtShape last produced without building an own shape anew. The result is
    // null for a wheel, and also for a shape that owns its Bullet shape until its actor has been
    // rebuilt once.
    btCollisionShape* BtShape() const {
        if (m_Desc.mesh != nullptr)
            return static_cast<KitMesh*>(m_Desc.mesh)->BtShape();
        return m_BtShape.get();
    }
    // Half the size of the shape in its own space.
    btVector3 Extents() const {
        switch (m_Desc.kind) {
        case ShapeKind::kBox:
            return btVector3(std::fabs(m_Desc.halfExtents.x), std::fabs(m_Desc.halfExtents.y),
                             std::fabs(m_Desc.halfExtents.z));
        case ShapeKind::kConvexMesh:
        case ShapeKind::kTriangleMesh:
            return static_cast<KitMesh*>(m_Desc.mesh)->Extents();
        case ShapeKind::kHeightField:
            return btVector3(0.5f * float(m_Grid->rows - 1) * m_Desc.rowScale,
                             0.5f * float(m_Grid->highest - m_Grid->lowest) *
                                 std::fabs(m_Desc.heightScale),
                             0.5f * float(m_Grid->columns - 1) * m_Desc.columnScale);
        // Spheres and capsules give their radius on all three axes, so the length of a capsule
        // does not show here.
        default:
            return btVector3(1, 1, 1) * std::fabs(m_Desc.radius);
        }
    }

    // Trigger shapes: the object of their own.
    std::unique_ptr<btCollisionObject> triggerObject;
    // Wheels: the last step's contact and the spin it left.
    WheelContact wheelContact;
    // The trigger object's user pointer points straight at this member, so the shape must keep its
    // address. It does, since shapes live behind a unique_ptr and cannot be copied.
    ObjectTag triggerTag;
    // The shape's place in the actor's compound, renewed by each Rebuild. Triggers and wheels have
    // -1, as they are not part of the body. KitActor::ChildShape uses it to get from a contact
    // back to the shape.
    int childIndex = -1;

    // Analytic ray test in double; true with the hit's distance and world normal (and, for a
    // mesh, the triangle and barycentric weights in `face` when given).
    struct Face {
        std::uint32_t index = 0;
        double u = 0.0, v = 0.0;
    };
    bool Raycast(const D3& origin, const D3& dir, double maxDistance, double& distance, D3& normal,
                 Face* face = nullptr) const;

private:
    void Changed();
    // The ray (in the shape's space) against the field's triangles seen from above.
    template <class Consider> void RaycastHeightField(D3 o, D3 d, Consider&& consider) const;

    KitActor& m_Actor;
    ShapeDesc m_Desc;
    std::uint64_t m_Serial;
    std::unique_ptr<btCollisionShape> m_BtShape;
    std::shared_ptr<const HeightGrid> m_Grid; // height fields: the samples in use
};

class KitActor final : public Actor {
public:
    KitActor(KitScene& scene, bool dynamic, const Pose& pose, void* userData);
    ~KitActor() override;

    bool IsDynamic() const override { return m_Dynamic; }
    void* GetUserData() const override { return m_UserData; }
    Shape* CreateShape(const ShapeDesc& desc) override;
    void ReleaseShape(Shape* shape) override;
    std::vector<Shape*> GetShapes() const override {
        std::vector<Shape*> out;
        for (const auto& s : m_Shapes)
            out.push_back(s.get());
        return out;
    }
    // The body has to leave the world and come back, because LayerFilter is consulted only when
    // the broadphase finds a new pair. A changed number alone would leave the pairs that already
    // exist as they are.
    void SetLayer(int layer) override {
        m_Tag.layer = std::clamp(layer, 0, 31);
        Rebuild();
    }
    void SetGlobalPose(const Pose& pose) override;
    Pose GetGlobalPose() const override { return FromBt(m_Body->getWorldTransform()); }

    void SetKinematic(bool kinematic) override {
        if (!m_Dynamic || kinematic == m_Kinematic)
            return;
        m_Kinematic = kinematic;
        Rebuild();
    }
    bool IsKinematic() const override { return m_Kinematic; }
    // Writes only the world transform and leaves the interpolation transform where it was. Bullet
    // takes a kinematic body's velocity from the distance between the two during the step, so
    // things resting on the body are carried along. SetGlobalPose sets both and therefore jumps
    // without a velocity.
    void MoveKinematic(const Pose& target) override {
        if (!m_Dynamic || !m_Kinematic)
            return;
        m_Body->setWorldTransform(ToBt(target));
        m_Body->activate(true);
        SyncTriggers();
    }
    void SetGravityEnabled(bool enabled) override {
        m_Gravity = enabled;
        ApplyGravity();
    }
    // The value is an index into the three flag sets of GatherTouches, which is why it is held
    // between 0 and 2.
    void SetReportGroup(int group) override { m_ReportGroup = std::clamp(group, 0, 2); }
    void SetContinuous(int mode) override {
        m_Continuous = mode == kContinuousStatic || mode == kContinuousAll ? mode : kContinuousOff;
        ApplyContinuous();
    }
    int ContinuousMode() const { return m_Continuous; }
    int ReportGroup() const { return m_ReportGroup; }
    // Bullet reads a mass of zero as a body that cannot move, so a dynamic actor keeps at least a
    // tiny mass. The value is also stored for static and kinematic actors, and takes effect if a
    // kinematic one becomes simulated again.
    void SetMass(float mass) override {
        m_Mass = std::max(mass, 1e-7f);
        ApplyMass();
    }
    float GetMass() const override { return m_Dynamic ? m_Mass : 0.0f; }
    void SetDamping(float linear, float angular) override {
        m_LinearDamping = linear;
        m_AngularDamping = angular;
        ApplyDamping();
    }
    void SetConstraints(std::uint32_t bits) override {
        m_Constraints = bits;
        ApplyConstraints();
    }
    void SetLinearVelocity(const Vec3& v) override {
        if (m_Dynamic && !m_Kinematic) {
            // The linear factor is 0 on a locked axis and 1 on a free one, so motion along a
            // locked axis is dropped at once. With position y locked, a velocity of (1, 2, 3)
            // becomes (1, 0, 3).
            m_Body->setLinearVelocity(ToBt(v) * m_Body->getLinearFactor());
            m_Body->activate(true);
        }
    }
    void SetAngularVelocity(const Vec3& v) override {
        if (m_Dynamic && !m_Kinematic) {
            m_Body->setAngularVelocity(ToBt(v) * m_Body->getAngularFactor());
            m_Body->activate(true);
        }
    }
    // A static actor answers with the default state. A kinematic one goes on to read the
    // velocities its Bullet body holds.
    BodyState GetState() const override {
        BodyState s;
        if (!m_Dynamic)
            return s;
        s.linearVelocity = FromBt(m_Body->getLinearVelocity());
        s.angularVelocity = FromBt(m_Body->getAngularVelocity());
        s.sleeping = !m_Body->isActive();
        return s;
    }
    // The force collects in the body and acts during the next step. A local force is turned by the
    // body's rotation only, since a direction has no position. Waking the body matters, because a
    // sleeping one would not be integrated and the force would have no effect.
    void AddForce(const Vec3& force, bool local) override {
        if (!m_Dynamic || m_Kinematic)
            return;
        btVector3 f = ToBt(force);
        if (local)
            f = m_Body->getWorldTransform().getBasis() * f;
        m_Body->applyCentralForce(f);
        m_Body->activate(true);
    }
    void AddTorque(const Vec3& torque, bool local) override {
        if (!m_Dynamic || m_Kinematic)
            return;
        btVector3 t = ToBt(torque);
        if (local)
            t = m_Body->getWorldTransform().getBasis() * t;
        m_Body->applyTorque(t);
        m_Body->activate(true);
    }
    void WakeUp() override {
        if (m_Dynamic)
            m_Body->activate(true);
    }

    // Takes the body and the trigger objects out of the world, rebuilds the compound of the
    // solid shapes and the mass, and puts them back.
    void Rebuild();
    void SyncTriggers();
    void ApplyGravity();
    // The wheels' suspension and tire forces for the coming step.
    void DriveWheels(float dt);
    int Layer() const { return m_Tag.layer; }
    // Finds the shape a contact index belongs to. Answers null when no solid shape carries the
    // index, and GatherTouches leaves such a contact out.
    KitShape* ChildShape(int index) const {
        if (m_Single != nullptr)
            index = 0; // the body's shape itself: no child index
        for (const auto& s : m_Shapes)
            if (!s->IsTrigger() && s->childIndex == index)
                return s.get();
        return nullptr;
    }
    btRigidBody& Body() { return *m_Body; }
    KitScene& Scene() { return m_Scene; }
    const std::vector<std::unique_ptr<KitShape>>& Shapes() const { return m_Shapes; }

private:
    void ApplyMass();
    // Friction of the first solid shape, whose axes are `shapeAxes` in the body.
    void ApplyFriction(const Material& m, const btMatrix3x3& shapeAxes);
    void ApplyContinuous();
    void ApplyDamping() {
        if (m_Dynamic)
            m_Body->setDamping(std::clamp(m_LinearDamping, 0.0f, 1.0f),
                               std::clamp(m_AngularDamping, 0.0f, 1.0f));
    }
    void ApplyConstraints() {
        if (!m_Dynamic)
            return;
        std::uint32_t b = m_Constraints;
        // Bullet multiplies its changes of velocity by these factors, so a zero stops forces and
        // impulses from moving the body along that world axis.
        m_Body->setLinearFactor(btVector3(b & kConstrainPositionX ? 0 : 1,
                                          b & kConstrainPositionY ? 0 : 1,
                                          b & kConstrainPositionZ ? 0 : 1));
        m_Body->setAngularFactor(btVector3(b & kConstrainRotationX ? 0 : 1,
                                           b & kConstrainRotationY ? 0 : 1,
                                           b & kConstrainRotationZ ? 0 : 1));
        // A locked axis also stops the motion already under way.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() * m_Body->getLinearFactor());
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() * m_Body->getAngularFactor());
    }

    KitScene& m_Scene;
    bool m_Dynamic;
    void* m_UserData;
    // The user pointer of the body points at this member, so an actor must not move in memory. The
    // scene holds its actors by unique_ptr for this reason.
    ObjectTag m_Tag;
    bool m_Kinematic = false;
    bool m_Gravity = true;
    float m_Mass = 1.0f;
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.05f;
    std::uint32_t m_Constraints = 0;
    // Takes the body's shape slot when the actor has no solid shape, and for the moments when the
    // real shape is being exchanged. A Bullet body in the world needs some shape at all times.
    btEmptyShape m_Empty;
    // Lists the solid shapes with their poses but does not own the Bullet shapes behind them. It
    // exists even when m_Single is in use, because ApplyMass and Rebuild read the child poses from
    // it.
    std::unique_ptr<btCompoundShape> m_Compound;
    int m_ReportGroup = 2;
    int m_Continuous = kContinuousOff;
    // The one solid shape's Bullet shape when it sits at the actor's own pose, otherwise null. It
    // belongs to the KitShape or its mesh, so it must be renewed by Rebuild whenever a shape
    // changes.
    btCollisionShape* m_Single = nullptr;
    std::unique_ptr<btRigidBody> m_Body;
    std::vector<std::unique_ptr<KitShape>> m_Shapes;
};

// The layer matrix, read by the broadphase for every new pair.
class LayerFilter final : public btOverlapFilterCallback {
public:
    // Bit j of row i says whether layers i and j collide. SetLayerCollision always writes both
    // halves, so a test needs to read only one row. All layers collide at the start.
    std::array<std::uint32_t, 32> matrix{};
    LayerFilter() { matrix.fill(0xFFFFFFFFu); }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        // Objects of one actor never pair, which keeps a trigger from reporting its own body.
        // Cloths all carry a null actor, so by the same comparison two cloths do not pair either.
        // An object without a tag is left out altogether.
        if (t0 == nullptr || t1 == nullptr || t0->actor == t1->actor)
            return false;
        return ((matrix[std::size_t(t0->layer)] >> t1->layer) & 1u) != 0;
    }
};

// Outside the narrow phase of the step's pairs, the world asks the dispatcher only for its
// sweeps (continuous collision and its predictive contacts): there a body swept against static
// shapes alone passes over the objects of dynamic actors.
class KitDispatcher final : public btCollisionDispatcher {
public:
    explicit KitDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        m_InPairs = true;
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        m_InPairs = false;
    }
    // The base class's refusal stands first. Outside the pair pass, a body in the
    // kContinuousStatic mode then ignores bodies and triggers of dynamic actors, including
    // kinematic ones, but still meets static actors and cloths. A sweeper in another mode, a
    // trigger or an untagged object gets the base class's answer.
    bool needsCollision(const btCollisionObject* sweeper, const btCollisionObject* other) override {
        if (!btCollisionDispatcher::needsCollision(sweeper, other))
            return false;
        if (m_InPairs)
            return true;
        const auto* t0 = static_cast<const ObjectTag*>(sweeper->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(other->getUserPointer());
        if (t0 == nullptr || t0->actor == nullptr || t0->trigger != nullptr ||
            t0->actor->ContinuousMode() != kContinuousStatic)
            return true;
        return t1 == nullptr || t1->actor == nullptr || !t1->actor->IsDynamic();
    }

private:
    // True only while the pair pass is running. The flag is how needsCollision tells ordinary
    // contacts, which must not be filtered by the continuous mode, from sweeps.
    bool m_InPairs = false;
};

// The order of the two pointers counts, (a, b) and (b, a) are different keys. GatherTouches puts
// each pair in a fixed order before it builds a key, so one pair of shapes has one key from step
// to step.
struct PairKey {
    const KitShape* a;
    const KitShape* b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        const auto a = reinterpret_cast<std::uintptr_t>(k.a);
        const auto b = reinterpret_cast<std::uintptr_t>(k.b);
        return std::size_t((a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull + (a << 6)));
    }
};
using PairMap = std::unordered_map<PairKey, std::size_t, PairKeyHash>;

class KitScene final : public Scene {
public:
    KitScene()
        : m_Dispatcher(&m_CollisionConfig),
          m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_CollisionConfig) {
        // With this callback installed Bullet no longer looks at collision groups and masks for
        // new pairs, the layer matrix alone decides. That is why bodies and triggers are added
        // without any group of their own.
        m_World.getPairCache()->setOverlapFilterCallback(&m_Filter);
        m_World.setGravity(btVector3(0, -9.81f, 0));
        m_Gravity = btVector3(0, -9.81f, 0);
    }
    ~KitScene() override;

    void SetGravity(const Vec3& gravity) override {
        m_Gravity = ToBt(gravity);
        m_World.setGravity(m_Gravity);
        // The bodies do not follow the world's gravity by themselves, since each one is flagged to
        // keep its own. ApplyGravity also wakes the dynamic actors that use gravity, so a sleeping
        // stack reacts to the new direction.
        for (auto& a : m_Actors)
            a->ApplyGravity();
    }
    Vec3 GetGravity() const override { return FromBt(m_Gravity); }
    btVector3 Gravity() const { return m_Gravity; }
    void SetLayerCollision(int a, int b, bool collide) override {
        if (a < 0 || a > 31 || b < 0 || b > 31)
            return;
        auto set = [&](int i, int j) {
            if (collide)
                m_Filter.matrix[std::size_t(i)] |= 1u << j;
            else
                m_Filter.matrix[std::size_t(i)] &= ~(1u << j);
        };
        // The matrix stays symmetric: to separate layers 3 and 5, bit 5 of row 3 and bit 3 of row
        // 5 are both cleared. Refiltering rebuilds every actor, so it runs only when the answer
        // really changed.
        bool was = GetLayerCollision(a, b);
        set(a, b);
        set(b, a);
        if (was != collide)
            RefilterPairs();
    }
    bool GetLayerCollision(int a, int b) const override {
        if (a < 0 || a > 31 || b < 0 || b > 31)
            return false;
        return ((m_Filter.matrix[std::size_t(a)] >> b) & 1u) != 0;
    }
    // The values go to the actors that exist now and are also kept, since a new actor's
    // constructor reads them.
    void SetSleepThresholds(float linear, float angular) override {
        m_SleepLinear = linear;
        m_SleepAngular = angular;
        for (auto& a : m_Actors)
            a->Body().setSleepingThresholds(linear, angular);
    }
    float SleepLinear() const { return m_SleepLinear; }
    float SleepAngular() const { return m_SleepAngular; }

    Actor* CreateActor(bool dynamic, const Pose& pose, void* userData) override {
        m_Actors.push_back(std::make_unique<KitActor>(*this, dynamic, pose, userData));
        return m_Actors.back().get();
    }
    void ReleaseActor(Actor* actor) override {
        auto it = std::find_if(m_Actors.begin(), m_Actors.end(),
                               [&](const auto& a) { return a.get() == actor; });
        if (it == m_Actors.end())
            return;
        // The order matters, because touches, joints and cloth anchors hold plain pointers to the
        // actor's shapes and body. All of them have to let go before the actor is destroyed. A
        // pointer this scene does not own changes nothing.
        for (const auto& s : (*it)->Shapes())
            ForgetShape(s.get());
        DetachJoints(it->get());
        ForgetClothAnchors(&(*it)->Body());
        m_Actors.erase(it);
    }
    int GetActorCount() const override { return int(m_Actors.size()); }

    void Step(float dt) override {
        if (!(dt > 0.0f))
            return;
        // A step too short for the world to integrate (the paused frame's) moves nothing but
        // still finds the touches, so they are reported while time stands still.
        if (dt < SIMD_EPSILON) {
            // Refreshes bounds, pairs and contacts without moving anything. Joints, wheels and
            // cloths are left alone, as they work with forces over a time that is practically zero
            // here.
            m_World.performDiscreteCollisionDetection();
            for (auto& a : m_Actors)
                a->SyncTriggers();
            GatherTouches();
            return;
        }
        // Everything that applies forces or impulses runs before the world's step, because the
        // step consumes and then clears the forces.
        for (auto& a : m_Actors)
            a->DriveWheels(dt);
        ClothsBeforeStep();
        JointsBeforeStep(dt);
        // A limit of zero substeps makes Bullet take dt as one single step of that length. A
        // positive limit would instead cut the time into fixed ticks and carry a remainder to the
        // next call.
        m_World.stepSimulation(dt, 0);
        // Joints come first after the step because projecting one may still move a body. The
        // triggers are placed after that, at the poses the bodies ended on.
        JointsAfterStep(dt);
        FetchCloths();
        for (auto& a : m_Actors)
            a->SyncTriggers();
        GatherTouches();
    }
    Joint* CreateJoint(const JointDesc& desc) override;
    void ReleaseJoint(Joint* joint) override;
    // Hands the list over and leaves an empty one, so each broken joint is reported once.
    std::vector<BrokenJoint> TakeBrokenJoints() override { return std::exchange(m_Broken, {}); }
    bool OwnsActor(const Actor* actor) const {
        return std::any_of(m_Actors.begin(), m_Actors.end(),
                           [&](const auto& a) { return a.get() == actor; });
    }
    // Hands the touches over and leaves the list empty. GatherTouches replaces the list on every
    // step, so touches that are not taken before the next step are gone.
    std::vector<Touch> TakeTouches() override { return std::exchange(m_Touches, {}); }

    // The candidates come in no order of distance, so each one is compared with the best so far.
    // The caller's hit is not written to when nothing is found.
    bool RaycastClosest(const Vec3& origin, const Vec3& direction, float distance,
                        std::uint32_t layerMask, RaycastHit& hit) const override {
        bool found = false;
        Raycast(origin, direction, distance, layerMask, [&](const RaycastHit& h) {
            if (!found || h.distance < hit.distance) {
                hit = h;
                found = true;
            }
        });
        return found;
    }
    // The hits stay in the order the broadphase delivered the objects. A caller that needs them by
    // distance has to sort them.
    void RaycastAll(const Vec3& origin, const Vec3& direction, float distance,
                    std::uint32_t layerMask, std::vector<RaycastHit>& hits) const override {
        hits.clear();
        Raycast(origin, direction, distance, layerMask,
                [&](const RaycastHit& h) { hits.push_back(h); });
    }
    void OverlapBounds(const Vec3& min, const Vec3& max, std::uint32_t layerMask,
                       std::vector<Shape*>& shapes) const override;
    bool SweepCapsule(const Vec3& from, float radius, float cylinderHeight, const Vec3& motion,
                      std::uint32_t layerMask, const Actor* ignore, SweepHit& hit) const override;

    btSoftRigidDynamicsWorld& World() { return m_World; }
    btDbvtBroadphase& Broadphase() { return m_Broadphase; }
    btCollisionDispatcher& Dispatcher() { return m_Dispatcher; }
    Cloth* CreateCloth(const ClothDesc& desc) override;
    void ReleaseCloth(Cloth* cloth) override;
    int GetClothCount() const override { return int(m_Cloths.size()); }
    Cloth* GetCloth(int index) const override;
    // The closest solid shape of another actor than `self` on the layers `self`'s layer
    // collides with.
    bool WheelRay(const KitActor& self, const btVector3& origin, const btVector3& direction,
                  float reach, RaycastHit& hit) const;
    // Numbers rise with creation and are not reused, which gives shapes a stable rank.
    // GatherTouches uses it to put a pair in order.
    std::uint64_t NextSerial() { return ++m_Serial; }
    // Pairs of a shape that goes end silently.
    void ForgetShape(const KitShape* shape) {
        // All three containers keep plain pointers to shapes. Without this the next GatherTouches
        // would miss the pair in the new contacts and report a kLeft for a shape that no longer
        // exists.
        for (auto it = m_Last.begin(); it != m_Last.end();)
            it = (it->first.a == shape || it->first.b == shape) ? m_Last.erase(it) : std::next(it);
        for (auto* list : {&m_Touches, &m_LastList})
            for (auto it = list->begin(); it != list->end();)
                it = (it->a == shape || it->b == shape) ? list->erase(it) : std::next(it);
    }

private:
    template <class Sink>
    void Raycast(const Vec3& origin, const Vec3& direction, float distance, std::uint32_t layerMask,
                 Sink&& sink) const;
    void GatherTouches();
    void DetachJoints(const KitActor* actor);
    void JointsBeforeStep(float dt);
    void JointsAfterStep(float dt);
    void ClothsBeforeStep();
    void FetchCloths();
    void ForgetClothAnchors(const btRigidBody* body);
    void RefilterPairs() {
        // Pairs the matrix now forbids go; new ones are found on the next step.
        btOverlappingPairCache* cache = m_World.getPairCache();
        struct Remover final : btOverlapCallback {
            const LayerFilter* filter;
            // Returning true tells the pair cache to remove the pair, so the filter's answer is
            // turned round.
            bool processOverlap(btBroadphasePair& pair) override {
                return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
            }
        } remover;
        remover.filter = &m_Filter;
        cache->processAllOverlappingPairs(&remover,
                                          static_cast<btCollisionDispatcher*>(&m_Dispatcher));
        // The broadphase re-adds allowed pairs of objects that were kept apart only when they
        // move, so give every proxy a fresh look.
        for (auto& a : m_Actors)
            a->Rebuild();
    }

    // These five members refer to each other in the order written: the dispatcher needs the
    // configuration, and the world needs all four before it. C++ destroys them in reverse, so the
    // world goes first. Changing the order would leave one using another that is not yet built or
    // already gone.
    btSoftBodyRigidBodyCollisionConfiguration m_CollisionConfig;
    KitDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btSoftRigidDynamicsWorld m_World;
    LayerFilter m_Filter;
    btVector3 m_Gravity;
    float m_SleepLinear = 0.15f;
    float m_SleepAngular = 0.14f;
    std::vector<std::unique_ptr<KitActor>> m_Actors;
    std::uint64_t m_Serial = 0;
    PairMap m_Last; // pairs touching after the last step
    PairMap m_Now;  // scratch of GatherTouches, kept for its buckets
    // Holds the same pairs as m_Last, but with the shapes, actors and trigger flag needed to write
    // a kLeft entry, and in a fixed order. Contact points are not kept.
    std::vector<Touch> m_LastList;
    std::vector<Touch> m_Touches;
    std::vector<std::unique_ptr<KitJoint>> m_Joints;
    std::vector<BrokenJoint> m_Broken;
    // Last: the cloths leave the world before it goes.
    std::vector<std::unique_ptr<KitCloth>> m_Cloths;
};

Actor& KitShape::GetActor() {
    return m_Actor;
}
void KitShape::Changed() {
    m_Actor.Rebuild();
}
void KitShape::SetLayer(int layer) {
    m_Desc.layer = std::clamp(layer, 0, 31);
    triggerTag.layer = m_Desc.layer;
    // Only a trigger collides by its own layer. A solid shape collides by its actor's layer, and
    // its own layer is used by the queries, which read it fresh each time, so no rebuild is
    // needed.
    if (m_Desc.trigger)
        Changed();
}
// A wheel is not part of the compound and DriveWheels reads its pose anew each step. For any other
// kind the pose is baked into the compound, so the actor has to be rebuilt.
void KitShape::SetLocalPose(const Pose& pose) {
    m_Desc.local = pose;
    if (!IsWheel())
        Changed();
}
Pose KitShape::GetGlobalPose() const {
    return FromBt(GlobalTransform());
}
// Takes the pose from the body at the moment of the call, so it is current right after a step or a
// move. For a height field this is where sample (0, 0) lies; ShapeTransform adds Bullet's offset.
btTransform KitShape::GlobalTransform() const {
    return m_Actor.Body().getWorldTransform() * ToBt(m_Desc.local);
}
// Stores the size and rebuilds, but does not change the kind. On a shape that is not a box the
// numbers are kept without effect, and the same goes for SetSphere and SetCapsule.
void KitShape::SetBox(const Vec3& halfExtents) {
    m_Desc.halfExtents = halfExtents;
    Changed();
}
void KitShape::SetSphere(float radius) {
    m_Desc.radius = radius;
    Changed();
}
void KitShape::SetCapsule(float radius, float height, int axis) {
    m_Desc.radius = radius;
    m_Desc.height = height;
    m_Desc.axis = std::clamp(axis, 0, 2);
    Changed();
}
// The body has one friction and one restitution, taken from its first solid shape. A new material
// on a later shape is stored but does not change how the body slides.
void KitShape::SetMaterial(const Material& material) {
    m_Desc.material = material;
    if (!IsWheel())
        Changed();
}

// Walks the ray over the grid in pieces of about one cell and tests only the cells below each
// piece, so the cost follows the ray's length over the field and not the number of samples. Hits
// go to the caller's consider, which applies the maximum distance.
template <class Consider> void KitShape::RaycastHeightField(D3 o, D3 d, Consider&& consider) const {
    const HeightGrid& g = *m_Grid;
    const double rs = m_Desc.rowScale, cs = m_Desc.columnScale, hs = m_Desc.heightScale;
    if (!(rs > 0.0) || !(cs > 0.0))
        return;
    auto point = [&](int r, int c) {
        return D3{r * rs, g.samples[std::size_t(r) * std::size_t(g.columns) + std::size_t(c)] * hs,
                  c * cs};
    };
    auto cross = [](D3 a, D3 b) {
        return D3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // The ray clipped to the field's bounds.
    const double lo = std::min(g.lowest * hs, g.highest * hs),
                 hi = std::max(g.lowest * hs, g.highest * hs);
    // The height range is widened by a millionth on both sides. A perfectly flat field would
    // otherwise have a box without thickness, which rounding could make a ray miss.
    const D3 bmin{0.0, lo - 1e-6, 0.0}, bmax{(g.rows - 1) * rs, hi + 1e-6, (g.columns - 1) * cs};
    double t0 = 0.0, t1 = 1e300;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes can never cross them, so it is either outside for
        // good or the axis puts no limit on it. The test also keeps the division below from
        // running into zero.
        if (std::fabs(d[i]) < 1e-300) {
            if (o[i] < bmin[i] || o[i] > bmax[i])
                return;
            continue;
        }
        double a = (bmin[i] - o[i]) / d[i], b = (bmax[i] - o[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        // The ray is inside the box between the latest entry and the earliest exit over the three
        // axes. Starting t0 at zero cuts off the part behind the origin.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1)
        return;
    double best = -1.0;
    auto triangle = [&](D3 a, D3 b, D3 c) {
        const D3 e1 = b - a, e2 = c - a;
        // For the corners (0, 0, 0), (1, 0, 0) and (1, 0, 1) this gives (0, 1, 0). A negative
        // height scale does not matter, as a normal that points down is turned round.
        D3 n = cross(e2, e1); // upwards for a positive height scale
        if (n.y < 0.0)
            n = n * -1.0;
        const double nn = Dot(n, n);
        // A triangle without area has no normal to answer. A ray that runs along the surface or
        // comes from below is passed over, so the field can be hit only from above.
        if (!(nn > 0.0) || Dot(n, d) >= 0.0)
            return;
        const D3 pv = cross(d, e2);
        const double det = Dot(e1, pv);
        if (std::fabs(det) < 1e-300)
            return;
        // From here on u and v are the hit's weights for b and c, and t is its distance along the
        // ray. The point lies in the triangle when both weights are at least zero and their sum is
        // at most one.
        const D3 tv = o - a;
        const double u = Dot(tv, pv) / det;
        // A little slack so that rays through shared edges and corners never slip between.
        constexpr double kSlack = 1e-9;
        if (u < -kSlack || u > 1.0 + kSlack)
            return;
        const D3 qv = cross(tv, e1);
        const double v = Dot(d, qv) / det;
        if (v < -kSlack || u + v > 1.0 + kSlack)
            return;
        const double t = Dot(e2, qv) / det;
        // Here best only decides when the walk may stop. Whether the hit counts is up to consider,
        // which drops negative distances and those past the maximum.
        if (t >= 0.0 && (best < 0.0 || t < best))
            best = t;
        consider(t, n * (1.0 / std::sqrt(nn)));
    };
    // Along the ray in pieces about one cell long, each against the cells under it, until a
    // piece starts past the nearest hit.
    const double across = std::sqrt(d.x * d.x + d.z * d.z);
    // Measured along the ray, the piece covers the smaller cell side on the ground. With spacings
    // 2 and 1 and a direction of (0.6, -0.8, 0), a step is 1 / 0.6, about 1.67. A vertical ray
    // stays over one spot and is done in one piece.
    const double step = across > 1e-12 ? std::min(rs, cs) / across : t1 - t0;
    for (double a = t0; a <= t1 && (best < 0.0 || a <= best); a += step) {
        const double b = std::min(t1, a + step);
        const D3 p = o + d * a, q = o + d * b;
        // The last cell starts at the last but one row, hence rows - 2. A point exactly on the far
        // edge would give rows - 1 and is brought back into that cell, and so is one that rounding
        // pushed just outside.
        const int r0 = std::clamp(int(std::floor(std::min(p.x, q.x) / rs)), 0, g.rows - 2);
        const int r1 = std::clamp(int(std::floor(std::max(p.x, q.x) / rs)), 0, g.rows - 2);
        const int c0 = std::clamp(int(std::floor(std::min(p.z, q.z) / cs)), 0, g.columns - 2);
        const int c1 = std::clamp(int(std::floor(std::max(p.z, q.z) / cs)), 0, g.columns - 2);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                // Both triangles share the diagonal from (r, c) to (r + 1, c + 1), the same one
                // the Bullet shape uses. Cutting the cell the other way would make rays and
                // resting bodies disagree on uneven ground.
                const D3 p00 = point(r, c), p11 = point(r + 1, c + 1);
                triangle(p00, point(r + 1, c), p11);
                triangle(p00, p11, point(r, c + 1));
            }
        // The step is zero when a vertical ray meets the box in a single point. The one pass has
        // then covered it, and without the break the loop would not move on.
        if (!(step > 0.0))
            break;
    }
}

// Takes the ray into the shape's space, lets each kind offer its entry points to consider, and
// turns the best normal back into the world. The direction must have unit length. Rays that start
// inside a box, sphere, capsule or hull find nothing. The outputs are written only on a hit.
bool KitShape::Raycast(const D3& worldOrigin, const D3& worldDir, double maxDistance,
                       double& distance, D3& normal, Face* face) const {
    DPose pose = ToD(GlobalTransform());
    D3 o = pose.InverseRotate(worldOrigin - pose.t);
    D3 d = pose.InverseRotate(worldDir);
    double best = -1.0;
    D3 localNormal;
    // Keeps the nearest entry in front of the origin and within the maximum distance. With equal
    // distances the first one offered stays.
    auto consider = [&](double t, D3 n) {
        if (t >= 0.0 && t <= maxDistance && (best < 0.0 || t < best)) {
            best = t;
            localNormal = n;
        }
    };
    // Entry into a sphere of radius r at c; none when the origin is inside.
    auto sphere = [&](D3 c, double r) {
        D3 m = o - c;
        double b = Dot(m, d);
        double cc = Dot(m, m) - r * r;
        // An origin on or inside the surface counts as inside. This also means the root below is
        // the entry point and not the exit.
        if (cc <= 0.0)
            return;
        double disc = b * b - cc;
        // A positive b means the ray moves away from the centre, and a negative discriminant means
        // it passes by. Seen from 5 units in front of a sphere of radius 1, b is -5, cc is 24 and
        // the discriminant is 1, so the hit is at 5 - 1 = 4.
        if (disc < 0.0 || b > 0.0)
            return;
        double t = -b - std::sqrt(disc);
        D3 p = m + d * t;
        consider(t, p * (1.0 / r));
    };
    switch (m_Desc.kind) {
    case ShapeKind::kBox: {
        D3 h{std::fabs(double(m_Desc.halfExtents.x)), std::fabs(double(m_Desc.halfExtents.y)),
             std::fabs(double(m_Desc.halfExtents.z))};
        // Cuts the ray with the three pairs of faces. The hit is where the last pair is entered,
        // and that pair also gives the normal. With half extents of 1 and a ray from x = -5 along
        // +x, the x pair gives 4 and 6, so the hit is at 4 with normal (-1, 0, 0).
        double tNear = -1e300, tFar = 1e300;
        int axis = -1;
        double sign = 0.0;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(o[i]) > h[i])
                inside = false;
            if (std::fabs(d[i]) < 1e-15) {
                // A ray parallel to two faces and outside them can never enter the box. Between
                // them, this axis simply sets no limit.
                if (std::fabs(o[i]) > h[i])
                    return false;
                continue;
            }
            double t1 = (-h[i] - o[i]) / d[i];
            double t2 = (h[i] - o[i]) / d[i];
            double s = -1.0;
            // When the ray runs against the axis it meets the positive face first. The two
            // distances change places and the normal's sign follows.
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1.0;
            }
            if (t1 > tNear) {
                tNear = t1;
                axis = i;
                sign = s;
            }
            tFar = std::min(tFar, t2);
            // The ray has left one pair of faces before it entered another, so it passes beside
            // the box.
            if (tNear > tFar)
                return false;
        }
        if (inside || axis < 0)
            return false;
        consider(tNear, Set(D3{}, axis, sign));
        break;
    }
    case ShapeKind::kSphere:
        sphere(D3{}, std::fabs(double(m_Desc.radius)));
        break;
    case ShapeKind::kCapsule: {
        int ax = std::clamp(m_Desc.axis, 0, 2);
        double r = std::fabs(double(m_Desc.radius));
        // Half the distance between the cap centres. Height 2 with radius 0.5 gives 0.5, and a
        // capsule no longer than its caps gives 0, where both spheres lie on each other.
        double half = std::max(0.0, std::fabs(double(m_Desc.height)) * 0.5 - r);
        // Inside: no hit.
        double along = std::clamp(o[ax], -half, half);
        D3 nearest = Set(D3{}, ax, along);
        if (Dot(o - nearest, o - nearest) <= r * r)
            return false;
        // The cylinder's side: the ray projected on the plane across the axis.
        D3 op = Set(o, ax, 0.0), dp = Set(d, ax, 0.0);
        double a = Dot(dp, dp);
        // A ray along the capsule's own axis never crosses the side, only a cap. Skipping the side
        // then also avoids dividing by zero.
        if (a > 1e-18) {
            double b = Dot(op, dp);
            double c = Dot(op, op) - r * r;
            double disc = b * b - a * c;
            if (disc >= 0.0) {
                double t = (-b - std::sqrt(disc)) / a;
                double y = o[ax] + d[ax] * t;
                // The side counts only between the two cap centres. Beyond them the endless
                // cylinder is not part of the capsule, and the cap spheres below answer instead.
                if (y >= -half && y <= half) {
                    D3 p = o + d * t;
                    consider(t, Set(p, ax, 0.0) * (1.0 / r));
                }
            }
        }
        // Both caps are tested as whole spheres. The halves hidden inside the cylinder do no harm,
        // because a ray from outside reaches the true surface first and consider keeps the nearer
        // hit.
        sphere(Set(D3{}, ax, half), r);
        sphere(Set(D3{}, ax, -half), r);
        break;
    }
    case ShapeKind::kHeightField:
        RaycastHeightField(o, d, consider);
        break;
    case ShapeKind::kWheel:
        return false;
    case ShapeKind::kConvexMesh:
    case ShapeKind::kTriangleMesh: {
        // Every triangle; a hull is entered only through faces that look at the ray, so a ray
        // from inside finds nothing. A triangle mesh answers its wound normal.
        const bool convex = m_Desc.kind == ShapeKind::kConvexMesh;
        const std::vector<Vec3>& pts = m_Desc.mesh->GetPoints();
        const std::vector<std::uint16_t>& tri = m_Desc.mesh->GetTriangles();
        auto at = [&](std::uint16_t i) { return D3{pts[i].x, pts[i].y, pts[i].z}; };
        auto cross = [](D3 a, D3 b) {
            return D3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            const D3 a = at(tri[i]), e1 = at(tri[i + 1]) - a, e2 = at(tri[i + 2]) - a;
            const D3 n = cross(e1, e2);
            const double nn = Dot(n, n);
            // Triangles without area are passed over, as they have no normal. Both sides of a
            // triangle mesh can be hit, while a hull answers only faces that are turned towards
            // the ray.
            if (!(nn > 0.0) || (convex && Dot(n, d) >= 0.0))
                continue;
            const D3 pv = cross(d, e2);
            const double det = Dot(e1, pv);
            if (std::fabs(det) < 1e-300)
                continue;
            const D3 tv = o - a;
            const double u = Dot(tv, pv) / det;
            if (u < 0.0 || u > 1.0)
                continue;
            const D3 qv = cross(tv, e1);
            const double v = Dot(d, qv) / det;
            if (v < 0.0 || u + v > 1.0)
                continue;
            // The face is written only when consider took the hit, which shows in a changed best.
            // The index counts triangles, not indices. The weights u and v belong to the second
            // and third corner, and the first has 1 - u - v.
            const double before = best;
            consider(Dot(e2, qv) / det, n * (1.0 / std::sqrt(nn)));
            if (face != nullptr && best != before)
                *face = Face{std::uint32_t(i / 3), u, v};
        }
        break;
    }
    }
    if (best < 0.0)
        return false;
    distance = best;
    // Only the normal has to be turned back. The distance is the same in both spaces, because the
    // pose has no scale.
    normal = pose.Rotate(localNormal);
    return true;
}

// The body starts without mass and with the empty shape. Rebuild then gives it its real mass,
// flags and gravity and puts it into the world.
KitActor::KitActor(KitScene& scene, bool dynamic, const Pose& pose, void* userData)
    : m_Scene(scene), m_Dynamic(dynamic), m_UserData(userData) {
    m_Tag.actor = this;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &m_Empty);
    info.m_startWorldTransform = ToBt(pose);
    m_Body = std::make_unique<btRigidBody>(info);
    m_Body->setUserPointer(&m_Tag);
    // Bullet would otherwise overwrite the body's gravity with the world's whenever the body is
    // added. This kit sets it per actor, so that SetGravityEnabled(false) lasts through a Rebuild.
    m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    m_Body->setSleepingThresholds(scene.SleepLinear(), scene.SleepAngular());
    Rebuild();
}

// The world keeps plain pointers to the body and the trigger objects, so they have to leave it
// before the members are destroyed. The scene must still be alive at this point.
KitActor::~KitActor() {
    m_Scene.World().removeRigidBody(m_Body.get());
    for (auto& s : m_Shapes)
        if (s->triggerObject)
            m_Scene.World().removeCollisionObject(s->triggerObject.get());
}

Shape* KitActor::CreateShape(const ShapeDesc& desc) {
    // The shape must be in the list before Rebuild runs, since Rebuild goes through that list to
    // make the Bullet shapes. Every added shape therefore costs a rebuild of the whole actor.
    m_Shapes.push_back(std::make_unique<KitShape>(*this, desc, m_Scene.NextSerial()));
    KitShape* shape = m_Shapes.back().get();
    shape->triggerTag.actor = this;
    shape->triggerTag.trigger = shape;
    shape->triggerTag.layer = shape->GetLayer();
    Rebuild();
    return shape;
}

void KitActor::ReleaseShape(Shape* shape) {
    auto it = std::find_if(m_Shapes.begin(), m_Shapes.end(),
                           [&](const auto& s) { return s.get() == shape; });
    if (it == m_Shapes.end())
        return;
    // Touches of this shape disappear without a kLeft, as the shape they would name is about to be
    // deleted.
    m_Scene.ForgetShape(it->get());
    if ((*it)->triggerObject)
        m_Scene.World().removeCollisionObject((*it)->triggerObject.get());
    // The compound still points at the shape's Bullet shape: take the body out first.
    m_Scene.World().removeRigidBody(m_Body.get());
    m_Body->setCollisionShape(&m_Empty);
    m_Compound.reset();
    m_Shapes.erase(it);
    Rebuild();
}

// Bullet takes over shape, mass and flags when an object is added and keeps contacts built from
// them. Changing those while the object is in the world would leave old pairs and contacts behind,
// so each change goes through this way out and back in. It may be called as often as wanted, at
// the price of new contacts.
void KitActor::Rebuild() {
    btDiscreteDynamicsWorld& world = m_Scene.World();
    world.removeRigidBody(m_Body.get());
    for (auto& s : m_Shapes)
        if (s->triggerObject)
            world.removeCollisionObject(s->triggerObject.get());
    // The old compound is replaced further down and MakeBtShape frees the old shapes. The body
    // must not point at either of them meanwhile.
    m_Body->setCollisionShape(&m_Empty);

    auto compound = std::make_unique<btCompoundShape>();
    const KitShape* first = nullptr;
    for (auto& s : m_Shapes) {
        if (s->IsWheel()) {
            s->childIndex = -1;
            continue;
        }
        btCollisionShape* bt = s->MakeBtShape();
        if (s->IsTrigger()) {
            s->childIndex = -1;
            if (!s->triggerObject)
                s->triggerObject = std::make_unique<btCollisionObject>();
            // MakeBtShape may have freed the previous shape, so the pointer is set on every
            // rebuild and not just when the object is first made.
            s->triggerObject->setCollisionShape(bt);
            s->triggerObject->setUserPointer(&s->triggerTag);
            s->triggerTag.layer = s->GetLayer();
            // The object still gets contacts, which GatherTouches reads, but pushes nothing away.
            int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
            flags |= m_Dynamic ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT;
            s->triggerObject->setCollisionFlags(flags);
            // Bullet skips a pair when neither of its objects is active. A trigger that never
            // sleeps keeps being tested, so a body that falls asleep inside it stays reported.
            if (m_Dynamic)
                s->triggerObject->setActivationState(DISABLE_DEACTIVATION);
        } else {
            // The child's index is the number of children before it is added, so the first solid
            // shape gets 0. The line has to come before addChildShape.
            s->childIndex = compound->getNumChildShapes();
            // The Bullet shape was made above, which for a height field also fetched the latest
            // samples. BtOffset needs those to place the field, so it must not be asked before
            // MakeBtShape.
            compound->addChildShape(ToBt(s->Desc().local) * s->BtOffset(), bt);
            if (first == nullptr)
                first = s.get();
        }
    }
    m_Compound = std::move(compound);
    bool solid = m_Compound->getNumChildShapes() > 0;
    // One solid shape at the actor's own pose needs no compound around it.
    m_Single = nullptr;
    if (m_Compound->getNumChildShapes() == 1) {
        const btTransform& local = m_Compound->getChildTransform(0);
        // Rotations q and -q are the same turn, so the absolute value of w is compared with 1.
        // Tiny differences are accepted because the pose has been normalized in float. A height
        // field normally stays in the compound, since its offset is not zero.
        if (local.getOrigin().length2() < 1e-12f &&
            std::fabs(std::fabs(local.getRotation().getW()) - 1.0f) < 1e-7f)
            m_Single = m_Compound->getChildShape(0);
    }
    m_Body->setCollisionShape(m_Single != nullptr ? m_Single
                              : solid             ? static_cast<btCollisionShape*>(m_Compound.get())
                                                  : &m_Empty);
    if (first != nullptr) {
        const Material& m = first->Desc().material;
        ApplyFriction(m, m_Compound->getChildTransform(first->childIndex).getBasis());
        m_Body->setRestitution(std::clamp(m.bounciness, 0.0f, 1.0f));
    }

    // The three bits are cleared and set again from the actor's present state. Without the
    // clearing, a body that was once kinematic would stay so. Other flags are kept.
    int flags = m_Body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!m_Dynamic)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (m_Kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A body without solid shapes pushes nothing, though it can still carry triggers, wheels and
    // joints.
    if (!solid)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_Body->setCollisionFlags(flags);
    // A kinematic body must not fall asleep. Bullet refuses to leave that state through
    // setActivationState, so the way back needs forceActivationState.
    if (m_Dynamic && m_Kinematic)
        m_Body->setActivationState(DISABLE_DEACTIVATION);
    else if (m_Body->getActivationState() == DISABLE_DEACTIVATION)
        m_Body->forceActivationState(ACTIVE_TAG);
    // Mass comes first because Bullet stores gravity as a force made from the body's mass. All of
    // this happens before addRigidBody, which sorts the body by whether it can move.
    ApplyMass();
    ApplyDamping();
    ApplyConstraints();
    ApplyGravity();
    ApplyContinuous();
    // Closes the gap between the two transforms, so that the rebuild itself is not taken for a
    // motion of the body.
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
    world.addRigidBody(m_Body.get());
    for (auto& s : m_Shapes)
        if (s->triggerObject && s->IsTrigger())
            world.addCollisionObject(s->triggerObject.get());
    // Trigger objects hold an old pose, or none at all when they are new. They are moved to the
    // actor's pose right away so that queries before the next step find them.
    SyncTriggers();
}

void KitActor::ApplyFriction(const Material& m, const btMatrix3x3& shapeAxes) {
    const float along = std::max(m.dynamicFriction2, 0.0f);
    const float across = std::max(m.dynamicFriction, 0.0f);
    const btVector3 direction = shapeAxes * ToBt(m.anisotropyDirection);
    // A direction that is missing or much shorter than a unit vector means the friction is the
    // same all round. The scale is set back to one, so an earlier directed friction does not
    // linger.
    if (direction.length2() < 0.5f) {
        m_Body->setFriction(across);
        m_Body->setAnisotropicFriction(btVector3(1, 1, 1));
        return;
    }
    // Bullet scales the friction directions along the body's axes: each axis gets its share of
    // the two frictions (exact when the direction is one of the body's axes), relative to the
    // larger one, which the body's friction carries.
    const float top = std::max(along, across);
    m_Body->setFriction(top);
    // Both frictions are zero, and the shares below would divide zero by zero.
    if (!(top > 0.0f)) {
        m_Body->setAnisotropicFriction(btVector3(1, 1, 1));
        return;
    }
    const btVector3 unit = direction.normalized();
    btVector3 scale;
    // With 0.2 along the body's x axis and 0.8 across it, the body's friction is 0.8 and the scale
    // is (0.25, 1, 1). Along x that gives 0.8 * 0.25 = 0.2 again.
    for (int i = 0; i < 3; ++i)
        scale[i] = (across + (along - across) * unit[i] * unit[i]) / top;
    m_Body->setAnisotropicFriction(scale, btCollisionObject::CF_ANISOTROPIC_FRICTION);
}

void KitActor::ApplyContinuous() {
    // The swept sphere: half the inner size of the thinnest solid shape (a segment is no
    // thickness to keep).
    float inner = 0.0f;
    bool any = false;
    if (m_Continuous != kContinuousOff && m_Dynamic && !m_Kinematic)
        for (const auto& s : m_Shapes) {
            const ShapeDesc& d = s->Desc();
            // Triggers, wheels and swept shapes do not count towards the thickness. An actor that
            // has nothing else gets a radius of zero, which turns continuous collision off.
            if (s->IsTrigger() || d.swept || s->IsWheel())
                continue;
            const float size = d.kind == ShapeKind::kSphere || d.kind == ShapeKind::kCapsule
                                   ? d.radius
                                   : s->Extents()[s->Extents().minAxis()];
            inner = any ? std::min(inner, size) : size;
            any = true;
        }
    // A box with half extents (0.5, 0.1, 0.5) gives 0.05. The same number is the motion threshold,
    // so the body is swept only in steps that move it farther than that. The floor keeps a very
    // thin shape from switching the sweep off.
    const float radius = any ? std::max(inner * 0.5f, 1e-4f) : 0.0f;
    m_Body->setCcdMotionThreshold(radius);
    m_Body->setCcdSweptSphereRadius(radius);
}

// Static and kinematic bodies get mass zero, which Bullet reads as not to be pushed by anything. A
// dynamic body without a solid shape that counts keeps an inertia of (1, 1, 1), so it can still be
// turned.
void KitActor::ApplyMass() {
    if (!m_Dynamic || m_Kinematic) {
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
        m_Body->updateInertiaTensor();
        return;
    }
    btVector3 inertia(1, 1, 1);
    bool swept = false;
    for (const auto& s : m_Shapes)
        swept = swept || (!s->IsTrigger() && s->Desc().swept);
    if (!swept) {
        // Bullet gives a triangle mesh no inertia of its own: take its bounds' box.
        if (m_Single != nullptr && m_Single->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            btVector3 lo, hi;
            m_Single->getAabb(btTransform::getIdentity(), lo, hi);
            btBoxShape((hi - lo) * 0.5f).calculateLocalInertia(m_Mass, inertia);
        } else if (m_Single != nullptr)
            m_Single->calculateLocalInertia(m_Mass, inertia);
        else if (m_Compound && m_Compound->getNumChildShapes() > 0)
            m_Compound->calculateLocalInertia(m_Mass, inertia);
    } else {
        // The inertia of the other solid shapes alone, as if the segments were not there.
        btCompoundShape massive;
        for (const auto& s : m_Shapes)
            if (!s->IsTrigger() && !s->Desc().swept && s->childIndex >= 0)
                massive.addChildShape(m_Compound->getChildTransform(s->childIndex),
                                      m_Compound->getChildShape(s->childIndex));
        // The same test Rebuild makes for m_Single. A lone shape at the actor's pose knows its
        // exact inertia, while a compound answers from the box around its children.
        const bool alone =
            massive.getNumChildShapes() == 1 &&
            massive.getChildTransform(0).getOrigin().length2() < 1e-12f &&
            std::fabs(std::fabs(massive.getChildTransform(0).getRotation().getW()) - 1.0f) < 1e-7f;
        if (alone)
            massive.getChildShape(0)->calculateLocalInertia(m_Mass, inertia);
        else if (massive.getNumChildShapes() > 0)
            massive.calculateLocalInertia(m_Mass, inertia);
    }
    m_Body->setMassProps(m_Mass, inertia);
    // setMassProps changes only the local values. The world-space tensor the solver uses has to be
    // brought up to date as well.
    m_Body->updateInertiaTensor();
}

void KitActor::ApplyGravity() {
    m_Body->setGravity(m_Gravity && m_Dynamic && !m_Kinematic ? m_Scene.Gravity()
                                                              : btVector3(0, 0, 0));
    // A sleeping body would not notice the new gravity. Switching gravity off does not wake it.
    if (m_Dynamic && m_Gravity)
        m_Body->activate(true);
}

void KitActor::SetGlobalPose(const Pose& pose) {
    btTransform t = ToBt(pose);
    m_Body->setWorldTransform(t);
    // Setting both transforms makes this a jump: Bullet finds no distance between them and derives
    // no velocity from it. The velocities the body already has are not touched.
    m_Body->setInterpolationWorldTransform(t);
    // Brings the broadphase box to the new place at once, so raycasts and overlap queries before
    // the next step look there.
    if (m_Body->getBroadphaseHandle() != nullptr)
        m_Scene.World().updateSingleAabb(m_Body.get());
    if (m_Dynamic)
        m_Body->activate(true);
    SyncTriggers();
}

void KitActor::SyncTriggers() {
    for (auto& s : m_Shapes) {
        if (!s->triggerObject)
            continue;
        // The pose goes in without BtOffset. Only height fields have an offset, and they are never
        // triggers.
        s->triggerObject->setWorldTransform(s->GlobalTransform());
        if (s->triggerObject->getBroadphaseHandle() != nullptr)
            m_Scene.World().updateSingleAabb(s->triggerObject.get());
    }
}

// Works in two passes. The first casts a ray down from each wheel and records contact, compression
// and speed over the ground. The second turns these into forces and needs the number of grounded
// wheels from the first, because each wheel may use only its share of what stops the body. It must
// run before the world's step and needs a dt above zero.
void KitActor::DriveWheels(float dt) {
    const bool simulated = m_Dynamic && !m_Kinematic;
    // The rays first: the wheels on the ground share what stops the body's slip.
    struct Grounded {
        KitShape* wheel;
        btRigidBody* ground;
        btVector3 relative;
    };
    // Sixteen grounded wheels fit on the stack, so common vehicles cause no allocation each step.
    // Further ones go to the vector, and the second pass reads entry 16 as more[0].
    Grounded grounded[16];
    std::vector<Grounded> more;
    int count = 0;
    for (auto& s : m_Shapes) {
        if (!s->IsWheel())
            continue;
        WheelContact& c = s->wheelContact;
        // A sleeping body's wheels keep resting where they were.
        if (simulated && !m_Body->isActive())
            continue;
        // The contact is cleared for the new step but the spin is carried over, so a wheel in the
        // air keeps turning at its last speed.
        const float spin = c.spin;
        c = WheelContact{};
        c.spin = spin;
        if (!simulated || !(dt > 0.0f))
            continue;
        const WheelDesc& w = s->Desc().wheel;
        const btTransform g = s->GlobalTransform();
        const btVector3 up = g.getBasis().getColumn(1).normalized();
        // The ray starts at the top of the suspension and reaches to the bottom of a fully
        // extended wheel. With travel 0.3 and radius 0.4 the reach is 0.7, and ground found at 0.5
        // means a compression of 0.2.
        const float reach = w.suspensionTravel + w.radius;
        RaycastHit hit;
        if (!m_Scene.WheelRay(*this, g.getOrigin(), -up, reach, hit))
            continue;
        const btVector3 point = ToBt(hit.point);
        // The speed of the body at the contact point, including what its rotation adds there. When
        // the ground is a simulated body its own speed at that point is taken off below.
        btVector3 relative =
            m_Body->getVelocityInLocalPoint(point - m_Body->getCenterOfMassPosition());
        btRigidBody* ground = nullptr;
        if (auto* other = static_cast<KitActor*>(&hit.shape->GetActor());
            other->IsDynamic() && !other->IsKinematic())
            ground = &other->Body();
        if (ground != nullptr)
            relative -= ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition());
        c.grounded = true;
        c.point = hit.point;
        c.normal = hit.normal;
        c.other = hit.shape;
        c.compression = reach - hit.distance;
        const Grounded entry{s.get(), ground, relative};
        if (count < 16)
            grounded[count] = entry;
        else
            more.push_back(entry);
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        const Grounded& e = i < 16 ? grounded[i] : more[std::size_t(i - 16)];
        WheelContact& c = e.wheel->wheelContact;
        const WheelDesc& w = e.wheel->Desc().wheel;
        const btTransform g = e.wheel->GlobalTransform();
        const btVector3 up = g.getBasis().getColumn(1).normalized();
        const btVector3 axle = g.getBasis().getColumn(0).normalized();
        const btVector3 forward = g.getBasis().getColumn(2).normalized();
        const btVector3 point = ToBt(c.point);
        const btVector3 normal = ToBt(c.normal);
        const btVector3 arm = point - m_Body->getCenterOfMassPosition();
        // The suspension pushes along its own axis and never pulls.
        // The damper never more than stops the compression within the step (an explicit
        // damper stiffer than that would pump the body instead).
        const float rate = -e.relative.dot(up);
        // The force that would bring the body's vertical speed at the wheel to rest in one step,
        // divided among the grounded wheels. For a speed of 1, dt 0.02, four wheels and a
        // denominator of 0.001 it is 1 / (0.02 * 4 * 0.001) = 12500. The floor guards against a
        // body that cannot be moved.
        const float stop =
            std::fabs(rate) /
            (dt * float(count) * std::max(m_Body->computeImpulseDenominator(point, up), 1e-12f));
        const float damping = std::clamp(w.damper * rate, -stop, stop);
        // The spring is at rest at the compression targetValue * suspensionTravel. With spring
        // 20000, compression 0.2, target 0.5 and travel 0.3, the spring part is 20000 * (0.2 -
        // 0.15) = 1000. The sum is held at zero from below so that a rebounding damper cannot drag
        // the body down.
        const float push = std::max(
            0.0f, w.spring * (c.compression - w.targetValue * w.suspensionTravel) + damping);
        c.suspensionForce = push;
        btVector3 force = up * push;
        // Tire directions in the ground's plane.
        btVector3 along = forward - normal * forward.dot(normal);
        btVector3 across = axle - normal * axle.dot(normal);
        // When the forward or the axle direction points along the ground's normal there is no
        // direction left in the plane. The tire then gives no force this step, but the suspension
        // still does.
        if (along.length2() > 1e-12f && across.length2() > 1e-12f) {
            along.normalize();
            across.normalize();
            const float sideways = e.relative.dot(across);
            // The speed of the body over the ground minus the speed of the rim. At 10 forwards
            // with a spin of 30 and a radius of 0.3 the rim runs at 9, so the slip is 1. A freely
            // rolling wheel has none.
            const float slip = e.relative.dot(along) - c.spin * w.radius;
            c.lateralSlip = sideways;
            c.longitudinalSlip = slip;
            // Never more than the load on the wheel, nor than its share of what stops the slip
            // within the step (the ground taken as fixed).
            auto limited = [&](float f, float slipNow, float denominator) {
                // The load on the wheel limits the tire, so a wheel that barely touches can barely
                // grip. The second limit keeps the force from turning the slip round within one
                // step, which would make a standing vehicle tremble.
                const float cap = std::min(
                    push, std::fabs(slipNow) / (dt * float(count) * std::max(denominator, 1e-12f)));
                return std::clamp(f, -cap, cap);
            };
            const float lateral = limited(-EvaluateTire(w.lateral, sideways), sideways,
                                          m_Body->computeImpulseDenominator(point, across));
            // The rim answers the force too: a disc of the wheel's mass, r^2 / I = 2 / m.
            const float longitudinal = limited(-EvaluateTire(w.longitudinal, slip), slip,
                                               m_Body->computeImpulseDenominator(point, along) +
                                                   2.0f * w.inverseWheelMass);
            // A force at the rim changes the spin by force * dt * radius / I, and with I = m * r^2
            // / 2 that is 2 * force * dt / (m * r). A force of -100 with dt 0.02, inverse mass
            // 0.05 and radius 0.4 raises the spin by 0.5.
            c.spin -= longitudinal * dt * 2.0f * w.inverseWheelMass / w.radius;
            force += along * longitudinal + across * lateral;
        }
        m_Body->applyForce(force, arm);
        // A simulated ground body gets the suspension's push in the opposite direction and is
        // woken, so a vehicle weighs on what it drives over. The tire forces are not passed on to
        // it.
        if (e.ground != nullptr) {
            e.ground->applyForce(-up * push, point - e.ground->getCenterOfMassPosition());
            e.ground->activate(true);
        }
    }
}

// The mask is the row of the vehicle's layer in the collision matrix, compared with the layer of
// each shape the ray meets. Triggers and the vehicle's own shapes are passed over and do not block
// what lies behind them. The hit is not written to unless something was found.
bool KitScene::WheelRay(const KitActor& self, const btVector3& origin, const btVector3& direction,
                        float reach, RaycastHit& hit) const {
    bool found = false;
    const std::uint32_t mask = m_Filter.matrix[std::size_t(self.Layer())];
    auto sink = [&](const RaycastHit& h) {
        const auto* shape = static_cast<const KitShape*>(h.shape);
        if (shape->IsTrigger() || &static_cast<KitShape*>(h.shape)->Owner() == &self)
            return;
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    };
    // Solid shapes only: the mask of raycasts would let triggers in, the sink leaves them out.
    Raycast(FromBt(origin), FromBt(direction), reach, mask, sink);
    return found;
}

// Broadphase candidates along a ray.
struct RayCandidates final : btBroadphaseRayCallback {
    // Only collected here. The exact tests run after the tree has been walked, so the callback
    // stays short and a sink never runs in the middle of the walk.
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};
struct BoundsCandidates final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Hands every hit on the wanted layers to the sink, in no order of distance. The broadphase
// narrows the world down to objects whose boxes the ray meets, then each shape is tested exactly.
// The direction may have any length above zero, as it is normalized here, while distances are in
// world units.
template <class Sink>
void KitScene::Raycast(const Vec3& origin, const Vec3& direction, float distance,
                       std::uint32_t layerMask, Sink&& sink) const {
    if (!(distance > 0.0f) || layerMask == 0)
        return;
    D3 o{origin.x, origin.y, origin.z};
    D3 d{direction.x, direction.y, direction.z};
    double len = std::sqrt(Dot(d, d));
    // Written so that NaN fails too. A zero direction has no ray, and an infinite origin or
    // direction would spoil the numbers that follow.
    if (!(len > 1e-12) || !std::isfinite(len) || !std::isfinite(Dot(o, o)))
        return;
    d = d * (1.0 / len);
    // The broadphase ray ends just past the world's bounds, so an endless ray stays finite.
    btVector3 wMin, wMax;
    // The broadphase can tell its bounds only through a method that is not const, hence the cast.
    // It is used for reading here.
    const_cast<btDbvtBroadphase&>(m_Broadphase).getBroadphaseAabb(wMin, wMax);
    double reach = 0.0;
    for (int i = 0; i < 8; ++i) {
        D3 c{(i & 1) ? wMax.x() : wMin.x(), (i & 2) ? wMax.y() : wMin.y(),
             (i & 4) ? wMax.z() : wMin.z()};
        reach = std::max(reach, std::sqrt(Dot(c - o, c - o)));
    }
    double maxDistance = distance;
    // The farthest corner of the world's bounds plus one is as far as anything can be hit. An
    // infinite distance thus ends there for the broadphase, while maxDistance keeps the caller's
    // limit for the exact tests.
    double castLength = std::min(maxDistance, reach + 1.0);
    if (!(castLength > 0.0) || !std::isfinite(castLength))
        return;
    D3 end = o + d * castLength;
    RayCandidates candidates;
    btVector3 from(btScalar(o.x), btScalar(o.y), btScalar(o.z));
    btVector3 to(btScalar(end.x), btScalar(end.y), btScalar(end.z));
    btVector3 dir = (to - from).normalized();
    // Bullet's box test multiplies by the inverse direction and uses the signs to pick the near
    // side of each box. An axis the ray does not move along gets a very large number instead of a
    // division by zero.
    for (int i = 0; i < 3; ++i) {
        candidates.m_rayDirectionInverse[i] =
            dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0.0f;
    }
    candidates.m_lambda_max = dir.dot(to - from);
    const_cast<btDbvtBroadphase&>(m_Broadphase).rayTest(from, to, candidates);

    // Uses the double-precision origin and direction, not the float copies made for the
    // broadphase. Shapes that are not raycastable or not on the mask's layers are dropped before
    // the costlier test. For kinds other than meshes the face stays at its zero defaults.
    auto test = [&](const KitShape& shape) {
        if (!shape.Desc().raycastable || ((layerMask >> shape.GetLayer()) & 1u) == 0)
            return;
        double t = 0.0;
        D3 n;
        KitShape::Face face;
        if (!shape.Raycast(o, d, maxDistance, t, n, &face))
            return;
        D3 p = o + d * t;
        RaycastHit hit;
        hit.point = Vec3{float(p.x), float(p.y), float(p.z)};
        hit.normal = Vec3{float(n.x), float(n.y), float(n.z)};
        hit.distance = float(t);
        hit.shape = const_cast<KitShape*>(&shape);
        hit.faceIndex = face.index;
        hit.u = float(face.u);
        hit.v = float(face.v);
        sink(hit);
    };
    for (const btCollisionObject* object : candidates.objects) {
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr)
            continue;
        // A trigger's object stands for exactly one shape. An actor's body stands for all its
        // solid shapes, so each of them is tested and may give a hit of its own.
        if (tag->trigger != nullptr) {
            test(*tag->trigger);
            continue;
        }
        if (tag->actor == nullptr)
            continue; // a cloth
        for (const auto& s : tag->actor->Shapes())
            if (!s->IsTrigger())
                test(*s);
    }
}

// Compares boxes that are aligned to the world's axes, not the shapes themselves. A sphere whose
// box touches the range at a corner is reported although its surface is farther away. Wheels have
// no Bullet shape and are left out.
void KitScene::OverlapBounds(const Vec3& min, const Vec3& max, std::uint32_t layerMask,
                             std::vector<Shape*>& shapes) const {
    shapes.clear();
    BoundsCandidates candidates;
    btVector3 lo = ToBt(min), hi = ToBt(max);
    const_cast<btDbvtBroadphase&>(m_Broadphase).aabbTest(lo, hi, candidates);
    auto test = [&](KitShape& s) {
        if (((layerMask >> s.GetLayer()) & 1u) == 0 || s.BtShape() == nullptr)
            return;
        btVector3 a, b;
        // The broadphase box of a body covers all its shapes and may be a little enlarged. Each
        // shape's own box is therefore tested again, so an actor contributes just the shapes that
        // are really near.
        s.BtShape()->getAabb(s.ShapeTransform(), a, b);
        if (TestAabbAgainstAabb2(a, b, lo, hi))
            shapes.push_back(&s);
    };
    for (const btCollisionObject* object : candidates.objects) {
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr)
            continue;
        if (tag->trigger != nullptr) {
            test(*tag->trigger);
            continue;
        }
        if (tag->actor == nullptr)
            continue; // a cloth
        for (const auto& s : tag->actor->Shapes())
            if (!s->IsTrigger())
                test(*s);
    }
}

// Turns Bullet's contacts into entered, staying and left touches by comparing the pairs of this
// step with those in m_Last. First the contacts are gathered per pair of shapes, then the pairs
// that vanished are added, then the pairs are joined per pair of actors, and last the entries
// nobody asked for are dropped. It runs once per step, since each run moves the history on.
void KitScene::GatherTouches() {
    // A point counts as touching within this gap (Bullet keeps points a little apart too).
    constexpr float kTouchGap = 0.005f;
    // What a pair of report groups asks for: 6 start and end, 14 every step too.
    constexpr int kGroupFlags[3] = {0, 6, 14};
    // The bit in which 14 differs from 6. An actor of group 1 against one of group 2 gives 6 | 14
    // = 14, so the more curious of the two decides.
    constexpr int kReportTouching = 8;
    PairMap& now = m_Now;
    now.clear();
    std::vector<Touch> list;
    // Solid pairs whose lasting touch nobody asked for: tracked, not reported.
    std::vector<bool> quiet;
    int count = m_Dispatcher.getNumManifolds();
    now.reserve(std::size_t(count));
    list.reserve(std::size_t(count) + m_LastList.size());
    quiet.reserve(std::size_t(count) + m_LastList.size());
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = m_Dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        const auto* t0 = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
        if (t0 == nullptr || t1 == nullptr || t0->actor == nullptr || t1->actor == nullptr)
            continue;
        // Triggers are reported whatever the report groups say, so all bits are set for them. For
        // solid pairs, two actors of group 0 give zero and the pair is not even tracked.
        int flags = ~0;
        if (t0->trigger == nullptr && t1->trigger == nullptr) {
            flags = kGroupFlags[t0->actor->ReportGroup()] | kGroupFlags[t1->actor->ReportGroup()];
            if (flags == 0)
                continue;
        }
        // Points of one manifold mostly share their shape pair: look it up once per change.
        PairKey lastKey{nullptr, nullptr};
        std::size_t lastIndex = 0;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps contact points of bodies that are close but apart. Without this limit a
            // body hovering slightly above another would count as touching it.
            if (pt.getDistance() > kTouchGap)
                continue;
            KitShape* s0 = t0->trigger ? t0->trigger : t0->actor->ChildShape(pt.m_index0);
            KitShape* s1 = t1->trigger ? t1->trigger : t1->actor->ChildShape(pt.m_index1);
            if (s0 == nullptr || s1 == nullptr)
                continue;
            bool trigger = s0->IsTrigger() || s1->IsTrigger();
            // Fixes which shape is a: the trigger if there is one, otherwise the older shape by
            // serial, and the older one as well between two triggers. Bullet may swap the two
            // bodies from step to step, and without a fixed order the same pair would look like
            // one that left and one that entered.
            bool swap = trigger
                            ? (!s0->IsTrigger() || (s1->IsTrigger() && s1->Serial() < s0->Serial()))
                            : s1->Serial() < s0->Serial();
            KitShape* a = swap ? s1 : s0;
            KitShape* b = swap ? s0 : s1;
            PairKey key{a, b};
            if (!(key == lastKey)) {
                auto found = now.find(key);
                if (found == now.end()) {
                    Touch t;
                    t.trigger = trigger;
                    t.a = a;
                    t.b = b;
                    t.actorA = &a->Owner();
                    t.actorB = &b->Owner();
                    // A pair known from the last step is staying, a new one has entered. Several
                    // contacts or manifolds of one pair share the entry made here, so the status
                    // is set once.
                    t.status = m_Last.count(key) ? TouchStatus::kStaying : TouchStatus::kEntered;
                    btVector3 va = a->Owner().IsDynamic() ? a->Owner().Body().getLinearVelocity()
                                                          : btVector3(0, 0, 0);
                    btVector3 vb = b->Owner().IsDynamic() ? b->Owner().Body().getLinearVelocity()
                                                          : btVector3(0, 0, 0);
                    t.relativeVelocity = FromBt(va - vb);
                    if (!trigger)
                        t.points.reserve(std::size_t(points));
                    found = now.emplace(key, list.size()).first;
                    // Marks a solid pair whose groups did not ask for reports on every step. The
                    // vector runs in step with list, so each push to one needs a push to the
                    // other.
                    quiet.push_back(!trigger && (flags & kReportTouching) == 0);
                    list.push_back(std::move(t));
                }
                lastKey = key;
                lastIndex = found->second;
            }
            if (trigger)
                continue;
            Touch& t = list[lastIndex];
            // Bullet's normal points from body 1 to body 0.
            btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            // The point lies on shape a's surface and the normal points from b towards a. When the
            // pair was swapped, the other body's point is taken and the normal is turned round.
            t.points.push_back(
                ContactPoint{FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA()),
                             FromBt(normal)});
            btVector3 impulse = normal * pt.getAppliedImpulse();
            // The impulses of all points are added up as vectors, so pushes from opposite sides
            // cancel.
            t.normalImpulse = FromBt(ToBt(t.normalImpulse) + impulse);
        }
    }
    // What touched in the last step and is missing now has ended. The entry carries the shapes and
    // actors but no points, impulse or velocity. It is never quiet, so an end is handed out even
    // where lasting touches are not.
    for (const Touch& old : m_LastList) {
        if (now.count(
                PairKey{static_cast<const KitShape*>(old.a), static_cast<const KitShape*>(old.b)}))
            continue;
        Touch t;
        t.status = TouchStatus::kLeft;
        t.trigger = old.trigger;
        t.a = old.a;
        t.b = old.b;
        t.actorA = old.actorA;
        t.actorB = old.actorB;
        quiet.push_back(false);
        list.push_back(std::move(t));
    }
    // The current pairs become the history, and the old map becomes the scratch for the next step,
    // which keeps its memory.
    std::swap(m_Last, m_Now);
    m_LastList.clear();
    m_LastList.reserve(list.size());
    for (const Touch& t : list)
        if (t.status != TouchStatus::kLeft) {
            Touch copy;
            copy.trigger = t.trigger;
            copy.a = t.a;
            copy.b = t.b;
            copy.actorA = t.actorA;
            copy.actorB = t.actorB;
            m_LastList.push_back(copy);
        }
    // The shape pairs of two actors make one touch of the actors: with one still touching
    // they stay in touch, whatever their other shape pairs do.
    std::map<std::pair<const Actor*, const Actor*>, std::vector<std::size_t>> byActors;
    for (std::size_t k = 0; k < list.size(); ++k) {
        list[k].actorStatus = list[k].status;
        if (list[k].trigger)
            continue;
        const Actor* first = list[k].actorA;
        const Actor* second = list[k].actorB;
        // The two actors are put in a fixed order so that (A, B) and (B, A) fall into one group.
        // std::less is used because a plain comparison of unrelated pointers has no guaranteed
        // order.
        if (std::less<const Actor*>()(second, first))
            std::swap(first, second);
        byActors[{first, second}].push_back(k);
    }
    for (const auto& [key, members] : byActors) {
        if (members.size() < 2)
            continue;
        bool staying = false, allEntered = true, allLeft = true, anyQuiet = false;
        for (std::size_t k : members) {
            const TouchStatus s = list[k].status;
            staying = staying || s == TouchStatus::kStaying;
            allEntered = allEntered && s == TouchStatus::kEntered;
            allLeft = allLeft && s == TouchStatus::kLeft;
            anyQuiet = anyQuiet || quiet[k];
        }
        // One pair that stays keeps the actors in touch, and so does a mix of pairs that enter and
        // leave. When a box tips from one shape of a floor to another within a step, the actors
        // are staying and not parted and met again.
        const TouchStatus actors = staying      ? TouchStatus::kStaying
                                   : allEntered ? TouchStatus::kEntered
                                   : allLeft    ? TouchStatus::kLeft
                                                : TouchStatus::kStaying;
        // A lasting touch nobody listens to holds back every shape pair of it.
        for (std::size_t k : members) {
            list[k].actorStatus = actors;
            quiet[k] = anyQuiet;
        }
    }
    // Lasting touches nobody listens to stay in the books but are not handed out.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!(quiet[k] && list[k].actorStatus == TouchStatus::kStaying)) {
            // An entry moved onto itself could lose its points, so entries that are already in
            // place are left alone.
            if (kept != k)
                list[kept] = std::move(list[k]);
            ++kept;
        }
    list.resize(kept);
    m_Touches = std::move(list);
}

// Frames with NaN or infinity would spread through the solver to the bodies they hold. CreateJoint
// and LoadFromDesc both refuse them before a constraint is built.
bool FiniteFrames(const JointDesc& d) {
    for (int i = 0; i < 2; ++i)
        if (!Finite(d.localAnchor[i]) || !Finite(d.localAxis[i]) || !Finite(d.localNormal[i]))
            return false;
    return true;
}

// Columns: the unit axis, the normal made perpendicular to it, and their cross.
btMatrix3x3 FrameBasis(const Vec3& axisIn, const Vec3& normalIn) {
    btVector3 axis = ToBt(axisIn);
    // An axis too short to have a direction becomes x, as normalizing it would divide by nearly
    // zero.
    if (axis.length2() < 1e-12f)
        axis = btVector3(1, 0, 0);
    axis.normalize();
    btVector3 normal = ToBt(normalIn);
    normal -= axis * axis.dot(normal);
    // The normal was zero or parallel to the axis, so nothing is left after removing the part
    // along the axis. Any direction across the axis will do then, and btPlaneSpace1 supplies one.
    if (normal.length2() < 1e-12f) {
        btVector3 q;
        btPlaneSpace1(axis, normal, q);
    }
    normal.normalize();
    btVector3 third = axis.cross(normal);
    // The constructor takes rows, so the three vectors are spread over them to become columns.
    // Axis x with normal y gives z as the third and the whole is the identity.
    return btMatrix3x3(axis.x(), normal.x(), third.x(), axis.y(), normal.y(), third.y(), axis.z(),
                       normal.z(), third.z());
}

class KitJoint final : public Joint {
public:
    KitJoint(KitScene& scene, const JointDesc& desc) : m_Scene(scene), m_Desc(desc) { Make(); }
    ~KitJoint() override { Unmake(); }
    JointKind GetKind() const override { return m_Desc.kind; }
    void* GetUserData() const override { return m_Desc.userData; }
    // 1 means the joint is working, 2 that it has been detached, whether it broke or lost an
    // actor.
    int GetState() const override { return m_Broken ? 2 : 1; }
    void GetDesc(JointDesc& desc) const override { desc = m_Desc; }
    // Only the settings may change, not the kind or the actors. The constraint is built anew, so
    // its stored impulses are lost. When the call is refused the joint goes on as it was, and a
    // broken joint cannot be revived.
    bool LoadFromDesc(const JointDesc& desc) override {
        if (m_Broken || desc.kind != m_Desc.kind || desc.actors[0] != m_Desc.actors[0] ||
            desc.actors[1] != m_Desc.actors[1] || !FiniteFrames(desc))
            return false;
        Unmake();
        m_Desc = desc;
        Make();
        return true;
    }
    void SetDriveOrientation(const Quat& q) override;
    static btVector3 DriveAngles(const Quat& q);
    bool Uses(const KitActor* actor) const {
        return m_Desc.actors[0] == actor || m_Desc.actors[1] == actor;
    }
    // Takes the joint out of the world for good: broken, or one of its actors gone.
    void Detach() {
        // The object itself lives on until ReleaseJoint, and its description still names the
        // actors. The m_Broken flag keeps the step methods from following those pointers after an
        // actor is gone.
        Unmake();
        m_Broken = true;
    }
    void BeforeStep(float dt);
    // The force (or torque) past its threshold, or a negative value.
    float BreakingForce() const;
    // Six-axis joints with projection: a body that drifted further than the projection
    // distance (or angle) from what the joint allows is put back to that distance (or angle).
    void Project();

private:
    // A missing actor means the joint is fixed to the world. Bullet's shared fixed body stands in
    // for it, and the anchor is then a position in the world.
    btRigidBody& BodyOf(int i) const {
        return m_Desc.actors[i] != nullptr ? static_cast<KitActor*>(m_Desc.actors[i])->Body()
                                           : btTypedConstraint::getFixedBody();
    }
    // The columns move round by one place, from (axis, normal, cross) to (normal, cross, axis).
    // Such a rotation of the order keeps the frame right-handed, which a plain swap of two columns
    // would not.
    btTransform Frame(int i, bool hingeOnZ) const {
        btMatrix3x3 basis = FrameBasis(m_Desc.localAxis[i], m_Desc.localNormal[i]);
        if (hingeOnZ) // the hinge turns about the frame's z: normal, cross, axis
            basis = btMatrix3x3(basis[0][1], basis[0][2], basis[0][0], basis[1][1], basis[1][2],
                                basis[1][0], basis[2][1], basis[2][2], basis[2][0]);
        return btTransform(basis, ToBt(m_Desc.localAnchor[i]));
    }
    btVector3 WorldAnchor(int i) const {
        btVector3 local = ToBt(m_Desc.localAnchor[i]);
        return m_Desc.actors[i] != nullptr ? BodyOf(i).getWorldTransform() * local : local;
    }
    void Make();
    void Unmake() {
        // The world holds a plain pointer to the constraint, so it is removed there before it is
        // destroyed. A distance joint has none and passes through unchanged.
        if (m_Constraint) {
            m_Scene.World().removeConstraint(m_Constraint.get());
            m_Constraint.reset();
        }
    }
    void SetupD6(btGeneric6DofSpring2Constraint& c) const;
    void DistanceStep(float dt);

    KitScene& m_Scene;
    JointDesc m_Desc;
    std::unique_ptr<btTypedConstraint> m_Constraint;
    // The solver writes the forces of the last step here through a pointer, so this must live at
    // least as long as the constraint. BreakingForce reads it after the step.
    btJointFeedback m_Feedback;
    float m_DistanceForce = 0.0f;
    bool m_Broken = false;
};

// Builds the Bullet constraint for the kind and puts it into the world. The two frames are given
// in the bodies' own spaces, or in the world's where there is no actor.
void KitJoint::Make() {
    btRigidBody& a = BodyOf(0);
    btRigidBody& b = BodyOf(1);
    switch (m_Desc.kind) {
    case JointKind::kRevolute: {
        auto hinge = std::make_unique<btHingeConstraint>(a, b, Frame(0, true), Frame(1, true));
        if ((m_Desc.revoluteFlags & 1u) != 0)
            hinge->setLimit(m_Desc.limitLow.value, m_Desc.limitHigh.value, 0.9f, 0.3f,
                            std::clamp(1.0f - m_Desc.limitHigh.restitution, 0.0f, 1.0f));
        else
            hinge->setLimit(1.0f, -1.0f); // lower above upper: free
        m_Constraint = std::move(hinge);
        break;
    }
    case JointKind::kD6: {
        auto d6 = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, Frame(0, false),
                                                                   Frame(1, false), RO_XYZ);
        SetupD6(*d6);
        m_Constraint = std::move(d6);
        break;
    }
    case JointKind::kDistance:
        break; // stepped by hand before each step
    }
    if (m_Constraint) {
        m_Feedback = btJointFeedback();
        m_Constraint->setJointFeedback(&m_Feedback);
        m_Constraint->enableFeedback(true);
        // The second argument switches off collisions between the two joined bodies. That is the
        // normal case, and bit 1 of jointFlags lets them collide.
        m_Scene.World().addConstraint(m_Constraint.get(), (m_Desc.jointFlags & 1u) == 0);
        a.activate(true);
        b.activate(true);
    }
}

void KitJoint::SetupD6(btGeneric6DofSpring2Constraint& c) const {
    const JointDesc& d = m_Desc;
    for (int i = 0; i < 3; ++i) {
        // All three linear axes share this one limit. A negative value counts as zero, which holds
        // a limited axis as firmly as a locked one.
        float l = std::max(d.linearLimit.value, 0.0f);
        switch (d.linearMotion[i]) {
        case kMotionLocked:
            c.setLimit(i, 0.0f, 0.0f);
            break;
        case kMotionLimited:
            c.setLimit(i, -l, l);
            break;
        default:
            // A lower limit above the upper one is how this constraint marks an axis as free.
            c.setLimit(i, 1.0f, -1.0f);
            break;
        }
        c.setBounce(i, std::clamp(d.linearLimit.restitution, 0.0f, 1.0f));
    }
    auto angular = [&](int index, int motion, float low, float high, float bounce) {
        switch (motion) {
        case kMotionLocked:
            c.setLimit(index, 0.0f, 0.0f);
            break;
        case kMotionLimited:
            // Low and high may come in either order. If they were passed on the wrong way round,
            // the limited axis would be taken for a free one.
            c.setLimit(index, std::min(low, high), std::max(low, high));
            break;
        default:
            c.setLimit(index, 1.0f, -1.0f);
            break;
        }
        c.setBounce(index, std::clamp(bounce, 0.0f, 1.0f));
    };
    angular(3, d.twistMotion, d.twistLow.value, d.twistHigh.value, d.twistHigh.restitution);
    // Swings over a half turn are outside what the y angle of the frame can hold.
    float s1 = std::min(std::fabs(d.swing1Limit.value), SIMD_HALF_PI * 0.99f);
    // The limit stops just short of a quarter turn, at about 1.555. The frame's angles are x, y, z
    // turns, and at a quarter turn about y the x and z turns can no longer be told apart.
    angular(4, d.swing1Motion, -s1, s1, d.swing1Limit.restitution);
    angular(5, d.swing2Motion, -std::fabs(d.swing2Limit.value), std::fabs(d.swing2Limit.value),
            d.swing2Limit.restitution);
    // Bit 1 of the type asks for a spring towards the target and bit 2 for a motor towards the
    // velocity, and a drive may have both. Indices 0 to 2 are the linear axes, 3 to 5 the angular
    // ones.
    auto drive = [&](int index, const JointDrive& dr, float target, float velocity) {
        if ((dr.type & 1) != 0 && dr.spring > 0.0f) {
            c.enableSpring(index, true);
            c.setStiffness(index, dr.spring);
            c.setDamping(index, std::max(dr.damping, 0.0f));
            c.setEquilibriumPoint(index, target);
        }
        if ((dr.type & 2) != 0) {
            c.enableMotor(index, true);
            c.setTargetVelocity(index, velocity);
            c.setMaxMotorForce(index, std::max(dr.forceLimit, 0.0f));
        }
    };
    drive(0, d.xDrive, d.drivePosition.x, d.driveLinearVelocity.x);
    drive(1, d.yDrive, d.drivePosition.y, d.driveLinearVelocity.y);
    drive(2, d.zDrive, d.drivePosition.z, d.driveLinearVelocity.z);
    // With this flag one drive serves all three angles. Otherwise twist has its own drive and both
    // swings share the other.
    const bool slerp = (d.d6Flags & 1u) != 0;
    const btVector3 angles = DriveAngles(d.driveOrientation);
    drive(3, slerp ? d.slerpDrive : d.twistDrive, angles.x(), d.driveAngularVelocity.x);
    drive(4, slerp ? d.slerpDrive : d.swingDrive, angles.y(), d.driveAngularVelocity.y);
    drive(5, slerp ? d.slerpDrive : d.swingDrive, angles.z(), d.driveAngularVelocity.z);
}

// The x, y, z angles the six-axis constraint's springs aim at for the first frame turned by `q`
// against the second.
btVector3 KitJoint::DriveAngles(const Quat& q) {
    btQuaternion turn(q.x, q.y, q.z, q.w);
    // A zero quaternion or one with NaN or infinity is read as no turn at all, so the springs pull
    // to the frames' rest position.
    if (!(turn.length2() > 1e-12f) || !std::isfinite(turn.length2()))
        return btVector3(0, 0, 0);
    const btMatrix3x3 m(turn.normalized());
    // For a turn made of x, y and z rotations this element is the sine of the y angle. At 1 or -1
    // the x and z turns act about the same line, so z is set to 0 and x takes the whole. A quarter
    // turn about x alone gives (1.571, 0, 0).
    const float fi = m[0][2];
    if (fi >= 1.0f)
        return btVector3(std::atan2(m[1][0], m[1][1]), SIMD_HALF_PI, 0);
    if (fi <= -1.0f)
        return btVector3(-std::atan2(m[1][0], m[1][1]), -SIMD_HALF_PI, 0);
    return btVector3(std::atan2(-m[1][2], m[2][2]), std::asin(fi), std::atan2(-m[0][1], m[0][0]));
}

// Moves the springs' targets without rebuilding the constraint, so it may be called every frame.
// The value is stored for every kind, but only a working six-axis joint uses it.
void KitJoint::SetDriveOrientation(const Quat& q) {
    m_Desc.driveOrientation = q;
    if (m_Desc.kind != JointKind::kD6 || !m_Constraint)
        return;
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*m_Constraint);
    const btVector3 angles = DriveAngles(q);
    for (int i = 0; i < 3; ++i)
        c.setEquilibriumPoint(3 + i, angles[i]);
}

void KitJoint::BeforeStep(float dt) {
    if (m_Broken)
        return;
    if (m_Desc.kind == JointKind::kDistance) {
        DistanceStep(dt);
        return;
    }
    if (m_Desc.kind != JointKind::kRevolute)
        return;
    auto& hinge = static_cast<btHingeConstraint&>(*m_Constraint);
    const bool motor = (m_Desc.revoluteFlags & 2u) != 0;
    // The hinge takes the largest impulse of a step, not a torque. A torque limit of 10 with dt
    // 0.02 is therefore 0.2. Because dt may change, this is set again before each step.
    hinge.enableAngularMotor(motor, m_Desc.motorVelocity,
                             std::max(m_Desc.motorMaxForce, 0.0f) * dt);
    if ((m_Desc.revoluteFlags & 4u) != 0 && (m_Desc.spring > 0.0f || m_Desc.damper > 0.0f)) {
        btRigidBody& a = BodyOf(0);
        btRigidBody& b = BodyOf(1);
        // The hinge angle grows as the first body turns about the axis against the second.
        btVector3 axis =
            a.getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
        float angle = hinge.getHingeAngle();
        float speed = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        // The torque works against both the distance from the target and the speed. With spring
        // 10, angle 0.3, target 0.1, damper 2 and speed 0.5 it is -(2 + 1) = -3 about the axis.
        // The second body gets the opposite, so the pair as a whole gains no spin.
        btVector3 torque =
            axis * -(m_Desc.spring * (angle - m_Desc.springTarget) + m_Desc.damper * speed);
        a.applyTorque(torque);
        b.applyTorque(-torque);
        a.activate();
        b.activate();
    }
}

void KitJoint::DistanceStep(float dt) {
    m_DistanceForce = 0.0f;
    btRigidBody& a = BodyOf(0);
    btRigidBody& b = BodyOf(1);
    const btVector3 pa = WorldAnchor(0);
    const btVector3 pb = WorldAnchor(1);
    btVector3 n = pb - pa;
    const float length = n.length();
    // When the anchors lie on each other there is no direction between them. Straight up is taken
    // so that a joint with a minimum distance can still push them apart.
    n = length > 1e-6f ? n / length : btVector3(0, 1, 0);
    float excess = 0.0f;
    if ((m_Desc.distanceFlags & 1u) != 0 && length > m_Desc.maxDistance)
        excess = length - m_Desc.maxDistance;
    else if ((m_Desc.distanceFlags & 2u) != 0 && length < m_Desc.minDistance)
        excess = length - m_Desc.minDistance;
    if (excess == 0.0f)
        return;
    const btVector3 ra = pa - a.getCenterOfMassPosition();
    const btVector3 rb = pb - b.getCenterOfMassPosition();
    const float separating = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(n);
    float force = 0.0f;
    if ((m_Desc.distanceFlags & 4u) != 0 && m_Desc.spring > 0.0f) {
        force = m_Desc.spring * excess + m_Desc.damper * separating;
    } else {
        // Without a spring, two bodies that cannot move leave nothing to correct, and the division
        // below would have no mass to work with.
        const float inverseMass = a.getInvMass() + b.getInvMass();
        if (inverseMass <= 0.0f)
            return;
        // Enough force to stop the separating speed and to take back a fifth of the excess in this
        // step. With speed 1, excess 0.1, dt 0.02 and an inverse mass of 0.5 it is (1 + 1) / 0.5 /
        // 0.02 = 200. Taking back all at once would make the bodies jerk.
        force = (separating + 0.2f * excess / dt) / inverseMass / dt;
    }
    // A far limit only pulls, a near one only pushes.
    force = excess > 0.0f ? std::max(force, 0.0f) : std::min(force, 0.0f);
    // Along n, which points from the first anchor to the second, a positive force draws the bodies
    // together. Both get the same impulse in opposite directions, each at its own anchor.
    a.applyImpulse(n * (force * dt), ra);
    b.applyImpulse(n * (-force * dt), rb);
    a.activate();
    b.activate();
    m_DistanceForce = std::fabs(force);
}

float KitJoint::BreakingForce() const {
    if (m_Broken)
        return -1.0f;
    // A distance joint has no Bullet constraint to ask, so it compares the force that DistanceStep
    // worked out before the step.
    if (m_Desc.kind == JointKind::kDistance)
        return m_DistanceForce > m_Desc.maxForce ? m_DistanceForce : -1.0f;
    const float force = m_Feedback.m_appliedForceBodyA.length();
    const float torque = m_Feedback.m_appliedTorqueBodyA.length();
    if (force > m_Desc.maxForce)
        return force;
    if (torque > m_Desc.maxTorque)
        return force;
    return -1.0f;
}

KitScene::~KitScene() {
    // Joints go before the actors because their constraints point at the bodies. Releasing the
    // actors one by one also clears cloth anchors, and the remaining cloths leave the world when
    // the members are destroyed.
    m_Joints.clear();
    while (!m_Actors.empty())
        ReleaseActor(m_Actors.back().get());
}

Joint* KitScene::CreateJoint(const JointDesc& desc) {
    // The first actor is required, the second may be null for a joint to the world. Both must
    // belong to this scene, since a constraint between bodies of two worlds cannot be solved. On
    // refusal nothing is created and the answer is null.
    if (desc.actors[0] == nullptr || desc.actors[0] == desc.actors[1] ||
        !OwnsActor(desc.actors[0]) || (desc.actors[1] != nullptr && !OwnsActor(desc.actors[1])) ||
        !FiniteFrames(desc))
        return nullptr;
    m_Joints.push_back(std::make_unique<KitJoint>(*this, desc));
    return m_Joints.back().get();
}

void KitScene::ReleaseJoint(Joint* joint) {
    auto it = std::find_if(m_Joints.begin(), m_Joints.end(),
                           [&](const auto& j) { return j.get() == joint; });
    if (it == m_Joints.end())
        return;
    // A report about this joint that has not been taken yet is dropped, because it would hold a
    // pointer to a deleted joint.
    m_Broken.erase(std::remove_if(m_Broken.begin(), m_Broken.end(),
                                  [&](const BrokenJoint& b) { return b.joint == joint; }),
                   m_Broken.end());
    m_Joints.erase(it);
}

void KitScene::DetachJoints(const KitActor* actor) {
    // The joints stay in the list as broken ones until the caller releases them. They do not
    // appear in TakeBrokenJoints, as no force broke them.
    for (auto& j : m_Joints)
        if (j->Uses(actor))
            j->Detach();
}

// A cloth is a soft body of the scene's world with a world description of its own, so that
// its gravity and external acceleration are its own.
class KitCloth final : public Cloth {
public:
    // Takes over the body and keeps its own copy of the world description. The given info may go
    // away after this call, since the body is pointed at the copy. The order below counts: the
    // materials must exist before ApplyAll writes to them, and the links need both of them.
    KitCloth(KitScene& scene, const ClothDesc& desc, btSoftBody* body, float area,
             const btSoftBodyWorldInfo& info, std::vector<int> faceSlots)
        : m_Scene(scene), m_Desc(desc), m_Body(body), m_Info(info),
          m_FaceSlots(std::move(faceSlots)) {
        m_Info.m_sparsesdf.Initialize();
        m_Body->m_worldInfo = &m_Info;
        m_Tag.layer = std::clamp(desc.layer, 0, 31);
        m_Body->setUserPointer(&m_Tag);
        const int n = m_Body->m_nodes.size();
        // Links, faces and anchors hold plain pointers to nodes, so the node array must never
        // move. Split therefore adds vertices only up to the capacity reserved at the start.
        m_Capacity = m_Body->m_nodes.capacity();
        for (int i = 0; i < n; ++i) {
            m_Root.push_back(i);
            m_Parents.push_back(std::uint16_t(i));
        }
        m_Indices = desc.indices;
        for (std::size_t i = 0; i + 2 < desc.indices.size(); i += 3)
            m_Faces.push_back({desc.indices[i], desc.indices[i + 1], desc.indices[i + 2]});
        // At a factor of 1 or less the cloth would tear while at rest. Such values and NaN or
        // infinity get 1.5, while the setter later ignores them and keeps the present value.
        if (!(desc.tearFactor > 1.0f && std::isfinite(desc.tearFactor)))
            m_Desc.tearFactor = 1.5f;
        if (!(desc.attachmentTearFactor > 1.0f && std::isfinite(desc.attachmentTearFactor)))
            m_Desc.attachmentTearFactor = 1.5f;
        m_Stretch = m_Body->appendMaterial();
        m_Bend = m_Body->appendMaterial();
        m_Body->m_cfg.piterations = 8;
        // The mass is the density times the area, with a small floor, and the true argument
        // spreads it by the area of the faces round each vertex. A vertex between large triangles
        // thus becomes heavier.
        m_Body->setTotalMass(std::max(1e-6f, desc.density * area), true);
        ApplyAll();
        RebuildLinks();
        m_Scene.World().addSoftBody(m_Body.get(), 1, -1);
        // Fills positions, normals and bounds once, so the caller can draw the cloth before the
        // first step.
        Fetch();
    }
    ~KitCloth() override {
        // A sleeping cloth has already left the world and must not be taken out a second time.
        if (!m_Sleeping)
            m_Scene.World().removeSoftBody(m_Body.get());
    }
    KitCloth(const KitCloth&) = delete;
    KitCloth& operator=(const KitCloth&) = delete;

    void* GetUserData() const override { return m_Desc.userData; }
    std::uint32_t GetFlags() const override { return m_Desc.flags; }
    void SetFlags(std::uint32_t flags) override {
        m_Desc.flags = flags;
        ApplyAll();
    }
    void SetBendingStiffness(float v) override {
        m_Desc.bendingStiffness = v;
        ApplyAll();
    }
    void SetStretchingStiffness(float v) override {
        m_Desc.stretchingStiffness = v;
        ApplyAll();
    }
    void SetDampingCoefficient(float v) override {
        m_Desc.dampingCoefficient = v;
        ApplyAll();
    }
    void SetThickness(float v) override {
        m_Desc.thickness = v;
        ApplyAll();
    }
    void SetFriction(float v) override {
        m_Desc.friction = v;
        ApplyAll();
    }
    void SetPressure(float v) override {
        m_Desc.pressure = v;
        ApplyAll();
    }
    float GetDensity() const override { return m_Desc.density; }
    void SetTearFactor(float factor) override {
        if (factor > 1.0f && std::isfinite(factor))
            m_Desc.tearFactor = factor;
    }
    void SetAttachmentTearFactor(float factor) override {
        if (factor > 1.0f && std::isfinite(factor))
            m_Desc.attachmentTearFactor = factor;
    }
    int GetAttachedVertexCount() const override { return m_Pinned + m_Body->m_anchors.size(); }
    const std::vector<std::uint16_t>& GetIndices() const override { return m_Indices; }
    const std::vector<std::uint16_t>& GetParentIndices() const override { return m_Parents; }
    void SetExternalAcceleration(const Vec3& a) override { m_External = ToBt(a); }
    void PutToSleep() override {
        if (m_Sleeping)
            return;
        // Sleeping means being out of the world: nothing moves it, no contacts are found, and the
        // results keep their last values. The nodes stay as they are, so WakeUp continues from
        // there.
        m_Scene.World().removeSoftBody(m_Body.get());
        m_Sleeping = true;
    }
    void WakeUp() override {
        if (!m_Sleeping)
            return;
        m_Scene.World().addSoftBody(m_Body.get(), 1, -1);
        m_Sleeping = false;
    }
    bool IsSleeping() const override { return m_Sleeping; }
    int AttachToShape(Shape* shape, std::uint32_t flags) override {
        auto* s = static_cast<KitShape*>(shape);
        if (s == nullptr || s->IsTrigger() || s->IsWheel())
            return 0;
        btRigidBody& body = s->Owner().Body();
        Vec3 lo, hi;
        s->GetBounds(lo, hi);
        // The choice is made by the shape's box in the world, grown by the cloth's thickness on
        // all sides. Vertices near the corner of a round shape's box are therefore attached too.
        const btVector3 margin(m_Desc.thickness, m_Desc.thickness, m_Desc.thickness);
        const btVector3 a = ToBt(lo) - margin, b = ToBt(hi) + margin;
        int attached = 0;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i) {
            const btVector3& x = m_Body->m_nodes[i].m_x;
            if (x.x() < a.x() || x.y() < a.y() || x.z() < a.z() || x.x() > b.x() || x.y() > b.y() ||
                x.z() > b.z())
                continue;
            // On a static shape the vertex is pinned (held by an anchor when the attachment may
            // tear); on a body it follows the body.
            const bool tearable = (flags & kClothAttachmentTearable) != 0;
            if (m_Body->m_nodes[i].m_im == 0.0f) {
                // Already pinned: an anchor on a vertex without mass has no impulse to give.
            } else if (s->Owner().IsDynamic() || tearable) {
                m_Body->appendAnchor(i, &body, false, 1.0f);
                if (tearable)
                    m_TearableAnchors.push_back({&m_Body->m_nodes[i], &body, ShortestEdge(i)});
            } else {
                // Pinned: anchors it had would have no mass to move.
                btSoftBody::Node* node = &m_Body->m_nodes[i];
                auto& anchors = m_Body->m_anchors;
                for (int k = anchors.size() - 1; k >= 0; --k)
                    if (anchors[k].m_node == node) {
                        // Removal swaps the entry with the last one and shortens the array. The
                        // loop runs from the end, so the entry that moves in has already been
                        // looked at.
                        anchors.swap(k, anchors.size() - 1);
                        anchors.pop_back();
                    }
                std::erase_if(m_TearableAnchors,
                              [&](const TearableAnchor& t) { return t.node == node; });
                node->m_battach = 0;
                // A mass of zero makes the vertex immovable for the solver, and it stays where it
                // is now. That fits a static shape, which does not move by itself.
                m_Body->setMass(i, 0.0f);
                ++m_Pinned;
            }
            ++attached;
        }
        return attached;
    }
    const std::vector<Vec3>& GetPositions() const override { return m_Positions; }
    const std::vector<Vec3>& GetNormals() const override { return m_Normals; }
    std::uint64_t GetResultCount() const override { return m_ResultCount; }
    void SetPositions(const std::vector<Vec3>& points) override {
        const int n = std::min(m_Body->m_nodes.size(), int(points.size()));
        for (int i = 0; i < n; ++i) {
            btSoftBody::Node& node = m_Body->m_nodes[i];
            const btVector3 to = ToBt(points[std::size_t(i)]);
            if (!std::isfinite(to.x()) || !std::isfinite(to.y()) || !std::isfinite(to.z()))
                continue;
            // The previous position moves by the same amount as the present one, so the jump is
            // not taken for speed. Points that are not finite leave their vertex alone, and
            // surplus points are ignored.
            node.m_q += to - node.m_x;
            node.m_x = to;
        }
        m_Body->updateBounds();
        if (!m_Sleeping)
            Fetch();
    }
    void SetConstrainPositions(const std::vector<Vec3>& points) override {
        m_ConstrainPositions = points;
    }
    void SetConstrainMaxDistances(const std::vector<float>& maxDistances) override {
        // Starts from fresh coefficients, so biases and collision spheres set earlier are dropped
        // and only the distances remain.
        m_Coefficients.assign(maxDistances.size(), ClothConstrainCoefficients{});
        for (std::size_t i = 0; i < maxDistances.size(); ++i)
            m_Coefficients[i].maxDistance = maxDistances[i];
    }
    void SetConstrainCoefficients(const std::vector<ClothConstrainCoefficients>& c) override {
        m_Coefficients = c;
    }
    void SetConstrainNormals(const std::vector<Vec3>& normals) override {
        m_ConstrainNormals = normals;
    }
    // Vertices inside their collision sphere are pushed onto its surface, then vertices that
    // went farther than their distance from their (biased) centre are put back onto that
    // sphere; each time the speed into the violation is taken away.
    void Constrain() {
        // A vertex is constrained only if it has both a position and coefficients. Normals are
        // used only when there is one for each of these vertices, otherwise bias and collision
        // spheres have no effect.
        const int n = std::min(
            {m_Body->m_nodes.size(), int(m_ConstrainPositions.size()), int(m_Coefficients.size())});
        const bool oriented = int(m_ConstrainNormals.size()) >= n;
        for (int i = 0; i < n; ++i) {
            const ClothConstrainCoefficients& k = m_Coefficients[std::size_t(i)];
            const btVector3 at = ToBt(m_ConstrainPositions[std::size_t(i)]);
            btVector3 normal(0, 0, 0);
            if (oriented) {
                normal = ToBt(m_ConstrainNormals[std::size_t(i)]);
                const float length = normal.length();
                normal =
                    std::isfinite(length) && length > 1e-6f ? normal / length : btVector3(0, 0, 0);
            }
            // A negative or NaN distance becomes zero, which holds the vertex at its centre.
            const float limit = k.maxDistance > 0.0f ? k.maxDistance : 0.0f;
            if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || !std::isfinite(at.z()) ||
                !std::isfinite(limit))
                continue;
            btSoftBody::Node& node = m_Body->m_nodes[i];
            const float radius = k.collisionSphereRadius;
            if (radius > 0.0f && std::isfinite(radius) &&
                std::isfinite(k.collisionSphereDistance) && !normal.isZero()) {
                // The sphere lies behind the surface, its top collisionSphereDistance below the
                // constrain position. With radius 1, distance 0.1 and the normal up, the centre is
                // 1.1 below, so a vertex 0.3 below is inside and is lifted to 0.1 below.
                const btVector3 centre = at - normal * (radius + k.collisionSphereDistance);
                const btVector3 away = node.m_x - centre;
                const float distance = away.length();
                if (distance < radius) {
                    const btVector3 out = distance > 1e-7f ? away / distance : normal;
                    node.m_x = centre + out * radius;
                    const float inward = node.m_v.dot(out);
                    if (inward < 0.0f)
                        node.m_v -= out * inward;
                }
            }
            const float bias = std::isfinite(k.maxDistanceBias) ? k.maxDistanceBias : 0.0f;
            // A bias of 1 moves the centre out along the normal by the whole limit, so the vertex
            // may move outwards from its constrain position but not behind it. A bias of -1 does
            // the reverse.
            const btVector3 centre = at + normal * (bias * limit);
            const btVector3 away = node.m_x - centre;
            const float distance = away.length();
            if (distance <= limit)
                continue;
            const btVector3 out = distance > 1e-7f ? away / distance : btVector3(0, 0, 0);
            node.m_x = centre + out * limit;
            // Only the speed that leads farther out is removed. The vertex can still slide along
            // the sphere or fall back inside.
            const float outward = node.m_v.dot(out);
            if (outward > 0.0f)
                node.m_v -= out * outward;
            if (limit == 0.0f)
                node.m_v.setZero();
        }
    }
    void GetBounds(Vec3& min, Vec3& max) const override {
        min = m_Min;
        max = m_Max;
    }
    // A body that goes lets go of the vertices anchored to it.
    void ForgetBody(const btRigidBody* body) {
        std::erase_if(m_TearableAnchors, [&](const TearableAnchor& t) { return t.body == body; });
        auto& anchors = m_Body->m_anchors;
        for (int i = anchors.size() - 1; i >= 0; --i)
            if (anchors[i].m_body == body) {
                anchors[i].m_node->m_battach = 0;
                anchors.swap(i, anchors.size() - 1);
                anchors.pop_back();
            }
    }

    // The cloth's own gravity for the coming step.
    void BeforeStep() {
        // The cloth has its own cache of distances to the shapes near it, since it has its own
        // world description. Cells that have not been used for some time are dropped here, so the
        // cache does not grow as the cloth moves.
        m_Info.m_sparsesdf.GarbageCollect();
        // Put together anew before each step, so changes to the scene's gravity, the flag or the
        // external acceleration take effect without further calls.
        m_Info.m_gravity =
            ((m_Desc.flags & kClothGravity) != 0 ? m_Scene.Gravity() : btVector3(0, 0, 0)) +
            m_External;
    }
    // Tearable attachments pulled too far let go, then overstretched links tear.
    void Tear() {
        TearAttachments();
        if ((m_Desc.flags & kClothTearable) == 0)
            return;
        struct Over {
            float ratio;
            int a, b;
        };
        std::vector<Over> over;
        const btSoftBody::Node* first = &m_Body->m_nodes[0];
        for (int i = 0; i < m_Body->m_links.size(); ++i) {
            const btSoftBody::Link& l = m_Body->m_links[i];
            // Bending links cross the triangles and are no edges to tear. A link with a rest
            // length of zero has no ratio to compare.
            if (l.m_bbending != 0 || !(l.m_rl > 0.0f))
                continue;
            const float length = (l.m_n[0]->m_x - l.m_n[1]->m_x).length();
            // With a tear factor of 1.5, an edge of rest length 0.1 tears once it is longer than
            // 0.15. The nodes are kept as indices, because the links are thrown away in
            // RebuildLinks.
            if (length > m_Desc.tearFactor * l.m_rl)
                over.push_back({length / l.m_rl, int(l.m_n[0] - first), int(l.m_n[1] - first)});
        }
        if (over.empty())
            return;
        // The most stretched edges go first. A split can relieve or remove the edges round it, and
        // these should not be the ones that decide where the cloth opens.
        std::sort(over.begin(), over.end(),
                  [](const Over& x, const Over& y) { return x.ratio > y.ratio; });
        for (const Over& o : over) {
            if (!IsFaceEdge(o.a, o.b))
                continue; // an earlier split took the edge away
            // Opening one end of the edge is enough, so the second end is tried only when the
            // first cannot be split. If neither can, just the link is dropped and the triangles
            // stay joined.
            if (!Split(o.a, o.b) && !Split(o.b, o.a))
                m_TornEdges.insert(EdgeKey(o.a, o.b));
        }
        // Splitting has changed the triangles, so links and the index list are made again from
        // m_Faces. The caller sees the new vertices through GetIndices and the longer position
        // array.
        RebuildLinks();
        m_Indices.clear();
        for (const auto& f : m_Faces)
            for (int v : f)
                m_Indices.push_back(std::uint16_t(v));
    }
    void Fetch() {
        const int n = m_Body->m_nodes.size();
        m_Positions.resize(std::size_t(n));
        m_Normals.resize(std::size_t(n));
        btVector3 lo(0, 0, 0), hi(0, 0, 0);
        for (int i = 0; i < n; ++i) {
            const btSoftBody::Node& node = m_Body->m_nodes[i];
            m_Positions[std::size_t(i)] = FromBt(node.m_x);
            btVector3 normal = node.m_n;
            if (normal.length2() > 1e-12f)
                normal.normalize();
            m_Normals[std::size_t(i)] = FromBt(normal);
            // The bounds start from the first vertex, so a cloth far from the origin does not get
            // a box that reaches back to it.
            if (i == 0) {
                lo = hi = node.m_x;
            } else {
                lo.setMin(node.m_x);
                hi.setMax(node.m_x);
            }
        }
        m_Min = FromBt(lo);
        m_Max = FromBt(hi);
        // Rises with each new set of results, so a caller can see whether anything has changed
        // since it last looked.
        ++m_ResultCount;
    }
    // The world description must outlive the body that points at it: made first.
    static btSoftBodyWorldInfo MakeInfo(KitScene& scene) {
        btSoftBodyWorldInfo info;
        info.m_broadphase = &scene.Broadphase();
        info.m_dispatcher = &scene.Dispatcher();
        info.m_gravity = scene.Gravity();
        info.air_density = 0.0f;
        return info;
    }

private:
    struct TearableAnchor {
        // Node and body together identify the anchor in Bullet's own list, which has no stable
        // index because removals swap entries. The node pointer stays valid because the node array
        // never moves.
        const btSoftBody::Node* node;
        const btRigidBody* body;
        float reference; // the shortest rest length of the vertex's edges
    };
    static std::uint64_t EdgeKey(int a, int b) {
        // The smaller index goes into the upper half, so both directions of an edge give the same
        // key. EdgeKey(7, 3) and EdgeKey(3, 7) are both 3 shifted up by 32 bits plus 7.
        return (std::uint64_t(std::uint32_t(std::min(a, b))) << 32) | std::uint32_t(std::max(a, b));
    }
    // Goes back through m_Root to the point each vertex came from. A vertex made by a split thus
    // keeps the rest lengths of the original, however stretched the cloth was when it tore.
    float RestLength(int a, int b) const {
        const Vec3& p = m_Desc.points[std::size_t(m_Root[std::size_t(a)])];
        const Vec3& q = m_Desc.points[std::size_t(m_Root[std::size_t(b)])];
        return (ToBt(p) - ToBt(q)).length();
    }
    float ShortestEdge(int v) const {
        float shortest = 0.0f;
        for (std::size_t k = 0; k < m_Faces.size(); ++k)
            for (int j = 0; j < 3 && m_FaceSlots[k] >= 0; ++j)
                if (m_Faces[k][std::size_t(j)] == v)
                    for (int o : {m_Faces[k][std::size_t((j + 1) % 3)],
                                  m_Faces[k][std::size_t((j + 2) % 3)]}) {
                        const float r = RestLength(v, o);
                        if (r > 0.0f && (shortest == 0.0f || r < shortest))
                            shortest = r;
                    }
        // A vertex without a usable edge falls back to the thickness, with a small floor, so that
        // its attachment does not tear at the slightest pull.
        return shortest > 0.0f ? shortest : std::max(m_Desc.thickness, 1e-3f);
    }
    bool IsFaceEdge(int a, int b) const {
        for (std::size_t k = 0; k < m_Faces.size(); ++k) {
            const auto& f = m_Faces[k];
            if (m_FaceSlots[k] >= 0 && std::find(f.begin(), f.end(), a) != f.end() &&
                std::find(f.begin(), f.end(), b) != f.end())
                return true;
        }
        return false;
    }
    void TearAttachments() {
        if (m_TearableAnchors.empty())
            return;
        auto& anchors = m_Body->m_anchors;
        for (int i = anchors.size() - 1; i >= 0; --i) {
            auto it = std::find_if(
                m_TearableAnchors.begin(), m_TearableAnchors.end(), [&](const TearableAnchor& t) {
                    return t.node == anchors[i].m_node && t.body == anchors[i].m_body;
                });
            if (it == m_TearableAnchors.end())
                continue;
            // Where the anchor point has moved with its body. The distance from there to the
            // vertex is how far the attachment has been pulled.
            const btVector3 at = anchors[i].m_body->getWorldTransform() * anchors[i].m_local;
            const float pulled = (anchors[i].m_node->m_x - at).length();
            // With a factor of 1.5 and a shortest edge of 0.1 the attachment lets go once the gap
            // is above 0.05.
            if (!(pulled > (m_Desc.attachmentTearFactor - 1.0f) * it->reference))
                continue;
            btSoftBody::Node* node = anchors[i].m_node;
            m_TearableAnchors.erase(it);
            anchors.swap(i, anchors.size() - 1);
            anchors.pop_back();
            // A vertex may hang on several anchors. Its attached mark is cleared only when the
            // last one is gone.
            bool held = false;
            for (int k = 0; k < anchors.size(); ++k)
                held = held || anchors[k].m_node == node;
            if (!held)
                node->m_battach = 0;
        }
    }
    // Vertex v leaves the triangles on its edge to w, and those beside them short of the
    // triangles' other edges at v, to a copy of itself; false when those are all of v's
    // triangles (nothing would open) or there is no room.
    bool Split(int v, int w) {
        // Two limits stop a split: the reserved node array must not move, and the indices handed
        // out have 16 bits, so 65536 vertices are the most they can name.
        if (m_Body->m_nodes.size() >= m_Capacity || m_Body->m_nodes.size() >= 65536)
            return false;
        std::vector<std::size_t> fan;
        std::vector<int> cut;
        for (std::size_t k = 0; k < m_Faces.size(); ++k) {
            const auto& f = m_Faces[k];
            if (m_FaceSlots[k] < 0 || std::find(f.begin(), f.end(), v) == f.end())
                continue;
            // The fan is all triangles at v. The cut vertices are the far corners of the triangles
            // on the edge from v to w, and the cloth will open along the lines from v to them.
            fan.push_back(k);
            if (std::find(f.begin(), f.end(), w) != f.end())
                for (int x : f)
                    if (x != v && x != w)
                        cut.push_back(x);
        }
        // Triangles of the fan joined across their shared edges at v, except the cut ones.
        std::vector<std::size_t> group(fan.size());
        for (std::size_t i = 0; i < fan.size(); ++i)
            group[i] = i;
        // Follows the links to the group's representative and shortens the path on the way. Two
        // triangles belong together when this gives the same result for both.
        auto find = [&](std::size_t i) {
            while (group[i] != i)
                i = group[i] = group[group[i]];
            return i;
        };
        for (std::size_t i = 0; i < fan.size(); ++i)
            for (std::size_t j = i + 1; j < fan.size(); ++j)
                for (int y : m_Faces[fan[i]]) {
                    // Two triangles that share a second vertex besides v share an edge at v, and
                    // they join unless that vertex is a cut one. For an inner vertex with six
                    // triangles, the two on the edge to w form one group and the other four the
                    // second.
                    const auto& g = m_Faces[fan[j]];
                    if (y == v || std::find(g.begin(), g.end(), y) == g.end() ||
                        std::find(cut.begin(), cut.end(), y) != cut.end())
                        continue;
                    group[find(i)] = find(j);
                }
        std::size_t seed = fan.size();
        for (std::size_t i = 0; i < fan.size() && seed == fan.size(); ++i) {
            const auto& f = m_Faces[fan[i]];
            if (std::find(f.begin(), f.end(), w) != f.end())
                seed = i;
        }
        if (seed == fan.size())
            return false;
        std::vector<std::size_t> moving;
        for (std::size_t i = 0; i < fan.size(); ++i)
            if (find(i) == find(seed))
                moving.push_back(fan[i]);
        // If all triangles moved, the copy would simply take the place of v and no gap would open.
        if (moving.size() == fan.size())
            return false;
        const int copy = m_Body->m_nodes.size();
        m_Body->appendNode(m_Body->m_nodes[v].m_x, 1.0f);
        // The references are taken after appendNode, which changes the node array's size.
        // Position, velocity and the previous position are the same in both, so the tear starts
        // without a jolt.
        btSoftBody::Node& from = m_Body->m_nodes[v];
        btSoftBody::Node& to = m_Body->m_nodes[copy];
        to.m_q = from.m_q;
        to.m_v = from.m_v;
        to.m_n = from.m_n;
        to.m_area = from.m_area;
        from.m_im *= 2.0f; // the two share the mass
        to.m_im = from.m_im;
        // The triangles are changed in two places, in m_Faces as indices and in the body's faces
        // as node pointers. Both must agree, as links are built from the first and areas and
        // normals from the second.
        for (std::size_t k : moving) {
            for (int& x : m_Faces[k])
                if (x == v)
                    x = copy;
            btSoftBody::Face& face = m_Body->m_faces[m_FaceSlots[k]];
            for (auto& node : face.m_n)
                if (node == &from)
                    node = &to;
        }
        // The root leads straight to the description's point, also for a copy of a copy. The
        // parent is the vertex that was split, which may itself be a copy.
        m_Root.push_back(m_Root[std::size_t(v)]);
        m_Parents.push_back(std::uint16_t(v));
        return true;
    }
    // Stretch links along the triangles' edges (torn ones left out), bending links between the
    // far ends of two edges at a vertex; rest lengths from the description's points.
    void RebuildLinks() {
        m_Body->m_links.resize(0);
        const int n = m_Body->m_nodes.size();
        std::vector<std::vector<int>> around(static_cast<std::size_t>(n));
        std::unordered_map<std::uint64_t, bool> linked;
        auto link = [&](int a, int b, bool bending) {
            m_Body->appendLink(a, b, bending ? m_Bend : m_Stretch, false);
            btSoftBody::Link& l = m_Body->m_links[m_Body->m_links.size() - 1];
            l.m_rl = RestLength(a, b);
            // Bullet works with the squared rest length kept in the link, so it has to be set
            // together with m_rl.
            l.m_c1 = l.m_rl * l.m_rl;
            l.m_bbending = bending ? 1 : 0;
            linked[EdgeKey(a, b)] = bending;
        };
        for (std::size_t k = 0; k < m_Faces.size(); ++k)
            for (int j = 0; j < 3 && m_FaceSlots[k] >= 0; ++j) {
                const int a = m_Faces[k][std::size_t(j)], b = m_Faces[k][std::size_t((j + 1) % 3)];
                const std::uint64_t key = EdgeKey(a, b);
                // Each edge gets one link although two triangles share it. Edges with both ends
                // alike and edges torn without a split are left out.
                if (a == b || linked.count(key) != 0 || m_TornEdges.count(key) != 0)
                    continue;
                link(a, b, false);
                around[std::size_t(a)].push_back(b);
                around[std::size_t(b)].push_back(a);
            }
        for (int c = 0; c < n; ++c) {
            const auto& ring = around[std::size_t(c)];
            for (std::size_t i = 0; i < ring.size(); ++i)
                for (std::size_t j = i + 1; j < ring.size(); ++j) {
                    const int a = ring[i], b = ring[j];
                    // Two halves of one split vertex must not be linked, since a link of rest
                    // length zero would pull the tear shut. Vertices that already share a link
                    // need no second one.
                    if (m_Root[std::size_t(a)] == m_Root[std::size_t(b)] ||
                        linked.count(EdgeKey(a, b)) != 0)
                        continue;
                    link(a, b, true);
                }
        }
        // Rest lengths are set here: the body must not take them from the current shape.
        m_Body->updateLinkConstants();
        m_Body->updateArea();
        m_Body->m_bUpdateRtCst = false;
    }
    void ApplyAll() {
        const ClothDesc& d = m_Desc;
        // Brings a setting into the range 0 to 1 and reads NaN or infinity as 0.
        auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
        m_Stretch->m_kLST = std::max(unit(d.stretchingStiffness), 1e-3f);
        m_Bend->m_kLST = (d.flags & kClothBending) != 0 ? unit(d.bendingStiffness) : 0.0f;
        m_Body->m_cfg.kDP = (d.flags & kClothDamping) != 0 ? unit(d.dampingCoefficient) : 0.0f;
        m_Body->m_cfg.kDF = unit(d.friction);
        m_Body->m_cfg.kPR = (d.flags & kClothPressure) != 0 && std::isfinite(d.pressure)
                                ? std::max(d.pressure, 0.0f)
                                : 0.0f;
        // The switch for disabled collisions concerns contacts with rigid bodies. Self collision
        // is added by its own flag afterwards, so a cloth can have either one without the other.
        m_Body->m_cfg.collisions =
            (d.flags & kClothCollisionDisabled) != 0 ? 0 : btSoftBody::fCollision::SDF_RS;
        if ((d.flags & kClothSelfCollision) != 0)
            m_Body->m_cfg.collisions |= btSoftBody::fCollision::VF_SS;
        const float thickness = std::isfinite(d.thickness) ? std::max(d.thickness, 1e-4f) : 1e-4f;
        m_Body->getCollisionShape()->setMargin(thickness);
    }

    KitScene& m_Scene;
    ClothDesc m_Desc;
    std::unique_ptr<btSoftBody> m_Body;
    ObjectTag m_Tag;
    btSoftBody::Material* m_Stretch = nullptr;
    btSoftBody::Material* m_Bend = nullptr;
    btSoftBodyWorldInfo m_Info;
    btVector3 m_External{0, 0, 0};
    bool m_Sleeping = false;
    std::vector<Vec3> m_Positions;
    std::uint64_t m_ResultCount = 0;
    std::vector<Vec3> m_ConstrainPositions;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<Vec3> m_ConstrainNormals;
    std::vector<Vec3> m_Normals;
    Vec3 m_Min, m_Max;
    int m_Capacity = 0;
    int m_Pinned = 0;
    std::vector<int> m_FaceSlots;            // per triangle: its face of the body, -1 none
    std::vector<std::array<int, 3>> m_Faces; // the triangles as they are now
    std::vector<int> m_Root;                 // per vertex: the description's point it came from
    std::vector<std::uint16_t> m_Parents;
    std::vector<std::uint16_t> m_Indices;
    std::unordered_set<std::uint64_t> m_TornEdges; // edges whose link tore without a split
    std::vector<TearableAnchor> m_TearableAnchors;
};

// The test that both CookClothMesh and CreateCloth use, so a mesh that cooks can also be created.
// The index count must be a multiple of three and every index must name a point. Triangles with
// repeated corners are accepted.
bool ClothMeshCooks(const ClothDesc& desc) {
    const std::size_t count = desc.points.size();
    if (count == 0 || count > 65536 || desc.indices.size() < 3 || desc.indices.size() % 3 != 0)
        return false;
    if (!std::all_of(desc.points.begin(), desc.points.end(),
                     [](const Vec3& p) { return Finite(p); }))
        return false;
    // Every point must be in a triangle (a loose one would have no mass).
    std::vector<bool> used(count, false);
    for (std::uint16_t index : desc.indices) {
        if (index >= count)
            return false;
        used[index] = true;
    }
    return std::find(used.begin(), used.end(), false) == used.end();
}

Cloth* KitScene::CreateCloth(const ClothDesc& desc) {
    if (!ClothMeshCooks(desc))
        return nullptr;
    const std::size_t count = desc.points.size();
    std::vector<int> triangles;
    triangles.reserve(desc.indices.size());
    float area = 0.0f;
    for (std::size_t i = 0; i < desc.indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            triangles.push_back(int(desc.indices[i + k]));
        const btVector3 a = ToBt(desc.points[desc.indices[i]]);
        const btVector3 b = ToBt(desc.points[desc.indices[i + 1]]);
        const btVector3 c = ToBt(desc.points[desc.indices[i + 2]]);
        // Half the length of the cross product is the triangle's area, measured on the points as
        // described. The constructor multiplies the sum by the density to get the mass.
        area += 0.5f * (b - a).cross(c - a).length();
    }
    // The body is built here rather than by the helpers so that its nodes have room for the
    // vertices tearing makes before any link, face or anchor points at them.
    btSoftBodyWorldInfo info = KitCloth::MakeInfo(*this);
    auto* body = new btSoftBody(&info, 0, nullptr, nullptr);
    // Room for tearing is fixed here: the larger of maxVertices and the number of points, but at
    // most 65536. With maxVertices at or below the number of points the cloth has no spare
    // vertices to split into.
    body->m_nodes.reserve(int(std::min<std::size_t>(std::max(desc.maxVertices, count), 65536)));
    for (const Vec3& p : desc.points)
        body->appendNode(ToBt(p), 1.0f);
    std::vector<int> faceSlots;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle with a repeated corner gets no face in the body, but its slot stays so that
        // faceSlots runs in step with the index list. Code that walks the triangles skips slots
        // below zero.
        if (a == b || b == c || a == c) {
            faceSlots.push_back(-1); // no face of its own, its index kept
            continue;
        }
        faceSlots.push_back(body->m_faces.size());
        body->appendFace(a, b, c);
    }
    // The cloth takes its own copy of the world description and points the body at it.
    m_Cloths.push_back(
        std::make_unique<KitCloth>(*this, desc, body, area, info, std::move(faceSlots)));
    return m_Cloths.back().get();
}

void KitScene::ReleaseCloth(Cloth* cloth) {
    auto it = std::find_if(m_Cloths.begin(), m_Cloths.end(),
                           [&](const auto& c) { return c.get() == cloth; });
    if (it != m_Cloths.end())
        m_Cloths.erase(it);
}

Cloth* KitScene::GetCloth(int index) const {
    return index >= 0 && std::size_t(index) < m_Cloths.size() ? m_Cloths[std::size_t(index)].get()
                                                              : nullptr;
}

void KitScene::ForgetClothAnchors(const btRigidBody* body) {
    // Asks every cloth, because any of them may have anchors on the body that is about to go.
    for (auto& c : m_Cloths)
        c->ForgetBody(body);
}

void KitScene::ClothsBeforeStep() {
    for (auto& c : m_Cloths)
        c->BeforeStep();
}

void KitScene::FetchCloths() {
    for (auto& c : m_Cloths)
        if (!c->IsSleeping()) {
            // Tearing comes first, as it may add vertices. The constraints then have the last word
            // on positions, and only after that are the results copied out. Sleeping cloths are
            // passed over and keep their last results.
            c->Tear();
            c->Constrain();
            c->Fetch();
        }
}

void KitScene::JointsBeforeStep(float dt) {
    for (auto& j : m_Joints)
        j->BeforeStep(dt);
}

void KitScene::JointsAfterStep(float) {
    for (auto& j : m_Joints) {
        float force = j->BreakingForce();
        if (force >= 0.0f) {
            // The constraint leaves the world before the joint is reported, so a broken joint has
            // no effect in the next step. The joint object stays valid until the caller releases
            // it. Joints that hold are then corrected for drift.
            j->Detach();
            m_Broken.push_back({j.get(), force});
        } else {
            j->Project();
        }
    }
}

void KitJoint::Project() {
    if (m_Broken || m_Desc.kind != JointKind::kD6 || m_Desc.projectionMode == 0)
        return;
    // Only a simulated dynamic body may be moved. A missing actor, a static one or a kinematic one
    // keeps its place, and if that is true of both sides nothing is projected.
    auto movable = [&](int i) {
        auto* a = static_cast<KitActor*>(m_Desc.actors[i]);
        return a != nullptr && a->IsDynamic() && !a->IsKinematic();
    };
    // The second body follows the first; the first moves when the second cannot.
    const int mover = movable(1) ? 1 : movable(0) ? 0 : -1;
    if (mover < 0)
        return;
    btRigidBody& body = BodyOf(mover);
    const btTransform f0 = BodyOf(0).getWorldTransform() * Frame(0, false);
    const btTransform f1 = BodyOf(1).getWorldTransform() * Frame(1, false);
    // The error is measured as the second frame's offset from the first. The second body is moved
    // against it, the first along it, and either way the frames come together.
    const float sign = mover == 1 ? -1.0f : 1.0f;
    btTransform pose = body.getWorldTransform();

    // Linear: the offset of the second frame from the first along the locked axes, and past the
    // limit along the limited ones.
    btVector3 local = f0.getBasis().transpose() * (f1.getOrigin() - f0.getOrigin());
    // The error is what the joint does not allow, taken axis by axis in the first frame. With a
    // limit of 0.5, an offset of 0.8 leaves 0.3 and one of -0.7 leaves -0.2. Free axes leave
    // nothing.
    btVector3 error(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
        const float v = local[axis];
        if (m_Desc.linearMotion[axis] == kMotionLocked)
            error[axis] = v;
        else if (m_Desc.linearMotion[axis] == kMotionLimited) {
            const float limit = std::fabs(m_Desc.linearLimit.value);
            error[axis] = v > limit ? v - limit : v < -limit ? v + limit : 0.0f;
        }
    }
    const float length = error.length();
    const float allowed = std::max(m_Desc.projectionDistance, 0.0f);
    bool moved = false;
    if (length > allowed && length > 0.0f) {
        const btVector3 worldError = f0.getBasis() * error;
        // Only the part beyond the allowed distance is taken back. An error of 0.3 with 0.1
        // allowed moves the body by 0.2 and leaves 0.1 for the solver.
        const btVector3 correction = worldError * ((length - allowed) / length);
        pose.setOrigin(pose.getOrigin() + correction * sign);
        // No more drift along the error.
        const btVector3 direction = worldError / length;
        btVector3 v = body.getLinearVelocity();
        const btVector3 other = BodyOf(1 - mover).getLinearVelocity();
        // The body takes on the other one's speed along the error, so it does not drift away again
        // at once. Its motion in the other directions is unchanged.
        v -= direction * (v - other).dot(direction);
        body.setLinearVelocity(v);
        moved = true;
    }

    // Angular (mode 1 only, all three angles locked): the turn between the frames held to the
    // projection angle.
    const bool angularLocked = m_Desc.twistMotion == kMotionLocked &&
                               m_Desc.swing1Motion == kMotionLocked &&
                               m_Desc.swing2Motion == kMotionLocked;
    if (m_Desc.projectionMode == 1 && angularLocked) {
        btQuaternion rel;
        (f0.getBasis().transpose() * f1.getBasis()).getRotation(rel);
        // The quaternions q and -q stand for the same turn. The one with positive w gives the
        // angle of the shorter way round, at most half a turn.
        if (rel.getW() < 0.0f)
            rel = -rel;
        // The real part is the cosine of half the angle, so 0.966 is about 0.52, or 30 degrees.
        // Rounding can push it slightly above 1, where acos would give NaN, hence the clamp.
        const float angle = 2.0f * std::acos(std::clamp(float(rel.getW()), -1.0f, 1.0f));
        const float allowedAngle = std::max(m_Desc.projectionAngle, 0.0f);
        if (angle > allowedAngle && angle > 1e-6f) {
            const btVector3 axis = btVector3(rel.getX(), rel.getY(), rel.getZ()).normalized();
            // The excess turn, in world axes, taken off the mover (or put on, for the first).
            const btQuaternion back(f0.getBasis() * axis, (angle - allowedAngle) * sign);
            // About the mover's own anchor, so the anchors stay where the linear part left them.
            const btVector3 pivot = pose * ToBt(m_Desc.localAnchor[mover]);
            pose.setRotation((back * pose.getRotation()).normalized());
            // Turning the body about its own centre would carry the anchor away. The centre is
            // swung round the anchor by the same turn, so the anchor stays fixed.
            pose.setOrigin(pivot + btMatrix3x3(back) * (pose.getOrigin() - pivot));
            body.setAngularVelocity(BodyOf(1 - mover).getAngularVelocity());
            moved = true;
        }
    }
    if (moved) {
        // Both transforms are set, so the correction is a change of place and not a motion with a
        // speed. All changes were collected in pose, and the body is written once.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        if (body.getMotionState() != nullptr)
            body.getMotionState()->setWorldTransform(pose);
        body.activate(true);
    }
}

// Scenes share no state through the kit, each has its own world, solver and layer matrix.
class BulletKit final : public Kit {
public:
    std::unique_ptr<Scene> CreateScene() override { return std::make_unique<KitScene>(); }
};

} // namespace

// Writes nothing unless the whole hull could be made. Points inside the hull are dropped, so the
// cooked mesh may have fewer points than were given, in another order. The limit leaves room for
// 16-bit indices.
bool CookConvexMesh(const Vec3* points, std::size_t count, std::vector<std::uint8_t>& out) {
    if (points == nullptr || count < 3 || count > 65535)
        return false;
    std::vector<float> coords;
    coords.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        if (!Finite(points[i]))
            return false;
        coords.insert(coords.end(), {points[i].x, points[i].y, points[i].z});
    }
    btConvexHullComputer hull;
    // The points lie 12 bytes apart, three floats each. The two zeros mean that the hull is not
    // shrunk, so the cooked mesh has the size of its points.
    hull.compute(coords.data(), 12, int(count), 0.0f, 0.0f);
    if (hull.vertices.size() < 3 || hull.faces.size() == 0 || hull.vertices.size() > 65535)
        return false;
    std::vector<Vec3> hullPoints;
    for (int i = 0; i < hull.vertices.size(); ++i)
        hullPoints.push_back(FromBt(hull.vertices[i]));
    // Each face (counter-clockwise seen from outside) as a fan of triangles.
    std::vector<std::uint16_t> triangles;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const int apex = first->getSourceVertex();
        const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
        // A face with corners 0, 1, 2, 3 starts after the edge from 0 to 1 and gives the triangles
        // (0, 1, 2) and (0, 2, 3). The last edge leads back to the apex and would give a triangle
        // without area, so it is left out. The guard ends the loop even if the edges did not
        // close.
        for (int guard = 0; e != first && guard < hull.vertices.size(); ++guard) {
            const int b = e->getSourceVertex(), c = e->getTargetVertex();
            if (c != apex)
                triangles.insert(triangles.end(),
                                 {std::uint16_t(apex), std::uint16_t(b), std::uint16_t(c)});
            e = e->getNextEdgeOfFace();
        }
    }
    WriteCooked(true, hullPoints, triangles, out);
    return true;
}

bool CookClothMesh(const ClothDesc& desc) {
    return ClothMeshCooks(desc);
}

// Keeps the points and triangles as given, including duplicates and points no triangle uses. All
// checks come before WriteCooked, so a refused mesh leaves the output as it was.
bool CookTriangleMesh(const Vec3* points, std::size_t count, const std::uint16_t* indices,
                      std::size_t triangleCount, bool flipNormals, std::vector<std::uint8_t>& out) {
    if (points == nullptr || indices == nullptr || count == 0 || count > 65536 ||
        triangleCount == 0 || triangleCount > (std::size_t(1) << 24))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!Finite(points[i]))
            return false;
    std::vector<std::uint16_t> triangles(indices, indices + triangleCount * 3);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        if (triangles[i] >= count || triangles[i + 1] >= count || triangles[i + 2] >= count)
            return false;
        // Exchanging two corners turns the winding, (0, 1, 2) becomes (0, 2, 1), and with it the
        // normal that KitShape::Raycast answers.
        if (flipNormals)
            std::swap(triangles[i + 1], triangles[i + 2]);
    }
    WriteCooked(false, std::vector<Vec3>(points, points + count), triangles, out);
    return true;
}

// Reads the bytes that WriteCooked made and checks them fully before any shape uses them. The
// answer is null for a wrong header, a size that does not match exactly, a point that is not
// finite, an index out of range or a mesh without triangles. The caller owns the first reference
// and gives it back with Release.
CookedMesh* CreateCookedMesh(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 20;
    if (data == nullptr || size < kHeader || std::memcmp(data, kCookedMagic, 4) != 0)
        return nullptr;
    // The numbers are copied out with memcpy because the bytes may start at any address, and
    // reading an unaligned integer directly is not allowed.
    std::uint32_t version = 0, kind = 0, pointCount = 0, triangleCount = 0;
    std::memcpy(&version, data + 4, 4);
    std::memcpy(&kind, data + 8, 4);
    std::memcpy(&pointCount, data + 12, 4);
    std::memcpy(&triangleCount, data + 16, 4);
    if (version != kCookedVersion || kind > 1 || pointCount == 0 || pointCount > 65536 ||
        std::uint64_t(size) !=
            kHeader + std::uint64_t(pointCount) * 12 + std::uint64_t(triangleCount) * 6)
        return nullptr;
    std::vector<Vec3> points(pointCount);
    for (std::uint32_t i = 0; i < pointCount; ++i) {
        float xyz[3];
        std::memcpy(xyz, data + kHeader + i * 12, 12);
        points[i] = Vec3{xyz[0], xyz[1], xyz[2]};
        if (!Finite(points[i]))
            return nullptr;
    }
    std::vector<std::uint16_t> triangles(std::size_t(triangleCount) * 3);
    std::memcpy(triangles.data(), data + kHeader + std::size_t(pointCount) * 12,
                triangles.size() * 2);
    for (std::uint16_t i : triangles)
        if (i >= pointCount)
            return nullptr;
    if (triangles.empty())
        return nullptr;
    return new KitMesh(kind == 0, std::move(points), std::move(triangles));
}

namespace {

// The closest solid body of another actor on the mask's layers.
struct SweepFilter final : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, std::uint32_t mask, const Actor* skip)
        : ClosestConvexResultCallback(from, to), layerMask(mask), ignore(skip) {}
    // The layer compared is that of the actor, not of the single shape as in the raycasts, because
    // the sweep meets the actor's body as a whole. Triggers, cloths and the ignored actor let the
    // capsule pass.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr || tag->trigger != nullptr || tag->actor == nullptr ||
            tag->actor == ignore)
            return false;
        return (layerMask >> (tag->layer & 31) & 1u) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        // For a compound Bullet puts the child's index in this field. A body with a plain shape
        // may give no such information, and child is then -1.
        child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t layerMask;
    const Actor* ignore;
    int child = -1;
};

} // namespace

// Moves an upright capsule, its length along y, from one place to another without turning it and
// finds the first body in the way. The start is the capsule's centre, and cylinderHeight is only
// the straight part between the caps.
bool KitScene::SweepCapsule(const Vec3& from, float radius, float cylinderHeight,
                            const Vec3& motion, std::uint32_t layerMask, const Actor* ignore,
                            SweepHit& hit) const {
    const btVector3 start = ToBt(from), delta = ToBt(motion);
    // The comparisons are written so that NaN fails as well. A motion shorter than about 1e-6 has
    // no direction to sweep in and counts as no hit.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(cylinderHeight) ||
        !(delta.length2() > 1e-12f) || !std::isfinite(delta.length2()) ||
        !std::isfinite(start.length2()) || layerMask == 0)
        return false;
    btCapsuleShape capsule(radius, std::max(0.0f, cylinderHeight));
    btTransform a(btQuaternion::getIdentity(), start),
        b(btQuaternion::getIdentity(), start + delta);
    SweepFilter filter(start, start + delta, layerMask, ignore);
    m_World.convexSweepTest(&capsule, a, b, filter, 0.0f);
    if (!filter.hasHit())
        return false;
    // The part of the motion that was possible, from 0 to 1. A motion of length 4 with fraction
    // 0.25 is stopped after 1.
    hit.fraction = float(filter.m_closestHitFraction);
    hit.point = FromBt(filter.m_hitPointWorld);
    btVector3 n = filter.m_hitNormalWorld;
    if (n.length2() > 0.0f)
        n.normalize();
    hit.normal = FromBt(n);
    hit.shape = nullptr;
    const auto* tag = static_cast<const ObjectTag*>(filter.m_hitCollisionObject->getUserPointer());
    if (tag != nullptr && tag->actor != nullptr) {
        KitShape* first = nullptr;
        for (const auto& s : tag->actor->Shapes()) {
            if (s->IsTrigger())
                continue;
            if (first == nullptr)
                first = s.get();
            if (s->childIndex == filter.child)
                hit.shape = s.get();
        }
        if (hit.shape == nullptr)
            hit.shape = first;
    }
    return true;
}

// Checks the input before copying it, as MakeHeightGrid reads the samples without a test. The new
// field starts with one reference, which belongs to the caller.
HeightField* CreateHeightField(int rows, int columns, const std::int16_t* samples) {
    if (samples == nullptr || !HeightGridSizeOk(rows, columns))
        return nullptr;
    return new KitHeightField(MakeHeightGrid(rows, columns, samples));
}

std::size_t GetHeightFieldCount() {
    return g_HeightFields.load();
}

std::size_t GetCookedMeshCount() {
    return g_CookedMeshes.load();
}

std::unique_ptr<Kit> CreateKit() {
    return std::make_unique<BulletKit>();
}

} // namespace physkit
