// The transform, colour and alpha players on real widgets and transforms.
#include "AnimationTestSupport.h"
#include "UI/Animation/UIAnimationPlayers.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"

namespace AnimationTests {
namespace {

using namespace Vorn::UIAnimation;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

// Runs players on real widgets, panels and transforms and compares what a run leaves there. A test
// adds the target to go, configures the player, steps a frame to set the delta, and calls Play,
// which applies the first step at once; later frames carry the run on. PlayThrough wraps that
// order for tests that look at the end state. Several cases turn on which original value a player
// remembers, and when it was taken.
class PlayerTest : public AnimationTest {
protected:
    // Plays with the first step of `dt` and runs until the player ends.
    void PlayThrough(UIAnimation& a, double dt = 0.25) {
        StepFrame(dt);
        StepFrame(dt);
        a.Play();
        // The limit of 100 frames keeps a player that never ends from hanging the test.
        for (int i = 0; i < 100 && a.get_isPlaying(); ++i)
            StepFrame(dt);
    }
};

TEST_F(PlayerTest, AlphaMultipliesTheColourTheWidgetHadWhenFirstSeen) {
    auto widget = go->AddComponent<UISprite>();
    widget->set_alpha(0.5f);
    auto a = go->AddComponent<UIAnimationAlpha>();
    a->multiplyOriginal = true;
    a->Setup(0.0f, 1.0f, 0.0f, 0.5f, EasingType::Linear);
    PlayThrough(*a);
    EXPECT_FLOAT_EQ(widget->get_alpha(), 0.5f);
    // A run that read the alpha afresh would end at 0.9 * 1 = 0.9. The result of 0.5 shows that
    // the value from before the first run is still the one multiplied.
    widget->set_alpha(0.9f);
    PlayThrough(*a);
    EXPECT_FLOAT_EQ(widget->get_alpha(), 0.5f);
}

TEST_F(PlayerTest, AlphaFlagsTheTransformExactlyWhenTheWidgetAppearsOrDisappears) {
    auto widget = go->AddComponent<UISprite>();
    widget->set_alpha(0.0f);
    auto a = go->AddComponent<UIAnimationAlpha>();
    a->Setup(0.0f, 1.0f, 0.0f, 1.0f, EasingType::Linear);
    StepFrame(0.25);
    auto t = go->get_transform();
    // The flag stays up until it is cleared, so it is reset before each step under test.
    t->set_hasChanged(false);
    a->Play(); // 0 -> 0.25: it appears
    EXPECT_TRUE(t->get_hasChanged());
    t->set_hasChanged(false);
    StepFrame(0.25);
    // Going from 0.25 to 0.5 changes the alpha but not whether the widget is visible, so the flag
    // stays down.
    EXPECT_FALSE(t->get_hasChanged());
    EXPECT_FLOAT_EQ(widget->get_alpha(), 0.5f);

    auto fade = go->AddComponent<UIAnimationAlpha>();
    fade->Setup(1.0f, 0.0f, 0.0f, 0.5f, EasingType::Linear);
    // Both players write the same widget's alpha, so the first is stopped before the fade runs.
    a->Stop();
    t->set_hasChanged(false);
    PlayThrough(*fade);
    EXPECT_TRUE(t->get_hasChanged());
    EXPECT_FLOAT_EQ(widget->get_alpha(), 0.0f);
}

TEST_F(PlayerTest, PanelAlphaWithAnOvershootingEasingStaysInRange) {
    auto panel = go->AddComponent<UIPanel>();
    auto pa = go->AddComponent<UIAnimationAlphaPanel>();
    pa->Setup(0.5f, 1.0f, 0.0f, 1.0f, EasingType::BackOut);
    StepFrame(0.1);
    pa->Play();
    float panelMax = 0;
    for (int i = 0; i < 12; ++i) {
        StepFrame(0.1);
        panelMax = std::max(panelMax, panel->get_alpha());
    }
    // The easing peaks near 1.1, which would give 0.5 + 0.5 * 1.1 = 1.05. A maximum of 1 shows
    // that the panel's alpha is limited.
    EXPECT_FLOAT_EQ(panelMax, 1.0f);
    EXPECT_FLOAT_EQ(panel->get_alpha(), 1.0f);
}

TEST_F(PlayerTest, ColourTintsAndRestoresWhenAsked) {
    auto widget = go->AddComponent<UISprite>();
    widget->set_color({0.1f, 0.2f, 0.3f, 1.0f});
    auto c = go->AddComponent<UIAnimationColor>();
    c->Setup({1, 0, 0, 1}, {0, 0, 1, 1}, 0.0f, 0.5f, EasingType::Linear);
    PlayThrough(*c);
    EXPECT_FLOAT_EQ(widget->get_color().b, 1.0f);
    // The first run left the widget blue, so its colour is set again to give the second run
    // something else to restore.
    widget->set_color({0.1f, 0.2f, 0.3f, 1.0f});
    c->restoreOriginalColor = true;
    PlayThrough(*c); // back to the colour it had when the run began
    EXPECT_FLOAT_EQ(widget->get_color().r, 0.1f);
    EXPECT_FLOAT_EQ(widget->get_color().b, 0.3f);
}

TEST_F(PlayerTest, MoveHereSlidesInFromBelowAndEndsWhereTheObjectStood) {
    go->get_transform()->set_localPosition({5, 20, 3});
    auto m = go->AddComponent<UIAnimationMoveHere>();
    m->Setup(0.0f, -100.0f, 0.0f, 1.0f, EasingType::Linear);
    StepFrame(0.25);
    m->Play();
    // The offset shrinks from -100 to 0, and after a quarter of the run it is -75.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, 20.0f - 75.0f);
    for (int i = 0; i < 6; ++i)
        StepFrame(0.25);
    const Vector3 p = go->get_transform()->get_localPosition();
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);

    auto d = go->AddComponent<UIAnimationMoveDelta>();
    // The duration equals one step of PlayThrough, so Play alone covers a whole run.
    d->Setup(10.0f, 0.0f, 0.0f, 0.25f, EasingType::Linear);
    PlayThrough(*d);
    PlayThrough(*d); // moves on again from where it stopped
    // 5 + 10 + 10 = 25: the second run starts from 15, not from the first position.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().x, 25.0f);
}

TEST_F(PlayerTest, RelativeScaleGrowsFromZeroToTheObjectsScaleKeepingZ) {
    go->get_transform()->set_localScale({2, 2, 1});
    auto s = go->AddComponent<UIAnimationScaleRelative>();
    s->Setup(Vector2{0, 0}, Vector2{1, 1}, 0.0f, 1.0f, EasingType::Linear);
    StepFrame(0.25);
    s->Play();
    // The ends are factors of the object's own scale: 0.25 * 2 = 0.5.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 0.5f);
    for (int i = 0; i < 6; ++i)
        StepFrame(0.25);
    const Vector3 end = go->get_transform()->get_localScale();
    EXPECT_FLOAT_EQ(end.x, 2.0f);
    EXPECT_FLOAT_EQ(end.y, 2.0f);
    EXPECT_FLOAT_EQ(end.z, 1.0f);
}

TEST_F(PlayerTest, AFlipBookShowsFramesByTheirStepsAndHidesThemAtTheEnd) {
    auto frames = ferrox::ArrayRef<ferrox::Ref<UIAnimationFrame>>::New(3);
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
    // The running totals are 1, 3 and 4, so step 1 belongs to frame 0, steps 2 and 3 to frame 1,
    // and step 4 to frame 2.
    const int steps[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        objects.push_back(OndraEngine::GameObject::New(S("Frame").Get()));
        frames[i] = ferrox::New<UIAnimationFrame>();
        frames[i]->gameObject = objects.back();
        frames[i]->framesToShow = steps[i];
    }
    auto book = go->AddComponent<UIAnimationFrameByFrame>();
    book->frames = frames;
    book->duration = 1.0f;
    auto shown = [&] {
        std::string s;
        for (auto& o : objects)
            s += o->get_activeSelf() ? '1' : '0';
        return s;
    };
    StepFrame(0.5);
    book->Play(); // factor 0.5: n = 2.5 rounds to 3, frame 1
    EXPECT_EQ(shown(), "010");
    // 0.5 + 0.4 = 0.9 of the run is in the last frame's share; the next step reaches 1.3, past the
    // duration, and hides it.
    StepFrame(0.4);
    EXPECT_EQ(shown(), "001");
    StepFrame(0.4);
    EXPECT_EQ(shown(), "000");
    // The frame objects stand apart from go, so the test destroys them itself.
    for (auto& o : objects)
        OndraEngine::Object::DestroyImmediate(o.Get());
}

TEST_F(PlayerTest, ACustomIntFieldRoundsHalvesAwayFromZeroAndAMissingMemberDoesNothing) {
    auto widget = go->AddComponent<UISprite>();
    auto f = go->AddComponent<UIAnimationCustomFieldInt>();
    f->Setup(widget, S("width"), 0, 10, 0.0f, 1.0f, EasingType::Linear);
    StepFrame(0.25);
    f->Play();
    // A quarter of 0 to 10 is 2.5, which becomes 3; rounding halves to even would give 2.
    EXPECT_EQ(widget->get_width(), 3);
    f->Stop();
    // Stopping early puts the end value in place: the width jumps from 3 to 10.
    EXPECT_EQ(widget->get_width(), 10);

    auto missing = go->AddComponent<UIAnimationCustomFieldFloat>();
    missing->Setup(widget, S("noSuchMember"), 0.0f, 1.0f, 0.0f, 0.5f, EasingType::Linear);
    // The run goes through without an exception although the name matches no member.
    PlayThrough(*missing);
    EXPECT_EQ(widget->get_width(), 10);
}

TEST_F(PlayerTest, ACustomFieldsEndsAreSettingsScriptsCanSet) {
    auto widget = go->AddComponent<UISprite>();
    auto f = go->AddComponent<UIAnimationCustomFieldInt>();
    f->Setup(widget, S("width"), 0, 10, 0.0f, 0.5f, EasingType::Linear);
    auto type = ferrox::TypeObjectOf(f->GetClass());
    constexpr auto flags =
        System::Reflection::BindingFlags::Public | System::Reflection::BindingFlags::Instance;
    auto to = System::Reflection::GetField(type.Get(), "to", flags);
    ASSERT_TRUE(to);
    ASSERT_TRUE(System::Reflection::GetField(type.Get(), "from", flags));
    // Setup had already stored 10, so a final width of 40 shows that the run uses the field's
    // current value. The new value is boxed as a 32-bit integer to fit the int field.
    to->SetValue(ferrox::Ref<System::Object>(f.Get()), ferrox::Box(std::int32_t{40}));
    PlayThrough(*f);
    EXPECT_EQ(widget->get_width(), 40);
}

} // namespace
} // namespace AnimationTests
