#include "EngineApiTest.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Particles/ParticlesModule.h"
#include "Particles/ScriptBindings/ParticleBindings.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

void RegisterVirtualListTestClasses(ferrox::Image& image);
void RegisterForwarderTestClasses(ferrox::Image& image);

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiScrollViewsTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::Bindings::RegisterItemVisibilityInterfaces(image);
            RegisterScrollViewClasses(image);
            ferrox::RegisterClass<
                Vorn::Tarnwick::UIIoC::Common::Views::Bindings::DisposablesContainer>(
                image, Vorn::Tarnwick::UIIoC::Common::Views::Bindings::kBindingsNamespace);
            RegisterVirtualListTestClasses(image);
            RegisterForwarderTestClasses(image);
        },
        [] { Log().clear(); },
        {&ParticlesModule(), &ParticleBindingsModule(), &ShadersModule(), &ShaderBindingsModule(),
         &MeshesModule(), &MeshBindingsModule(), &PhysicsModule(), &PhysicsBindingsModule()}};
    return image;
}

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector2;
using OndraEngine::Vector3;
using Strings = std::vector<std::string>;
using ListEnd = UICustomScrollViewListEnd;

// A clipped panel around its origin with a scroll view over a list of `length`.
class CustomScrollViewTest : public EngineApiTest {
protected:
    void TearDown() override {
        UICamera::currentTouch = nullptr;
        UICamera::currentTouchID = -100;
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    void Make(UIScrollViewMovement movement, std::int32_t length) {
        go = OndraEngine::GameObject::New(S("Scroll").Get());
        panel = go->AddComponent<UIPanel>();
        panel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
        // The window is 400 long along the movement and 300 across.
        if (movement == UIScrollViewMovement::Horizontal)
            panel->set_baseClipRegion({0.0f, 0.0f, 400.0f, 300.0f});
        else
            panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        view = go->AddComponent<UICustomScrollView>();
        view->movement = movement;
        if (movement == UIScrollViewMovement::Vertical) {
            // Laid downwards from y = 0, as wide as the window.
            view->expandOnLeft = view->expandOnRight = 150;
            view->set_StartCoord(-length);
        } else {
            view->expandOnTop = view->expandOnBottom = 150;
            view->set_EndCoord(length);
        }
        view->add_onListEndReached(UICustomScrollViewListEndReached::Static(
            [](ListEnd end) { Log().push_back(end == ListEnd::Head ? "head" : "tail"); }));
        view->add_onDragFinished(
            UIScrollableOnDragFinished::Static([] { Log().push_back("finished"); }));
        Log().clear();
    }
    Vector3 Position() { return go->get_transform()->get_localPosition(); }
    // The dispatcher's touch 0 at a screen position with its movement since it went down.
    void Touch(Vector2 pos, Vector2 totalDelta) {
        if (!UICamera::currentTouch)
            UICamera::currentTouch = ferrox::New<UICameraMouseOrTouch>();
        UICamera::currentTouchID = 0;
        UICamera::currentTouch->pos = pos;
        UICamera::currentTouch->totalDelta = totalDelta;
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UICustomScrollView> view;
};

TEST_F(CustomScrollViewTest, TheContentBoxComesFromCoordinatesAndMargins) {
    Make(UIScrollViewMovement::Vertical, 1000);
    const auto b = view->get_bounds();
    EXPECT_FLOAT_EQ(b.min().y, -1000.0f);
    EXPECT_FLOAT_EQ(b.max().y, 0.0f);
    EXPECT_FLOAT_EQ(b.min().x, -150.0f);
    EXPECT_FLOAT_EQ(b.max().x, 150.0f);
    EXPECT_TRUE(view->get_shouldMoveVertically());
    EXPECT_FALSE(view->get_shouldMoveHorizontally());
    // A margin changed later waits for an invalidation; the same coordinate is none.
    view->expandOnBottom = 20;
    view->set_StartCoord(-1000);
    EXPECT_FLOAT_EQ(view->get_bounds().min().y, -1000.0f);
    view->set_StartCoord(-999);
    EXPECT_FLOAT_EQ(view->get_bounds().min().y, -1019.0f);
    EXPECT_FLOAT_EQ(view->GetBottom(), -1019.0f);
}

// Recalculating the bars drops the cached box only on a view without bars: a margin changed
// meanwhile shows there and waits elsewhere.
TEST_F(CustomScrollViewTest, RecalculatingBarsDropsTheBoxOnlyWithoutBars) {
    struct Case {
        const char* what;
        bool bar;
        float bottom; // the box's bottom after the recalculation
    };
    for (const Case& c :
         {Case{"without a bar", false, -1020.0f}, Case{"with a bar", true, -1000.0f}}) {
        Make(UIScrollViewMovement::Vertical, 1000);
        ferrox::Ref<OndraEngine::GameObject> barObject;
        if (c.bar) {
            barObject = OndraEngine::GameObject::New(S("Bar").Get());
            view->verticalScrollBar = barObject->AddComponent<UIScrollBar>();
        }
        EXPECT_FLOAT_EQ(view->get_bounds().min().y, -1000.0f) << c.what;
        view->expandOnBottom = 20;
        view->UpdateScrollbars(true);
        EXPECT_FLOAT_EQ(view->get_bounds().min().y, c.bottom) << c.what;
        if (barObject)
            OndraEngine::Object::DestroyImmediate(barObject.Get());
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

TEST_F(CustomScrollViewTest, ResetsOnceOneFrameAfterTheFirstEnabling) {
    Make(UIScrollViewMovement::Vertical, 1000);
    EXPECT_FLOAT_EQ(Position().y, 0.0f);
    Frame();
    Frame();
    // The head at the window's top: the object moved up by half the window, the clip down.
    EXPECT_FLOAT_EQ(Position().y, 200.0f);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -200.0f);
    view->MoveRelative({0.0f, 300.0f});
    view->set_enabled(false);
    view->set_enabled(true);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Position().y, 500.0f);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -500.0f);
}

TEST_F(CustomScrollViewTest, ReportsEachOverscrollOncePerEpisode) {
    struct Step {
        const char* what;
        Vector3 move;
        Strings log;
    };
    struct Case {
        UIScrollViewMovement movement;
        // Pulling the head into view, along the axis.
        float head;
    };
    for (const Case& c : {Case{UIScrollViewMovement::Vertical, -1.0f},
                          Case{UIScrollViewMovement::Horizontal, 1.0f}}) {
        Make(c.movement, 1000);
        view->ResetPosition();
        const auto along = [&](float d) {
            return c.movement == UIScrollViewMovement::Vertical ? Vector3{0.0f, d, 0.0f}
                                                                : Vector3{d, 0.0f, 0.0f};
        };
        const std::vector<Step> steps = {
            {"at rest", along(0.0f), {}},
            {"within the threshold", along(0.3f * c.head), {}},
            {"head pulled", along(99.7f * c.head), {"head"}},
            {"pulled further", along(50.0f * c.head), {}},
            {"back inside", along(-150.0f * c.head), {}},
            {"head again", along(1.0f * c.head), {"head"}},
            {"straight to the tail", along(-651.0f * c.head), {"tail"}},
            {"tail held", along(-10.0f * c.head), {}},
            {"head from the tail", along(800.0f * c.head), {"head"}},
        };
        for (const Step& s : steps) {
            Log().clear();
            view->MoveRelative(s.move);
            view->Update();
            view->Update();
            EXPECT_EQ(Log(), s.log) << s.what << " " << static_cast<int>(c.movement);
        }
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

TEST_F(CustomScrollViewTest, AStrangeMovementRaisesTheRunTimeError) {
    Make(UIScrollViewMovement::Vertical, 1000);
    view->movement = UIScrollViewMovement::Unrestricted;
    view->MoveRelative({0.0f, 50.0f});
    EXPECT_EQ(Raised([&] { view->Update(); }),
              "System.InvalidOperationException: That should not have happend.");
}

TEST_F(CustomScrollViewTest, ScrollBarShowsPositionAndShareOfTheContent) {
    Make(UIScrollViewMovement::Vertical, 1000);
    auto barObject = OndraEngine::GameObject::New(S("Bar").Get());
    auto bar = barObject->AddComponent<UIScrollBar>();
    view->verticalScrollBar = bar;
    view->ResetPosition();
    EXPECT_NEAR(bar->get_value(), 0.0f, 1e-5);
    EXPECT_NEAR(bar->get_barSize(), 0.4f, 1e-5);
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_NEAR(bar->get_value(), 1.0f, 1e-5);
    EXPECT_NEAR(bar->get_barSize(), 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -800.0f);
    view->SetDragAmount(0.0f, 0.5f, true);
    EXPECT_NEAR(bar->get_value(), 0.5f, 1e-5);
    // Moving the bar moves the content.
    bar->set_value(0.25f);
    view->OnScrollBar();
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -350.0f);
    OndraEngine::Object::DestroyImmediate(barObject.Get());
}

TEST_F(CustomScrollViewTest, ContentThatFitsIsNotPressedWhenDragIsDisabledForIt) {
    Make(UIScrollViewMovement::Vertical, 300);
    view->disableDragIfFits = true;
    view->ResetPosition();
    Touch({0.0f, 0.0f}, {0.0f, 0.0f});
    view->Press(true);
    EXPECT_FALSE(view->mPressed);
    Touch({0.0f, -50.0f}, {0.0f, -50.0f});
    view->Drag();
    view->Press(false);
    EXPECT_FLOAT_EQ(Position().y, 200.0f);
    EXPECT_EQ(Log(), Strings{});

    view->set_StartCoord(-1000);
    Touch({0.0f, 0.0f}, {0.0f, 0.0f});
    view->Press(true);
    EXPECT_TRUE(view->mPressed);
}

TEST_F(CustomScrollViewTest, ADragPastTheHeadSpringsBackInsideOnRelease) {
    Make(UIScrollViewMovement::Vertical, 1000);
    view->ResetPosition();
    Touch({0.0f, 0.0f}, {0.0f, 0.0f});
    view->Press(true);
    EXPECT_FALSE(view->get_isDragging());
    // The first step only starts the drag (measured from where the drag began).
    Touch({0.0f, -10.0f}, {0.0f, -10.0f});
    view->Drag();
    EXPECT_TRUE(view->get_isDragging());
    EXPECT_FLOAT_EQ(Position().y, 200.0f);
    Touch({0.0f, -110.0f}, {0.0f, -110.0f});
    view->Drag();
    EXPECT_FLOAT_EQ(Position().y, 100.0f);
    // Outside the window a step moves half as far.
    Touch({0.0f, -210.0f}, {0.0f, -210.0f});
    view->Drag();
    EXPECT_FLOAT_EQ(Position().y, 50.0f);
    view->Update();
    EXPECT_EQ(Log(), (Strings{"head"}));
    Log().clear();
    view->Press(false);
    EXPECT_EQ(Log(), (Strings{"finished"}));
    for (int i = 0; i < 200; ++i)
        Frame();
    // Settled with the head back at the window's top.
    EXPECT_NEAR(Position().y, 200.0f, 0.5f);
    EXPECT_NEAR(panel->get_clipOffset().y, -200.0f, 0.5f);
    EXPECT_NEAR(Position().y + panel->get_clipOffset().y, 0.0f, 1e-3);
}

// Without margins across the axis the box has no width: jumps stop after stopping the spring,
// so a reset leaves the content where it is, and content that fits reports a restriction
// without moving.
TEST_F(CustomScrollViewTest, ABoxWithoutWidthNeverJumps) {
    Make(UIScrollViewMovement::Vertical, 300);
    view->expandOnLeft = view->expandOnRight = 0;
    view->set_StartCoord(-301);
    view->set_StartCoord(-300);
    view->MoveRelative({0.0f, 37.0f, 0.0f});
    const float position = Position().y;
    const float clip = panel->get_clipOffset().y;
    view->ResetPosition();
    view->ScrollToPoint(0.0f, 1.0f);
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_TRUE(view->RestrictWithinBounds(false));
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Position().y, position);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, clip);
}

// A drag step by step under each drag effect and smooth start: whether the drag counts as
// begun, where the content stands after a pull past the head, and after release.
TEST_F(CustomScrollViewTest, DragEffectsAndSmoothStart) {
    struct Case {
        const char* what;
        UIScrollViewDragEffect effect;
        bool smooth;
        bool dragging; // isDragging while the finger moves
        float pulled;  // the position after pulling twice by 50 past the head
    };
    const std::vector<Case> cases = {
        // The first 50 take the head out of the window; outside it the next 50 move half.
        {"spring, smooth", UIScrollViewDragEffect::MomentumAndSpring, true, true, 125.0f},
        {"spring, not smooth", UIScrollViewDragEffect::MomentumAndSpring, false, false, 125.0f},
        // Restricted at once on every step: the head never leaves the window's top.
        {"no effect", UIScrollViewDragEffect::None, true, true, 200.0f},
        {"momentum only", UIScrollViewDragEffect::Momentum, true, true, 200.0f},
    };
    for (const Case& c : cases) {
        Make(UIScrollViewMovement::Vertical, 1000);
        view->dragEffect = c.effect;
        view->smoothDragStart = c.smooth;
        view->ResetPosition();
        ASSERT_FLOAT_EQ(Position().y, 200.0f) << c.what;
        Touch({0.0f, 0.0f}, {0.0f, 0.0f});
        view->Press(true);
        // Without a smooth start the first step already moves; with one it only begins.
        Touch({0.0f, c.smooth ? -10.0f : 0.0f}, {0.0f, c.smooth ? -10.0f : 0.0f});
        view->Drag();
        EXPECT_EQ(view->get_isDragging(), c.dragging) << c.what;
        const float start = c.smooth ? -10.0f : 0.0f;
        Touch({0.0f, start - 50.0f}, {0.0f, start - 50.0f});
        view->Drag();
        Touch({0.0f, start - 100.0f}, {0.0f, start - 100.0f});
        view->Drag();
        EXPECT_NEAR(Position().y, c.pulled, 1e-3) << c.what;
        EXPECT_EQ(view->get_isDragging(), c.dragging) << c.what;
        Log().clear();
        view->Press(false);
        EXPECT_EQ(Log(), Strings{"finished"}) << c.what;
        for (int i = 0; i < 300; ++i)
            Frame();
        // Released, the content ends back with the head at the window's top.
        EXPECT_NEAR(Position().y, 200.0f, 0.5f) << c.what;
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

// Under a scaled root (the UI root scales pixels to world units) the content still follows the
// finger one for one on the screen, in the object's own units.
TEST_F(CustomScrollViewTest, UnderAScaledParentTheContentFollowsTheFinger) {
    struct Case {
        float scale;
    };
    for (const Case& c : {Case{1.0f}, Case{2.0f}, Case{0.5f}}) {
        Make(UIScrollViewMovement::Vertical, 1000);
        auto root = OndraEngine::GameObject::New(S("Root").Get());
        root->get_transform()->set_localScale({c.scale, c.scale, 1.0f});
        go->get_transform()->set_parent(root->get_transform().Get());
        // Parenting keeps the world scale; the view itself is unscaled, as under a UI root.
        go->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        go->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
        view->ResetPosition();
        const float worldBefore = go->get_transform()->get_position().y;
        const float localBefore = Position().y;
        const float clipBefore = panel->get_clipOffset().y;
        Touch({0.0f, 0.0f}, {0.0f, 0.0f});
        view->Press(true);
        Touch({0.0f, 0.0f}, {0.0f, 0.0f});
        view->Drag();
        // 40 screen units towards the tail, well inside the content.
        Touch({0.0f, 40.0f}, {0.0f, 40.0f});
        view->Drag();
        EXPECT_NEAR(go->get_transform()->get_position().y - worldBefore, 40.0f, 1e-3) << c.scale;
        EXPECT_NEAR(Position().y - localBefore, 40.0f / c.scale, 1e-3) << c.scale;
        // The window stays put: the clip offset moves back by the same local amount.
        EXPECT_NEAR(panel->get_clipOffset().y - clipBefore, -40.0f / c.scale, 1e-3) << c.scale;
        view->Press(false);
        OndraEngine::Object::DestroyImmediate(go.Get());
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
}

TEST_F(CustomScrollViewTest, WheelTurnsGlideAndADirectionChangeDropsThePendingScroll) {
    Make(UIScrollViewMovement::Vertical, 1000);
    view->ResetPosition();
    view->Scroll(1.0f);
    view->Scroll(1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, 0.5f);
    view->Scroll(-1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, -0.25f);
    const float before = Position().y;
    for (int i = 0; i < 100; ++i)
        Frame();
    // A turn down moves the content up (towards the tail) and it stays inside.
    EXPECT_GT(Position().y, before);
    EXPECT_EQ(view->mScroll, 0.0f);
}

} // namespace TARNWICK_TEST_UNIT
