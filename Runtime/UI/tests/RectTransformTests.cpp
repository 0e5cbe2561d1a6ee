// Rect transforms: the rectangle and pivot arithmetic against a double-precision reference, the
// approximate setters, propagation to children with the dimension messages (children first),
// local positions put from outside, re-parenting that keeps the world placement, the merge of a
// replaced transform, the second reset step and the serialized form.
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/AddComponent.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Testing/EngineWorldTest.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/UIModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Names of the game objects whose rect transform got the dimensions message, in order of delivery.
// It is a global because the handler is a plain function with no access to the fixture.
std::vector<std::string> g_DimensionMessages;

// Registered for the RectTransform class alone, which is what makes the unchecked cast to
// Component valid. It stores names rather than pointers, so a test that checks the order has to
// give its objects different names.
void RecordDimensions(Object* receiver, int, MessageData&) {
    g_DimensionMessages.push_back(static_cast<Component*>(receiver)->GetGameObjectPtr()->GetName());
}

class RectTransformTest : public EngineWorldTest {
protected:
    // Adds the UI module to the test world and hooks the recorder to the dimensions message, so
    // the tests see real message traffic rather than a stub.
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&UIModule()};
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(RectTransform::kClassID,
                                   EngineMessages::kOnRectTransformDimensionsChange,
                                   &RecordDimensions);
        };
        return options;
    }
    void SetUp() override {
        EngineWorldTest::SetUp();
        // The list outlives each fixture object, so entries left by an earlier test would
        // otherwise show up in this one. Clearing after the base set-up also drops anything
        // recorded while the world was being built.
        g_DimensionMessages.clear();
    }

    // Builds a game object with a rect transform and returns that component. The name list of
    // CreateGameObject ends at the nullptr. Parenting passes 0 instead of kWorldPositionStays, so
    // the child keeps its layout values and its rectangle is worked out anew from the parent.
    static RectTransform* Make(const char* name, RectTransform* parent = nullptr) {
        GameObject* go = CreateGameObject(name, "RectTransform", nullptr);
        auto* rect = static_cast<RectTransform*>(go->QueryComponentExactClass(224));
        if (parent != nullptr)
            rect->SetParent(parent, 0);
        return rect;
    }
};

// x and y are the corner with the smallest coordinates, measured from the pivot of the transform
// that owns the rectangle; w and h are its size.
struct RectD {
    double x, y, w, h;
};

// The rectangle of a rect transform in its parent's space and its own space, in doubles.
struct LayoutD {
    // Index 0 is horizontal and index 1 vertical. The test tables fill this by position, so
    // changing the member order would silently change the meaning of each case.
    double anchorMin[2], anchorMax[2], anchored[2], size[2], pivot[2];
};
// The anchors pick a span of the parent, the size is added to that span, and the pivot point is
// then subtracted to reach own space. Traced horizontally for a parent {-320, -240, 640, 480},
// anchors 0.25 to 0.75, offset 12.5, size -20, pivot 0.2: the span runs from -160 to 160, the
// corner is -160 + 12.5 + 4 = -143.5, the width 300, the pivot sits at -83.5, and the returned x
// is -60.
RectD OwnRectD(const RectD& parent, const LayoutD& l) {
    const double ax = parent.x + parent.w * l.anchorMin[0];
    const double ay = parent.y + parent.h * l.anchorMin[1];
    const double bx = parent.x + parent.w * l.anchorMax[0];
    const double by = parent.y + parent.h * l.anchorMax[1];
    const double x = ax + l.anchored[0] - l.size[0] * l.pivot[0];
    const double y = ay + l.anchored[1] - l.size[1] * l.pivot[1];
    const double w = (bx - ax) + l.size[0];
    const double h = (by - ay) + l.size[1];
    // The corner cancels out, leaving minus width times pivot. The anchored position therefore has
    // no effect on this result, and the test checks the placement separately through the local
    // position.
    return {x - (x + w * l.pivot[0]), y - (y + h * l.pivot[1]), w, h};
}

Vector2f F(const double v[2]) {
    return Vector2f(static_cast<float>(v[0]), static_cast<float>(v[1]));
}

// Pushes one reference layout through the public setters. Values narrow to float here, while the
// reference arithmetic stays in doubles, so the comparison measures the float error of the
// engine's own path.
void Apply(RectTransform& r, const LayoutD& l) {
    r.SetAnchorMin(F(l.anchorMin));
    r.SetAnchorMax(F(l.anchorMax));
    r.SetSizeDelta(F(l.size));
    r.SetPivot(F(l.pivot));
    r.SetAnchoredPosition(F(l.anchored));
}

// Pins the defaults that other tests lean on: a 100 by 100 rectangle with its pivot in the middle,
// hence a corner at -50, and a child whose pivot lands on the parent's.
TEST_F(RectTransformTest, FreshChildOfADefaultParentCoversIt) {
    RectTransform* parent = Make("Parent");
    RectTransform* child = Make("Child", parent);
    EXPECT_EQ(parent->GetRect(), (RectTransformRect{-50, -50, 100, 100}));
    EXPECT_EQ(child->GetRect(), (RectTransformRect{-50, -50, 100, 100}));
    EXPECT_EQ(child->GetLocalPosition(), Vector3f(0, 0, 0));
}

TEST_F(RectTransformTest, RectanglesAndPivotsMatchTheDoubleReference) {
    const LayoutD parentLayout{{0.5, 0.5}, {0.5, 0.5}, {0, 0}, {640, 480}, {0.5, 0.5}};
    // In order: stretched over the whole parent; partly stretched with an offset, a negative size
    // and an off-centre pivot; pinned to one corner; and a point anchor with a width of 0.001
    // beside a height of 300000, which strains float precision.
    const LayoutD cases[] = {
        {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5, 0.5}},
        {{0.25, 0.1}, {0.75, 0.9}, {12.5, -7.25}, {-20, 33}, {0.2, 0.8}},
        {{1, 0}, {1, 0}, {-60, 10}, {100, 40}, {1, 0}},
        {{0.3, 0.3}, {0.3, 0.3}, {0.001, 1e4}, {1e-3, 3e5}, {0.0, 1.0}},
    };
    RectTransform* parent = Make("Parent");
    Apply(*parent, parentLayout);
    // The parent has no parent of its own, so its anchors act on an empty rectangle and add
    // nothing. Its size is then just the size delta, which gives {-320, -240, 640, 480}.
    const RectD p = OwnRectD({0, 0, 0, 0}, parentLayout);
    for (const LayoutD& l : cases) {
        RectTransform* child = Make("Child", parent);
        Apply(*child, l);
        const RectD expected = OwnRectD(p, l);
        const RectTransformRect got = child->GetRect();
        // Scales with the rectangle because float error does: about 0.011 for the 640 by 480 case,
        // about 3 for the one 300000 high. The added 1 keeps it above zero for tiny rectangles.
        const double tolerance = 1e-5 * (1.0 + std::abs(expected.h) + std::abs(expected.w));
        EXPECT_NEAR(got.x, expected.x, tolerance);
        EXPECT_NEAR(got.y, expected.y, tolerance);
        EXPECT_NEAR(got.width, expected.w, tolerance);
        EXPECT_NEAR(got.height, expected.h, tolerance);
        // The pivot's place in the parent's space: the corner as OwnRectD computes it before its
        // last step, plus width times pivot. For the second case this is -143.5 + 60 = -83.5.
        const double px = p.x + p.w * l.anchorMin[0] + l.anchored[0] - l.size[0] * l.pivot[0] +
                          expected.w * l.pivot[0];
        EXPECT_NEAR(child->GetLocalPosition().x, px, tolerance);
    }
}

TEST_F(RectTransformTest, SettersIgnoreApproximatelyEqualValues) {
    struct Case {
        float from, to;
        bool changes;
    };
    // The pairs at 0.5 place the absolute tolerance between 7e-5 and 9e-5, and those at 2e5 show
    // the relative one taking over for large values. Each target must still differ from its start
    // once rounded to float, or the equality check on the stored value would hold even when
    // nothing changed.
    const Case cases[] = {{0.5f, 0.5f + 7e-5f, false},
                          {0.5f, 0.5f + 9e-5f, true},
                          {1e3f, 1e3f + 7.9e-5f, false},
                          {2e5f, 2e5f + 0.15f, false}, // relative tolerance 1e-6 of 2e5 is 0.2
                          {2e5f, 2e5f + 0.25f, true}};
    for (const Case& c : cases) {
        RectTransform* r = Make("R");
        r->SetAnchoredPosition(Vector2f(c.from, 0));
        // The first setter call and the creation may have raised the flag, so it is lowered here
        // to make it reflect the second call alone.
        r->SetHasChanged(false);
        r->SetAnchoredPosition(Vector2f(c.to, 0));
        EXPECT_EQ(r->HasChanged(), c.changes) << c.from << " -> " << c.to;
        // An ignored value must not be stored either: the getter still returns the starting value,
        // so the flag and the data agree.
        EXPECT_EQ(r->GetAnchoredPosition().x == c.to, c.changes);
    }
}

TEST_F(RectTransformTest, ParentSizeChangeUpdatesChildrenBeforeTheParentHears) {
    RectTransform* parent = Make("Parent");
    parent->SetSizeDelta(Vector2f(200, 100));
    RectTransform* child = Make("Child", parent);
    // Anchors at opposite corners with a zero size delta make the child exactly as large as its
    // parent, so a change of the parent's width shows directly in the child.
    child->SetAnchorMin(Vector2f(0, 0));
    child->SetAnchorMax(Vector2f(1, 1));
    child->SetSizeDelta(Vector2f(0, 0));
    EXPECT_FLOAT_EQ(child->GetRect().width, 200.0f);
    g_DimensionMessages.clear();
    parent->SetSizeDelta(Vector2f(300, 100));
    EXPECT_FLOAT_EQ(child->GetRect().width, 300.0f);
    // Comparing the whole list checks the count as well as the order: one message for each object,
    // the child's first.
    EXPECT_EQ(g_DimensionMessages, (std::vector<std::string>{"Child", "Parent"}));
    // A change that leaves the rectangle as it is tells nobody.
    g_DimensionMessages.clear();
    // The float nearest 100.00005 does differ from 100, but by less than the setter's tolerance,
    // so the call has nothing to pass on.
    parent->SetSizeDelta(Vector2f(300, 100 + 5e-5f));
    EXPECT_TRUE(g_DimensionMessages.empty());
}

TEST_F(RectTransformTest, LocalPositionPutFromOutsideMovesTheAnchoredPosition) {
    RectTransform* parent = Make("Parent");
    RectTransform* child = Make("Child", parent);
    child->SetAnchoredPosition(Vector2f(5, 5));
    // With default anchors and a default parent the anchor point lies at the parent's pivot, so x
    // and y carry over unchanged. The z of 2 has no place in the two-component anchored position
    // and must survive in the local position.
    child->SetLocalPosition(Vector3f(15, 5, 2));
    EXPECT_FLOAT_EQ(child->GetAnchoredPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(child->GetAnchoredPosition().y, 5.0f);
    EXPECT_EQ(child->GetLocalPosition(), Vector3f(15, 5, 2));
    // The rect transform's own moves (0x41) and awakening changes are not echoed back.
    child->TransformChanged(kPositionChanged | kAwakeChanged);
    EXPECT_FLOAT_EQ(child->GetAnchoredPosition().x, 15.0f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldRectangle) {
    RectTransform* a = Make("A");
    a->SetSizeDelta(Vector2f(400, 300));
    a->SetLocalPosition(Vector3f(10, 20, 0));
    RectTransform* b = Make("B");
    b->SetSizeDelta(Vector2f(100, 50));
    b->SetLocalScale(Vector3f(2, 2, 1));
    b->SetLocalPosition(Vector3f(-30, 40, 0));
    RectTransform* child = Make("Child", a);
    child->SetAnchorMin(Vector2f(0.1f, 0.2f));
    child->SetAnchorMax(Vector2f(0.6f, 0.4f));
    child->SetSizeDelta(Vector2f(10, -5));
    child->SetAnchoredPosition(Vector2f(7, 3));

    // Two opposite corners in world space are enough here, since nothing in this test is rotated.
    auto corners = [](RectTransform* r) {
        const RectTransformRect rc = r->GetRect();
        return std::vector<Vector3f>{
            r->TransformPoint(Vector3f(rc.x, rc.y, 0)),
            r->TransformPoint(Vector3f(rc.x + rc.width, rc.y + rc.height, 0))};
    };
    const std::vector<Vector3f> before = corners(child);
    // Under a the child is 0.5 * 400 + 10 = 210 wide. Under b its anchors span only 50, so the
    // size delta has to become 160 to keep that width.
    ASSERT_TRUE(child->SetParent(b, kWorldPositionStays));
    const std::vector<Vector3f> after = corners(child);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3);
    }
    // The world scale stays 1 under b's scale of 2 (local scale 0.5), and the rectangle keeps
    // its size through the size delta.
    EXPECT_NEAR(child->GetLocalScale().x, 0.5f, 1e-6);
    EXPECT_NEAR(child->GetRect().width, after[1].x - after[0].x, 1e-3);
    EXPECT_NEAR(child->GetRect().width, 400.0f * 0.5f + 10.0f, 1e-3);

    // Without keeping the world pose the layout values stay and the rectangle follows b.
    const Vector2f anchored = child->GetAnchoredPosition();
    ASSERT_TRUE(child->SetParent(a, 0));
    // Compared exactly, because re-parenting without the world pose should leave the stored value
    // alone rather than recompute it.
    EXPECT_EQ(child->GetAnchoredPosition().x, anchored.x);
    // The size delta of 160 from the stay under b is kept, so the width is now 200 + 160 = 360 and
    // not the original 210.
    EXPECT_FLOAT_EQ(child->GetRect().width, 400.0f * 0.5f + child->GetSizeDelta().x);
}

TEST_F(RectTransformTest, ReplacingAPlainTransformTakesItsPositionAsAnchoredPosition) {
    GameObject* go = CreateGameObject("Go", "Transform", nullptr);
    static_cast<Transform*>(go->QueryComponentExactClass(4))->SetLocalPosition(Vector3f(3, 4, 5));
    ASSERT_NE(AddComponent(*go, RectTransform::kClassID, nullptr, nullptr), nullptr);
    // Adding the rect transform replaces the plain one, so the component has to be looked up
    // again; a Transform pointer taken before the call must not be used after it.
    auto* rect = static_cast<RectTransform*>(go->QueryComponentExactClass(224));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(go->QueryComponentExactClass(4), nullptr);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 4.0f);
    // The anchored position holds x and y only, so this also shows that the z of 5 survives the
    // replacement.
    EXPECT_EQ(rect->GetLocalPosition(), Vector3f(3, 4, 5));
}

TEST_F(RectTransformTest, SpriteRendererSizesTheRectangleWhenAdded) {
    auto* sprite = static_cast<Sprite*>(
        CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    // 200 by 50 pixels at 100 pixels per unit make 2 by 0.5 units, the size delta expected below.
    // The sprite has to be assigned before the rect transform is added, because the size is taken
    // at that moment.
    sprite->SetRect(Rectf(0, 0, 200, 50));
    sprite->SetPixelsToUnits(100.0f);
    GameObject* go = CreateGameObject("S", "Transform", "SpriteRenderer", nullptr);
    static_cast<SpriteRenderer*>(go->QueryComponentExactClass(SpriteRenderer::kClassID))
        ->SetSprite(PPtr<Sprite>(sprite));
    ASSERT_NE(AddComponent(*go, RectTransform::kClassID, nullptr, nullptr), nullptr);
    auto* rect = static_cast<RectTransform*>(go->QueryComponentExactClass(224));
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 2.0f);
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, 0.5f);

    // A renderer without a sprite has no size to offer; the result is then 1 by 1, not the usual
    // 100 by 100.
    GameObject* empty = CreateGameObject("E", "Transform", "SpriteRenderer", nullptr);
    ASSERT_NE(AddComponent(*empty, RectTransform::kClassID, nullptr, nullptr), nullptr);
    auto* emptyRect = static_cast<RectTransform*>(empty->QueryComponentExactClass(224));
    EXPECT_EQ(emptyRect->GetSizeDelta().x, 1.0f);
    EXPECT_EQ(emptyRect->GetSizeDelta().y, 1.0f);
}

TEST_F(RectTransformTest, SerializedFormFollowsTheTransformWithFiveVectors) {
    RectTransform* r = Make("R");
    // The ten numbers all differ, so two swapped fields or components cannot pass unnoticed.
    r->SetAnchorMin(Vector2f(0.1f, 0.2f));
    r->SetAnchorMax(Vector2f(0.3f, 0.4f));
    r->SetAnchoredPosition(Vector2f(5, 6));
    r->SetSizeDelta(Vector2f(7, 8));
    r->SetPivot(Vector2f(0.9f, 1.0f));
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        r->TransferWrite(write);
        // The writer is cached, so the byte vector is read only after the writing has been
        // completed.
        write.GetCachedWriter().CompleteWriting();
    }
    // Five vectors of two 4-byte floats take 40 bytes. The check also keeps the pointer arithmetic
    // below from reaching in front of the buffer.
    ASSERT_GE(bytes.size(), 40u);
    float tail[10];
    // Reading from the end makes the test independent of how many bytes the base transform writes
    // first. memcpy avoids reading floats through a pointer that may be misaligned.
    std::memcpy(tail, bytes.data() + bytes.size() - sizeof(tail), sizeof(tail));
    const float expected[10] = {0.1f, 0.2f, 0.3f, 0.4f, 5, 6, 7, 8, 0.9f, 1.0f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tail[i], expected[i]) << i;

    // Created by class ID without a game object, so no world clean-up is relied on and the test
    // destroys it itself once the values are checked.
    auto* copy = static_cast<RectTransform*>(
        CreateObjectFromClassID(RectTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        copy->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(copy->GetPivot().x, 0.9f);
    EXPECT_EQ(copy->GetSizeDelta().y, 8.0f);
    EXPECT_EQ(copy->GetAnchorMax().x, 0.3f);
    DestroySingleObject(copy);

    TypeTree tree;
    TypeTreeBuilder builder(0, tree, r, sizeof(RectTransform));
    r->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "RectTransform");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    // Stepping back five from the end is valid only with at least five names, so this has to stop
    // the test rather than merely record a failure.
    ASSERT_GE(names.size(), 5u);
    const std::vector<std::string> last(names.end() - 5, names.end());
    EXPECT_EQ(last, (std::vector<std::string>{"m_AnchorMin:Vector2f", "m_AnchorMax:Vector2f",
                                              "m_AnchoredPosition:Vector2f", "m_SizeDelta:Vector2f",
                                              "m_Pivot:Vector2f"}));
    // The dotted path goes through the vector into its component, which shows that Vector2f is
    // described down to its 4-byte floats.
    const TypeTree* x = FindTypeTreeNodeByPath(tree, "m_Pivot.x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_Type, "float");
    EXPECT_EQ(x->m_ByteSize, 4);
}

} // namespace

// The screen point test on a rotated, scaled, nested rectangle: its corners as TransformPoint gives
// them count as on an edge (so the test's own corners must match them to the bit), the centre is
// inside, and points just past an edge, inside the bounding box but outside the turned quad, and
// far away in every direction are outside.
TEST_F(RectTransformTest, ScreenPointTestOnTurnedNestedRectangles) {
    RectTransform* root = Make("Root");
    root->SetSizeDelta(Vector2f(800, 600));
    root->SetLocalPosition(Vector3f(400.3f, 300.7f, 0));
    // Unequal scales above a rotated child shear it, so the cell's outline on screen is a slanted
    // quad rather than a turned rectangle. A test that merely undid a rotation would get it wrong.
    root->SetLocalScale(Vector3f(1.25f, 0.8f, 1));
    RectTransform* middle = Make("Middle", root);
    middle->SetLocalEulerAngles(Vector3f(0, 0, 30));
    middle->SetSizeDelta(Vector2f(300, 200));
    RectTransform* cell = Make("Cell", middle);
    cell->SetSizeDelta(Vector2f(40.5f, 20.25f));
    cell->SetAnchoredPosition(Vector2f(-33.3f, 17.1f));
    cell->SetLocalEulerAngles(Vector3f(0, 0, 17));

    const RectTransformRect r = cell->GetRect();
    const Vector3f corner[4] = {cell->TransformPoint(Vector3f(r.x, r.y, 0)),
                                cell->TransformPoint(Vector3f(r.x, r.y + r.height, 0)),
                                cell->TransformPoint(Vector3f(r.x + r.width, r.y + r.height, 0)),
                                cell->TransformPoint(Vector3f(r.x + r.width, r.y, 0))};
    // Maps a point of the cell's own space to the screen. No camera is passed to the test below,
    // so world x and y serve directly as screen coordinates.
    auto at = [&](float x, float y) {
        const Vector3f p = cell->TransformPoint(Vector3f(x, y, 0));
        return Vector2f(p.x, p.y);
    };
    struct Case {
        Vector2f point;
        bool inside;
    };
    const float cx = r.x + r.width * 0.5f;
    const float cy = r.y + r.height * 0.5f;
    const Case cases[] = {
        {{corner[0].x, corner[0].y}, true},
        {{corner[1].x, corner[1].y}, true},
        {{corner[2].x, corner[2].y}, true},
        {{corner[3].x, corner[3].y}, true},
        {at(cx, cy), true},
        {at(r.x + 0.5f, r.y + 0.5f), true},
        {at(r.x - 0.5f, cy), false},
        {at(r.x + r.width + 0.5f, cy), false},
        {at(cx, r.y - 0.5f), false},
        {at(cx, r.y + r.height + 0.5f), false},
        // a corner of the turned quad's bounding box: inside the box, outside the quad
        {{std::min({corner[0].x, corner[1].x, corner[2].x, corner[3].x}) + 0.5f,
          std::min({corner[0].y, corner[1].y, corner[2].y, corner[3].y}) + 0.5f},
         false},
        {{corner[0].x - 1000.0f, corner[0].y}, false},
        {{corner[0].x + 1000.0f, corner[0].y}, false},
        {{corner[0].x, corner[0].y - 1000.0f}, false},
        {{corner[0].x, corner[0].y + 1000.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(cell, c.point, nullptr),
                  c.inside)
            << c.point.x << "," << c.point.y;
}

// The box a raycaster indexes a rect transform by holds every point the screen point test
// (without a camera) holds, the corners and points a float step either side of every edge
// included; points just past the box are never held. No rect transform gives no box.
TEST_F(RectTransformTest, TheScreenPointBoxHoldsEveryPointTheTestHolds) {
    RectTransform* root = Make("Root");
    root->SetSizeDelta(Vector2f(800, 600));
    root->SetLocalPosition(Vector3f(400.3f, 300.7f, 0));
    root->SetLocalScale(Vector3f(1.25f, 0.8f, 1));
    RectTransform* cell = Make("Cell", root);
    cell->SetSizeDelta(Vector2f(40.5f, 20.25f));
    cell->SetAnchoredPosition(Vector2f(-33.3f, 17.1f));
    float none[4];
    EXPECT_FALSE(RectTransformUtility::ScreenPointBox(nullptr, none));
    // 0 and 90 degrees keep the edges parallel to the axes, where box and quad coincide up to
    // rounding; 17 and 135 leave empty corners between them.
    for (float angle : {0.0f, 17.0f, 90.0f, 135.0f}) {
        cell->SetLocalEulerAngles(Vector3f(0, 0, angle));
        float box[4];
        ASSERT_TRUE(RectTransformUtility::ScreenPointBox(cell, box));
        const RectTransformRect r = cell->GetRect();
        // Listed going round the outline, so that neighbours in the array share an edge. The loop
        // below depends on this, with (e + 1) % 4 closing the ring from the last corner to the
        // first.
        const Vector3f c[4] = {cell->TransformPoint(Vector3f(r.x, r.y, 0)),
                               cell->TransformPoint(Vector3f(r.x, r.y + r.height, 0)),
                               cell->TransformPoint(Vector3f(r.x + r.width, r.y + r.height, 0)),
                               cell->TransformPoint(Vector3f(r.x + r.width, r.y, 0))};
        int held = 0;
        for (int e = 0; e < 4; ++e)
            for (int step = 0; step <= 8; ++step) {
                const float t = static_cast<float>(step) / 8.0f;
                const Vector3f& a = c[e];
                const Vector3f& b = c[(e + 1) % 4];
                const float px = a.x + (b.x - a.x) * t;
                const float py = a.y + (b.y - a.y) * t;
                // Four edges, nine positions and nine nudges give 324 points per angle, with each
                // corner visited from both of its edges.
                for (float dx : {-1.0f, 0.0f, 1.0f})
                    for (float dy : {-1.0f, 0.0f, 1.0f}) {
                        // nextafter moves by the smallest possible float step; the large second
                        // argument only sets the direction. Zero is handled apart because it would
                        // otherwise step towards the origin.
                        const Vector2f p(dx == 0 ? px : std::nextafter(px, dx * 1e9f),
                                         dy == 0 ? py : std::nextafter(py, dy * 1e9f));
                        // The promise runs one way: a point the test holds must be in the box,
                        // while the box may hold points the test rejects. Rejected points
                        // therefore prove nothing and are skipped.
                        if (!RectTransformUtility::RectangleContainsScreenPoint(cell, p, nullptr))
                            continue;
                        ++held;
                        EXPECT_TRUE(p.x >= box[0] && p.x <= box[2] && p.y >= box[1] &&
                                    p.y <= box[3])
                            << angle << ": " << p.x << "," << p.y;
                    }
            }
        // Guards against an empty success: if the test rejected nearly all points, the check
        // inside the loop would hardly ever run.
        EXPECT_GT(held, 40) << angle;
        // One float step outside each side, at the middle of the other axis. The indices follow
        // the box layout: 0 and 1 are the lowest x and y, 2 and 3 the highest.
        const Vector2f past[4] = {{std::nextafter(box[0], -1e9f), (box[1] + box[3]) * 0.5f},
                                  {std::nextafter(box[2], 1e9f), (box[1] + box[3]) * 0.5f},
                                  {(box[0] + box[2]) * 0.5f, std::nextafter(box[1], -1e9f)},
                                  {(box[0] + box[2]) * 0.5f, std::nextafter(box[3], 1e9f)}};
        for (const Vector2f& p : past)
            EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(cell, p, nullptr))
                << angle << ": " << p.x << "," << p.y;
    }
}
