/*
 * Exercises the script Transform on a small real hierarchy: path lookup, child enumeration,
 * reparenting, rotation, looking at a point and use after destruction. The fixture builds a
 * three-level chain, Root over Child over Grandchild, and destroys it from the root after each
 * test; tests add further objects where they need them. Positions and directions are compared per
 * component within a tolerance, and rotations through a distance that ignores the quaternion's
 * sign.
 */
#include "EngineApiTest.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cmath>

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::Quaternion;
using OndraEngine::Space;
using OndraEngine::Transform;
using OndraEngine::Vector3;

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
float QuaternionDistance(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Gives 0 for equal rotations and grows to 1 for a half turn between them; it is not an angle.
    // For unit quaternions 90 degrees apart it is 1 - cos(45°), about 0.29, which is the scale to
    // read the test limits by.
    return 1.0f - std::fabs(dot);
}

class TransformTest : public EngineApiTest {
protected:
    // The base setup runs first, because creating game objects needs the environment it prepares.
    // Both links use the one-argument SetParent, and every object is still at its starting
    // position.
    void SetUp() override {
        EngineApiTest::SetUp();
        root = GameObject::New(S("Root").Get())->get_transform();
        child = GameObject::New(S("Child").Get())->get_transform();
        grandchild = GameObject::New(S("Grandchild").Get())->get_transform();
        child->SetParent(root.Get());
        grandchild->SetParent(child.Get());
    }
    void TearDown() override {
        // Only the root's object is destroyed here, while the base fixture is still up. The
        // enumerator test, which detaches children, destroys those itself.
        Object::DestroyImmediate(root->get_gameObject().Get());
        EngineApiTest::TearDown();
    }
    Ref<Transform> root, child, grandchild;
};

TEST_F(TransformTest, FindByPathAndChildren) {
    EXPECT_EQ(root->Find(S("Child/Grandchild").Get()).Get(), grandchild.Get());
    // A name without a slash is matched against direct children only, so the grandchild is not
    // found by its name alone.
    EXPECT_EQ(root->Find(S("Grandchild").Get()), nullptr);
    EXPECT_EQ(root->FindChild(S("Child").Get()).Get(), child.Get());
    EXPECT_EQ(grandchild->get_root().Get(), root.Get());
    EXPECT_EQ(grandchild->get_parent().Get(), child.Get());
    EXPECT_EQ(root->get_parent(), nullptr);
    EXPECT_EQ(root->get_childCount(), 1);
    // The root has one child, so 0 is the only valid index; -1 and 1 test the two sides of the
    // range.
    EXPECT_EQ(Raised([&] { root->GetChild(-1); }),
              "OndraEngine.OndraException: Transform child out of bounds");
    EXPECT_EQ(Raised([&] { root->GetChild(1); }),
              "OndraEngine.OndraException: Transform child out of bounds");
}

// Shows what happens when children are removed during enumeration. The list starts as Child,
// Extra, Last. Index 0 gives Child, whose removal leaves Extra, Last; index 1 then gives Last,
// leaving Extra; index 2 is past the new count of 1, so the loop ends. Extra is never visited.
TEST_F(TransformTest, EnumeratorReadsTheCountAfresh) {
    auto extra = GameObject::New(S("Extra").Get())->get_transform();
    auto last = GameObject::New(S("Last").Get())->get_transform();
    extra->SetParent(root.Get());
    last->SetParent(root.Get());
    ferrox::ObjectRef enumeratorObject = root->GetEnumerator();
    // GetEnumerator returns a plain object reference, so the cast is needed to reach MoveNext and
    // currentIndex. enumeratorObject must stay in scope, as the raw pointer does not own the
    // enumerator.
    auto* children = static_cast<Transform::Enumerator*>(enumeratorObject.Get());
    std::string seen;
    while (children->MoveNext()) {
        auto current = children->CurrentTransform();
        // The name is read before the object is destroyed; afterwards the transform would raise.
        seen += Text(current->get_name()) + ";";
        // Removing the current child shifts the next one into its index: it is skipped.
        current->SetParent(nullptr);
        Object::DestroyImmediate(current->get_gameObject().Get());
    }
    EXPECT_EQ(seen, "Child;Last;");
    // The index now stands past the last child, so reading the current one raises instead of
    // repeating the last value.
    EXPECT_EQ(Raised([&] { children->get_Current(); }),
              "OndraEngine.OndraException: Transform child out of bounds");
    children->Reset();
    // -1 is the place before the first child, so a MoveNext after Reset would step to index 0.
    EXPECT_EQ(children->currentIndex, -1);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    // A root scaled by 2 and moved to x = 10 makes world and local values differ, so each check
    // below can tell which of the two was kept.
    root->set_localScale({2.0f, 2.0f, 2.0f});
    root->set_position({10.0f, 0.0f, 0.0f});
    auto loose = GameObject::New(S("Loose").Get())->get_transform();
    loose->set_position({1.0f, 2.0f, 3.0f});
    // The property keeps the world values. To still look like scale 1 under a parent of scale 2,
    // the local scale becomes 1 / 2 = 0.5.
    loose->set_parent(root.Get());
    ExpectNear(loose->get_position(), {1.0f, 2.0f, 3.0f});
    ExpectNear(loose->get_localScale(), {0.5f, 0.5f, 0.5f});
    auto kept = GameObject::New(S("Kept").Get())->get_transform();
    kept->set_localPosition({1.0f, 0.0f, 0.0f});
    // With false the local values are kept and the world ones follow: x = 10 + 2 * 1 = 12.
    // TransformPoint does the same sum, and its inverse goes back by (12 - 10) / 2 = 1.
    kept->SetParent(root.Get(), false);
    ExpectNear(kept->get_localPosition(), {1.0f, 0.0f, 0.0f});
    ExpectNear(kept->get_localScale(), {1.0f, 1.0f, 1.0f});
    ExpectNear(kept->get_position(), {12.0f, 0.0f, 0.0f});
    ExpectNear(root->TransformPoint({1.0f, 0.0f, 0.0f}), {12.0f, 0.0f, 0.0f});
    ExpectNear(root->InverseTransformPoint({12.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f});
    // Under its own descendant: nothing changes, nothing is logged.
    root->SetParent(grandchild.Get());
    EXPECT_EQ(root->get_parent(), nullptr);
    EXPECT_TRUE(log->Logs().empty()) << Logged();
}

TEST_F(TransformTest, RotateInSelfAndWorldSpaceDiffer) {
    auto self = GameObject::New(S("Self").Get())->get_transform();
    auto world = GameObject::New(S("World").Get())->get_transform();
    // Both objects get the same quarter turn about x first. Without it the local and world y axes
    // would coincide and the two spaces would give the same result.
    for (auto* t : {self.Get(), world.Get()}) {
        t->SetParent(root.Get());
        t->Rotate({90.0f, 0.0f, 0.0f});
    }
    // Self applies the new turn before the old one: forward z goes to x under the y turn, and the
    // x turn leaves it there, giving (1, 0, 0). World applies it after: the x turn has already
    // taken z to -y, and turning about y does not move that, giving (0, -1, 0).
    self->Rotate({0.0f, 90.0f, 0.0f}, Space::Self);
    world->Rotate({0.0f, 90.0f, 0.0f}, Space::World);
    EXPECT_GT(QuaternionDistance(self->get_rotation(), world->get_rotation()), 0.1f);
    // Rotating a vector: Self turns about the local y axis (now world -z after the x turn).
    ExpectNear(self->get_forward(), {1.0f, 0.0f, 0.0f}, 1e-3f);
    ExpectNear(world->get_forward(), {0.0f, -1.0f, 0.0f}, 1e-3f);
    // A full turn about an axis returns to the start.
    const Quaternion before = self->get_rotation();
    // The axis is not of unit length, yet the turn must come out as a full one. A turn of 360
    // degrees can return the quaternion as -q, which QuaternionDistance counts as the same
    // rotation.
    self->RotateAxis({0.3f, 1.0f, 0.2f}, 360.0f, Space::World);
    EXPECT_LT(QuaternionDistance(self->get_rotation(), before), 1e-5f);
    ExpectNear(self->get_right(), self->TransformDirection({1.0f, 0.0f, 0.0f}), 1e-4f);
}

TEST_F(TransformTest, LookAtAndChangedFlag) {
    // The flag is cleared first, so that LookAt alone can account for its being set again.
    child->set_hasChanged(false);
    EXPECT_FALSE(child->get_hasChanged());
    // The child sits at the origin, so a target on the negative z axis makes its forward (0, 0,
    // -1).
    child->LookAt({0.0f, 0.0f, -5.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(child->get_hasChanged());
    ExpectNear(child->get_forward(), {0.0f, 0.0f, -1.0f}, 1e-4f);
    OndraEngine::Matrix4x4 toWorld = child->get_localToWorldMatrix();
    OndraEngine::Matrix4x4 toLocal = child->get_worldToLocalMatrix();
    // This is the first row of one matrix times the first column of the other, the top left
    // element of their product. It must be 1 if the two are inverses.
    EXPECT_NEAR(toWorld.m00 * toLocal.m00 + toWorld.m01 * toLocal.m10 + toWorld.m02 * toLocal.m20,
                1.0f, 1e-4f);
}

TEST_F(TransformTest, DestroyedTransformsRaise) {
    auto gone = GameObject::New(S("Gone").Get())->get_transform();
    // The script reference outlives the native transform. Reading a value and changing one must
    // both raise.
    Object::DestroyImmediate(gone->get_gameObject().Get());
    EXPECT_EQ(Raised([&] { gone->get_position(); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { gone->Rotate({1.0f, 0.0f, 0.0f}); }), "System.NullReferenceException: ");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
