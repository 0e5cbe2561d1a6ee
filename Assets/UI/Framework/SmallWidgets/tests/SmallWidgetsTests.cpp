// The small widgets on real components, stepped by the fake clock's frames.
#include "EngineApiTest.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Invoke.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views {
namespace {

using Localization::LabelLocalization;

class SmallWidgetsTest : public EngineApiTest {
protected:
    // Destroys what the test made before the base fixture is torn down. A test may already have
    // destroyed some of its objects, so dead references are skipped. DestroyImmediate acts at
    // once, so no frame has to run for the objects to be gone.
    void TearDown() override {
        for (auto& o : made)
            if (OndraEngine::IsAlive(o))
                OndraEngine::Object::DestroyImmediate(o.Get());
        EngineApiTest::TearDown();
    }
    // Objects made here are recorded in `made`, which is how TearDown finds them, so a test that
    // builds an object another way has to clean it up itself.
    ferrox::Ref<OndraEngine::GameObject> Make(const char* name) {
        made.push_back(OndraEngine::GameObject::New(S(name).Get()));
        return made.back();
    }
    // A label with its localization component; the text shown.
    ferrox::Ref<LabelLocalization> Label(const char* name) {
        auto go = Make(name);
        go->AddComponent<UILabel>();
        return go->AddComponent<LabelLocalization>();
    }
    // Reads the text from the UILabel beside the localization component, so assertions check what
    // the label shows. The object must carry a UILabel, as those from Label() do, because the
    // lookup is not checked for null.
    static std::string Shown(const ferrox::Ref<LabelLocalization>& l) {
        return Text(l->get_gameObject()->GetComponent<UILabel>()->get_text());
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};

// Covers a gain, a loss and the stepping function on its own. The components need no setup beyond
// the two layers; the number labels stay unset and FollowSeconds keeps its default of 0.5.
TEST_F(SmallWidgetsTest, TheTrailingLayerCatchesUpInFollowSeconds) {
    auto go = Make("Bar");
    auto bar = go->AddComponent<FollowingProgressBar>();
    bar->TopLayer = Make("Top")->AddComponent<UIProgressBar>();
    bar->BottomLayer = Make("Bottom")->AddComponent<UIProgressBar>();
    // The immediate form puts both layers on 0.5, which gives the gain that follows a known
    // starting point.
    bar->SetValue(0.5f, true);
    bar->SetValue(0.8f, false);
    EXPECT_FLOAT_EQ(bar->BottomLayer->get_value(), 0.8f);
    EXPECT_FLOAT_EQ(bar->TopLayer->get_value(), 0.5f);
    for (int i = 0; i < 12; ++i) // 0.24 s
        Frame();
    // A frame is 0.02 s, so 12 frames make 0.24 s, or 0.48 of the 0.5 s follow time. The top layer
    // has then covered 0.48 of the 0.3 gap and stands near 0.644; the tolerance allows for about
    // one frame more or less.
    EXPECT_NEAR(bar->TopLayer->get_value(), 0.5f + 0.3f * 0.48f, 0.02f);
    // With these 20 frames the total is 0.64 s, past the follow time, so an overshoot would show
    // here.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FLOAT_EQ(bar->TopLayer->get_value(), 0.8f); // there, and no further
    bar->SetValue(0.2f, false);
    EXPECT_FLOAT_EQ(bar->TopLayer->get_value(), 0.2f);
    // 30 frames are 0.6 s, enough for the bottom layer to finish a fall from 0.8 to 0.2, since the
    // follow time does not depend on the distance.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FLOAT_EQ(bar->BottomLayer->get_value(), 0.2f);
    struct Case {
        float current, target, step, next;
    };
    // The cases are a partial step up, a step up longer than the distance, the same two downwards,
    // and a start already on the target. For example, from 1 towards 0 a step of 0.25 gives 0.75,
    // while a step of 5 stops at 0.
    for (const Case& c : {Case{0, 1, 0.3f, 0.3f}, Case{0, 1, 2, 1}, Case{1, 0, 0.25f, 0.75f},
                          Case{1, 0, 5, 0}, Case{0.5f, 0.5f, 1, 0.5f}})
        EXPECT_FLOAT_EQ(FollowingProgressBar::Pursue(c.current, c.target, c.step), c.next);
}

TEST_F(SmallWidgetsTest, ARoundBarFillsItsSpritesAndWritesItsLabels) {
    auto bar = Make("Round")->AddComponent<RoundProgressBar>();
    bar->ProgressSprite = Make("S1")->AddComponent<UISprite>();
    bar->ProgressSprite2 = Make("S2")->AddComponent<UISprite>();
    bar->LabelValue = Label("V");
    bar->LabelValue2 = Label("V2");
    bar->LabelMax = Label("M");
    // Over 0 to 10, the values 3 and 5 fill 0.3 and 0.5 of the sprites. The second label puts a
    // plus sign before its number.
    bar->SetValues(0, 10, 3, 5);
    EXPECT_FLOAT_EQ(bar->ProgressSprite->get_fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(bar->ProgressSprite2->get_fillAmount(), 0.5f);
    EXPECT_EQ(Shown(bar->LabelValue) + " " + Shown(bar->LabelValue2) + " " + Shown(bar->LabelMax),
              "3 +5 10");
    bar->ProgressSprite2 = nullptr;
    bar->LabelValue2 = nullptr;
    bar->set_Value(12); // clamped by the sprite; the missing parts are skipped
    EXPECT_FLOAT_EQ(bar->ProgressSprite->get_fillAmount(), 1.0f);
}

// Views written as scripts set the round bar through its method records: the three- and
// four-value SetValues and the property setters redraw like the native calls.
TEST_F(SmallWidgetsTest, ScriptsSetARoundBarThroughItsMethodRecords) {
    auto bar = Make("Round")->AddComponent<RoundProgressBar>();
    bar->ProgressSprite = Make("S1")->AddComponent<UISprite>();
    bar->ProgressSprite2 = Make("S2")->AddComponent<UISprite>();
    bar->LabelValue2 = Label("V2");
    const ferrox::Class* cls = ferrox::ClassOf<RoundProgressBar>();
    ferrox::ExceptionRef error;
    // Invoke takes an array of pointers to the arguments, so the integers live in a local array
    // that outlasts the call. SetValues is overloaded, and the parameter count given to FindMethod
    // picks the form.
    std::int32_t four[] = {0, 20, 5, 10};
    void* fourArgs[] = {&four[0], &four[1], &four[2], &four[3]};
    const ferrox::Method* setFour = ferrox::FindMethod(cls, "SetValues", 4);
    ASSERT_NE(setFour, nullptr);
    ferrox::Invoke(setFour, bar.Get(), fourArgs, &error);
    ASSERT_FALSE(error);
    EXPECT_FLOAT_EQ(bar->ProgressSprite->get_fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(bar->ProgressSprite2->get_fillAmount(), 0.5f);
    EXPECT_EQ(Shown(bar->LabelValue2), "+10");

    std::int32_t three[] = {10, 20, 15};
    void* threeArgs[] = {&three[0], &three[1], &three[2]};
    const ferrox::Method* setThree = ferrox::FindMethod(cls, "SetValues", 3);
    ASSERT_NE(setThree, nullptr);
    ferrox::Invoke(setThree, bar.Get(), threeArgs, &error);
    ASSERT_FALSE(error);
    // With a minimum of 10 the fill is measured from there: (15 - 10) / (20 - 10) = 0.5.
    EXPECT_FLOAT_EQ(bar->ProgressSprite->get_fillAmount(), 0.5f);
    EXPECT_EQ(bar->get_Value2(), 10); // kept by the three-value form

    std::int32_t value2 = 20;
    void* value2Args[] = {&value2};
    ferrox::Invoke(ferrox::FindMethod(cls, "set_Value2", 1), bar.Get(), value2Args, &error);
    ASSERT_FALSE(error);
    // The second value now equals the maximum, so its sprite is full. Its label shows the value
    // itself, +20, and not the distance of 10 from the minimum.
    EXPECT_FLOAT_EQ(bar->ProgressSprite2->get_fillAmount(), 1.0f);
    EXPECT_EQ(Shown(bar->LabelValue2), "+20");
}

// Calls UpdateSmoothly directly and runs no frames, so each step's delta is chosen by the test and
// the expected points on the curve are exact.
TEST_F(SmallWidgetsTest, ACounterRollsToItsTargetEasingOut) {
    auto plate = Make("Plate")->AddComponent<FloatingInfoPlate>();
    plate->FollowType = FloatingType::Smoothly;
    plate->set_CurrentValue(100);
    plate->set_FollowingValue(100);
    plate->UpdateSmoothly(0); // settles on 100
    plate->set_FollowingValue(200);
    struct Step {
        float delta, shown, tolerance;
    };
    // p = 0.25, 0.5, then the end of the 1.5 s.
    const Step steps[] = {{0.375f, 177.6f, 0.1f}, {0.375f, 198.7f, 0.1f}, {0.75f, 200.0f, 0.0f}};
    // A zero delta lets the plate notice the new target without using up any of the 1.5 s, so the
    // steps below start from p = 0.
    plate->UpdateSmoothly(0.0f); // the change is seen: the roll starts
    // The deltas add up to 1.5 s. Halfway through, the number has already covered 98.7 of the 100,
    // which is the easing out; the last step must land exactly on 200, hence its zero tolerance.
    for (const Step& s : steps) {
        plate->UpdateSmoothly(s.delta);
        EXPECT_NEAR(plate->get_CurrentValue(), s.shown, s.tolerance) << s.shown;
    }
    plate->set_FollowingValue(300); // a new target restarts the roll from the shown value
    plate->UpdateSmoothly(0.0f);
    plate->UpdateSmoothly(1.5f);
    EXPECT_FLOAT_EQ(plate->get_CurrentValue(), 300.0f);
}

TEST_F(SmallWidgetsTest, ACounterLabelShowsGroupedWholeNumbers) {
    auto go = Make("Counter");
    auto label = go->AddComponent<UILabel>();
    go->AddComponent<LabelLocalization>();
    auto counter = go->AddComponent<FloatingInfoLabel>();
    counter->InfoLabel = label;
    // InfoLabel has to be set first, because storing a different value calls OnChange at once. The
    // result ends in 568 and not 567, so the decimals are rounded and not cut off.
    counter->set_CurrentValue(1234567.8f);
    EXPECT_EQ(Text(label->get_text()), "1,234,568");
}

TEST_F(SmallWidgetsTest, AMainBarButtonKeepsItsSpriteFamily) {
    auto go = Make("Nav");
    // The object is inactive while it is built, so Awake waits until the label and sprites are
    // assigned.
    go->SetActive(false);
    auto button = go->AddComponent<MainBarButton>();
    button->Label = Make("L")->AddComponent<UILabel>();
    button->SpriteNormal = Make("N")->AddComponent<UISprite>();
    button->SpriteSelected = Make("Sel")->AddComponent<UISprite>();
    button->ButtonSprite = Make("B")->AddComponent<UISprite>();
    // The name carries a number, nav02, that must survive both switches: only the ending changes
    // between _off and _on.
    button->ButtonSprite->set_spriteName(S("ui_btn_nav02_off"));
    go->SetActive(true); // Awake: not selected
    button->SetSelected(true);
    EXPECT_EQ(Text(button->ButtonSprite->get_spriteName()), "ui_btn_nav02_on");
    EXPECT_FALSE(button->SpriteNormal->get_gameObject()->get_activeSelf());
    EXPECT_NEAR(button->Label->get_color().g, 197.0f / 255.0f, 1e-6);
    button->SetSelected(false);
    EXPECT_EQ(Text(button->ButtonSprite->get_spriteName()), "ui_btn_nav02_off");
    EXPECT_TRUE(button->SpriteNormal->get_gameObject()->get_activeSelf());
}

TEST_F(SmallWidgetsTest, ALabelColourFollowsItsToggle) {
    auto go = Make("Tab");
    auto toggle = go->AddComponent<UIToggle>();
    // Adding the extension while the object is inactive holds back OnEnable until the label and
    // both colours are set. The toggle is off at that point, so enabling alone must already paint
    // the label blue.
    go->SetActive(false);
    auto ext = go->AddComponent<ToggleExtension>();
    ext->Label = Make("L")->AddComponent<UILabel>();
    ext->ActiveColor = {1, 0, 0, 1};
    ext->InactiveColor = {0, 0, 1, 1};
    go->SetActive(true);
    EXPECT_EQ(ext->Label->get_color().b, 1.0f);
    toggle->set_value(true);
    EXPECT_EQ(ext->Label->get_color().r, 1.0f);
    // Once disabled, the extension must no longer react: turning the toggle off leaves the label
    // red.
    ext->set_enabled(false);
    toggle->set_value(false);
    EXPECT_EQ(ext->Label->get_color().r, 1.0f);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Common::Views

// The image description is a function-local static, so it is built on the first call and later
// calls return the same one. The small widgets have fields of widget and label types, and those
// classes are registered ahead of them.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiSmallWidgetsTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterSmallWidgetClasses(image);
        },
        nullptr};
    return image;
}
