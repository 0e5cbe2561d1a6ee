/*
 * Turns the point lists of edge and polygon colliders into physics shapes. Stored points stay in
 * local space; when shapes are made they go through the transform into the body's frame, where
 * near-coincident neighbours are welded. An edge then becomes one chain, while polygon paths are
 * tessellated together, merged into convex pieces and passed through the validity test before each
 * becomes a shape. Edits replace the stored points and call Recreate only while the collider is
 * added to the manager.
 */
#include "Physics2D/PolygonCollider2D.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics2D/Physics2DInternal.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteOutline.h"
#include "Sprites/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// The root is about 0.0071, more than the spacing CreateChain demands between neighbouring
// vertices, so welded points satisfy its assertion.
constexpr float kEdgeWeld = 5.025e-5f;     // squared: edge points closer than this merge
// The root is 0.005. This weld compares only neighbours along a path or piece, unlike kHullWeld,
// which is used against all points kept so far.
constexpr float kPolygonWeld = 2.5e-5f;    // squared: path and piece points
// A point may lie up to 1,000,000 units from the body's origin.
constexpr double kFarSquared = 1e12;       // squared distance from the origin
constexpr float kHullWeld = 0.0025f;       // squared: the validity test's merge
constexpr float kMinEdge = 1.4210855e-14f; // 2^-46
constexpr float kMinArea = 1.1920929e-7f;  // 2^-23
// Sizes the stack arrays for kept points, hull indices and shape points, and caps merging in
// MergeConvex. It has to agree with the vertex limit of the physics library.
constexpr int kMaxPolygonVertices = 8;

// Positive when b turns counter-clockwise from a; the winding, convexity and hull tests all rest
// on this sign.
float Cross(const Vector2f& a, const Vector2f& b) {
    return a.x * b.y - a.y * b.x;
}
Vector2f Sub(const Vector2f& a, const Vector2f& b) {
    return Vector2f(a.x - b.x, a.y - b.y);
}
float DistanceSquared(const Vector2f& a, const Vector2f& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Lets one Transfer template serve reading and writing: a transfer type without a static
// IsReading() counts as not reading, and the copy back into the collider is then not compiled at
// all.
template <class T> constexpr bool Reads() {
    if constexpr (requires { T::IsReading(); })
        return T::IsReading();
    else
        return false;
}

// The point-list field's element: a Vector2f with its type name.
struct TransferPoint {
    float x = 0.0f, y = 0.0f;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};
using TransferPath = std::vector<TransferPoint>;

TransferPath ToTransfer(const std::vector<Vector2f>& points) {
    TransferPath out(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        out[i] = TransferPoint{points[i].x, points[i].y};
    return out;
}
std::vector<Vector2f> FromTransfer(const TransferPath& points) {
    std::vector<Vector2f> out(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        out[i] = Vector2f(points[i].x, points[i].y);
    return out;
}

// Mirrors the nesting of the serialized polygon, so that the paths sit in an m_Paths field inside
// m_Poly. It is a temporary used only during Transfer.
struct TransferPolygon {
    std::vector<TransferPath> m_Paths;
    static const char* GetTypeString() { return "Polygon2D"; }
    template <class T> void Transfer(T& transfer) { transfer.Transfer(m_Paths, "m_Paths"); }
};

// Local points through the transform into the body's frame; false for a point that is not
// finite or lies too far out.
bool ToBody(const Transform& t, const b2Body& body, const Vector2f& local, Vector2f& out) {
    const Vector3f w = t.TransformPoint(Vector3f(local.x, local.y, 0.0f));
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z))
        return false;
    const b2Vec2 p = body.GetLocalPoint(b2Vec2(w.x, w.y));
    if (!std::isfinite(p.x) || !std::isfinite(p.y) ||
        double(p.x) * p.x + double(p.y) * p.y > kFarSquared)
        return false;
    out = Vector2f(p.x, p.y);
    return true;
}

// Greedy merging of triangles across shared edges while the result stays convex and small.
void MergeConvex(const std::vector<Vector2f>& vertices, const std::vector<int32_t>& triangles,
                 std::vector<std::vector<int32_t>>& polygons) {
    polygons.clear();
    auto at = [&](int32_t i) { return vertices[std::size_t(i)]; };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const float area = Cross(Sub(at(b), at(a)), Sub(at(c), at(a)));
        // Written as a negated comparison so that a NaN area is skipped together with a zero one.
        if (!(std::fabs(area) > 0.0f))
            continue;
        // All triangles must wind the same way: only then does an edge shared by two of them run a
        // to b in one and b to a in the other, which the neighbour search below relies on.
        if (area < 0.0f)
            std::swap(b, c);
        polygons.push_back({a, b, c});
    }
    // Packs a directed edge into 64 bits, start index in the upper half, so 1 to 2 and 2 to 1 are
    // different keys.
    auto key = [](int32_t a, int32_t b) {
        return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
    };
    // Maps each directed edge to the polygon that has it on its border. It must follow every
    // merge, or a lookup would lead to a polygon that no longer has the edge.
    std::unordered_map<std::uint64_t, std::size_t> owner;
    auto own = [&](std::size_t p) {
        const auto& v = polygons[p];
        for (std::size_t k = 0; k < v.size(); ++k)
            owner[key(v[k], v[(k + 1) % v.size()])] = p;
    };
    auto disown = [&](std::size_t p) {
        const auto& v = polygons[p];
        for (std::size_t k = 0; k < v.size(); ++k) {
            auto it = owner.find(key(v[k], v[(k + 1) % v.size()]));
            // If two polygons list the same directed edge, the later one owns the entry; the
            // earlier one must not erase it.
            if (it != owner.end() && it->second == p)
                owner.erase(it);
        }
    };
    for (std::size_t p = 0; p < polygons.size(); ++p)
        own(p);
    auto convex = [&](const std::vector<int32_t>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            const Vector2f a = at(v[k]), b = at(v[(k + 1) % v.size()]),
                           c = at(v[(k + 2) % v.size()]);
            const Vector2f e1 = Sub(b, a), e2 = Sub(c, b);
            // Dividing the cross product by both edge lengths gives the sine of the turn, so the
            // tolerance is an angle of about a millionth of a radian whatever the size of the
            // polygon. Straight corners therefore pass, and collinear points can stay in a piece.
            const float scale =
                std::sqrt((e1.x * e1.x + e1.y * e1.y) * (e2.x * e2.x + e2.y * e2.y));
            if (Cross(e1, e2) < -1e-6f * scale)
                return false;
        }
        return true;
    };
    // Each polygon in turn takes its neighbours while the result stays convex and small;
    // merged ones are left empty and removed at the end.
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        bool merged = !polygons[i].empty();
        // After a merge the scan starts again over the enlarged outline, whose new edges may have
        // further neighbours. It ends because each merge empties one polygon.
        while (merged) {
            merged = false;
            const std::vector<int32_t> vi = polygons[i];
            for (std::size_t k = 0; k < vi.size() && !merged; ++k) {
                const int32_t a = vi[k], b = vi[(k + 1) % vi.size()];
                // The neighbour across a to b holds the same edge reversed. It may stand before or
                // after i in the list.
                auto it = owner.find(key(b, a));
                if (it == owner.end() || it->second == i || polygons[it->second].empty())
                    continue;
                const std::size_t j = it->second;
                const std::vector<int32_t>& vj = polygons[j];
                // The two ends of the shared edge are in both loops and count once: two triangles
                // give 3 + 3 - 2 = 4 points, a hexagon and a quad give exactly 8.
                if (vi.size() + vj.size() - 2 > std::size_t(kMaxPolygonVertices))
                    continue;
                // i from b round to a, then j's points strictly between a and b.
                std::vector<int32_t> joined;
                // With i = {0, 1, 2} and the shared edge 1 to 2, this yields 2, 0, 1. For j = {2,
                // 1, 3} the loop below starts two places after b and adds 3, giving {2, 0, 1, 3}.
                for (std::size_t n = 0; n < vi.size(); ++n)
                    joined.push_back(vi[(k + 1 + n) % vi.size()]);
                const std::size_t m =
                    std::size_t(std::find(vj.begin(), vj.end(), b) - vj.begin()); // b -> a in j
                for (std::size_t n = 2; n < vj.size(); ++n)
                    joined.push_back(vj[(m + n) % vj.size()]);
                // A repeated index means the two polygons also touch away from this edge, so the
                // joined outline would visit a vertex twice. The convexity test looks only at
                // single corners and could miss that.
                std::vector<int32_t> sorted = joined;
                std::sort(sorted.begin(), sorted.end());
                if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ||
                    !convex(joined))
                    continue;
                // Both polygons must be disowned while their old loops are still in place, because
                // disown finds the entries by walking the loop. Only then may i be replaced and j
                // cleared.
                disown(i);
                disown(j);
                polygons[i] = std::move(joined);
                polygons[j].clear();
                own(i);
                merged = true;
            }
        }
    }
    polygons.erase(
        std::remove_if(polygons.begin(), polygons.end(), [](const auto& v) { return v.empty(); }),
        polygons.end());
}

} // namespace

// kept needs room for 8 points and may hold partial results when 0 is returned. The return value
// counts the kept points, not the hull corners, so points inside the hull or along its edges are
// included.
int ValidPolygonPoints(const Vector2f* points, int count, Vector2f* kept) {
    if (points == nullptr || count < 3 || count > kMaxPolygonVertices)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return 0;
        bool unique = true;
        // Compares with kept points only. For points at x = 0, 0.04 and 0.08 on a line, the second
        // is dropped, while the third stays because it is 0.08 from the first.
        for (int j = 0; j < n && unique; ++j)
            unique = DistanceSquared(points[i], kept[j]) >= kHullWeld;
        if (unique)
            kept[n++] = points[i];
    }
    if (n < 3)
        return 0;
    // Gift wrapping from the rightmost point (ties: the lower one), step for step as the
    // physics library wraps the same points, so that it finds the same hull.
    int start = 0;
    for (int i = 1; i < n; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int hull[kMaxPolygonVertices];
    int m = 0;
    int current = start;
    for (;;) {
        // Bounds the array: should rounding keep the walk from coming back to start, it would
        // otherwise write past the end of hull.
        if (m == kMaxPolygonVertices)
            return 0;
        hull[m++] = current;
        int next = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate must differ from the current point, or r would be zero and every cross
            // product with it as well.
            if (next == current) {
                next = j;
                continue;
            }
            const Vector2f r = Sub(kept[next], kept[current]), v = Sub(kept[j], kept[current]);
            // A negative value puts j to the right of the line towards next, so j is the better
            // candidate; the hull therefore comes out counter-clockwise. On a tie the farther
            // point wins, which keeps collinear points in between from becoming corners.
            const float c = Cross(r, v);
            if (c < 0.0f)
                next = j;
            if (c == 0.0f && v.x * v.x + v.y * v.y > r.x * r.x + r.y * r.y)
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (m < 3)
        return 0;
    for (int i = 0; i < m; ++i) {
        const Vector2f e = Sub(kept[hull[(i + 1) % m]], kept[hull[i]]);
        if (!(e.x * e.x + e.y * e.y > kMinEdge))
            return 0;
    }
    // The area as the library sums it: triangles fanned from the first hull point.
    const Vector2f s = kept[hull[0]];
    float area = 0.0f;
    // The first and last triangles have a zero side and add nothing. A unit square sums to 0 + 0.5
    // + 0.5 + 0 = 1; the sum is positive because the hull is counter-clockwise.
    for (int i = 0; i < m; ++i) {
        const Vector2f e1 = Sub(kept[hull[i]], s), e2 = Sub(kept[hull[(i + 1) % m]], s);
        area += 0.5f * Cross(e1, e2);
    }
    // Very large coordinates can overflow the sum, hence the finite check as well as the lower
    // limit.
    return std::isfinite(area) && area > kMinArea ? n : 0;
}

bool IsValidPolygon(const Vector2f* points, int count) {
    Vector2f kept[kMaxPolygonVertices];
    return ValidPolygonPoints(points, count, kept) != 0;
}

// The paths are tessellated in one call because the odd rule needs them together: an inner path
// makes a hole only in relation to the one around it. A piece that fails the test is left out and
// the result is still true.
bool DecomposePolygonPaths(const std::vector<std::vector<Vector2f>>& paths,
                           std::vector<std::vector<Vector2f>>& pieces) {
    pieces.clear();
    std::vector<std::vector<Vector2f>> contours;
    for (const auto& path : paths)
        if (path.size() > 2)
            contours.push_back(path);
    // No usable path is a success with no pieces, and the tessellator is not called.
    if (contours.empty())
        return true;
    std::vector<Vector2f> vertices;
    std::vector<int32_t> triangles;
    if (!TessellateContoursOdd(contours, vertices, triangles))
        return false;
    std::vector<std::vector<int32_t>> polygons;
    MergeConvex(vertices, triangles, polygons);
    for (const auto& polygon : polygons) {
        std::vector<Vector2f> piece;
        for (int32_t i : polygon) {
            const Vector2f p = vertices[std::size_t(i)];
            // Looks only at the previous point; a last point close to the first is caught by
            // ValidPolygonPoints, which compares with all kept points.
            if (piece.empty() || DistanceSquared(p, piece.back()) > kPolygonWeld)
                piece.push_back(p);
        }
        // The library gets the points the test kept, in their order.
        Vector2f kept[kMaxPolygonVertices];
        const int n =
            piece.size() >= 3 ? ValidPolygonPoints(piece.data(), int(piece.size()), kept) : 0;
        if (n != 0)
            pieces.push_back(std::vector<Vector2f>(kept, kept + n));
    }
    return true;
}

// Edge.

EdgeCollider2D::EdgeCollider2D(MemLabelId label, ObjectCreationMode mode)
    : Collider2D(label, mode) {
    m_Points = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};
}

void EdgeCollider2D::RegisterClass() {
    if (FindClassRecord(Collider2D::kClassID) == nullptr)
        Collider2D::RegisterClass();
    ::RegisterClass(kClassID, Collider2D::kClassID, "EdgeCollider2D", sizeof(EdgeCollider2D),
                    &ProduceObject<EdgeCollider2D>, false);
}

void EdgeCollider2D::Reset() {
    Collider2D::Reset();
    m_Points = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};
}

// Works on a copy in the serialized element type. Reading puts the copy back into m_Points but
// does not call Recreate, unlike SetPoints.
template <class TransferFunction> void EdgeCollider2D::Transfer(TransferFunction& transfer) {
    Collider2D::Transfer(transfer);
    TransferPath points = ToTransfer(m_Points);
    transfer.Transfer(points, "m_Points");
    if constexpr (Reads<TransferFunction>())
        m_Points = FromTransfer(points);
}

IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count) {
    // A refused call leaves both the stored points and the existing fixture alone. Coordinates are
    // not checked here but when the shape is made.
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    if (IsAddedToManager())
        Recreate(nullptr);
    return true;
}

void EdgeCollider2D::ResetWithContext() {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || CalculateLocalAABBFromRenderer(*go, bounds) == 0)
        return;
    // The extent is used as a half size: centre x 2 with extent 3 gives a segment from -1 to 5 at
    // the height of the centre.
    const Vector3f& c = bounds.center;
    const Vector3f& e = bounds.extent;
    // Too narrow for a segment: the reset one.
    const bool narrow = e.x < 5.0249997e-5f;
    const Vector2f points[2] = {narrow ? Vector2f(-0.5f, 0.0f) : Vector2f(c.x - e.x, c.y),
                                narrow ? Vector2f(0.5f, 0.0f) : Vector2f(c.x + e.x, c.y)};
    SetPoints(points, 2);
}

void EdgeCollider2D::MakePointShapes(const Transform& transform, const b2Body& body,
                                     std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    if (m_Points.size() < 2)
        return;
    std::vector<b2Vec2> kept;
    kept.reserve(m_Points.size());
    for (const Vector2f& local : m_Points) {
        Vector2f p;
        // One bad point gives up the whole chain, since leaving it out would join its neighbours
        // by a segment that was never drawn.
        if (!ToBody(transform, body, local, p))
            return;
        if (kept.empty() || DistanceSquared(p, Vector2f(kept.back().x, kept.back().y)) > kEdgeWeld)
            kept.push_back(b2Vec2(p.x, p.y));
    }
    // Points that all weld together leave one, which is no segment.
    if (kept.size() < 2)
        return;
    // Ghost points carry each end straight on.
    const b2Vec2 before = kept[0] + (kept[0] - kept[1]);
    const b2Vec2 after = kept.back() + (kept.back() - kept[kept.size() - 2]);
    auto chain = std::make_unique<b2ChainShape>();
    chain->CreateChain(kept.data(), int32(kept.size()), before, after);
    if (Physics2DManager* manager = GetPhysics2DManager())
        chain->m_radius = manager->Settings().polygonRadius;
    shapes.push_back(std::move(chain));
}

// Polygon.

void PolygonColliderBase2D::RegisterClass() {
    if (FindClassRecord(Collider2D::kClassID) == nullptr)
        Collider2D::RegisterClass();
    // This can be reached twice, once through a derived class that needs its base and once through
    // its own callback, so a second call must do nothing. The null factory goes with the class
    // being abstract.
    if (FindClassRecord(kClassID) != nullptr)
        return;
    ::RegisterClass(kClassID, Collider2D::kClassID, "PolygonColliderBase2D",
                    sizeof(PolygonColliderBase2D), nullptr, true);
}

void PolygonColliderBase2D::MakePointShapes(const Transform& transform, const b2Body& body,
                                            std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    const Polygon2D& poly = GetPaths();
    // The first path decides: if it has fewer than 3 points no shape is made, even when later
    // paths are usable.
    if (poly.GetPathCount() == 0 || poly.GetPath(0).size() <= 2)
        return;
    std::vector<std::vector<Vector2f>> paths;
    for (const auto& path : poly.GetPaths()) {
        std::vector<Vector2f> mapped;
        mapped.reserve(path.size());
        bool bad = false;
        for (const Vector2f& local : path) {
            Vector2f p;
            if (!ToBody(transform, body, local, p)) {
                bad = true; // the whole path goes
                break;
            }
            if (mapped.empty() || DistanceSquared(p, mapped.back()) > kPolygonWeld)
                mapped.push_back(p);
        }
        // Only this path is lost and the others go on. Losing an inner path fills its hole,
        // because the odd rule no longer sees it.
        if (!bad && mapped.size() > 2)
            paths.push_back(std::move(mapped));
    }
    std::vector<std::vector<Vector2f>> pieces;
    if (!DecomposePolygonPaths(paths, pieces))
        return;
    for (const auto& piece : pieces) {
        // The array is large enough because every piece comes from ValidPolygonPoints, which
        // returns 3 to 8 points.
        b2Vec2 points[kMaxPolygonVertices];
        for (std::size_t i = 0; i < piece.size(); ++i)
            points[i] = b2Vec2(piece[i].x, piece[i].y);
        auto polygon = std::make_unique<b2PolygonShape>();
        polygon->Set(points, int32(piece.size()));
        // Without a manager the shape keeps the radius it was constructed with.
        if (Physics2DManager* manager = GetPhysics2DManager())
            polygon->m_radius = manager->Settings().polygonRadius;
        shapes.push_back(std::move(polygon));
    }
}

PolygonCollider2D::PolygonCollider2D(MemLabelId label, ObjectCreationMode mode)
    : PolygonColliderBase2D(label, mode) {
    CreateRegularPolygon(5, Vector2f(1, 1), Vector2f(0, 0));
}

void PolygonCollider2D::RegisterClass() {
    if (FindClassRecord(PolygonColliderBase2D::kClassID) == nullptr)
        PolygonColliderBase2D::RegisterClass();
    ::RegisterClass(kClassID, PolygonColliderBase2D::kClassID, "PolygonCollider2D",
                    sizeof(PolygonCollider2D), &ProduceObject<PolygonCollider2D>, false);
}

void PolygonCollider2D::Reset() {
    PolygonColliderBase2D::Reset();
    CreateRegularPolygon(5, Vector2f(1, 1), Vector2f(0, 0));
}

template <class TransferFunction> void PolygonCollider2D::Transfer(TransferFunction& transfer) {
    Collider2D::Transfer(transfer);
    TransferPolygon poly;
    for (const auto& path : m_Poly.GetPaths())
        poly.m_Paths.push_back(ToTransfer(path));
    transfer.Transfer(poly, "m_Poly");
    if constexpr (Reads<TransferFunction>()) {
        // Writes to m_Poly directly rather than through the collider's own SetPath, which would
        // call Changed for every path while reading.
        m_Poly.SetPathCount(int(poly.m_Paths.size()));
        for (std::size_t i = 0; i < poly.m_Paths.size(); ++i)
            m_Poly.SetPath(int(i), FromTransfer(poly.m_Paths[i]));
    }
}

IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

void PolygonCollider2D::Changed() {
    if (IsAddedToManager())
        Recreate(nullptr);
}

// Every call remakes the fixtures of an added collider, so setting three paths one by one does
// that work three times.
void PolygonCollider2D::SetPath(int index, const std::vector<Vector2f>& points) {
    m_Poly.SetPath(index, points);
    Changed();
}

void PolygonCollider2D::SetPathCount(int count) {
    m_Poly.SetPathCount(count);
    Changed();
}

void PolygonCollider2D::CreateRegularPolygon(int sides, const Vector2f& radius,
                                             const Vector2f& center) {
    std::vector<Vector2f> path;
    float angle = 0.0f;
    for (int i = 0; i < sides; ++i) {
        // Sine on x and cosine on y start at the top and turn clockwise: 4 sides of radius 1
        // around the origin give (0, 1), (1, 0), (0, -1), (-1, 0), apart from rounding. With 0 or
        // fewer sides the loop does not run, so nothing is divided by zero and the path is empty.
        path.push_back(
            Vector2f(center.x + radius.x * std::sin(angle), center.y + radius.y * std::cos(angle)));
        angle += 6.2831855f / float(sides);
    }
    // Clearing first removes any further paths, which would otherwise remain beside the new one.
    m_Poly.Clear();
    m_Poly.SetPath(0, path);
    Changed();
}

void PolygonCollider2D::ResetWithContext() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr) {
        CreateRegularPolygon(5, Vector2f(1, 1), Vector2f(0, 0));
        return;
    }
    // The static_cast relies on the query matching the exact class; a null result stays null and
    // leads on to the bounds.
    auto* renderer =
        static_cast<SpriteRenderer*>(go->QueryComponentExactClass(SpriteRenderer::kClassID));
    if (Sprite* sprite = renderer != nullptr ? renderer->GetSprite().Resolve() : nullptr) {
        Polygon2D outline;
        outline.GenerateFromSprite(*sprite, Vector2f(0, 0), 0.25f, 200, true);
        // An outline without paths is not stored, so the collider falls through to the pentagon
        // cases below.
        if (outline.GetPathCount() > 0) {
            m_Poly = outline;
            Changed();
            return;
        }
    }
    AABB bounds;
    if (CalculateLocalAABBFromRenderer(*go, bounds) != 0) {
        // The larger extent serves both axes, so the pentagon stays regular: extents 2 and 1 give
        // radius 2. Bounds without size would collapse it to a point and use radius 1 instead.
        float radius = std::max(bounds.extent.x, bounds.extent.y);
        if (!(radius > 0.0f))
            radius = 1.0f;
        CreateRegularPolygon(5, Vector2f(radius, radius),
                             Vector2f(bounds.center.x, bounds.center.y));
        return;
    }
    CreateRegularPolygon(5, Vector2f(1, 1), Vector2f(0, 0));
}

// Each RegisterClass registers its missing base first, so the classes do not depend on the order
// of these calls.
void RegisterPolygonCollider2DClasses() {
    RegisterClassCallbacks(EdgeCollider2D::kClassID, &EdgeCollider2D::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(PolygonColliderBase2D::kClassID, &PolygonColliderBase2D::RegisterClass,
                           nullptr, nullptr, nullptr);
    RegisterClassCallbacks(PolygonCollider2D::kClassID, &PolygonCollider2D::RegisterClass, nullptr,
                           nullptr, nullptr);
}
