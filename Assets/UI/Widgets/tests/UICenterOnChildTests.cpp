// A carousel: four cells 200 units apart along a scroll view's grid, under a region 300 wide
// whose middle is the scroll view's origin. Centring springs the view's panel on the stepped
// clock until the chosen cell stands in the middle.
#include "EngineApiTest.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UICenterOnChild.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <vector>

namespace CenterOnChildTests {

int& Finished() {
    static int finished = 0;
    return finished;
}

class Counter final : public System::Object {
    FERROX_CLASS(Counter, System::Object)
public:
    Counter() = default;
    void Count() { ++Finished(); }
};
FERROX_DESCRIBE(Counter) {}

class CenterOnChildTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Finished() = 0;
        go = OndraEngine::GameObject::New(S("Carousel").Get());
        panel = go->AddComponent<UIPanel>();
        panel->set_clipping(UIPanel::Clipping::ConstrainButDontClip);
        panel->set_baseClipRegion({0, 0, 300, 100});
        view = go->AddComponent<UIScrollView>();
        view->movement = UIScrollViewMovement::Horizontal;
        view->restrictWithinPanel = false;
        grid = NGUITools::AddChild(go.Get());
        for (int i = 0; i < 4; ++i) {
            auto cell = NGUITools::AddChild(grid.Get());
            cell->get_transform()->set_localPosition({200.0f * static_cast<float>(i), 10, 0});
            auto sprite = cell->AddComponent<UISprite>();
            sprite->SetDimensions(150, 80);
            cells.push_back(cell);
        }
        centre = grid->AddComponent<UICenterOnChild>();
        centre->onFinished = SpringFinished::Create<&Counter::Count>(ferrox::New<Counter>());
    }
    void TearDown() override {
        cells.clear();
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    OndraEngine::Vector3 At() { return go->get_transform()->get_localPosition(); }
    // Frames until the spring has stopped (at most 200); how many it took.
    int Settle() {
        int frames = 0;
        for (auto spring = go->GetComponent<SpringPanel>();
             OndraEngine::IsAlive(spring) && spring->get_enabled() && frames < 200; ++frames)
            Frame();
        return frames;
    }
    // Where a cell stands in the clip region, from its middle.
    float FromMiddle(int cell) {
        const auto at = cells[cell]->get_transform()->get_position();
        const auto local = go->get_transform()->InverseTransformPoint(at);
        return local.x - panel->get_finalClipRegion().x;
    }
    void DragBy(float x) {
        view->Press(true);
        view->Drag({x, 35});
        view->Press(false);
    }

    ferrox::Ref<OndraEngine::GameObject> go, grid;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UIScrollView> view;
    ferrox::Ref<UICenterOnChild> centre;
    std::vector<ferrox::Ref<OndraEngine::GameObject>> cells;
};

TEST_F(CenterOnChildTest, CenterOnSpringsTheCellIntoTheMiddleAlongTheViewsAxisThenFinishes) {
    EXPECT_FALSE(centre->get_centeredObject());
    centre->CenterOn(cells[2]->get_transform());
    EXPECT_EQ(centre->get_centeredObject().Get(), cells[2].Get());
    auto spring = go->GetComponent<SpringPanel>();
    ASSERT_TRUE(OndraEngine::IsAlive(spring));
    EXPECT_FLOAT_EQ(spring->target.x, -400.0f);
    EXPECT_FLOAT_EQ(spring->target.y, 0.0f); // the cells' height is off the view's axis
    EXPECT_FLOAT_EQ(spring->strength, 8.0f);
    Frame();
    EXPECT_LT(At().x, 0.0f);
    EXPECT_GT(At().x, -400.0f);
    EXPECT_EQ(Finished(), 0);
    Settle();
    EXPECT_FLOAT_EQ(At().x, -400.0f);
    EXPECT_NEAR(FromMiddle(2), 0.0f, 1e-3f);
    EXPECT_EQ(Finished(), 1);
    // Back to the first: the clip region went along, so the first cell is now 400 to the left.
    EXPECT_NEAR(FromMiddle(0), -400.0f, 1e-3f);
    centre->CenterOn(cells[0]->get_transform());
    Settle();
    EXPECT_NEAR(FromMiddle(0), 0.0f, 1e-3f);
    EXPECT_EQ(Finished(), 2);
}

TEST_F(CenterOnChildTest, AFinishedDragCentresOnTheActiveCellNearestTheMiddle) {
    struct Case {
        float drag;   // along x; the sideways part is off the axis
        int inactive; // a cell switched off first (-1: none)
        int centred;
    };
    for (const Case& c : {Case{-90, -1, 0}, Case{-110, -1, 1}, Case{-230, -1, 1}, Case{-520, -1, 3},
                          Case{-230, 1, 2}, Case{60, -1, 0}}) {
        SCOPED_TRACE(std::to_string(c.drag) + " " + std::to_string(c.inactive));
        centre->CenterOn(cells[0]->get_transform());
        Settle();
        for (auto& cell : cells)
            NGUITools::SetActive(cell.Get(), true);
        if (c.inactive >= 0)
            NGUITools::SetActive(cells[c.inactive].Get(), false);
        DragBy(c.drag);
        EXPECT_EQ(centre->get_centeredObject().Get(), cells[c.centred].Get());
        Settle();
        EXPECT_NEAR(FromMiddle(c.centred), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(At().y, 0.0f);
    }
}

TEST_F(CenterOnChildTest, TheSpringTakesOverFromAFlicksGlide) {
    // A quick drag gathers momentum; the centring on release stops the glide, so the view
    // comes to rest on the centred cell and not beyond it.
    view->Press(true);
    for (int i = 0; i < 4; ++i)
        view->Drag({-30, 0});
    ASSERT_LT(view->get_currentMomentum().x, -1.0f);
    view->Press(false);
    EXPECT_EQ(view->get_currentMomentum().x, 0.0f);
    EXPECT_EQ(centre->get_centeredObject().Get(), cells[1].Get());
    Settle();
    EXPECT_NEAR(FromMiddle(1), 0.0f, 1e-3f);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_NEAR(FromMiddle(1), 0.0f, 1e-3f);
}

TEST_F(CenterOnChildTest, AStrongerSpringArrivesSooner) {
    centre->springStrength = 4.0f;
    centre->CenterOn(cells[3]->get_transform());
    const int slow = Settle();
    centre->springStrength = 20.0f;
    centre->CenterOn(cells[0]->get_transform());
    const int fast = Settle();
    EXPECT_LT(fast, slow);
    EXPECT_NEAR(FromMiddle(0), 0.0f, 1e-3f);
}

TEST_F(CenterOnChildTest, NothingToCentreOnOrNoViewToMoveChangesNothing) {
    // No target.
    centre->CenterOn(nullptr);
    EXPECT_FALSE(centre->get_centeredObject());
    EXPECT_FALSE(OndraEngine::IsAlive(go->GetComponent<SpringPanel>()));
    // Switched off, it lets drags end where they end.
    centre->set_enabled(false);
    DragBy(-230);
    EXPECT_FALSE(OndraEngine::IsAlive(go->GetComponent<SpringPanel>()));
    EXPECT_FLOAT_EQ(At().x, -230.0f);
    centre->set_enabled(true);
    // No active cell.
    for (auto& cell : cells)
        NGUITools::SetActive(cell.Get(), false);
    centre->Recenter();
    EXPECT_FALSE(centre->get_centeredObject());
    // Without a scroll view the target is still taken as the centred one; nothing moves.
    auto alone = OndraEngine::GameObject::New(S("Alone").Get());
    auto lone = alone->AddComponent<UICenterOnChild>();
    lone->CenterOn(cells[1]->get_transform());
    lone->Recenter();
    EXPECT_EQ(lone->get_centeredObject().Get(), cells[1].Get());
    EXPECT_FLOAT_EQ(At().x, -230.0f);
    OndraEngine::Object::DestroyImmediate(alone.Get());
    // A destroyed centred object reads as none.
    NGUITools::SetActive(cells[1].Get(), true);
    centre->CenterOn(cells[1]->get_transform());
    OndraEngine::Object::DestroyImmediate(cells[1].Get());
    EXPECT_FALSE(centre->get_centeredObject());
}

} // namespace CenterOnChildTests

void RegisterCenterOnChildTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<CenterOnChildTests::Counter>(image, "WidgetTests");
}
