#pragma once
// 2D colliders made of point lists: EdgeCollider2D (class 68), one open chain over its points,
// and PolygonCollider2D (class 60, through PolygonColliderBase2D, class 69), closed paths cut
// into convex pieces under the odd winding rule (so inner paths are holes), one fixture a
// piece. Points that would upset the physics library (not finite, too far, coincident,
// degenerate pieces) are dropped without a message. Main thread only.

#include "Physics2D/Physics2D.h"
#include "Sprites/Polygon2D.h"

#include <vector>

// True when the points make a convex polygon the physics library takes: 3 to 8 points; points
// closer than 0.05 to an earlier one merged; a hull of at least 3 points, no hull edge of
// squared length 2^-46 or less, and a finite area above 2^-23.
bool IsValidPolygon(const Vector2f* points, int count);
// The same test, giving the kept points (at most 8) in their order: the points to hand to the
// library, which then finds the same hull. 0 when the points are not valid.
int ValidPolygonPoints(const Vector2f* points, int count, Vector2f* kept);

// Convex pieces of at most 8 points, each valid, of the paths (already in the body's frame)
// under the odd winding rule. Paths of fewer than 3 points add nothing. False when the
// tessellator fails.
bool DecomposePolygonPaths(const std::vector<std::vector<Vector2f>>& paths,
                           std::vector<std::vector<Vector2f>>& pieces);

class EdgeCollider2D : public Collider2D {
public:
    static constexpr int kClassID = 68;
    EdgeCollider2D(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Serialized after the Collider2D fields: m_Points.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    const std::vector<Vector2f>& GetPoints() const { return m_Points; }
    // Fewer than 2 points change nothing (false); otherwise the fixture is made again.
    bool SetPoints(const Vector2f* points, int count);
    // One segment across the renderer's local bounds; without bounds nothing changes.
    void ResetWithContext() override;

protected:
    bool IsCircle() const override { return false; }
    bool HasPointShapes() const override { return true; }
    void MakePointShapes(const Transform& transform, const b2Body& body,
                         std::vector<std::unique_ptr<b2Shape>>& shapes) const override;

private:
    std::vector<Vector2f> m_Points;
};

class PolygonColliderBase2D : public Collider2D {
public:
    static constexpr int kClassID = 69;
    PolygonColliderBase2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    virtual const Polygon2D& GetPaths() const = 0;

protected:
    bool IsCircle() const override { return false; }
    bool HasPointShapes() const override { return true; }
    void MakePointShapes(const Transform& transform, const b2Body& body,
                         std::vector<std::unique_ptr<b2Shape>>& shapes) const override;
};

class PolygonCollider2D : public PolygonColliderBase2D {
public:
    static constexpr int kClassID = 60;
    PolygonCollider2D(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Serialized after the Collider2D fields: m_Poly (m_Paths: paths of Vector2f points).
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    const Polygon2D& GetPaths() const override { return m_Poly; }
    // Path edits make the fixtures again.
    void SetPath(int index, const std::vector<Vector2f>& points);
    void SetPathCount(int count);
    // One path of n points (first at the top, clockwise) around the centre.
    void CreateRegularPolygon(int sides, const Vector2f& radius, const Vector2f& center);
    // The sprite's outline, else a pentagon over the renderer's local bounds, else the reset
    // pentagon.
    void ResetWithContext() override;

private:
    void Changed();
    Polygon2D m_Poly;
};

void RegisterPolygonCollider2DClasses();
