// World-space queries, the cached world matrix on deep chains (against matrices composed
// directly) and the three flavours of setters.
#include "SceneTestWorld.h"

#include "Core/Math/Rotation.h"

#include <cmath>

namespace {

// Dividing by the axis length normalises the axis, so (1, 2, 3) can be passed as it is; a zero
// axis would divide by zero. The angle is in radians.
Quaternionf AxisAngle(Vector3f axis, float angle) {
    const float s = std::sin(angle * 0.5f) / Magnitude(axis);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// The tolerance is absolute and applies to each component separately.
void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A tolerance of 0 demands equal elements, which is how the tests tell a cached matrix from a
// newly composed one that is merely close.
void ExpectNear(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

// Plain double-precision composition of the chain, root first, as a reference.
void DirectMatrix(Transform* t, double out[16]) {
    // Starts as the identity, with element (row, column) stored at column * 4 + row, so a
    // translation ends up in elements 12 to 14. Only local values are read here, which keeps the
    // reference independent of the matrix cache it is compared with.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<Transform*> chain;
    for (; t != nullptr; t = t->GetParent())
        chain.push_back(t);
    // The list was gathered from the leaf upwards, so walking it backwards multiplies the root
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Matrix4x4f localF;
        localF.SetTRS((*it)->GetLocalPosition(), (*it)->GetLocalRotation(), (*it)->GetLocalScale());
        double r[16] = {};
        // Computes r = m * local in a separate array, because m is still being read while the
        // product is built.
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    r[c * 4 + row] += m[k * 4 + row] * localF[c * 4 + k];
        std::copy(r, r + 16, m);
    }
    std::copy(m, m + 16, out);
}

class TransformWorldTest : public SceneTest {
protected:
    // Builds a single line of objects, each the child of the one before. Object 4, for example,
    // sits at (2, 1, -0.25) and is turned by 0.5 radians. Linking does not ask for the world pose
    // to stay, so the local values set before it remain as they are.
    std::vector<GameObject*> Chain(int depth, bool scaled) {
        std::vector<GameObject*> objects;
        for (int i = 0; i < depth; ++i) {
            GameObject* go = MakeObject("n" + std::to_string(i), {Transform::kClassID});
            Transform* t = TransformOf(go);
            t->SetLocalPosition(Vector3f(0.5f * i, 1.0f, -0.25f));
            t->SetLocalRotation(AxisAngle(Vector3f(1, 2, 3), 0.1f * (i + 1)));
            // Every third object gets a slightly non-uniform scale, close enough to 1 that even 45
            // levels do not let the values run away.
            if (scaled)
                t->SetLocalScale(i % 3 == 0 ? Vector3f(1.01f, 0.99f, 1.0f) : Vector3f(1, 1, 1));
            if (!objects.empty())
                t->SetParent(TransformOf(objects.back()), kDisableTransformMessage);
            objects.push_back(go);
        }
        return objects;
    }
};

TEST_F(TransformWorldTest, CachedMatrixMatchesDirectCompositionAtEveryDepth) {
    for (int depth : {1, 8, 31, 32, 45}) {
        SCOPED_TRACE(depth);
        std::vector<GameObject*> chain = Chain(depth, true);
        Transform* leaf = TransformOf(chain.back());
        Matrix4x4f cold;
        // The first request finds no cached matrix for the leaf and has to compose the chain.
        leaf->CalculateTransformMatrix(cold);
        double direct[16];
        DirectMatrix(leaf, direct);
        // The allowance grows with the value: 0.001 for an element near 0, but 0.021 for one near
        // 20, since float errors grow with the size of the result.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(cold[i], direct[i], 1e-3 * (1 + std::fabs(direct[i])));
        // Every transform of the chain now has its cache; a middle one answers from it.
        EXPECT_TRUE(TransformOf(chain.front())->IsMatrixCacheValid());
        Matrix4x4f warm;
        leaf->CalculateTransformMatrix(warm);
        // The second answer must equal the first exactly.
        ExpectNear(cold, warm, 0.0f);
        // A change high up invalidates the subtree and the next composition follows it.
        TransformOf(chain.front())->SetLocalPosition(Vector3f(10, 0, 0));
        EXPECT_FALSE(leaf->IsMatrixCacheValid());
        leaf->CalculateTransformMatrix(warm);
        DirectMatrix(leaf, direct);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(warm[i], direct[i], 1e-3 * (1 + std::fabs(direct[i])));
        // The position query and the matrix must agree on where the leaf is.
        ExpectNear(leaf->GetPosition(), warm.MultiplyPoint3(Vector3f(0, 0, 0)), 1e-3f);
    }
}

TEST_F(TransformWorldTest, PartialChainStopsAtValidAncestorCache) {
    std::vector<GameObject*> chain = Chain(5, false);
    Matrix4x4f m;
    TransformOf(chain[2])->CalculateTransformMatrix(m);
    // Moving object 3 invalidates it and object 4 but nothing above, so object 2 keeps a valid
    // cache. Composing object 4 may start there, and the reference shows whether the two parts
    // were joined correctly.
    TransformOf(chain[3])->SetLocalPosition(Vector3f(3, 3, 3));
    EXPECT_TRUE(TransformOf(chain[2])->IsMatrixCacheValid());
    TransformOf(chain[4])->CalculateTransformMatrix(m);
    double direct[16];
    DirectMatrix(TransformOf(chain[4]), direct);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], direct[i], 1e-4);
}

// The world type is combined from the types along the chain, not from the multiplied scales. Two
// scales of (-2, -2, -2) are both type 6; their mirror bits cancel and the non-uniform 2 remains,
// although the product (4, 4, 4) would be uniform.
TEST_F(TransformWorldTest, WorldTypeCombinesScalesAndMirrors) {
    struct Row {
        Vector3f parent, child;
        int expect;
    };
    const Row rows[] = {
        {{1, 1, 1}, {1, 1, 1}, 0},  {{2, 2, 2}, {1, 1, 1}, 1},   {{2, 2, 2}, {1, 2, 3}, 2},
        {{-1, 1, 1}, {1, 1, 1}, 6}, {{-1, 1, 1}, {1, -1, 1}, 2}, {{-2, -2, -2}, {-2, -2, -2}, 2},
    };
    for (const Row& row : rows) {
        GameObject* p = MakeObject("p", {Transform::kClassID});
        GameObject* c = MakeObject("c", {Transform::kClassID});
        TransformOf(c)->SetParent(TransformOf(p), kDisableTransformMessage);
        TransformOf(p)->SetLocalScale(row.parent);
        TransformOf(c)->SetLocalScale(row.child);
        Matrix4x4f m;
        // Two different queries report the type, and both have to give the same one.
        EXPECT_EQ(TransformOf(c)->CalculateTransformMatrix(m), row.expect);
        Vector3f pos;
        Quaternionf rot;
        EXPECT_EQ(TransformOf(c)->GetPositionRotationAndTransformType(pos, rot), row.expect);
    }
}

TEST_F(TransformWorldTest, PointConversionsRoundTrip) {
    std::vector<GameObject*> chain = Chain(4, true);
    Transform* leaf = TransformOf(chain.back());
    const Vector3f p(1.5f, -2.0f, 0.25f);
    ExpectNear(leaf->InverseTransformPoint(leaf->TransformPoint(p)), p, 1e-4f);
    const Vector3f d(0, 0, 1);
    // Directions ignore position and scale, so the round trip needs the rotation alone and can be
    // held to a tighter tolerance.
    ExpectNear(leaf->InverseTransformDirection(leaf->TransformDirection(d)), d, 1e-5f);
    Matrix4x4f world;
    leaf->CalculateTransformMatrix(world);
    ExpectNear(leaf->TransformPoint(p), world.MultiplyPoint3(p), 1e-3f);
    const Matrix4x4f inverse = leaf->GetWorldToLocalMatrix();
    // The inverse matrix is checked by undoing the forward one, which also covers the scaled links
    // of the chain.
    ExpectNear(inverse.MultiplyPoint3(world.MultiplyPoint3(p)), p, 1e-3f);
}

// An axis with scale 0 has no inverse. Instead of an infinity from 5 / 0 the result is 0, and the
// other axes are unaffected: y gives 4 / 2 = 2.
TEST_F(TransformWorldTest, ZeroScaleAxisMapsToZero) {
    GameObject* go = MakeObject("z", {Transform::kClassID});
    TransformOf(go)->SetLocalScale(Vector3f(0, 2, 1));
    const Vector3f local = TransformOf(go)->InverseTransformPoint(Vector3f(5, 4, 3));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_FLOAT_EQ(local.y, 2.0f);
    EXPECT_TRUE(std::isfinite(TransformOf(go)->GetWorldToLocalMatrix()[0]));
}

TEST_F(TransformWorldTest, RotationSettersNormaliseOrNot) {
    GameObject* go = MakeObject("r", {Transform::kClassID, kMeshFilter});
    Transform* t = TransformOf(go);
    t->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    // A zero quaternion cannot be normalised and is replaced by the identity.
    EXPECT_EQ(t->GetLocalRotation().w, 1.0f);
    t->SetRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_FLOAT_EQ(t->GetLocalRotation().w, 1.0f);
    t->SetRotationSafe(Quaternionf(0, 0, 0, 2));
    // This setter keeps the length it is given, so callers must pass a unit quaternion if they
    // want one stored.
    EXPECT_FLOAT_EQ(t->GetLocalRotation().w, 2.0f);
    Trace().clear();
    t->SetRotationWithoutNotification(Quaternionf(0, 0, 0, 3));
    EXPECT_FLOAT_EQ(t->GetLocalRotation().w, 3.0f);
    // The object has a mesh filter and would hear a message, so an empty trace proves the silence.
    EXPECT_TRUE(Trace().empty());
}

TEST_F(TransformWorldTest, WorldRotationSettersUndoANonUnitParentByItsInverse) {
    // The parent keeps a rotation of length 2 (stored unnormalised); the child's local rotation
    // is inverse(parent) * world, so the parent's length is divided out, not squared in.
    struct Row {
        const char* name;
        void (Transform::*set)(const Quaternionf&);
        Quaternionf world;
        float expectW;
    };
    // The inverse of a parent rotation of w 2 is w 0.5. That gives 0.5 * 2 = 1 and 0.5 * 4 = 2 for
    // the two setters that keep the length, while the third normalises its 2 to 1.
    const Row rows[] = {
        {"safe", &Transform::SetRotationSafe, {0, 0, 0, 2}, 1.0f},
        {"silent", &Transform::SetRotationWithoutNotification, {0, 0, 0, 4}, 2.0f},
        {"normalised", &Transform::SetRotation, {0, 0, 0, 4}, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* p = MakeObject("p", {Transform::kClassID});
        GameObject* c = MakeObject("c", {Transform::kClassID});
        TransformOf(c)->SetParent(TransformOf(p), kDisableTransformMessage);
        // Only a setter that skips normalising can give the parent the length of 2 that this test
        // needs.
        TransformOf(p)->SetRotationSafe(Quaternionf(0, 0, 0, 2));
        Transform* child = TransformOf(c);
        (child->*row.set)(row.world);
        EXPECT_FLOAT_EQ(child->GetLocalRotation().w, row.expectW);
        EXPECT_EQ(child->GetLocalRotation().x, 0.0f);
    }
}

TEST_F(TransformWorldTest, EulerAnglesUseTheEngineConstant) {
    GameObject* go = MakeObject("e", {Transform::kClassID});
    TransformOf(go)->SetLocalEulerAngles(Vector3f(90, 0, 0));
    Quaternionf q;
    EulerToQuaternion(Vector3f(90 * 0.017453294f, 0, 0), q);
    // The setter stores a unit quaternion, so the reference has to be normalised before the
    // comparison.
    q = q / Magnitude(q);
    EXPECT_FLOAT_EQ(TransformOf(go)->GetLocalRotation().x, q.x);
    EXPECT_FLOAT_EQ(TransformOf(go)->GetLocalRotation().w, q.w);
}

// The immediate setters send even when the value stays the same: SetPositionAndRotation repeats
// the current pose and still reports 1 + 2 = 3. A scale change reports all three parts, 11, and
// not just its own 8.
TEST_F(TransformWorldTest, SetterMasks) {
    GameObject* go = MakeObject("m", {Transform::kClassID, kMeshFilter});
    Transform* t = TransformOf(go);
    Trace().clear();
    t->SetLocalPosition(Vector3f(1, 0, 0));
    t->SetLocalRotation(Quaternionf(0, 0, 0, 1));
    t->SetLocalScale(Vector3f(2, 2, 2));
    t->SetPosition(Vector3f(0, 1, 0));
    t->SetPositionAndRotation(Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1));
    t->RotateAroundInternal(Vector3f(0, 0, 0), 1.0f); // zero axis: nothing
    t->RotateAroundInternal(Vector3f(0, 1, 0), 1.0f);
    const std::vector<std::string> expected = {
        "m OnTransformChanged 1", "m OnTransformChanged 2", "m OnTransformChanged 11",
        "m OnTransformChanged 1", "m OnTransformChanged 3", "m OnTransformChanged 2",
    };
    EXPECT_EQ(Trace(), expected);
    // The object still has a scale of 2, yet the expected vector has length 1, because a direction
    // is rotated but not scaled.
    ExpectNear(t->TransformDirection(Vector3f(1, 0, 0)),
               Vector3f(std::cos(1.0f), 0, -std::sin(1.0f)), 1e-5f);
}

TEST_F(TransformWorldTest, DeferredSettersAndSend) {
    std::vector<GameObject*> chain = Chain(2, false);
    Transform* root = TransformOf(chain[0]);
    Transform* leaf = TransformOf(chain[1]);
    Matrix4x4f before;
    leaf->CalculateTransformMatrix(before);
    // Unlike the immediate setters, the deferred ones compare with the current value first, and a
    // step of 0.000005 does not count as a change.
    leaf->SetLocalPositionDeferred(leaf->GetLocalPosition() + Vector3f(5e-6f, 0, 0));
    EXPECT_EQ(leaf->GetPendingChangeMask(), 0); // too small
    // A quaternion and its negation describe the same rotation, so the comparison must not be done
    // by component.
    leaf->SetLocalRotationDeferred(-leaf->GetLocalRotation());
    EXPECT_EQ(leaf->GetPendingChangeMask(), 0); // the same rotation
    leaf->SetLocalPositionDeferred(Vector3f(7, 7, 7));
    leaf->SetLocalScaleDeferred(Vector3f(2, 1, 1));
    // Position 1 and scale 8 gather in the pending mask. The type, in contrast, is updated at
    // once.
    EXPECT_EQ(leaf->GetPendingChangeMask(), 9);
    EXPECT_EQ(leaf->GetTransformType(), 2);
    Matrix4x4f stale;
    leaf->CalculateTransformMatrix(stale); // cache untouched until the deferred send
    ExpectNear(stale, before, 0.0f);
    // Between a deferred setter and the send the two queries disagree: GetPosition already follows
    // the new local values, while the matrix still comes from the cache.
    EXPECT_NE(leaf->GetPosition().x, stale.MultiplyPoint3(Vector3f(0, 0, 0)).x);
    // Sending from the root reaches pending changes further down, clears their masks and
    // invalidates the cached matrices.
    root->SendDeferredTransformChanged();
    EXPECT_EQ(leaf->GetPendingChangeMask(), 0);
    Matrix4x4f fresh;
    leaf->CalculateTransformMatrix(fresh);
    ExpectNear(leaf->GetPosition(), fresh.MultiplyPoint3(Vector3f(0, 0, 0)), 1e-4f);
}

// A parent that is stretched along one axis and also turned shears a child with a different
// rotation. A local scale has just three numbers and cannot undo that, so position and rotation
// are kept exactly and the scale only approximately.
TEST_F(TransformWorldTest, KeepWorldUnderRotatedNonUniformParentKeepsDiagonalOnly) {
    GameObject* p = MakeObject("p", {Transform::kClassID});
    GameObject* c = MakeObject("c", {Transform::kClassID});
    TransformOf(p)->SetLocalScale(Vector3f(1, 3, 1));
    TransformOf(p)->SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), 0.5f));
    TransformOf(c)->SetLocalPosition(Vector3f(2, 1, 0));
    TransformOf(c)->SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 0.3f));
    const Vector3f position = TransformOf(c)->GetPosition();
    const Quaternionf rotation = TransformOf(c)->GetRotation();
    ASSERT_TRUE(TransformOf(c)->SetParent(TransformOf(p), kWorldPositionStays));
    ExpectNear(TransformOf(c)->GetPosition(), position, 1e-4f);
    const Quaternionf now = TransformOf(c)->GetRotation();
    // The absolute value accepts either sign of the quaternion, as both mean the same rotation.
    EXPECT_NEAR(std::fabs(Dot(now, rotation)), 1.0f, 1e-5f);
    const Vector3f s = TransformOf(c)->GetLocalScale();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
    EXPECT_NE(TransformOf(c)->GetTransformType(), 0); // the parent's shear is not undone
}

TEST_F(TransformWorldTest, MatrixAndScaleForRenderers) {
    GameObject* p = MakeObject("p", {Transform::kClassID});
    GameObject* c = MakeObject("c", {Transform::kClassID});
    TransformOf(c)->SetParent(TransformOf(p), kDisableTransformMessage);
    TransformOf(p)->SetLocalScale(Vector3f(2, 2, 2));
    TransformOf(c)->SetLocalScale(Vector3f(3, 3, 3));
    Matrix4x4f world, scale;
    float uniform = 0;
    EXPECT_EQ(TransformOf(c)->CalculateTransformMatrixAndScale(world, scale, uniform), 1);
    // While all scales are uniform they go into one factor, 2 * 3 = 6, and the scale matrix stays
    // the identity.
    EXPECT_FLOAT_EQ(uniform, 6.0f);
    EXPECT_TRUE(scale.IsIdentity(1e-6f));
    TransformOf(c)->SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_EQ(TransformOf(c)->CalculateTransformMatrixAndScale(world, scale, uniform), 2);
    // Once an axis differs, the roles change: the factor is 1 and the matrix carries the whole
    // scale, with 2 * 3 = 6 on y. A caller has to look at the returned type to know which of the
    // two applies.
    EXPECT_FLOAT_EQ(uniform, 1.0f);
    EXPECT_NEAR(scale.Get(1, 1), 6.0f, 1e-5);
    Matrix4x4f scaleOnly;
    EXPECT_EQ(TransformOf(c)->CalculateScaleMatrix(scaleOnly), 2);
    EXPECT_NEAR(scaleOnly.Get(1, 1), 6.0f, 1e-5);
    // Neither object is rotated, so the world scale is simply the product per axis: (2 * 1, 2 * 3,
    // 2 * 1).
    ExpectNear(TransformOf(c)->GetWorldScaleLossy(), Vector3f(2, 6, 2), 1e-5f);
}

} // namespace
