// The graphic raycaster on an overlay canvas: drawn graphics under the point, deepest first;
// undrawn ones never; the screen's edges count as inside and points past them hit nothing;
// graphics facing away skipped unless asked; overlay results at distance 0 with the canvas's
// sorting. The physics raycasters without any camera find nothing. On a world-space canvas seen
// by an event camera: the viewport's edges, distances along the camera's ray, and colliders
// (boxes hit by a slab test standing in for the physics world) in front of the graphics hiding
// them while one behind or beside does not.
#include "UIDrawingTest.h"

#include "Camera/Camera.h"
#include "Player/PlayerSeams.h"
#include "UI/Canvas.h"
#include "UI/CanvasGroup.h"
#include "seams/ServiceSlot.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/EventData.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/Mask.h"
#include "engine-api/UI/Raycasters.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/InternalCalls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::EventSystems::PointerEventData;
using OndraEngine::EventSystems::RaycastResult;
using OndraEngine::EventSystems::RaycastResultList;
using OndraEngine::UI::GraphicRaycaster;
using OndraEngine::UI::Image;

class Screen200x100 : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return 200; }
    int GetScreenHeight() override { return 100; }
};

class UIRaycasterTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        screenInstall = std::make_unique<ScopedServiceInstall<PlayerScreenModule>>(
            PlayerScreenModuleSlot(), screen);
        static_cast<::Canvas*>(GetScriptingObjectCachedPtr(canvas.Get()))
            ->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        raycaster = rootObject->AddComponent<GraphicRaycaster>();
        under = Child(root.Get(), "under", 100.0f, 100.0f)->AddComponent<Image>();
        over = Child(root.Get(), "over", 40.0f, 40.0f)->AddComponent<Image>();
        Frame(); // the canvas collects its elements and gives them depths
    }
    // The screen point over the centre of a graphic (no camera: screen is world x, y).
    static Vector2 CentreOf(Image* image) {
        auto corners = ferrox::ArrayRef<Vector3>::New(4);
        image->get_rectTransform()->GetWorldCorners(corners);
        return Vector2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    std::vector<std::string> Hits(Vector2 position) {
        auto data = ferrox::New<PointerEventData>();
        data->Ctor(nullptr);
        data->position = position;
        auto results = RaycastResultList::New();
        raycaster->Raycast(data.Get(), results.Get());
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < results->Count(); ++i) {
            const RaycastResult r = results->get_Item(i);
            EXPECT_EQ(r.distance, 0.0f);
            EXPECT_EQ(r.index, static_cast<float>(i));
            EXPECT_EQ(r.module, raycaster.Get());
            EXPECT_EQ(r.sortingOrder, canvas->get_sortingOrder());
            names.push_back(Text(r.m_GameObject->get_name()));
        }
        return names;
    }
    void TearDown() override {
        UIDrawingTest::TearDown();
        screenInstall.reset();
    }
    using Names = std::vector<std::string>;
    Screen200x100 screen;
    std::unique_ptr<ScopedServiceInstall<PlayerScreenModule>> screenInstall;
    Ref<GraphicRaycaster> raycaster;
    Ref<Image> under, over;
};

TEST_F(UIRaycasterTest, DeepestFirstAndUndrawnNever) {
    ASSERT_GT(over->get_depth(), under->get_depth());
    EXPECT_EQ(Hits(CentreOf(over.Get())), (Names{"over", "under"}));
    const Vector2 corner = CentreOf(under.Get());
    EXPECT_EQ(Hits(Vector2{corner.x - 45.0f, corner.y - 45.0f}), (Names{"under"}));

    // A graphic the canvas has not drawn yet (depth -1) is never hit.
    Ref<Image> fresh = Child(root.Get(), "fresh", 100.0f, 100.0f)->AddComponent<Image>();
    EXPECT_EQ(fresh->get_depth(), -1);
    EXPECT_EQ(Hits(CentreOf(over.Get())), (Names{"over", "under"}));
    Frame(); // the canvas collects its elements and gives them depths
    EXPECT_EQ(Hits(CentreOf(over.Get())), (Names{"fresh", "over", "under"}));
}

TEST_F(UIRaycasterTest, ScreenEdgesAndReversedGraphics) {
    const float w = static_cast<float>(OndraEngine::Screen::get_width());
    const float h = static_cast<float>(OndraEngine::Screen::get_height());
    // A graphic over the whole screen and beyond.
    Ref<Image> wide = Child(root.Get(), "wide", 100000.0f, 100000.0f)->AddComponent<Image>();
    Frame(); // the canvas collects its elements and gives them depths
    ASSERT_EQ(w, 200.0f);
    ASSERT_EQ(h, 100.0f);
    EXPECT_EQ(Hits(Vector2{0.0f, 0.0f}), (Names{"wide"}));
    EXPECT_EQ(Hits(Vector2{w, h}), (Names{"wide"}));
    EXPECT_TRUE(Hits(Vector2{-1.0f, 0.0f}).empty());
    EXPECT_TRUE(Hits(Vector2{w + 1.0f, 0.0f}).empty());
    EXPECT_TRUE(Hits(Vector2{0.0f, h + 0.5f}).empty());
    OndraEngine::Object::DestroyImmediate(wide->get_gameObject().Get());
    Frame();
    over->get_transform()->set_localRotation(
        OndraEngine::Quaternion::Euler(Vector3{0.0f, 180.0f, 0.0f}));
    EXPECT_EQ(Hits(CentreOf(under.Get())), (Names{"under"}));
    raycaster->set_ignoreReversedGraphics(false);
    EXPECT_EQ(Hits(CentreOf(under.Get())), (Names{"over", "under"}));
}

TEST_F(UIRaycasterTest, PrioritiesOfAnOverlayCanvasAndNoEventCamera) {
    EXPECT_EQ(raycaster->get_sortOrderPriority(), canvas->get_sortingOrder());
    EXPECT_EQ(raycaster->get_renderOrderPriority(), canvas->get_renderOrder());
    EXPECT_EQ(raycaster->get_eventCamera(), nullptr);
}

TEST_F(UIRaycasterTest, PhysicsRaycastersWithoutACameraFindNothing) {
    Ref<OndraEngine::GameObject> go = OndraEngine::GameObject::New(S("rays").Get());
    made.push_back(go);
    auto physics = go->AddComponent<OndraEngine::EventSystems::PhysicsRaycaster>();
    auto physics2D = go->AddComponent<OndraEngine::EventSystems::Physics2DRaycaster>();
    EXPECT_EQ(physics->get_depth(), 16777215);
    EXPECT_EQ(physics->get_finalEventMask(), -1);
    auto data = ferrox::New<PointerEventData>();
    data->Ctor(nullptr);
    auto results = RaycastResultList::New();
    physics->Raycast(data.Get(), results.Get());
    physics2D->Raycast(data.Get(), results.Get());
    EXPECT_EQ(results->Count(), 0);
}

// A reference pass over every graphic of the canvas, for the table below: in registry order the
// drawn graphics whose world corners hold the point and whose own raycast (the filters) accepts
// it, then deepest first. Points within a hundredth of a pixel of an edge are left out, so
// rounding on either side cannot decide them.
struct ReferenceHits {
    bool nearAnEdge = false;
    std::vector<std::string> names;
};

ReferenceHits ReferenceRaycast(OndraEngine::Canvas* canvas, Vector2 p) {
    using OndraEngine::UI::Graphic;
    using OndraEngine::UI::GraphicRegistry;
    ReferenceHits out;
    Ref<GraphicRegistry::GraphicList> graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    std::vector<std::pair<std::int32_t, std::string>> hits;
    auto corners = ferrox::ArrayRef<Vector3>::New(4);
    for (std::int32_t i = 0; i < graphics->Count(); ++i) {
        Ref<Graphic> graphic = graphics->get_Item(i);
        graphic->get_rectTransform()->GetWorldCorners(corners);
        bool inside = true;
        bool sameSide = true;
        float firstCross = 0.0f;
        for (int e = 0; e < 4; ++e) {
            const Vector3 a = corners[e];
            const Vector3 b = corners[(e + 1) % 4];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float cross = ex * (p.y - a.y) - ey * (p.x - a.x);
            const float length = std::sqrt(ex * ex + ey * ey);
            if (length > 0.0f && std::fabs(cross) / length < 0.01f) {
                // On the edge's line: near the edge only within the segment's reach.
                const float t = (ex * (p.x - a.x) + ey * (p.y - a.y)) / (length * length);
                if (t > -0.01f && t < 1.01f)
                    out.nearAnEdge = true;
            }
            if (e == 0)
                firstCross = cross;
            else if ((cross > 0.0f) != (firstCross > 0.0f))
                sameSide = false;
        }
        inside = sameSide;
        if (!inside || graphic->get_depth() == -1 || !graphic->Raycast(p, nullptr))
            continue;
        hits.emplace_back(graphic->get_depth(), Text(graphic->get_gameObject()->get_name()));
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& hit : hits)
        out.names.push_back(hit.second);
    return out;
}

// Every case builds on the two graphics of the fixture, then the raycast at a grid of points over
// the screen must return what the reference pass over every graphic returns, in its order, and
// the case's own point the names it lists.
TEST_F(UIRaycasterTest, RaycastMatchesATestOfEveryGraphicOverATableOfCases) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Vector2 point;
        Names expected;
    };
    auto place = [](Image* image, float x, float y) {
        image->get_rectTransform()->set_anchoredPosition(Vector2{x, y});
    };
    auto image = [this](OndraEngine::Transform* parent, const char* name, float w, float h) {
        return Child(parent, name, w, h)->AddComponent<Image>();
    };
    const std::vector<Case> cases = {
        {"overlapping",
         [&]() {
             place(image(root.Get(), "left", 60.0f, 40.0f).Get(), -20.0f, 0.0f);
             place(image(root.Get(), "right", 60.0f, 40.0f).Get(), 20.0f, 0.0f);
         },
         Vector2{100.0f, 50.0f}, Names{"right", "left", "over", "under"}},
        {"rotated",
         [&]() {
             Ref<Image> bar = image(root.Get(), "bar", 120.0f, 6.0f);
             bar->get_transform()->set_localRotation(
                 OndraEngine::Quaternion::Euler(Vector3{0.0f, 0.0f, 45.0f}));
         },
         // On the bar's diagonal, outside "over" but inside "under".
         Vector2{135.0f, 85.0f}, Names{"bar", "under"}},
        {"scaled",
         [&]() {
             Ref<OndraEngine::GameObject> holder = Child(root.Get(), "holder", 10.0f, 10.0f);
             holder->get_transform()->set_localScale(Vector3{3.0f, 0.5f, 1.0f});
             image(holder->get_transform().Get(), "stretched", 20.0f, 20.0f);
         },
         // 60 wide by 10 high around the centre: x 128 is inside it, outside "over".
         Vector2{128.0f, 52.0f}, Names{"stretched", "under"}},
        {"disabled",
         [&]() {
             Ref<Image> off = image(root.Get(), "off", 200.0f, 100.0f);
             off->set_enabled(false);
         },
         Vector2{100.0f, 50.0f}, Names{"over", "under"}},
        {"clipped by a mask",
         [&]() {
             Ref<OndraEngine::GameObject> window = Child(root.Get(), "window", 20.0f, 20.0f);
             window->AddComponent<Image>();
             window->AddComponent<OndraEngine::UI::Mask>();
             place(image(window->get_transform().Get(), "inside", 80.0f, 80.0f).Get(), 0.0f, 0.0f);
         },
         // Inside the masked child and "over", outside the mask's window.
         Vector2{115.0f, 65.0f}, Names{"over", "under"}},
        {"raycast target off",
         [&]() {
             Ref<OndraEngine::GameObject> ghost = Child(root.Get(), "ghost", 200.0f, 100.0f);
             ghost->AddComponent<Image>();
             auto group = ghost->AddComponent<OndraEngine::CanvasGroup>();
             static_cast<::CanvasGroup*>(GetScriptingObjectCachedPtr(group.Get()))
                 ->SetBlocksRaycasts(false);
         },
         Vector2{100.0f, 50.0f}, Names{"over", "under"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = made.size();
        c.arrange();
        Frame(); // the canvas collects its elements and gives them depths
        EXPECT_EQ(Hits(c.point), c.expected);
        int compared = 0;
        for (float y = 1.5f; y < 100.0f; y += 3.0f)
            for (float x = 1.25f; x < 200.0f; x += 3.0f) {
                const ReferenceHits reference = ReferenceRaycast(canvas.Get(), Vector2{x, y});
                if (reference.nearAnEdge)
                    continue;
                ++compared;
                ASSERT_EQ(Hits(Vector2{x, y}), reference.names) << "at " << x << ", " << y;
            }
        EXPECT_GT(compared, 1000);
        // The case's objects go again before the next one.
        while (made.size() > before) {
            OndraEngine::Object::DestroyImmediate(made.back().Get());
            made.pop_back();
        }
        Frame();
    }
}

// A graphic moved after the raycast has run is hit where it is now, and no longer where it was,
// before the canvas has drawn a frame again.
TEST_F(UIRaycasterTest, AGraphicMovedAfterARaycastIsHitWhereItIsNow) {
    // Both places lie inside "under" and outside "over".
    const Vector2 first{60.0f, 10.0f}, second{140.0f, 90.0f};
    Ref<Image> mover = Child(root.Get(), "mover", 20.0f, 20.0f)->AddComponent<Image>();
    mover->get_rectTransform()->set_anchoredPosition(Vector2{-40.0f, -40.0f});
    Frame(); // the canvas collects its elements and gives them depths
    EXPECT_EQ(Hits(first), (Names{"mover", "under"}));
    EXPECT_EQ(Hits(second), (Names{"under"}));
    mover->get_rectTransform()->set_anchoredPosition(Vector2{40.0f, 40.0f});
    EXPECT_EQ(Hits(second), (Names{"mover", "under"}));
    EXPECT_EQ(Hits(first), (Names{"under"}));
    // Its parent moved instead: the graphic goes with it.
    Ref<OndraEngine::GameObject> holder = Child(root.Get(), "holder", 10.0f, 10.0f);
    mover->get_transform()->SetParent(holder->get_transform().Get(), false);
    Frame();
    EXPECT_EQ(Hits(second), (Names{"mover", "under"}));
    holder->get_transform()->set_localPosition(Vector3{-80.0f, -80.0f, 0.0f});
    EXPECT_EQ(Hits(first), (Names{"mover", "under"}));
    EXPECT_EQ(Hits(second), (Names{"under"}));
}

// The raycast keeps an index of the graphics' screen boxes between events; after each change
// of a table, made with no frame between it and the raycasts (so nothing but the change tells
// the index), the hits and their order at a grid of points equal the reference pass over every
// graphic. The changes run in turn on one scene of many overlapping graphics.
TEST_F(UIRaycasterTest, TheKeptScreenIndexAgreesWithATestOfEveryGraphicAfterEachChange) {
    std::vector<Ref<Image>> cells;
    Ref<OndraEngine::GameObject> holder = Child(root.Get(), "holder", 10.0f, 10.0f);
    for (int i = 0; i < 48; ++i) {
        OndraEngine::Transform* parent = i % 4 == 0 ? holder->get_transform().Get() : root.Get();
        Ref<Image> cell = Child(parent, ("cell" + std::to_string(i)).c_str(), 24.0f, 18.0f)
                              ->AddComponent<Image>();
        cell->get_rectTransform()->set_anchoredPosition(
            Vector2{-90.0f + 15.0f * static_cast<float>(i % 12), -40.0f + 22.0f * (i / 12)});
        cells.push_back(cell);
    }
    Ref<OndraEngine::GameObject> otherRoot = OndraEngine::GameObject::New(S("other").Get());
    made.push_back(otherRoot);
    Ref<OndraEngine::RectTransform> otherRect =
        otherRoot->AddComponent<OndraEngine::RectTransform>();
    otherRoot->AddComponent<OndraEngine::Canvas>();
    Frame(); // the canvas collects its elements and gives them depths
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"moved by its anchored position",
         [&] {
             cells[5]->get_rectTransform()->set_anchoredPosition(Vector2{70.0f, 35.0f});
         }},
        {"resized about its centre",
         [&] {
             cells[6]->get_rectTransform()->set_sizeDelta(Vector2{90.0f, 60.0f});
         }},
        {"its parent turned",
         [&] {
             holder->get_transform()->set_localRotation(
                 OndraEngine::Quaternion::Euler(Vector3{0.0f, 0.0f, 30.0f}));
         }},
        {"its parent scaled",
         [&] {
             holder->get_transform()->set_localScale(Vector3{1.5f, 0.5f, 1.0f});
         }},
        {"disabled", [&] { cells[7]->set_enabled(false); }},
        {"enabled again", [&] { cells[7]->set_enabled(true); }},
        {"its game object deactivated", [&] { cells[9]->get_gameObject()->SetActive(false); }},
        {"moved to another canvas",
         [&] { cells[10]->get_transform()->SetParent(otherRect.Get(), false); }},
        {"the canvas itself moved",
         [&] {
             root->set_position(Vector3{90.0f, 40.0f, 0.0f});
         }},
        {"a new graphic",
         [&] {
             Ref<Image> late = Child(root.Get(), "late", 50.0f, 50.0f)->AddComponent<Image>();
             late->get_rectTransform()->set_anchoredPosition(Vector2{-10.0f, 5.0f});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A raycast first, so the index stands before the change.
        Hits(Vector2{100.0f, 50.0f});
        change.apply();
        int compared = 0;
        int hit = 0;
        for (float y = 1.5f; y < 100.0f; y += 4.0f)
            for (float x = 1.25f; x < 200.0f; x += 4.0f) {
                const ReferenceHits reference = ReferenceRaycast(canvas.Get(), Vector2{x, y});
                if (reference.nearAnEdge)
                    continue;
                ++compared;
                hit += reference.names.size() > 1 ? 1 : 0;
                ASSERT_EQ(Hits(Vector2{x, y}), reference.names) << "at " << x << ", " << y;
            }
        EXPECT_GT(compared, 800);
        EXPECT_GT(hit, 100); // the points see the cells, not only the two large graphics
        Frame();
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// Boxes hit by a slab test stand in for the physics world's colliders (centre, half size).
struct Box {
    Vector3f centre;
    Vector3f half;
};
std::vector<Box> g_Boxes;
int g_PhysicsRays = 0;

bool SlabRaycast(const Vector3f* origin, const Vector3f* direction, void* hitRecord, float distance,
                 std::int32_t) {
    auto* hit = static_cast<OndraEngine::RaycastHit*>(hitRecord);
    ++g_PhysicsRays;
    bool found = false;
    float nearest = distance;
    for (const Box& box : g_Boxes) {
        float enter = 0.0f;
        float leave = distance;
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a) {
            const float o = (*origin)[a];
            const float d = (*direction)[a];
            const float lo = box.centre[a] - box.half[a];
            const float hi = box.centre[a] + box.half[a];
            if (d == 0.0f) {
                inside = o >= lo && o <= hi;
                continue;
            }
            float t0 = (lo - o) / d;
            float t1 = (hi - o) / d;
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            inside = enter <= leave;
        }
        if (inside && enter <= nearest) {
            nearest = enter;
            found = true;
        }
    }
    if (found) {
        *hit = OndraEngine::RaycastHit{};
        hit->m_Distance = nearest;
    }
    return found;
}

// A world-space canvas seen by a camera 5 units in front of it, looking along +z.
class UICameraRaycasterTest : public UIRaycasterTest {
protected:
    void SetUp() override {
        UIRaycasterTest::SetUp();
        g_Boxes.clear();
        g_PhysicsRays = 0;
        ferrox::AddInternalCall(
            "OndraEngine.Physics::INTERNAL_CALL_Internal_Raycast(OndraEngine.Vector3&,"
            "OndraEngine.Vector3&,OndraEngine.RaycastHit&,System.Single,System.Int32)",
            &SlabRaycast);
        cameraObject = OndraEngine::GameObject::New(S("eye").Get());
        made.push_back(cameraObject);
        camera = cameraObject->AddComponent<OndraEngine::Camera>();
        auto* native = static_cast<::Canvas*>(GetScriptingObjectCachedPtr(canvas.Get()));
        native->SetRenderMode(::Canvas::kWorldSpace);
        // The canvas stays where the overlay placed it; the camera looks at its centre.
        root->set_position(Vector3{0.0f, 0.0f, 0.0f});
        cameraObject->get_transform()->set_position(Vector3{0.0f, 0.0f, -5.0f});
        native->SetCamera(
            PPtr<::Camera>(static_cast<::Camera*>(GetScriptingObjectCachedPtr(camera.Get()))));
        Frame();
    }
    // Results with their distances.
    std::vector<std::pair<std::string, float>> CameraHits(Vector2 position) {
        auto data = ferrox::New<PointerEventData>();
        data->Ctor(nullptr);
        data->position = position;
        auto results = RaycastResultList::New();
        raycaster->Raycast(data.Get(), results.Get());
        std::vector<std::pair<std::string, float>> hits;
        for (std::int32_t i = 0; i < results->Count(); ++i) {
            const RaycastResult r = results->get_Item(i);
            hits.emplace_back(Text(r.m_GameObject->get_name()), r.distance);
        }
        return hits;
    }
    Ref<OndraEngine::GameObject> cameraObject;
    Ref<OndraEngine::Camera> camera;
};

TEST_F(UICameraRaycasterTest, ViewportEdgesDistancesAndBlockingColliders) {
    ASSERT_EQ(raycaster->get_eventCamera(), camera);
    // A world-space canvas has no overlay priorities.
    EXPECT_EQ(raycaster->get_sortOrderPriority(), std::numeric_limits<std::int32_t>::min());
    // The camera's own pixel rect (its target's size) is the screen it sees.
    const float w = camera->get_pixelWidth();
    const float h = camera->get_pixelHeight();
    const Vector2 centre{w * 0.5f, h * 0.5f};
    const auto hits = CameraHits(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, "over");
    // Measured along the ray, which starts on the near clip plane.
    EXPECT_NEAR(hits[0].second, 5.0f - camera->get_nearClipPlane(), 1e-4f);
    // The viewport's edges (0 and 1) are inside; past them nothing is hit.
    EXPECT_EQ(CameraHits(Vector2{0.0f, 0.0f}).size(), 2u);
    EXPECT_EQ(CameraHits(Vector2{w, h}).size(), 2u);
    EXPECT_TRUE(CameraHits(Vector2{w + 0.5f, centre.y}).empty());
    EXPECT_TRUE(CameraHits(Vector2{centre.x, -0.5f}).empty());
    // Without blocking objects no physics ray is cast.
    int rays = g_PhysicsRays;
    CameraHits(centre);
    EXPECT_EQ(g_PhysicsRays, rays);

    // A collider 2 units in front of the graphics hides them; one behind does not.
    raycaster->set_blockingObjects(OndraEngine::UI::BlockingObjects::ThreeD);
    g_Boxes = {{Vector3f(0.0f, 0.0f, 2.0f), Vector3f(1.0f, 1.0f, 0.5f)}};
    rays = g_PhysicsRays;
    EXPECT_EQ(CameraHits(centre).size(), 2u);
    EXPECT_EQ(g_PhysicsRays, rays + 1);
    g_Boxes = {{Vector3f(0.0f, 0.0f, -2.0f), Vector3f(1.0f, 1.0f, 0.5f)}};
    EXPECT_TRUE(CameraHits(centre).empty());
    // Beside the ray it hides nothing.
    g_Boxes = {{Vector3f(3.0f, 0.0f, -2.0f), Vector3f(0.5f, 0.5f, 0.5f)}};
    EXPECT_EQ(CameraHits(centre).size(), 2u);

    // A graphic plane behind the camera is skipped.
    cameraObject->get_transform()->set_position(Vector3{0.0f, 0.0f, 5.0f});
    g_Boxes.clear();
    raycaster->set_ignoreReversedGraphics(false);
    EXPECT_TRUE(CameraHits(centre).empty());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
