// The UI library's base classes: UIBehaviour's activity test and destroyed test on real
// components, the order of its virtual notifications, the handler interfaces and the vertex
// defaults.
#include "EngineApiTest.h"

#include "Ferrox/InternalCallConventions.h"
#include "UI/Canvas.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Text/TextRecords.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/EventInterfaces.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/UIBehaviour.h"
#include "ferrox/runtime/Class.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::EventSystems::UIBehaviour;
namespace ev = OndraEngine::EventSystems;

// One component may implement many handlers and is still one IEventSystemHandler.
class TwoHandlers : public ev::IPointerClickHandler, public ev::ISelectHandler {
public:
    // The bodies are empty because only the inheritance matters here; overriding both operations
    // makes the class concrete.
    void OnPointerClick(ev::PointerEventData*) override {}
    void OnSelect(ev::BaseEventData*) override {}
};
// This holds only while the two interfaces share a single marker base. If each carried its own
// copy, the conversion would be ambiguous and the file would not compile.
static_assert(std::is_convertible_v<TwoHandlers*, ev::IEventSystemHandler*>);

class UIBaseTest : public EngineApiTest {};

TEST_F(UIBaseTest, IsActiveNeedsEnabledAndAnActiveObject) {
    Ref<GameObject> go = GameObject::New(S("Panel").Get());
    Ref<UIBehaviour> ui = go->AddComponent<UIBehaviour>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->IsActive());
    // The two conditions are switched off one at a time, and the first is switched back on before
    // the second is tried, so each false result has exactly one cause.
    ui->set_enabled(false);
    EXPECT_FALSE(ui->IsActive());
    ui->set_enabled(true);
    go->SetActive(false);
    EXPECT_FALSE(ui->IsActive());
    go->SetActive(true);
    EXPECT_TRUE(ui->IsActive());
    EXPECT_FALSE(ui->IsDestroyed());
    // Only the component is destroyed, not its game object. IsDestroyed must still be callable on
    // the remaining reference and answer true, where other calls on a dead object raise.
    Object::DestroyImmediate(ui.Get());
    EXPECT_TRUE(ui->IsDestroyed());
    Object::DestroyImmediate(go.Get());
}

TEST_F(UIBaseTest, NotificationsAreVirtualInSlotOrder) {
    const ferrox::Class* cls = ferrox::ClassOf<UIBehaviour>();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->FullName(), "OndraEngine.EventSystems.UIBehaviour");
    EXPECT_EQ(cls->parent->FullName(), "OndraEngine.FerroxBehaviour");
    std::vector<std::string> virtuals;
    // Non-virtual methods are filtered out and the rest keep the order of the class's method
    // table. Comparing whole vectors checks the names, their number and their order at once, so a
    // new virtual has to be added to the expected list at its own position.
    for (const ferrox::Method& m : cls->methods)
        if ((m.flags & ferrox::kMethodVirtual) != 0)
            virtuals.push_back(m.name);
    const std::vector<std::string> expected = {"Awake",
                                               "OnEnable",
                                               "Start",
                                               "OnDisable",
                                               "OnDestroy",
                                               "IsActive",
                                               "OnRectTransformDimensionsChange",
                                               "OnBeforeTransformParentChanged",
                                               "OnTransformParentChanged",
                                               "OnDidApplyAnimationProperties",
                                               "OnCanvasGroupChanged",
                                               "OnCanvasHierarchyChanged"};
    EXPECT_EQ(virtuals, expected);
}

TEST_F(UIBaseTest, HandlerInterfacesDeriveFromTheMarker) {
    const ferrox::Class* marker = ferrox::ClassOf<ev::IEventSystemHandler>();
    ASSERT_NE(marker, nullptr);
    // Each row pairs a class looked up by its C++ type with the names it must carry at run time.
    // The names are written without the namespace, which the loop puts in front.
    struct Row {
        const ferrox::Class* cls;
        const char* name;
        const char* operation;
    };
    const Row rows[] = {
        {ferrox::ClassOf<ev::IPointerEnterHandler>(), "IPointerEnterHandler", "OnPointerEnter"},
        {ferrox::ClassOf<ev::IInitializePotentialDragHandler>(), "IInitializePotentialDragHandler",
         "OnInitializePotentialDrag"},
        {ferrox::ClassOf<ev::IScrollHandler>(), "IScrollHandler", "OnScroll"},
        {ferrox::ClassOf<ev::IMoveHandler>(), "IMoveHandler", "OnMove"},
        {ferrox::ClassOf<ev::ICancelHandler>(), "ICancelHandler", "OnCancel"},
    };
    for (const Row& row : rows) {
        // An ASSERT, because the checks that follow read through the class pointer.
        ASSERT_NE(row.cls, nullptr) << row.name;
        EXPECT_EQ(row.cls->FullName(), std::string("OndraEngine.EventSystems.") + row.name);
        EXPECT_TRUE(row.cls->IsInterface());
        EXPECT_TRUE(ferrox::IsSubclassOf(row.cls, marker)) << row.name;
        EXPECT_NE(ferrox::FindMethod(row.cls, row.operation, 1), nullptr) << row.name;
    }
    // The canvas element interface lives in the UI namespace, not the event one, and so is checked
    // apart from the table.
    const ferrox::Class* element = ferrox::ClassOf<OndraEngine::UI::ICanvasElement>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->FullName(), "OndraEngine.UI.ICanvasElement");
}

TEST_F(UIBaseTest, SimpleVertexFacesBackwardsInOpaqueWhite) {
    // Taken by reference, so the checks read the shared static itself and not a copy.
    const OndraEngine::UIVertex& v = OndraEngine::UIVertex::simpleVert;
    EXPECT_EQ(v.normal.z, -1.0f);
    EXPECT_EQ(v.tangent.x, 1.0f);
    EXPECT_EQ(v.tangent.w, -1.0f);
    EXPECT_EQ(v.color.r, 255);
    EXPECT_EQ(v.color.a, 255);
    EXPECT_EQ(v.position.x, 0.0f);
    const ferrox::Field* field =
        ferrox::FindField(ferrox::ClassOf<OndraEngine::UIVertex>(), "simpleVert");
    ASSERT_NE(field, nullptr);
    // The reflected field must point at the very C++ variable. If reflection had storage of its
    // own, a change made through one side would not be seen by the other.
    EXPECT_EQ(field->staticAddress, &OndraEngine::UIVertex::simpleVert);
    EXPECT_NE(ferrox::FindField(ferrox::ClassOf<OndraEngine::UIVertex>(), "s_DefaultTangent"),
              nullptr);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::CanvasGroup;
using OndraEngine::RectTransform;
using OndraEngine::RectTransformUtility;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

// Gives each test a child RectTransform under a parent RectTransform, both with default anchors,
// pivot and size unless the test sets them. The two references are asserted, since the tests use
// them without further checks.
class RectTransformScriptTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        parentObject = GameObject::New(S("Parent").Get());
        parent = parentObject->AddComponent<RectTransform>();
        childObject = GameObject::New(S("Child").Get());
        child = childObject->AddComponent<RectTransform>();
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(child, nullptr);
        // SetParent with false is used instead of the parent property for two reasons: the child
        // keeps its local values, and no warning is logged that would upset the count in the
        // parent property test.
        child->SetParent(parent.Get(), false);
    }
    void TearDown() override {
        // Both objects are destroyed by name, the child first, because a test may leave the child
        // detached and then destroying the parent would not reach it.
        Object::DestroyImmediate(childObject.Get());
        Object::DestroyImmediate(parentObject.Get());
        EngineApiTest::TearDown();
    }
    Ref<GameObject> parentObject, childObject;
    Ref<RectTransform> parent, child;
};

TEST_F(RectTransformScriptTest, LocalCornersRunClockwiseFromBottomLeft) {
    // With the pivot in the middle, a size of 100 by 50 puts the corners at plus and minus 50 and
    // 25. The order is bottom left, top left, top right, bottom right.
    child->set_sizeDelta(Vector2(100, 50));
    auto corners = ferrox::ArrayRef<Vector3>::New(4);
    child->GetLocalCorners(corners);
    const float expected[4][2] = {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].x, expected[i][0]) << i;
        EXPECT_EQ(corners[i].y, expected[i][1]) << i;
    }
    auto three = ferrox::ArrayRef<Vector3>::New(3);
    // A marker value: it must still be 7 after the call, which shows that an array shorter than
    // four is left alone and not partly filled.
    three[0] = Vector3(7, 7, 7);
    child->GetWorldCorners(three);
    EXPECT_EQ(three[0].x, 7.0f);
    EXPECT_NE(Logged().find("Calling GetWorldCorners with an array that is null or has less "
                            "than 4 elements."),
              std::string::npos);
}

// The warning belongs to the parent property of a RectTransform alone. SetParent does not log it,
// and neither does the property on a plain transform, even when the new parent is a RectTransform.
TEST_F(RectTransformScriptTest, ParentPropertyWarnsEveryTimeSetParentDoesNot) {
    const std::string warning =
        "Parent of RectTransform is being set with parent property. Consider using the SetParent "
        "method instead, with the worldPositionStays argument set to false. This will retain "
        "local orientation and scale rather than world orientation and scale, which can prevent "
        "common UI scaling issues.";
    Ref<GameObject> plainObject = GameObject::New(S("Plain").Get());
    Ref<OndraEngine::Transform> plain = plainObject->get_transform();
    struct Case {
        const char* what;
        std::function<void()> reparent;
        // The counts are running totals, so a step that must not warn repeats the number of the
        // step before it, and the steps cannot be reordered freely.
        int warnings; // in total after this step
    };
    // The child starts under the parent, is detached, attached again and detached once more, which
    // is why it has no parent at the end. The plain transform ends up under the parent.
    const Case cases[] = {
        {"parent property", [&] { child->set_parent(nullptr); }, 1},
        {"parent property again", [&] { child->set_parent(parent.Get()); }, 2},
        {"SetParent", [&] { child->SetParent(nullptr, false); }, 2},
        {"plain transform's parent property", [&] { plain->set_parent(parent.Get()); }, 2},
    };
    for (const Case& c : cases) {
        c.reparent();
        EXPECT_EQ(log->CountExact(warning), c.warnings) << c.what << "\n" << Logged();
    }
    EXPECT_EQ(child->get_parent(), nullptr);
    EXPECT_EQ(plain->get_parent().Get(), parent.Get());
    // Each warning must name the child as its object, so that a reader of the log can find the
    // element concerned.
    for (const CapturedLog& entry : log->Logs())
        if (entry.message == warning)
            EXPECT_EQ(entry.instanceID, child->GetInstanceID());
    // The plain object is not known to TearDown, so the test detaches and destroys it itself.
    plain->SetParent(nullptr);
    Object::DestroyImmediate(plainObject.Get());
}

TEST_F(RectTransformScriptTest, InsetFromAnEdgeAndSizeWithAnchors) {
    struct Case {
        RectTransform::Edge edge;
        float anchor, anchored;
    };
    // The anchored position is that of the pivot, which sits in the middle: inset plus half the
    // size, 10 + 100 * 0.5 = 60. From the right edge both anchors go to 1 and the distance is
    // negative; from the left they go to 0 and it is positive.
    const Case cases[] = {{RectTransform::Edge::Right, 1.0f, -60.0f},
                          {RectTransform::Edge::Left, 0.0f, 60.0f}};
    for (const Case& c : cases) {
        child->SetInsetAndSizeFromParentEdge(c.edge, 10.0f, 100.0f);
        EXPECT_EQ(child->get_anchorMin().x, c.anchor);
        EXPECT_EQ(child->get_anchorMax().x, c.anchor);
        EXPECT_EQ(child->get_sizeDelta().x, 100.0f);
        EXPECT_EQ(child->get_anchoredPosition().x, c.anchored);
        EXPECT_EQ(child->get_anchorMin().y, 0.5f); // the other axis keeps its values
    }
    // The anchors now span half of the parent's 400, which is 200. sizeDelta is what is added to
    // that span, so a width of 100 needs 100 - 200 = -100.
    parent->set_sizeDelta(Vector2(400, 100));
    child->set_anchorMin(Vector2(0.25f, 0.5f));
    child->set_anchorMax(Vector2(0.75f, 0.5f));
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100.0f);
    EXPECT_FLOAT_EQ(child->get_sizeDelta().x, -100.0f);
    EXPECT_EQ(child->GetParentSize().x, 400.0f);
    // The parent has no parent rectangle of its own, and its parent size then reads as 0 instead
    // of raising.
    EXPECT_EQ(parent->GetParentSize().x, 0.0f);
}

TEST_F(RectTransformScriptTest, ScreenPointTestWithoutCameraAndOnDeadRects) {
    child->set_sizeDelta(Vector2(100, 50));
    struct Case {
        Vector2 point;
        bool inside;
    };
    // With no camera the screen point is used directly as a position in the plane. The rectangle
    // covers x from -50 to 50 and y from -25 to 25, so 49,24 is just inside, 51 just outside on x
    // and -26 just outside on y. A point exactly on the right edge counts as inside.
    const Case cases[] = {{{0, 0}, true},
                          {{49, 24}, true},
                          {{50, 0}, true}, // on an edge
                          {{51, 0}, false},
                          {{0, -26}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(child.Get(), c.point, nullptr),
                  c.inside)
            << c.point.x << "," << c.point.y;
    // With no rectangle the answer is yes for a point however far away: a missing rectangle limits
    // nothing.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, {1e6f, 0}, nullptr));
    Ref<GameObject> doomed = GameObject::New(S("Doomed").Get());
    Ref<RectTransform> dead = doomed->AddComponent<RectTransform>();
    Object::DestroyImmediate(doomed.Get());
    // A destroyed rectangle is treated like null here, although a direct call on the same
    // reference raises, as the next check shows.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(dead.Get(), {1e6f, 0}, nullptr));
    EXPECT_EQ(Raised([&] { dead->get_rect(); }), "System.NullReferenceException: ");
}

TEST_F(RectTransformScriptTest, CanvasGroupFlagsAndRaycastFilter) {
    Ref<CanvasGroup> group = childObject->AddComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // These are the defaults of a new group; with them the raycast filter lets the point through.
    EXPECT_TRUE(group->get_interactable());
    EXPECT_TRUE(group->get_blocksRaycasts());
    EXPECT_FALSE(group->get_ignoreParentGroups());
    EXPECT_TRUE(group->IsRaycastLocationValid({0, 0}, nullptr));
    auto* native = static_cast<::CanvasGroup*>(ScriptingObjectToObject(group.Get(), 225));
    ASSERT_NE(native, nullptr);
    // The flag is changed on the native object, so the script filter passes only if it reads the
    // value from there and keeps no copy of its own.
    native->SetBlocksRaycasts(false);
    // Two distant points get the same refusal, because the flag decides and not the location.
    for (Vector2 p : {Vector2(0, 0), Vector2(-1e6f, 3)})
        EXPECT_FALSE(group->IsRaycastLocationValid(p, nullptr));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

// Collects the handler calls in order. It is a global because the handlers below are lambdas
// without captures and so cannot reach a local of the test.
std::vector<std::string> g_Driven;

TEST_F(RectTransformScriptTest, DrivenPropertiesAreReappliedOnLoadAndDeactivation) {
    using Handler = RectTransform::ReapplyDrivenProperties;
    // Both handler references are kept, since the same objects are needed later to unsubscribe.
    // The first also records the name of the rectangle it was given, which proves that the changed
    // one is passed along.
    Ref<Handler> first = Handler::Static([](RectTransform* r) {
        g_Driven.push_back("first " + Text(r->get_gameObject()->get_name()));
    });
    Ref<Handler> second = Handler::Static([](RectTransform*) { g_Driven.push_back("second"); });
    // The order of adding is the order of calling, and the expected lists below depend on it.
    RectTransform::add_reapplyDrivenProperties(first.Get());
    RectTransform::add_reapplyDrivenProperties(second.Get());
    g_Driven.clear();
    // The engine's own call after a load.
    auto* native = static_cast<::RectTransform*>(ScriptingObjectToObject(child.Get(), 224));
    ASSERT_NE(native, nullptr);
    // One load must call each handler exactly once, with the child as its argument.
    native->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(g_Driven, (std::vector<std::string>{"first Child", "second"}));
    RectTransform::remove_reapplyDrivenProperties(first.Get());
    g_Driven.clear();
    // Deactivating the object raises the event too. With the first handler removed only the second
    // may answer, so removal takes out the given handler and leaves the other.
    childObject->SetActive(false);
    EXPECT_EQ(g_Driven, (std::vector<std::string>{"second"}));
    // The event is static and outlives this test's objects. A handler left on it would keep
    // running in later tests.
    RectTransform::remove_reapplyDrivenProperties(second.Get());
    g_Driven.clear();
    // Activating with nothing subscribed must pass quietly.
    childObject->SetActive(true);
    EXPECT_TRUE(g_Driven.empty());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

TEST_F(RectTransformScriptTest, ScreenPointsWithoutACameraAndParallelRays) {
    // Without a camera the pixel coordinates become the ray's origin unchanged. The ray starts at
    // z = -100 and runs straight along +z, towards the plane z = 0.
    const OndraEngine::Ray ray = RectTransformUtility::ScreenPointToRay(nullptr, Vector2(10, 20));
    EXPECT_EQ(ray.origin().x, 10.0f);
    EXPECT_EQ(ray.origin().y, 20.0f);
    EXPECT_EQ(ray.origin().z, -100.0f);
    EXPECT_EQ(ray.direction().z, 1.0f);
    // The child's pivot ends up at (5 + 1, 6 + 1) = (6, 7). The screen point (10, 20) is therefore
    // (4, 13) in the child's own space.
    parent->set_position(Vector3(5, 6, 0));
    child->set_anchoredPosition(Vector2(1, 1));
    // The starting value differs from both expected results, so a call that failed to write its
    // output would show.
    Vector2 local(9, 9);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        child.Get(), Vector2(10, 20), nullptr, local));
    EXPECT_FLOAT_EQ(local.x, 10.0f - 6.0f);
    EXPECT_FLOAT_EQ(local.y, 20.0f - 7.0f);
    // Turned edge-on (the axes turned round, exactly), the plane is parallel to the straight
    // ray.
    child->set_rotation(OndraEngine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    // The rotation takes the plane's normal from z to x, at a right angle to the ray, so there is
    // no hit and the call returns false. The output still held (4, 13) from the hit before; it
    // must be set to zero, not left stale.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        child.Get(), Vector2(10, 20), nullptr, local));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);
}

TEST_F(RectTransformScriptTest, FlipsOnAnAxisAndAcrossAxes) {
    child->set_anchorMin(Vector2(0.1f, 0.5f));
    child->set_anchorMax(Vector2(0.3f, 0.5f));
    child->set_pivot(Vector2(0.2f, 0.5f));
    child->set_anchoredPosition(Vector2(15, 4));
    // Flipped alone with the position kept: the pivot mirrors from 0.2 to 1 - 0.2 = 0.8, and the
    // anchored position stays at 15.
    RectTransformUtility::FlipLayoutOnAxis(child.Get(), 0, true, false);
    EXPECT_FLOAT_EQ(child->get_pivot().x, 0.8f);
    EXPECT_FLOAT_EQ(child->get_anchoredPosition().x, 15.0f);
    // A second identical flip undoes the first, so the recursive case starts from the values set
    // at the top.
    RectTransformUtility::FlipLayoutOnAxis(child.Get(), 0, true, false); // back
    // Recursive from the parent: the child is repositioned whatever keepPositioning says.
    RectTransformUtility::FlipLayoutOnAxis(parent.Get(), 0, true, true);
    // The anchors mirror and swap roles, so the minimum stays below the maximum: 1 - 0.3 = 0.7 and
    // 1 - 0.1 = 0.9. The position changes sign, from 15 to -15, and the y values are untouched
    // because only axis 0 is flipped.
    EXPECT_FLOAT_EQ(child->get_anchorMin().x, 0.7f);
    EXPECT_FLOAT_EQ(child->get_anchorMax().x, 0.9f);
    EXPECT_FLOAT_EQ(child->get_pivot().x, 0.8f);
    EXPECT_FLOAT_EQ(child->get_anchoredPosition().x, -15.0f);
    EXPECT_FLOAT_EQ(child->get_anchorMin().y, 0.5f);

    child->set_sizeDelta(Vector2(30, 70));
    // Swaps x and y: the size 30 by 70 becomes 70 by 30 and the pivot (0.8, 0.5) becomes (0.5,
    // 0.8). With true as the second argument the anchored position stays at (-15, 4).
    RectTransformUtility::FlipLayoutAxes(child.Get(), true, false);
    EXPECT_FLOAT_EQ(child->get_sizeDelta().x, 70.0f);
    EXPECT_FLOAT_EQ(child->get_pivot().y, 0.8f);
    EXPECT_FLOAT_EQ(child->get_anchoredPosition().x, -15.0f); // kept
    // The pivot and size swap back, but with false the anchors and the position swap as well:
    // (-15, 4) becomes (4, -15), and the minimum anchor 0.7 moves from x to y.
    RectTransformUtility::FlipLayoutAxes(child.Get(), false, false);
    EXPECT_FLOAT_EQ(child->get_anchoredPosition().y, -15.0f);
    EXPECT_FLOAT_EQ(child->get_anchorMin().y, 0.7f);
    RectTransformUtility::FlipLayoutOnAxis(nullptr, 0, false, true); // nothing
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

TEST_F(RectTransformScriptTest, CanvasRendererRefusesMoreThan65535Vertices) {
    using OndraEngine::CanvasRenderer;
    // A handle without a native object still runs the script-side check before its call.
    Ref<CanvasRenderer> renderer = ferrox::New<CanvasRenderer>();
    // The whole text is matched inside the log, so the wording here must stay the same as the one
    // the renderer logs.
    const std::string warning =
        "Number of vertices set exceeds 65535, rendering of this element will be skipped";
    // Exactly 65535 vertices, the largest 16-bit number, are still allowed. The list must stay
    // full and no warning may appear; the null reference shows that the call got past the check
    // and on to the native object, which does not exist.
    auto exact = CanvasRenderer::VertexList::New(65535);
    for (int i = 0; i < 65535; ++i)
        exact->Add(OndraEngine::UIVertex::simpleVert);
    EXPECT_NE(
        Raised([&] { renderer->SetVertices(exact.Get()); }).find("System.NullReferenceException"),
        std::string::npos);
    EXPECT_EQ(exact->Count(), 65535);
    EXPECT_EQ(Logged().find(warning), std::string::npos);
    // One more makes 65536 and goes over the limit. The list passed in is itself emptied, so the
    // caller loses its contents, and the warning is logged.
    exact->Add(OndraEngine::UIVertex::simpleVert);
    // Raised serves only to catch what the call may throw. Its text is ignored, as the emptied
    // list and the log are what count.
    Raised([&] { renderer->SetVertices(exact.Get()); });
    EXPECT_EQ(exact->Count(), 0);
    EXPECT_NE(Logged().find(warning), std::string::npos);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::Canvas;
using OndraEngine::CanvasRenderer;

// Builds two levels: a root with a rect transform and a canvas, and a child with a rect transform,
// a nested canvas and a renderer. Most tests set a value on one canvas and read it through the
// other, to find out which of them owns it.
class CanvasScriptTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        rootObject = GameObject::New(S("Root").Get());
        Ref<RectTransform> rootRect = rootObject->AddComponent<RectTransform>();
        ASSERT_NE(rootRect, nullptr);
        canvas = rootObject->AddComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        childObject = GameObject::New(S("Child").Get());
        Ref<RectTransform> child = childObject->AddComponent<RectTransform>();
        // The child goes under the root before it gets its own canvas, with its local values kept.
        child->SetParent(rootRect.Get(), false);
        nested = childObject->AddComponent<Canvas>();
        renderer = childObject->AddComponent<CanvasRenderer>();
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        Object::DestroyImmediate(childObject.Get());
        Object::DestroyImmediate(rootObject.Get());
        EngineApiTest::TearDown();
    }
    ::Canvas& Native(Canvas* c) {
        // Goes from the script wrapper to the native canvas, to set or read what the script side
        // does not offer. The lookup raises when there is no native object, so the dereference
        // never meets null.
        return *static_cast<::Canvas*>(ScriptingObjectToObjectOrRaise(c, ::Canvas::kClassID));
    }
    ::CanvasRenderer& NativeRenderer() {
        return *static_cast<::CanvasRenderer*>(
            ScriptingObjectToObjectOrRaise(renderer.Get(), ::CanvasRenderer::kClassID));
    }
    Ref<GameObject> rootObject, childObject;
    Ref<Canvas> canvas, nested;
    Ref<CanvasRenderer> renderer;
};

TEST_F(CanvasScriptTest, EffectiveValuesComeFromTheRoot) {
    EXPECT_EQ(canvas->get_renderMode(), OndraEngine::RenderMode::WorldSpace);
    EXPECT_TRUE(canvas->get_isRootCanvas());
    EXPECT_FALSE(nested->get_isRootCanvas());
    Native(canvas.Get()).SetRenderMode(::Canvas::kScreenSpaceCamera); // no camera: an overlay
    // The nested canvas reports the root's mode as it takes effect, not the one that was asked
    // for: camera mode without a camera reads as an overlay.
    EXPECT_EQ(nested->get_renderMode(), OndraEngine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(nested->get_worldCamera(), nullptr);
    EXPECT_EQ(canvas->get_renderOrder(), 0);
    EXPECT_EQ(nested->get_renderOrder(), 1) << "not registered: the list's length";
    // The sorting order, in contrast, is the nested canvas's own value, and it may be negative.
    Native(nested.Get()).SetSortingOrder(-7);
    EXPECT_EQ(nested->get_sortingOrder(), -7);
    EXPECT_EQ(nested->get_cachedSortingLayerValue(), 0);
    EXPECT_FALSE(nested->get_pixelPerfect());
    // Set on the root and read through the nested canvas, which answered false just before.
    Native(canvas.Get()).SetPixelPerfect(true);
    EXPECT_TRUE(nested->get_pixelPerfect());
}

// The transform shortcuts of a game object and of its components answer its rect transform.
TEST_F(CanvasScriptTest, TheTransformShortcutsFindTheRectTransform) {
    Ref<RectTransform> rect = rootObject->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The rect transform is the object's transform, not an extra component beside it, so both
    // routes must give the same reference.
    EXPECT_EQ(rootObject->get_transform().Get(), rect.Get());
    EXPECT_EQ(canvas->get_transform().Get(), rect.Get());
    // The renderer sits on the child, so its shortcut must lead to the child's rectangle and not
    // to the root's.
    EXPECT_EQ(renderer->get_transform().Get(), childObject->GetComponent<RectTransform>().Get());
}

TEST_F(CanvasScriptTest, ScaleAndPixelsPerUnitGoToTheRoot) {
    struct Case {
        float set, expected;
    };
    // Anything below 0.0001 is raised to that limit: zero, negative numbers and NaN alike. NaN
    // needs its own row because every ordering comparison with it is false, so a limit written the
    // wrong way round would let it through.
    const Case cases[] = {
        {2.0f, 2.0f}, {0.0f, 0.0001f}, {std::nanf(""), 0.0001f}, {-3.0f, 0.0001f}};
    for (const Case& c : cases) {
        // Set through the nested canvas and read back from both, since the value is stored at the
        // root.
        nested->set_scaleFactor(c.set);
        EXPECT_EQ(canvas->get_scaleFactor(), c.expected) << c.set;
        EXPECT_EQ(nested->get_scaleFactor(), c.expected) << c.set;
    }
    nested->set_referencePixelsPerUnit(50.0f);
    EXPECT_EQ(canvas->get_referencePixelsPerUnit(), 50.0f);
    // The nested canvas's own value is still 100, so the write of 50 went to the root and left no
    // copy here.
    EXPECT_EQ(Native(nested.Get()).GetOwnReferencePixelsPerUnit(), 100.0f);
}

TEST_F(CanvasScriptTest, RendererCallsReachTheNativeRenderer) {
    renderer->SetColor(OndraEngine::Color{0.5f, 0.25f, 1.0f, 1.0f});
    EXPECT_EQ(renderer->GetColor().g, 0.25f);
    auto list = CanvasRenderer::VertexList::New(8);
    for (int i = 0; i < 8; ++i)
        list->Add(OndraEngine::UIVertex::simpleVert);
    renderer->SetVertices(list.Get());
    EXPECT_EQ(NativeRenderer().GetVertexCount(), 8);
    // Null is accepted as "no vertices" and removes the eight handed over before.
    renderer->SetVertices(nullptr);
    EXPECT_EQ(NativeRenderer().GetVertexCount(), 0);
    // A list's spare storage past its count is never handed on.
    auto roomy = CanvasRenderer::VertexList::New(16);
    for (int i = 0; i < 5; ++i)
        roomy->Add(OndraEngine::UIVertex::simpleVert);
    renderer->SetVertices(roomy.Get());
    EXPECT_EQ(NativeRenderer().GetVertexCount(), 5);
    // The array form takes the smaller of the count and the length.
    auto array = ferrox::ArrayRef<OndraEngine::UIVertex>::New(4);
    // The count handed on is the smaller of the two, with negative counts taken as 0. For an array
    // of 4, a size of 100 or 10 gives 4, a size of 2 gives 2 and -5 gives 0.
    const struct { int size, handed; } arrayCases[] = {{100, 4}, {10, 4}, {2, 2}, {-5, 0}};
    for (const auto& c : arrayCases) {
        renderer->SetVerticesArray(array, c.size);
        EXPECT_EQ(NativeRenderer().GetVertexCount(), c.handed) << c.size;
    }
    EXPECT_EQ(NativeRenderer().GetVertexCount(), 0);
    // Anything but a list of vertices is refused.
    EXPECT_NE(Raised([&] {
                  // The internal call takes any object, so the type has to be checked at run time;
                  // a string must raise an argument exception and not be read as vertices.
                  renderer->SetVerticesInternal(S("not a list").Get());
              }).find("System.ArgumentException"),
              std::string::npos);
    renderer->set_isMask(true);
    EXPECT_TRUE(NativeRenderer().GetIsMask());
    // A null material is accepted and stored as 0.
    renderer->SetMaterial(nullptr, nullptr);
    EXPECT_EQ(NativeRenderer().GetMaterial(), 0);
    EXPECT_EQ(renderer->get_absoluteDepth(), -1) << "not collected yet";
    // Clear also resets the colour: green was set to 0.25 at the top and reads 1 again.
    renderer->Clear();
    EXPECT_EQ(renderer->GetColor().g, 1.0f);
    EXPECT_EQ(Canvas::GetDefaultCanvasMaterial(), nullptr) << "no UI shader loaded";
}

TEST_F(CanvasScriptTest, PixelSnapsPassMissingObjectsThrough) {
    // Neither coordinate is a whole number, so any snapping would change them and show up below.
    const Vector2 point(1.25f, -2.5f);
    const Vector2 same = RectTransformUtility::PixelAdjustPoint(point, nullptr, canvas.Get());
    EXPECT_EQ(same.x, 1.25f);
    EXPECT_EQ(same.y, -2.5f);
    // With no rectangle the result is an empty one, not an exception.
    const OndraEngine::Rect none = RectTransformUtility::PixelAdjustRect(nullptr, nullptr);
    EXPECT_EQ(none.width(), 0.0f);
    // A world-space canvas (the default) leaves the rectangle as it is.
    Ref<RectTransform> rect = childObject->GetComponent<RectTransform>();
    // The width of 100 is the child's default size, as neither the fixture nor this test sets one.
    const OndraEngine::Rect r = RectTransformUtility::PixelAdjustRect(rect.Get(), canvas.Get());
    EXPECT_EQ(r.width(), 100.0f);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
