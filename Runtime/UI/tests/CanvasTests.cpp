// Canvases and canvas renderers: effective render mode (a dead camera's canvas is an overlay),
// the manager's order, nested canvases and override sorting, the consistency check, driving a
// root's rect transform, the serialized form; the element list a canvas collects (masks and
// their closing records, placeholders of nested canvases, depths), pending bits, and a canvas
// group at alpha 0 leaving nothing to draw.
#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Meshes/Mesh.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerSeams.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorldTest.h"
#include "UI/Canvas.h"
#include "UI/CanvasBatchBuilder.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasManager.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/UIModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Exact float comparison, meant for values that come out whole, such as 640 / 2; results with
// rounding in them go through Near further down.
bool Same(const Vector2f& a, const Vector2f& b) {
    return a.x == b.x && a.y == b.y;
}

// A fixed screen size gives the layout tests whole numbers to expect: at scale factor 2 an overlay
// is 320 by 240 units.
class Screen640x480 : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return 640; }
    int GetScreenHeight() override { return 480; }
};

// Base of the tests here: a booted engine world with the UI module and a fixed screen. Most tests
// build a small tree with the Make and Add helpers, then call UpdateBatches or a player-loop slot
// themselves, since no frame runs on its own, and read the resulting records, depths and flags.
class CanvasTest : public EngineWorldTest {
protected:
    // No graphics device module is requested, so the tests check element records and mesh data
    // rather than pixels.
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&UIModule()};
        return options;
    }
    void SetUp() override {
        EngineWorldTest::SetUp();
        // Installed once the base class has set up the world, and removed in the reverse order by
        // TearDown.
        m_Screen = std::make_unique<ScopedServiceInstall<PlayerScreenModule>>(
            PlayerScreenModuleSlot(), m_ScreenModule);
    }
    void TearDown() override {
        // Must go first: the screen install ends while the world is still up.
        m_Screen.reset();
        EngineWorldTest::TearDown();
    }

    // Creates an object with a rect transform, found by its exact class ID 224. With a null parent
    // the object stays a root.
    static RectTransform* Make(const char* name, RectTransform* parent = nullptr) {
        GameObject* go = CreateGameObject(name, "RectTransform", nullptr);
        auto* rect = static_cast<RectTransform*>(go->QueryComponentExactClass(224));
        if (parent != nullptr)
            rect->SetParent(parent, 0);
        return rect;
    }
    // The component is added first and given its mode afterwards, so a canvas made under another
    // canvas has already been attached when the mode is set.
    static Canvas* AddCanvas(RectTransform* t, int mode = Canvas::kScreenSpaceOverlay) {
        auto* canvas = static_cast<Canvas*>(
            AddComponent(*t->GetGameObjectPtr(), Canvas::kClassID, nullptr, nullptr));
        canvas->SetRenderMode(mode);
        return canvas;
    }
    // Gives the renderer four value-initialised vertices per quad and no material; tests that need
    // a drawable record set a non-zero material ID themselves. The local array is gone on return
    // while the vertices are still read later, so this relies on SetVertices not keeping the
    // pointer.
    static CanvasRenderer* AddRenderer(RectTransform* t, int quads = 1) {
        auto* renderer = static_cast<CanvasRenderer*>(
            AddComponent(*t->GetGameObjectPtr(), CanvasRenderer::kClassID, nullptr, nullptr));
        std::vector<CanvasVertex> v(static_cast<std::size_t>(quads) * 4);
        renderer->SetVertices(v.data(), static_cast<int>(v.size()));
        return renderer;
    }
    // Refers to the manager's own list, so a later call shows the canvases in their current
    // drawing order.
    static const std::vector<Canvas*>& Registered() { return GetCanvasManager()->GetCanvases(); }

    // Declared before m_Screen, which refers to it: members are destroyed in reverse order, so the
    // install can't outlive the module it points at.
    Screen640x480 m_ScreenModule;
    std::unique_ptr<ScopedServiceInstall<PlayerScreenModule>> m_Screen;
};

TEST_F(CanvasTest, OverlaysRegisterAfterEqualOrdersAndBeforeGreaterOnes) {
    Canvas* five = AddCanvas(Make("Five"));
    Canvas* threeA = AddCanvas(Make("ThreeA"));
    Canvas* threeB = AddCanvas(Make("ThreeB"));
    // The orders are set while the canvases are already registered. Disabling and enabling them
    // again below makes each one register afresh with its final order, which is the insertion
    // being tested.
    five->SetSortingOrder(5);
    threeA->SetSortingOrder(3);
    threeB->SetSortingOrder(3);
    for (Canvas* c : {five, threeA, threeB})
        c->SetEnabled(false);
    EXPECT_TRUE(Registered().empty());
    for (Canvas* c : {five, threeA, threeB})
        c->SetEnabled(true);
    // Enabled in the order 5, 3, 3: the first 3 goes before the 5, the second 3 after its equal
    // but still before the 5.
    EXPECT_EQ(Registered(), (std::vector<Canvas*>{threeA, threeB, five}));
    // The render order is the position in the list, counted from 0.
    EXPECT_EQ(threeB->GetRenderOrder(), 1);
}

TEST_F(CanvasTest, ACameraCanvasWhoseCameraIsDestroyedIsAnOverlay) {
    GameObject* cameraObject = CreateGameObject("Cam", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentOfClass(Camera::kClassID));
    ASSERT_NE(camera, nullptr);
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root, Canvas::kScreenSpaceCamera);
    canvas->SetCamera(PPtr<Camera>(camera->GetInstanceID()));
    // The nested canvas asks for world space but reports the mode and camera of its root, both
    // before and after the camera dies.
    Canvas* nested = AddCanvas(Make("Nested", root), Canvas::kWorldSpace);
    EXPECT_EQ(canvas->GetRenderMode(), Canvas::kScreenSpaceCamera);
    EXPECT_EQ(nested->GetRenderMode(), Canvas::kScreenSpaceCamera);
    EXPECT_EQ(nested->GetWorldCamera(), camera);
    // No setter is called on either canvas after this. The camera is held by instance ID, and the
    // effective mode changes once that ID no longer finds a camera.
    DestroyObjectHighLevel(cameraObject);
    EXPECT_EQ(canvas->GetRenderMode(), Canvas::kScreenSpaceOverlay);
    EXPECT_EQ(nested->GetRenderMode(), Canvas::kScreenSpaceOverlay);
}

TEST_F(CanvasTest, NestedCanvasesJoinTheParentUnlessTheySortThemselves) {
    RectTransform* root = Make("Root");
    Canvas* parent = AddCanvas(root);
    Canvas* child = AddCanvas(Make("Child", root));
    EXPECT_EQ(child->GetParentCanvas(), parent);
    EXPECT_EQ(parent->GetNestedCanvases(), std::vector<Canvas*>{child});
    // A joined child is reached through its parent, so the manager lists the parent alone.
    EXPECT_EQ(Registered(), std::vector<Canvas*>{parent});

    // Sorting for itself moves the child from the parent's list to the manager's; clearing the
    // flag moves it back. It must not stand in both, or it would be drawn twice.
    child->SetOverrideSorting(true);
    EXPECT_TRUE(parent->GetNestedCanvases().empty());
    EXPECT_TRUE(GetCanvasManager()->Contains(child));

    child->SetOverrideSorting(false);
    EXPECT_EQ(parent->GetNestedCanvases(), std::vector<Canvas*>{child});
    EXPECT_FALSE(GetCanvasManager()->Contains(child));

    // Disabling the parent makes the child a root.
    parent->SetEnabled(false);
    EXPECT_EQ(child->GetParentCanvas(), nullptr);
    EXPECT_EQ(Registered(), std::vector<Canvas*>{child});
    // Enabling the parent takes the child back with no call on the child itself.
    parent->SetEnabled(true);
    EXPECT_EQ(child->GetParentCanvas(), parent);
}

// Nested canvases sort by order, then by placeholder index, a canvas none of whose elements was
// seen (index -1) after every other.
TEST_F(CanvasTest, NestedCanvasesSortByOrderThenPlaceholder) {
    // One comparison: the sorting orders and placeholder indices of A and B, and whether A should
    // come before B.
    struct Case {
        int orderA, orderB;
        float placeholderA, placeholderB;
        bool aFirst;
    };
    // Row one shows the order deciding although A's placeholder is later (5 against 0), and the
    // last row shows it deciding even for an unseen A. In the row with -1 on both sides the answer
    // is false, as a strict ordering needs: equal elements must not come before each other, or
    // sorting with it is undefined.
    const Case cases[] = {
        {1, 2, 5, 0, true}, {2, 1, 0, 5, false}, {0, 0, -1, 3, false},  {0, 0, 3, -1, true},
        {0, 0, 1, 2, true}, {0, 0, 2, 1, false}, {0, 0, -1, -1, false}, {-3, 0, -1, 0, true},
    };
    RectTransform* root = Make("Root");
    AddCanvas(root);
    Canvas* a = AddCanvas(Make("A", root));
    Canvas* b = AddCanvas(Make("B", root));
    for (const Case& c : cases) {
        a->SetSortingOrder(c.orderA);
        b->SetSortingOrder(c.orderB);
        // The indices are set by hand, with no batch update in between, so the comparison is
        // tested apart from the code that normally assigns them.
        a->SetPlaceholderIndex(c.placeholderA);
        b->SetPlaceholderIndex(c.placeholderB);
        EXPECT_EQ(Canvas::NestedBefore(a, b), c.aFirst)
            << c.orderA << " " << c.orderB << " " << c.placeholderA << " " << c.placeholderB;
    }
}

TEST_F(CanvasTest, ConsistencyCheckKeepsTheScaleFactorAboveAThousandth) {
    Canvas* canvas = AddCanvas(Make("Root"));
    canvas->SetScaleFactor(0.0005f);
    // The stored factor 0.0005 is raised to 0.001 here; GetOwnScaleFactor then reads the canvas's
    // own value.
    canvas->CheckConsistency();
    EXPECT_EQ(canvas->GetOwnScaleFactor(), 0.001f);
}

// Values that are not finite: the root's setters ignore them (NaN passes their floor, an
// infinity would scale the tree out of the finite numbers); a stored scale factor that is not
// finite reads as 1.
TEST_F(CanvasTest, ScaleValuesThatAreNotFiniteAreRefused) {
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root);
    Canvas* nested = AddCanvas(Make("Nested", root));
    canvas->SetRootScaleFactor(2.0f);
    canvas->SetRootReferencePixelsPerUnit(50.0f);
    // Minus infinity also lies below the floor, yet it has to be ignored like the others and not
    // raised to the floor as -3 is at the end.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        canvas->SetRootScaleFactor(bad);
        // The nested canvas gets the same bad values, because a call made through it must not
        // disturb the root's scale either.
        nested->SetRootScaleFactor(bad);
        canvas->SetRootReferencePixelsPerUnit(bad);
        nested->SetRootReferencePixelsPerUnit(bad);
        EXPECT_EQ(canvas->GetScaleFactor(), 2.0f) << bad;
        EXPECT_EQ(canvas->GetReferencePixelsPerUnit(), 50.0f) << bad;
        // The root's local scale is checked too: a bad factor that reached the transform would
        // spread to everything beneath it.
        EXPECT_EQ(root->GetLocalScale(), Vector3f(2, 2, 2)) << bad;

        // Unlike the root's setter, this path may hold the bad value; the check is that the own
        // factor reads as 1 afterwards.
        canvas->SetScaleFactor(bad);
        canvas->CheckConsistency();
        EXPECT_EQ(canvas->GetOwnScaleFactor(), 1.0f) << bad;
        // Puts the factor back to 2, which the next pass of the loop expects to find unchanged.
        canvas->SetRootScaleFactor(2.0f);
    }
    canvas->SetRootScaleFactor(-3.0f); // a finite value below the floor is raised to it
    // This floor is 0.0001, ten times lower than the 0.001 that CheckConsistency applies to the
    // canvas's own factor.
    EXPECT_EQ(canvas->GetScaleFactor(), 0.0001f);
}

TEST_F(CanvasTest, AnOverlayRootCoversTheScreenAndAWorldCanvasIsNeverDriven) {
    RectTransform* overlay = Make("Overlay");
    Canvas* canvas = AddCanvas(overlay);
    canvas->SetScaleFactor(2.0f);
    canvas->UpdateCanvasRectTransform(true);
    // Size is screen pixels divided by the scale: 640 / 2 by 480 / 2. The centre of the screen is
    // 320, 240 as well, so at this scale size and position come out alike.
    EXPECT_TRUE(Same(overlay->GetSizeDelta(), Vector2f(320, 240)));
    EXPECT_TRUE(Same(overlay->GetAnchoredPosition(), Vector2f(320, 240)));
    EXPECT_EQ(overlay->GetLocalScale(), Vector3f(2, 2, 2));
    // The anchors are driven to the corner, while the world canvas below keeps its 0.5, 0.5 and
    // the size it was given.
    EXPECT_TRUE(Same(overlay->GetAnchorMin(), Vector2f(0, 0)));

    RectTransform* world = Make("World");
    world->SetSizeDelta(Vector2f(7, 9));
    Canvas* worldCanvas = AddCanvas(world, Canvas::kWorldSpace);
    worldCanvas->UpdateCanvasRectTransform(true);
    EXPECT_TRUE(Same(world->GetSizeDelta(), Vector2f(7, 9)));
    EXPECT_TRUE(Same(world->GetAnchorMin(), Vector2f(0.5f, 0.5f)));
}

TEST_F(CanvasTest, ACameraCanvasStandsPlaneDistanceBeforeItsCamera) {
    GameObject* cameraObject = CreateGameObject("Cam", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentOfClass(Camera::kClassID));
    // The camera isn't rotated, so it looks along z: the canvas keeps x 1 and y 2 and lands at z 3
    // + 10 = 13.
    static_cast<Transform*>(cameraObject->GetTransformComponent())->SetPosition(Vector3f(1, 2, 3));
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root, Canvas::kScreenSpaceCamera);
    canvas->SetPlaneDistance(10.0f);
    canvas->SetCamera(PPtr<Camera>(camera->GetInstanceID()));
    canvas->UpdateCanvasRectTransform(true);
    const Vector3f p = root->GetPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 13.0f, 1e-4f);
}

TEST_F(CanvasTest, SerializedFormEndsWithLayerIDAndTwoByteOrder) {
    Canvas* canvas = AddCanvas(Make("Root"));
    canvas->SetPlaneDistance(42.0f);
    canvas->SetSortingOrder(-2);
    canvas->SetPixelPerfect(true);
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        canvas->TransferWrite(write);
        // Completes the cached write into the sink; the bytes are read after this scope, when the
        // writers are gone.
        write.GetCachedWriter().CompleteWriting();
    }
    // ... plane distance, four flags, layer ID (4 bytes), order (2 bytes, no padding).
    ASSERT_GE(bytes.size(), 14u);
    // The last 14 bytes are the float at 0, four flags at 4 to 7, the layer ID at 8 to 11 and the
    // order at 12 and 13. Values wider than a byte are copied out with memcpy because this address
    // need not be aligned for them.
    const std::uint8_t* tail = bytes.data() + bytes.size() - 14;
    float plane;
    std::memcpy(&plane, tail, 4);
    EXPECT_EQ(plane, 42.0f);
    EXPECT_EQ(tail[4], 1); // pixel perfect
    EXPECT_EQ(tail[5], 1); // receives events
    // Offsets 6 and 7 are the two override flags, which this test leaves unset.
    EXPECT_EQ(tail[6], 0);
    EXPECT_EQ(tail[7], 0);
    std::int16_t order;
    std::memcpy(&order, tail + 12, 2);
    EXPECT_EQ(order, -2);

    // The same fields again, as the type tree describes them. The last nine children are compared,
    // so fields that come before the canvas's own don't matter.
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, canvas, sizeof(Canvas));
    canvas->TransferTypeTree(builder);
    std::vector<std::string> names;
    // Name and type are joined into one string, so a changed type fails the comparison just as a
    // changed name or order does.
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    ASSERT_GE(names.size(), 9u);
    const std::vector<std::string> last(names.end() - 9, names.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "m_RenderMode:int", "m_Camera:PPtr<Camera>", "m_PlaneDistance:float",
                        "m_PixelPerfect:bool", "m_ReceivesEvents:bool", "m_OverrideSorting:bool",
                        "m_OverridePixelPerfect:bool", "m_SortingLayerID:unsigned int",
                        "m_SortingOrder:SInt16"}));
    // Only the camera reference carries a meta flag in the stored type tree (besides the
    // alignment mark after the four bools).
    auto child = tree.m_Children.end();
    // Steps back over the nine fields checked above; the size assertion there guarantees that
    // there are nine.
    std::advance(child, -9);
    for (; child != tree.m_Children.end(); ++child)
        EXPECT_EQ(child->m_MetaFlag & ~std::uint32_t(kMetaAlignBytes),
                  child->m_Name == "m_Camera" ? 0x800u : 0u)
            << child->m_Name;
    EXPECT_EQ(tree.m_Version, 2);
}

// The records come out as mask 0, A 1, B 2, closing 3, After 4.
TEST_F(CanvasTest, AMaskClosesAfterItsChildrenWithItsOwnRecordAsAnchor) {
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root);
    RectTransform* maskT = Make("Mask", root);
    CanvasRenderer* mask = AddRenderer(maskT);
    mask->SetIsMask(true);
    CanvasRenderer* a = AddRenderer(Make("A", maskT));
    CanvasRenderer* b = AddRenderer(Make("B", maskT));
    CanvasRenderer* after = AddRenderer(Make("After", root));
    canvas->UpdateBatches();
    const auto& records = canvas->GetElementList().records;
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].stencilKind, kCanvasStencilMask);
    EXPECT_EQ(records[1].stencilKind, kCanvasStencilNone);
    EXPECT_EQ(records[2].stencilKind, kCanvasStencilNone);
    EXPECT_EQ(records[3].stencilKind, kCanvasStencilClosing);
    // The closing record points back at the mask's own record 0, while an ordinary record such as
    // After is its own anchor.
    EXPECT_EQ(records[3].anchorIndex, 0);
    EXPECT_EQ(records[4].anchorIndex, 4);
    EXPECT_EQ(records[1].vertexCount, 4);
    EXPECT_EQ(mask->GetAbsoluteDepth(), 0);
    EXPECT_EQ(a->GetAbsoluteDepth(), 1);
    EXPECT_EQ(b->GetAbsoluteDepth(), 2);
    // The closing record takes a depth of its own, so After is at 4 and not at 3.
    EXPECT_EQ(after->GetAbsoluteDepth(), 4);
}

TEST_F(CanvasTest, RenderersOfANestedCanvasLeaveOnePlaceholderInTheOuterOne) {
    RectTransform* root = Make("Root");
    Canvas* outer = AddCanvas(root);
    // 777 is just a non-zero ID, enough to make the record drawable, so this renderer fills
    // sub-mesh 0 ahead of the placeholder.
    AddRenderer(Make("Before", root))->SetMaterial(777, 0);
    RectTransform* innerT = Make("Inner", root);
    Canvas* inner = AddCanvas(innerT);
    CanvasRenderer* x = AddRenderer(Make("X", innerT));
    AddRenderer(Make("Y", innerT));
    outer->UpdateBatches();
    const auto& records = outer->GetElementList().records;
    // X and Y are two renderers but leave a single record here, after the one for Before.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].placeholder);
    EXPECT_TRUE(records[1].placeholder);
    // Not the position among the records: the placeholder is record 1, yet the index is 0.
    EXPECT_EQ(inner->GetPlaceholderIndex(), 0.0f);
    // The inner canvas collects X and Y in an update of its own; the outer update left it only the
    // placeholder.
    inner->UpdateBatches();
    EXPECT_EQ(inner->GetElementList().records.size(), 2u);
    EXPECT_EQ(x->GetCanvas(), inner);
    // The outer canvas's mesh has a sub-mesh standing for the inner canvas.
    const CanvasBatchSet& set = outer->GetBatchSets().at(0);
    ASSERT_EQ(set.GetSubMeshCount(), 2);
    EXPECT_EQ(set.nestedMarkers[1], 1);
}

// Depths follow the records: every nested canvas whose placeholder stands before a renderer's
// record is numbered before that renderer, two in a row included.
TEST_F(CanvasTest, NestedCanvasesBeforeARendererAreNumberedFirst) {
    RectTransform* root = Make("Root");
    Canvas* outer = AddCanvas(root);
    CanvasRenderer* before = AddRenderer(Make("Before", root));
    RectTransform* firstT = Make("First", root);
    Canvas* first = AddCanvas(firstT);
    CanvasRenderer* inFirst = AddRenderer(Make("InFirst", firstT));
    RectTransform* secondT = Make("Second", root);
    Canvas* second = AddCanvas(secondT);
    CanvasRenderer* inSecond = AddRenderer(Make("InSecond", secondT));
    CanvasRenderer* after = AddRenderer(Make("After", root));
    // The nested canvases are updated before the outer one, so their records already exist when
    // the outer update numbers the depths through its placeholders.
    first->UpdateBatches();
    second->UpdateBatches();
    outer->UpdateBatches();
    const auto& records = outer->GetElementList().records;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(records[1].placeholder);
    EXPECT_TRUE(records[2].placeholder);
    // Each nested canvas holds one renderer, so the depths run on without a gap: Before 0, First's
    // child 1, Second's child 2, After 3.
    EXPECT_EQ(before->GetAbsoluteDepth(), 0);
    EXPECT_EQ(inFirst->GetAbsoluteDepth(), 1);
    EXPECT_EQ(inSecond->GetAbsoluteDepth(), 2);
    EXPECT_EQ(after->GetAbsoluteDepth(), 3);
}

TEST_F(CanvasTest, SettersRecordBitsAndTheManagerAppliesThem) {
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root);
    CanvasRenderer* r = AddRenderer(Make("R", root));
    // Starts from a clean state: the update applies what the helpers set and leaves no pending
    // bits.
    canvas->UpdateBatches();
    EXPECT_EQ(r->GetPendingChanges(), 0);
    // Setting the colour it already has still records the bits; the setter doesn't compare the
    // values.
    r->SetColor(r->GetColor());
    EXPECT_EQ(r->GetPendingChanges(), 0x440);
    EXPECT_TRUE(GetCanvasManager()->HasDirtyRenderers(canvas));
    r->SetColor(ColorRGBAf(1, 0, 0, 1));
    canvas->UpdateBatches();
    // The green of the new colour has reached the record, so the update applied the pending change
    // and took the renderer off the dirty list.
    EXPECT_EQ(canvas->GetElementList().records[0].color.g, 0.0f);
    EXPECT_FALSE(GetCanvasManager()->HasDirtyRenderers(canvas));

    // A null array with a count of 0 is accepted and leaves the renderer without vertices.
    r->SetVertices(nullptr, 0);
    EXPECT_EQ(r->GetVertices(), nullptr);
    EXPECT_EQ(r->GetVertexCount(), 0);
    r->Clear();
    // No update runs between SetVertices and Clear, so their bits add up. Every bit of 0x425 is
    // also in 0x66D, so the expected value is 0x66D itself.
    EXPECT_EQ(r->GetPendingChanges(), 0x66D | 0x425);
}

TEST_F(CanvasTest, AGroupAtAlphaZeroAboveTheCanvasLeavesNothingToDraw) {
    // The group sits on an object above the canvas, so its alpha has to reach the canvas through
    // the parent chain.
    RectTransform* top = Make("Top");
    auto* group = static_cast<CanvasGroup*>(
        AddComponent(*top->GetGameObjectPtr(), CanvasGroup::kClassID, nullptr, nullptr));
    RectTransform* root = Make("Root", top);
    Canvas* canvas = AddCanvas(root);
    CanvasRenderer* r = AddRenderer(Make("R", root));
    r->SetMaterial(12345, 0); // any non-zero material makes the record drawable
    // True first, so that the false below can be put down to the group's alpha.
    EXPECT_TRUE(canvas->UpdateBatches());
    group->SetAlpha(0.0f);
    // Raised by hand, so the next update rebuilds whatever SetAlpha itself marks.
    canvas->GetElementList().batchesDirty = true;
    EXPECT_FALSE(canvas->UpdateBatches());
    EXPECT_EQ(canvas->GetCanvasAlpha(), 0.0f);
}

TEST_F(CanvasTest, DestroyingACanvasBeforeItsRenderersLeavesThemWithoutOne) {
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root);
    CanvasRenderer* r = AddRenderer(Make("R", root));
    canvas->UpdateBatches();
    EXPECT_TRUE(r->GetSlotA().IsAttached());
    // Destroys the component alone: the objects and the renderer live on, and the renderer must
    // have been detached from the dead canvas.
    DestroyObjectHighLevel(canvas);
    EXPECT_FALSE(r->GetSlotA().IsAttached());
    EXPECT_EQ(r->GetCanvas(), nullptr);
    r->SetColor(ColorRGBAf(0, 0, 0, 1)); // nothing to mark, nothing reached
    // -1 is the depth of a renderer that belongs to no canvas.
    EXPECT_EQ(r->GetAbsoluteDepth(), -1);
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// Counts how often the will-render event is raised, in place of the script side.
class CountingScriptHooks : public CanvasScriptHooks {
public:
    void SendWillRenderCanvases() override { ++calls; }
    int calls = 0;
};

TEST_F(CanvasTest, ADeadCamerasCanvasIsDrawnWithTheOverlaysAndNotQueued) {
    GameObject* cameraObject = CreateGameObject("Cam", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentOfClass(Camera::kClassID));
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root, Canvas::kScreenSpaceCamera);
    canvas->SetCamera(PPtr<Camera>(camera->GetInstanceID()));
    AddRenderer(Make("R", root));
    DestroyObjectHighLevel(cameraObject);
    // The flag serves as a witness: it stays up until some pass updates the canvas, so the pass
    // that clears it is the one that handled the canvas.
    ASSERT_TRUE(canvas->GetElementList().hierarchyDirty);

    PlayerLoopCallbacks& slots = GetPlayerLoopCallbacks();
    ASSERT_NE(slots.slots[kCanvasPass15], nullptr);
    slots.slots[kCanvasPass15]();
    EXPECT_TRUE(canvas->GetElementList().hierarchyDirty) << "queued for a camera";
    slots.slots[kCanvasRenderOverlays]();
    EXPECT_FALSE(canvas->GetElementList().hierarchyDirty) << "not drawn as an overlay";
    EXPECT_EQ(canvas->GetElementList().records.size(), 1u);
}

TEST_F(CanvasTest, TheLoopSlotsAndTheScriptRequestedRenderRaiseTheEvent) {
    CountingScriptHooks hooks;
    // Ends before hooks does, as it is declared after it, so the slot never refers to a dead
    // object.
    ScopedServiceInstall<CanvasScriptHooks> install(CanvasScriptHooksSlot(), hooks);
    PlayerLoopCallbacks& slots = GetPlayerLoopCallbacks();
    // Relies on the slot numbers between these two being consecutive.
    for (int slot = kCanvasPass14; slot <= kCanvasWillRenderCanvases; ++slot)
        EXPECT_NE(slots.slots[slot], nullptr) << slot;
    slots.slots[kCanvasWillRenderCanvases]();
    EXPECT_EQ(hooks.calls, 1);
    // The second way to the event: a render requested by a script goes through the camera
    // services, not through a loop slot, and raises it once more.
    CameraRenderServicesSlot().Get().UpdateCanvasesForRender();
    EXPECT_EQ(hooks.calls, 2);
    // The lights' answers still come through.
    EXPECT_EQ(CameraRenderServicesSlot().Get().GetDefaultRenderingPath(),
              NullCameraRenderServices().GetDefaultRenderingPath());
}

TEST_F(CanvasTest, RootRectTransformsFollowTheScreenEveryFrame) {
    RectTransform* root = Make("Root");
    AddCanvas(root);
    // A wrong size first, so the pass has something to correct; at scale factor 1 the result is
    // the full 640 by 480.
    root->SetSizeDelta(Vector2f(1, 1));
    GetPlayerLoopCallbacks().slots[kCanvasPass17]();
    EXPECT_TRUE(Same(root->GetSizeDelta(), Vector2f(640, 480)));
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// Tolerant comparison for fractions such as 10.3 that a float can't hold exactly.
bool Near(const Vector2f& a, const Vector2f& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

TEST_F(CanvasTest, PixelSnappingMovesPointsOntoWholeCanvasPixels) {
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root);
    // Brings the root to the screen's centre, 320, 240. Those are whole pixels, so the offsets
    // below come from the child alone.
    canvas->UpdateCanvasRectTransform(true);
    RectTransform* child = Make("Child", root);
    child->SetLocalPosition(Vector3f(10.3f, 5.6f, 0.0f));
    // At scale 1 a pixel is one unit: 10.3 goes to 10 and 5.6 to 6, which moves the point by -0.3
    // and 0.4.
    EXPECT_TRUE(Near(RectTransformUtility::PixelAdjustPoint(Vector2f(0, 0), child, canvas),
                     Vector2f(-0.3f, 0.4f)));
    canvas->SetScaleFactor(2.0f);
    // At scale 2 a pixel is half a unit: 10.3 is 20.6 pixels, rounded to 21, or 10.5 units; 5.6 is
    // 11.2 pixels, rounded to 11, or 5.5 units.
    EXPECT_TRUE(Near(RectTransformUtility::PixelAdjustPoint(Vector2f(0, 0), child, canvas),
                     Vector2f(0.2f, -0.1f)));
    canvas->SetScaleFactor(1.0f);

    child->SetLocalPosition(Vector3f(0, 0, 0));
    child->SetSizeDelta(Vector2f(10.5f, 10.5f));
    // The centred rect runs from -5.25 to 5.25. Both edges are rounded, to -5 and 5, and the size
    // of 10 follows from them.
    EXPECT_EQ(RectTransformUtility::PixelAdjustRect(child, canvas),
              (RectTransformRect{-5, -5, 10, 10}));
    // Without a transform the answer is an empty rect; without a canvas it is the transform's own
    // rect, not snapped.
    EXPECT_EQ(RectTransformUtility::PixelAdjustRect(nullptr, canvas), RectTransformRect{});
    EXPECT_EQ(RectTransformUtility::PixelAdjustRect(child, nullptr), child->GetRect());

    // An ancestor off the pixel grid moves the point by its fraction.
    RectTransform* middle = Make("Middle", root);
    middle->SetLocalPosition(Vector3f(0.3f, 0.0f, 0.0f));
    RectTransform* leaf = Make("Leaf", middle);
    const Vector3f offset = RectTransformUtility::GetAncestorPixelOffset(*leaf, *canvas);
    // Middle stands at 0.3 and its nearest whole pixel is 0, hence -0.3; in y it is already on the
    // grid, so the offset there is exactly 0.
    EXPECT_NEAR(offset.x, -0.3f, 1e-5f);
    EXPECT_EQ(offset.y, 0.0f);

    // World space and a missing canvas leave the point alone.
    EXPECT_TRUE(Same(RectTransformUtility::PixelAdjustPoint(Vector2f(1.25f, 2.5f), child, nullptr),
                     Vector2f(1.25f, 2.5f)));
    canvas->SetRenderMode(Canvas::kWorldSpace);
    EXPECT_TRUE(Same(RectTransformUtility::PixelAdjustPoint(Vector2f(1.25f, 2.5f), child, canvas),
                     Vector2f(1.25f, 2.5f)));
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// An inactive renderer's changes wait; a rebuild meanwhile must not read the array it replaced.
TEST_F(CanvasTest, AnInactiveRenderersNewVerticesAreNeverReadFreed) {
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root);
    RectTransform* t = Make("R", root);
    CanvasRenderer* r = AddRenderer(t, 1);
    // A non-zero material makes the record drawable, so a rebuild really reads its vertices.
    r->SetMaterial(5, 0);
    canvas->UpdateBatches();
    t->GetGameObjectPtr()->SetActive(false);
    // Twelve vertices in place of four: with another count the new data can't simply overwrite the
    // old array.
    std::vector<CanvasVertex> more(12);
    r->SetVertices(more.data(), 12); // a new array while the old one is in the record
    EXPECT_NE(r->GetPendingChanges(), 0);
    // Forces the rebuild although the inactive renderer's own change is still waiting.
    canvas->GetElementList().batchesDirty = true;
    canvas->UpdateBatches(); // reads the record: under the address sanitizer a stale read fails
    // The record must already point at the new array while the pending bits wait; otherwise the
    // rebuild would read memory that has been freed.
    EXPECT_EQ(canvas->GetElementList().records[0].vertices, r->GetVertices());
    EXPECT_EQ(canvas->GetElementList().records[0].vertexCount, 12);
}

// A rebuild that keeps the batch meshes reads what a full rebuild reads: new vertices of the
// same count (the array written in place), and those of an inactive renderer, whose pending
// bits wait while its record already reads the new values.
TEST_F(CanvasTest, KeptBatchMeshesFollowVerticesWrittenInPlace) {
    RectTransform* root = Make("Root");
    Canvas* canvas = AddCanvas(root);
    std::vector<CanvasRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        CanvasRenderer* r = AddRenderer(Make("R", root), 1);
        // All three share one material, so they can go into one batch and the test can watch a
        // single mesh.
        r->SetMaterial(5, 0);
        renderers.push_back(r);
    }
    // A unit square at x, its corners in the order (0,0), (0,1), (1,1), (1,0). The tag goes into
    // the red channel, so vertices from different steps differ in the mesh bytes.
    auto quad = [](float x, std::uint8_t tag) {
        std::vector<CanvasVertex> v(4);
        for (int k = 0; k < 4; ++k) {
            v[k].position = Vector3f(x + float(k == 2 || k == 3), float(k == 1 || k == 2), 0);
            v[k].color[0] = tag;
            v[k].color[3] = 255;
        }
        return v;
    };
    for (int i = 0; i < 3; ++i)
        renderers[i]->SetVertices(quad(10.0f * i, 1).data(), 4);
    canvas->UpdateBatches();
    // Copies the vertex data of set 0, so the result stays valid after the mesh is changed or
    // released.
    auto bytes = [](const std::map<unsigned, CanvasBatchSet>& sets) {
        const VertexData& data = sets.at(0).mesh->GetVertexData();
        return std::vector<std::uint8_t>(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
    };
    // The yardstick: builds a separate mesh from the canvas's current records from scratch. Its
    // bytes are copied before the temporary sets are cleared.
    auto full = [&] {
        std::map<unsigned, CanvasBatchSet> fresh;
        const auto& records = canvas->GetElementList().records;
        CanvasBatchBuilder::CreateBatchedMesh(records.data(), static_cast<int>(records.size()),
                                              1.0f, fresh);
        std::vector<std::uint8_t> out = bytes(fresh);
        CanvasBatchBuilder::ClearBatchSets(fresh);
        return out;
    };
    // Remembered for the end: the byte comparison alone would also pass if the canvas had built a
    // new mesh at each step.
    const int meshID = canvas->GetBatchSets().at(0).mesh->GetInstanceID();
    // A named change to apply before an update; the name is printed when the comparison fails.
    struct Step {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Step> steps = {
        {"new vertices of the same count",
         [&] { renderers[1]->SetVertices(quad(10.0f, 2).data(), 4); }},
        {"an inactive renderer's new vertices, another's colour",
         [&] {
             renderers[2]->GetGameObjectPtr()->SetActive(false);
             // Settles the deactivation by itself, so the vertices set next are the change that
             // waits on an inactive renderer.
             canvas->UpdateBatches();
             renderers[2]->SetVertices(quad(20.0f, 3).data(), 4);
             // The colour of an active renderer gives the next update something to apply while the
             // bits of the inactive one stay pending.
             renderers[0]->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
         }},
    };
    for (const Step& step : steps) {
        step.apply();
        canvas->UpdateBatches();
        EXPECT_EQ(bytes(canvas->GetBatchSets()), full()) << step.name;
    }
    // The inactive renderer stays drawn from its record (its bits wait), so the layout held.
    EXPECT_EQ(canvas->GetBatchSets().at(0).mesh->GetInstanceID(), meshID);
}

} // namespace TARNWICK_TEST_UNIT
